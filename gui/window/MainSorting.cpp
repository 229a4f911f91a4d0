// The main window's column sorting: a one-time reorder of the rows by one column.
#include "gui/window/Main.h"

#include "gui/window/SourceListView.h"

#include <QCollator>
#include <QPushButton>

#include <algorithm>
#include <vector>

QString TFormMain::sortKey(const QTreeWidgetItem *row) const {
    // Column 0 is the caption; the others are the row's sub-items, shown in their own columns.
    return row->text(FSortColumn);
}

int TFormMain::ListViewCompare(const QCollatorSortKey &first,
                               const QCollatorSortKey &second) const {
    const int result = qBound(-1, first.compare(second), 1);
    return FSortDescending ? -result : result;
}

void TFormMain::sortRows() {
    if (rowCount() < 2)
        return;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);

    // Whole rows move: contents, selection and the current row travel together.
    QTreeWidgetItem *current = ListView->currentItem();
    const QList<bool> selected = selectedFlags();

    // Each row's collation key is made once, not once per comparison.
    struct KeyedRow {
        QCollatorSortKey key;
        QTreeWidgetItem *row;
        bool selected;
    };
    std::vector<KeyedRow> keyed;
    const QList<QTreeWidgetItem *> taken = takeAllRows();
    for (int i = 0; i < taken.size(); ++i)
        keyed.push_back({collator.sortKey(sortKey(taken[i])), taken[i], selected[i]});
    std::stable_sort(keyed.begin(), keyed.end(), [&](const KeyedRow &a, const KeyedRow &b) {
        return ListViewCompare(a.key, b.key) < 0;
    });

    QList<QTreeWidgetItem *> rows;
    QList<bool> stillSelected;
    for (const KeyedRow &k : keyed) {
        rows.append(k.row);
        stillSelected.append(k.selected);
    }
    ListView->addTopLevelItems(rows);
    selectBlocks(runsOf(stillSelected));
    if (current)
        ListView->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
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
