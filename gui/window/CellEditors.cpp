// The list's in-place editors of bookmark titles and page ranges.
#include "gui/window/CellEditors.h"

#include "core/book/Headings.h"
#include "core/book/PageRanges.h"
#include "core/platform/Prompts.h"
#include "gui/window/BookDocument.h"
#include "gui/window/BookModel.h"
#include "gui/window/LevelIndent.h"
#include "gui/window/ListSelection.h"
#include "gui/window/SourceListView.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>

namespace {
constexpr int TitleColumn = BookModel::TitleColumn;
enum Entry { NoEntry = -1, SameAsFileName = 0, NoTitle = 1 };
} // namespace

CellEditors::CellEditors(BookDocument &document, ListSelection &rows, SourceListView *list,
                         QWidget *parent, qs::Prompts &prompts)
    : m_document(document), m_rows(rows), m_list(list), m_prompts(prompts) {
    ComboBoxBookMarkEdit = new QComboBox(parent);
    ComboBoxBookMarkEdit->setObjectName("ComboBoxBookMarkEdit");
    ComboBoxBookMarkEdit->setAccessibleName(tr("Bookmark title"));
    ComboBoxBookMarkEdit->setEditable(true);
    ComboBoxBookMarkEdit->addItems({tr("<Same as Fille Name>"), tr("<None>")});
    ComboBoxBookMarkEdit->setFixedHeight(SourceListView::kRowHeight);
    ComboBoxBookMarkEdit->hide();
    EditPages = new QLineEdit(parent);
    EditPages->setObjectName("EditPages");
    EditPages->setAccessibleName(tr("Pages"));
    EditPages->setFixedHeight(SourceListView::kRowHeight);
    EditPages->setPlaceholderText(tr("all"));
    EditPages->hide();
    EditPages->installEventFilter(this);

    // Typed text is stored exactly as typed: no completion, no new entries on Enter.
    ComboBoxBookMarkEdit->setCompleter(nullptr);
    ComboBoxBookMarkEdit->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxBookMarkEdit->installEventFilter(this);
    ComboBoxBookMarkEdit->lineEdit()->installEventFilter(this);
    // Qt's combo picks the entry that matches the text when the field loses focus; here a
    // typed "<None>" must stay typed text, so only a choice from the list picks an entry.
    disconnect(ComboBoxBookMarkEdit->lineEdit(), &QLineEdit::editingFinished, ComboBoxBookMarkEdit,
               nullptr);
    connect(ComboBoxBookMarkEdit->lineEdit(), &QLineEdit::textEdited, this,
            [this] { FEditorEntry = NoEntry; });
    connect(ComboBoxBookMarkEdit, &QComboBox::activated, this,
            [this](int entry) { FEditorEntry = entry; });

    connect(m_list, &SourceListView::mouseReleased, this,
            [this](const QPoint &pos) { ListViewMouseUp(pos); });
    // The editor follows its cell when a column is resized or the list scrolls.
    connect(m_list->header(), &QHeaderView::sectionResized, this, [this] { followCell(); });
    connect(m_list->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { followCell(); });
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { followCell(); });
    m_list->viewport()->installEventFilter(this);
    // Held so the window can let go of it first thing when it is destroyed: QWidget's
    // own destructor moves the focus, long after this window stopped being one.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this,
                           [this](QWidget *old, QWidget *now) { editorFocusChanged(old, now); });
}

QRect CellEditors::titleCellRect(int row) const {
    return m_list->visualRect(m_document.model()->index(row, TitleColumn));
}

void CellEditors::ListViewMouseUp(const QPoint &pos) {
    const int row = m_rows.currentRow();
    bool opened = false;
    if (row >= 0 && row == FEditRow) {
        const QRect cell = titleCellRect(row);
        // Edges count as inside.
        if (pos.x() >= cell.left() && pos.x() <= cell.left() + cell.width() &&
            pos.y() >= cell.top() && pos.y() <= cell.top() + cell.height()) {
            openTitleEditor(row);
            opened = true;
        }
    }
    if (row >= 0 && row == FEditRow && !opened && !m_document.model()->entry(row).isHeading() &&
        pagesCellRect(row).contains(pos)) {
        openPagesEditor(row);
        opened = true;
    }
    if (!opened)
        ComboBoxBookMarkEdit->hide();
    FEditRow = m_rows.currentRow();
}

void CellEditors::openTitleEditor(int row) {
    const QString title = m_document.model()->entry(row).title();
    // A heading's title is always text: its editor offers no entries.
    const bool heading = m_document.model()->entry(row).isHeading();
    if (heading != (ComboBoxBookMarkEdit->count() == 0)) {
        ComboBoxBookMarkEdit->clear();
        if (!heading)
            ComboBoxBookMarkEdit->addItems({tr("<Same as Fille Name>"), tr("<None>")});
    }
    // Setting the text selects the entry of that text, letter case ignored.
    const int entry = ComboBoxBookMarkEdit->findText(title, Qt::MatchFixedString);
    ComboBoxBookMarkEdit->setCurrentIndex(entry);
    ComboBoxBookMarkEdit->setEditText(title);
    FEditorEntry = entry;
    ComboBoxBookMarkEdit->hide();
    placeTitleEditor(row);
    ComboBoxBookMarkEdit->show();
    ComboBoxBookMarkEdit->raise();
    ComboBoxBookMarkEdit->setFocus(Qt::MouseFocusReason);
    ComboBoxBookMarkEdit->lineEdit()->selectAll();
}

void CellEditors::placeTitleEditor(int row) {
    const QRect cell = titleCellRect(row);
    const QPoint topLeft =
        m_list->viewport()->mapTo(ComboBoxBookMarkEdit->parentWidget(), cell.topLeft());
    // It starts where the cell's indented text starts.
    const int indent = LevelIndentDelegate::indentOf(m_document.model()->index(row, TitleColumn));
    ComboBoxBookMarkEdit->setGeometry(topLeft.x() + indent, topLeft.y(),
                                      m_list->columnWidth(TitleColumn) - indent, cell.height());
}

void CellEditors::followCell() {
    if (ComboBoxBookMarkEdit->isHidden() || FEditRow < 0 || FEditRow >= m_rows.rowCount())
        return;
    // Like a repaint of the cell: only a cell in view moves the editor.
    if (titleCellRect(FEditRow).intersects(m_list->viewport()->rect()))
        placeTitleEditor(FEditRow);
}

// Typed text is the title as typed; an empty one means no bookmark of its own, except
// for a heading, which is nothing but its title and keeps the one it had.
void CellEditors::setTitle(int row, const QString &title) {
    if (row >= 0 && row < m_rows.rowCount() && m_document.model()->entry(row).isHeading()) {
        if (!qs::isBlankTitle(title))
            m_document.model()->setTitle(row, qs::TitleKind::Text, title);
        return;
    }
    m_document.model()->setTitle(row, title.isEmpty() ? qs::TitleKind::None : qs::TitleKind::Text,
                                 title);
}

void CellEditors::ComboBoxBookMarkEditExit() {
    m_document.change(tr("Title"), [this] { storeEditedTitle(); });
    ComboBoxBookMarkEdit->hide();
}

void CellEditors::storeEditedTitle() {
    if (FEditRow >= 0 && FEditRow < m_rows.rowCount()) {
        switch (FEditorEntry) {
        case SameAsFileName:
            m_document.model()->setTitle(FEditRow, qs::TitleKind::FileName, QString());
            break;
        case NoTitle:
            m_document.model()->setTitle(FEditRow, qs::TitleKind::None, QString());
            break;
        default:
            setTitle(FEditRow, ComboBoxBookMarkEdit->currentText());
            break;
        }
    }
}

bool CellEditors::isInTitleEditor(const QWidget *widget) const {
    if (!widget)
        return false;
    return widget == ComboBoxBookMarkEdit || ComboBoxBookMarkEdit->isAncestorOf(widget) ||
           widget->window() == ComboBoxBookMarkEdit->view()->window();
}

void CellEditors::editorFocusChanged(QWidget *old, QWidget *now) {
    if (EditPages && old == EditPages && EditPages->isVisible() && now &&
        now->window() == m_list->window())
        pagesEditorExit();
    // The leave event: focus goes from the editor to another control of this window.
    if (ComboBoxBookMarkEdit->isHidden() || !isInTitleEditor(old) || isInTitleEditor(now))
        return;
    if (!now || now->window() != m_list->window())
        return;
    ComboBoxBookMarkEditExit();
}

bool CellEditors::titleEditorKey(QKeyEvent *event) {
    const int key = event->key();
    const bool isEnter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool isTab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    if (event->type() == QEvent::KeyPress && isTab) {
        ComboBoxBookMarkEditExit();
        m_list->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (event->type() == QEvent::KeyPress && isEnter)
        return true; // acted on at key up; the combo must not pick an entry for the text
    if (event->type() == QEvent::KeyRelease && isEnter && ComboBoxBookMarkEdit->isVisible()) {
        m_document.change(tr("Title"), [this] {
            setTitle(FEditRow, ComboBoxBookMarkEdit->currentText());
            ComboBoxBookMarkEditExit();
        });
        m_list->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

bool CellEditors::eventFilter(QObject *watched, QEvent *event) {
    const bool inEditor =
        watched == ComboBoxBookMarkEdit || watched == ComboBoxBookMarkEdit->lineEdit();
    if (inEditor && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return titleEditorKey(static_cast<QKeyEvent *>(event));
    if (watched == EditPages &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return pagesEditorKey(static_cast<QKeyEvent *>(event));
    if (watched == m_list->viewport() && event->type() == QEvent::Resize)
        followCell();
    return QObject::eventFilter(watched, event);
}

QRect CellEditors::pagesCellRect(int row) const {
    return m_list->visualRect(m_document.model()->index(row, BookModel::PagesColumn));
}

void CellEditors::openPagesEditor(int row) {
    ComboBoxBookMarkEdit->hide();
    FPagesRow = row;
    EditPages->setText(m_document.model()->entry(row).pages);
    const QRect cell = pagesCellRect(row);
    const QPoint topLeft = m_list->viewport()->mapTo(EditPages->parentWidget(), cell.topLeft());
    EditPages->setGeometry(topLeft.x(), topLeft.y(), cell.width(), cell.height());
    EditPages->show();
    EditPages->raise();
    EditPages->setFocus(Qt::MouseFocusReason);
    EditPages->selectAll();
}

void CellEditors::pagesEditorExit() {
    const int row = FPagesRow;
    const QString typed = EditPages->text().trimmed();
    EditPages->hide();
    FPagesRow = -1;
    if (row < 0 || row >= m_rows.rowCount())
        return;
    const QString problem = qs::parsePageRanges(typed).error;
    if (!problem.isEmpty()) {
        m_prompts.message(tr("The pages \"%1\" cannot be used: %2.\r\n\r\nWrite page numbers "
                             "and ranges split by commas, for example 1-3, 8, 10-, last.")
                              .arg(typed, problem),
                          tr("Pages"), qs::MessageIcon::Warning, qs::MessageButtons::Ok);
        return;
    }
    m_document.change(tr("Pages"), [&] { m_document.model()->setPages(row, typed); });
}

bool CellEditors::pagesEditorKey(QKeyEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        pagesEditorExit();
        m_list->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Escape:
        EditPages->hide();
        FPagesRow = -1;
        m_list->setFocus(Qt::OtherFocusReason);
        return true;
    default:
        return false;
    }
}

CellEditors::~CellEditors() {
    // The window's widgets go after this: their focus moves must not reach a dead editor.
    disconnect(m_focusWatch);
}

void CellEditors::storeOpenTitle() {
    if (ComboBoxBookMarkEdit->isVisible())
        ComboBoxBookMarkEditExit();
}

void CellEditors::editTitle(int row) {
    m_rows.scrollIntoView(row);
    FEditRow = row;
    openTitleEditor(row);
}

void CellEditors::editPages(int row) {
    if (row < 0 || row >= m_rows.rowCount() || m_document.model()->entry(row).isHeading())
        return;
    m_rows.scrollIntoView(row);
    ComboBoxBookMarkEdit->hide();
    openPagesEditor(row);
}

void CellEditors::closeTitleEditor() {
    ComboBoxBookMarkEdit->hide();
    FEditRow = kNoRow;
}
