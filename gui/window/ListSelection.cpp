/*
 * Translates between the view's selection model and plain row numbers, flags and runs. Reading
 * goes from selection ranges to one flag per row and then to runs; setting goes from runs to a
 * single selection change. Capture and restore join the two directions for undo, with the current
 * row kept beside the flags.
 */
#include "gui/window/ListSelection.h"

#include "gui/window/BookModel.h"
#include "gui/window/SourceListView.h"

#include <QItemSelection>

#include <algorithm>

int ListSelection::rowCount() const {
    return m_model->rowCount();
}

bool ListSelection::hasSelectedRows() const {
    return m_list->selectionModel()->hasSelection();
}

bool ListSelection::isRowSelected(int row) const {
    return m_list->selectionModel()->isSelected(m_model->index(row, 0));
}

// Read from the selection's ranges rather than row by row.
QList<bool> ListSelection::selectedFlags() const {
    QList<bool> selected(rowCount(), false);
    // A range counts when it starts at the first column, as those made by selectBlocks do. Its
    // bottom row is inclusive, hence the + 1 for std::fill.
    for (const QItemSelectionRange &range : m_list->selectionModel()->selection())
        if (range.isValid() && range.left() == 0)
            std::fill(selected.begin() + range.top(), selected.begin() + range.bottom() + 1, true);
    return selected;
}

QList<ListSelection::RowBlock> ListSelection::selectedBlocks() const {
    return runsOf(selectedFlags());
}

QList<ListSelection::RowBlock> ListSelection::runsOf(const QList<bool> &marked) {
    QList<RowBlock> runs;
    for (int row = 0; row < marked.size(); ++row) {
        if (!marked[row])
            continue;
        // A marked row extends the last run if it directly follows it, else starts a new one:
        // marks on rows 1, 2 and 4 give {1, 2} and {4, 4}.
        if (!runs.isEmpty() && runs.last().last == row - 1)
            runs.last().last = row;
        else
            runs.append({row, row});
    }
    return runs;
}

void ListSelection::selectBlocks(const QList<RowBlock> &blocks) {
    QItemSelection selection;
    for (const RowBlock &block : blocks)
        selection.select(m_model->index(block.first, 0),
                         m_model->index(block.last, BookModel::ColumnCount - 1));
    // With no blocks this clears the selection.
    m_list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void ListSelection::placeCurrentRow(int row) {
    if (row < 0 || row >= rowCount())
        return;
    // With auto-scroll on, the view would scroll to the new current row.
    const bool autoScroll = m_list->hasAutoScroll();
    m_list->setAutoScroll(false);
    m_list->selectionModel()->setCurrentIndex(m_model->index(row, 0),
                                              QItemSelectionModel::NoUpdate);
    m_list->setAutoScroll(autoScroll);
}

void ListSelection::scrollIntoView(int row) {
    m_list->scrollTo(m_model->index(row, 0), QAbstractItemView::EnsureVisible);
}

int ListSelection::currentRow() const {
    const QModelIndex current = m_list->currentIndex();
    if (current.isValid() && isRowSelected(current.row()))
        return current.row();
    for (int row = 0; row < rowCount(); ++row)
        if (isRowSelected(row))
            return row;
    return -1;
}

BookSelection ListSelection::capture() const {
    return {selectedFlags(), m_list->currentIndex().row()};
}

void ListSelection::restore(const BookSelection &selection) {
    selectBlocks(runsOf(selection.selected));
    // A captured row of -1, meaning no current cell, is ignored here.
    placeCurrentRow(selection.currentRow);
    if (const int first = int(selection.selected.indexOf(true)); first >= 0)
        scrollIntoView(first);
}
