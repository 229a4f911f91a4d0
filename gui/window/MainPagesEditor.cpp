// The main window's in-place editor of a source's page ranges: a line over the "Pages"
// cell of the row that was clicked a second time. Text that does not parse is refused
// when the editor is left, and the cell keeps what it had.
#include "gui/window/Main.h"

#include "core/book/PageRanges.h"
#include "gui/window/BookModel.h"
#include "gui/window/SourceListView.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

void TFormMain::setupPagesEditor() {
    // One field serves every row; it shares the title combo box's parent rather than sitting in
    // the list's viewport, so openPagesEditor has to map the cell's position.
    EditPages = new QLineEdit(ComboBoxBookMarkEdit->parentWidget());
    EditPages->setObjectName("EditPages");
    EditPages->setFixedHeight(SourceListView::kRowHeight);
    EditPages->setPlaceholderText("all");
    EditPages->hide();
    EditPages->installEventFilter(this);
}

QRect TFormMain::pagesCellRect(int row) const {
    return ListView->visualRect(FBook->index(row, BookModel::PagesColumn));
}

// FPagesRow ties the field to its row until pagesEditorExit reads it; -1 means no row is being
// edited.
void TFormMain::openPagesEditor(int row) {
    ComboBoxBookMarkEdit->hide();
    FPagesRow = row;
    EditPages->setText(FBook->entry(row).pages);
    const QRect cell = pagesCellRect(row);
    const QPoint topLeft = ListView->viewport()->mapTo(EditPages->parentWidget(), cell.topLeft());
    // The fixed height from setupPagesEditor still bounds the field, whatever height the cell has.
    EditPages->setGeometry(topLeft.x(), topLeft.y(), cell.width(), cell.height());
    EditPages->show();
    EditPages->raise();
    EditPages->setFocus(Qt::MouseFocusReason);
    EditPages->selectAll();
}

void TFormMain::pagesEditorExit() {
    // The row is copied and FPagesRow cleared before any message or change, so a further call
    // stops at the range check below.
    const int row = FPagesRow;
    const QString typed = EditPages->text().trimmed();
    EditPages->hide();
    FPagesRow = -1;
    if (row < 0 || row >= rowCount())
        return;
    // Only the syntax is checked, as the parser is given no page count; the trimmed text itself is
    // stored, " 1-3 " as "1-3".
    const QString problem = qs::parsePageRanges(typed).error;
    if (!problem.isEmpty()) {
        // Both values go into one arg call, so a "%2" typed by the user is not replaced.
        m_prompts.message(QString("The pages \"%1\" cannot be used: %2.\r\n\r\nWrite page numbers "
                                  "and ranges split by commas, for example 1-3, 8, 10-, last.")
                              .arg(typed, problem),
                          "Pages", qs::MessageIcon::Warning, qs::MessageButtons::Ok);
        return;
    }
    recordChange("Pages", [&] { FBook->setPages(row, typed); });
}

bool TFormMain::pagesEditorKey(QKeyEvent *event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // Taken here, Tab and Shift+Tab return to the list instead of moving to the next widget.
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        pagesEditorExit();
        ListView->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Escape:
        EditPages->hide();
        FPagesRow = -1;
        ListView->setFocus(Qt::OtherFocusReason);
        return true;
    default:
        return false;
    }
}
