// The main window's column sorting: a one-time reorder of the rows by one column.
#include "gui/window/Main.h"

#include "core/book/Headings.h"
#include "gui/window/BookDocument.h"
#include "gui/window/BookModel.h"

#include <QPushButton>

namespace {
qs::SortKey sortKeyOf(int column) {
    switch (column) {
    case BookModel::TitleColumn:
        return qs::SortKey::Title;
    case BookModel::PathColumn:
        return qs::SortKey::Path;
    default:
        return qs::SortKey::FileName;
    }
}
} // namespace

// Whole rows move: contents, selection and the current row travel together.
void TFormMain::sortRows() {
    if (m_document->model()->rowCount() < 2)
        return;
    m_document->change(tr("Sort"), [this] {
        // Headings stay in place; the sources between them are sorted among themselves.
        m_document->model()->reorder(qs::sortOrderWithinHeadings(
            m_document->model()->entries(), sortKeyOf(FSortColumn), FSortDescending));
    });
}

void TFormMain::ListViewColumnClick(int column) {
    if (column != FSortColumn)
        FSortDescending = false;
    else
        FSortDescending = !FSortDescending;
    FSortColumn = column;
    sortRows();
}

void TFormMain::ButtonSortClick() {
    FSortDescending = !FSortDescending;
    sortRows();
}
