// The main window's column sorting: a one-time reorder of the rows by one column.
#include "gui/window/Main.h"

#include "core/book/Headings.h"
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
    if (rowCount() < 2)
        return;
    recordChange("Sort", [this] {
        // Headings stay in place; the sources between them are sorted among themselves.
        FBook->reorder(
            qs::sortOrderWithinHeadings(FBook->entries(), sortKeyOf(FSortColumn), FSortDescending));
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
    UpdateButtons();
}
