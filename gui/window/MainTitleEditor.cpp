// The main window's in-place editor of bookmark titles: a combo box over the
// "Bookmark title" cell of the row that was clicked a second time.
#include "gui/window/Main.h"

#include "gui/window/BookModel.h"
#include "gui/window/LevelIndent.h"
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

void TFormMain::setupTitleEditor() {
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

    connect(ListView, &SourceListView::mouseReleased, this,
            [this](const QPoint &pos) { ListViewMouseUp(pos); });
    // The editor follows its cell when a column is resized or the list scrolls.
    connect(ListView->header(), &QHeaderView::sectionResized, this, [this] { followCell(); });
    connect(ListView->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { followCell(); });
    connect(ListView->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { followCell(); });
    ListView->viewport()->installEventFilter(this);
    // Held so the window can let go of it first thing when it is destroyed: QWidget's
    // own destructor moves the focus, long after this window stopped being one.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this,
                           [this](QWidget *old, QWidget *now) { editorFocusChanged(old, now); });
}

int TFormMain::currentRow() const {
    const QModelIndex current = ListView->currentIndex();
    if (current.isValid() && isRowSelected(current.row()))
        return current.row();
    for (int row = 0; row < rowCount(); ++row)
        if (isRowSelected(row))
            return row;
    return -1;
}

QRect TFormMain::titleCellRect(int row) const {
    return ListView->visualRect(FBook->index(row, TitleColumn));
}

void TFormMain::ListViewMouseUp(const QPoint &pos) {
    const int row = currentRow();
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
    if (row >= 0 && row == FEditRow && !opened && !FBook->entry(row).isHeading() &&
        pagesCellRect(row).contains(pos)) {
        openPagesEditor(row);
        opened = true;
    }
    if (!opened)
        ComboBoxBookMarkEdit->hide();
    FEditRow = currentRow();
}

void TFormMain::openTitleEditor(int row) {
    const QString title = FBook->entry(row).title();
    // A heading's title is always text: its editor offers no entries.
    const bool heading = FBook->entry(row).isHeading();
    if (heading != (ComboBoxBookMarkEdit->count() == 0)) {
        ComboBoxBookMarkEdit->clear();
        if (!heading)
            ComboBoxBookMarkEdit->addItems({"<Same as Fille Name>", "<None>"});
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

void TFormMain::placeTitleEditor(int row) {
    const QRect cell = titleCellRect(row);
    const QPoint topLeft =
        ListView->viewport()->mapTo(ComboBoxBookMarkEdit->parentWidget(), cell.topLeft());
    // It starts where the cell's indented text starts.
    const int indent = LevelIndentDelegate::indentOf(FBook->index(row, TitleColumn));
    ComboBoxBookMarkEdit->setGeometry(topLeft.x() + indent, topLeft.y(),
                                      ListView->columnWidth(TitleColumn) - indent, cell.height());
}

void TFormMain::followCell() {
    if (ComboBoxBookMarkEdit->isHidden() || FEditRow < 0 || FEditRow >= rowCount())
        return;
    // Like a repaint of the cell: only a cell in view moves the editor.
    if (titleCellRect(FEditRow).intersects(ListView->viewport()->rect()))
        placeTitleEditor(FEditRow);
}

// Typed text is the title as typed; an empty one means no bookmark of its own, except
// for a heading, which is nothing but its title and keeps the one it had.
void TFormMain::setTitle(int row, const QString &title) {
    if (row >= 0 && row < rowCount() && FBook->entry(row).isHeading()) {
        if (!title.trimmed().isEmpty())
            FBook->setTitle(row, qs::TitleKind::Text, title);
        return;
    }
    FBook->setTitle(row, title.isEmpty() ? qs::TitleKind::None : qs::TitleKind::Text, title);
}

void TFormMain::ComboBoxBookMarkEditExit() {
    recordChange("Title", [this] { storeEditedTitle(); });
    ComboBoxBookMarkEdit->hide();
}

void TFormMain::storeEditedTitle() {
    if (FEditRow >= 0 && FEditRow < rowCount()) {
        switch (FEditorEntry) {
        case SameAsFileName:
            FBook->setTitle(FEditRow, qs::TitleKind::FileName, QString());
            break;
        case NoTitle:
            FBook->setTitle(FEditRow, qs::TitleKind::None, QString());
            break;
        default:
            setTitle(FEditRow, ComboBoxBookMarkEdit->currentText());
            break;
        }
    }
}

bool TFormMain::isInTitleEditor(const QWidget *widget) const {
    if (!widget)
        return false;
    return widget == ComboBoxBookMarkEdit || ComboBoxBookMarkEdit->isAncestorOf(widget) ||
           widget->window() == ComboBoxBookMarkEdit->view()->window();
}

void TFormMain::editorFocusChanged(QWidget *old, QWidget *now) {
    if (EditPages && old == EditPages && EditPages->isVisible() && now && now->window() == this)
        pagesEditorExit();
    // The leave event: focus goes from the editor to another control of this window.
    if (ComboBoxBookMarkEdit->isHidden() || !isInTitleEditor(old) || isInTitleEditor(now))
        return;
    if (!now || now->window() != this)
        return;
    ComboBoxBookMarkEditExit();
}

bool TFormMain::titleEditorKey(QKeyEvent *event) {
    const int key = event->key();
    const bool isEnter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool isTab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    if (event->type() == QEvent::KeyPress && isTab) {
        ComboBoxBookMarkEditExit();
        ListView->setFocus(Qt::TabFocusReason);
        return true;
    }
    if (event->type() == QEvent::KeyPress && isEnter)
        return true; // acted on at key up; the combo must not pick an entry for the text
    if (event->type() == QEvent::KeyRelease && isEnter && ComboBoxBookMarkEdit->isVisible()) {
        recordChange("Title", [this] {
            setTitle(FEditRow, ComboBoxBookMarkEdit->currentText());
            ComboBoxBookMarkEditExit();
        });
        ListView->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

bool TFormMain::eventFilter(QObject *watched, QEvent *event) {
    const bool inEditor =
        watched == ComboBoxBookMarkEdit || watched == ComboBoxBookMarkEdit->lineEdit();
    if (inEditor && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return titleEditorKey(static_cast<QKeyEvent *>(event));
    if (watched == EditPages &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease))
        return pagesEditorKey(static_cast<QKeyEvent *>(event));
    if (watched == ListView->viewport() && event->type() == QEvent::Resize)
        followCell();
    return QMainWindow::eventFilter(watched, event);
}
