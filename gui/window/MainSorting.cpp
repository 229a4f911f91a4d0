// The main window's column sorting: a one-time reorder of the rows by one column.
#include "gui/window/Main.h"

#include "gui/window/SourceListView.h"

#include <QCollator>
#include <QPushButton>
#include <algorithm>

QString TFormMain::sortKey(const QTreeWidgetItem *row) const {
    // Column 0 is the caption; the others are the row's sub-items, shown in their own columns.
    return row->text(FSortColumn);
}

int TFormMain::ListViewCompare(const QTreeWidgetItem *first, const QTreeWidgetItem *second,
                               const QCollator &collator) const {
    const int result = qBound(-1, collator.compare(sortKey(first), sortKey(second)), 1);
    return FSortDescending ? -result : result;
}

void TFormMain::sortRows() {
    if (rowCount() < 2)
        return;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);

    // Whole rows move: contents, selection and the current row travel together.
    QTreeWidgetItem *current = ListView->currentItem();
    QList<QTreeWidgetItem *> selected = ListView->selectedItems();
    QList<QTreeWidgetItem *> rows;
    while (ListView->topLevelItemCount() > 0)
        rows.append(ListView->takeTopLevelItem(0));
    std::stable_sort(rows.begin(), rows.end(), [&](const auto *a, const auto *b) {
        return ListViewCompare(a, b, collator) < 0;
    });
    ListView->addTopLevelItems(rows);
    if (current)
        ListView->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
    for (QTreeWidgetItem *row : selected)
        row->setSelected(true);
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
