#pragma once

#include "gui/window/BookCommands.h"

#include <QList>

class BookModel;
class SourceListView;

// The source list's selection, read and set in whole runs of rows rather than row by row,
// so that thousands of rows stay quick.
class ListSelection {
public:
    // A run of adjacent rows, first to last.
    struct RowBlock {
        int first;
        int last;
    };

    ListSelection(SourceListView *list, BookModel *model) : m_list(list), m_model(model) {}

    int rowCount() const;
    bool hasSelectedRows() const;
    bool isRowSelected(int row) const;
    // One flag per row.
    QList<bool> selectedFlags() const;
    QList<RowBlock> selectedBlocks() const;
    // The runs of adjacent marked rows, top to bottom.
    static QList<RowBlock> runsOf(const QList<bool> &marked);
    // Selects exactly these rows in one change of the selection.
    void selectBlocks(const QList<RowBlock> &blocks);
    // Puts the current row (the focus) on a row without selecting it or scrolling to it.
    void placeCurrentRow(int row);
    void scrollIntoView(int row);
    // The current row when it is selected, else the first selected row; -1 for none.
    int currentRow() const;

    // The selection an undo step keeps, and putting it back.
    BookSelection capture() const;
    void restore(const BookSelection &selection);

private:
    SourceListView *m_list;
    BookModel *m_model;
};
