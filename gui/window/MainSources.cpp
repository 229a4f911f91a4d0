// The main window's source-list commands: adding, dropping, removing and moving rows.
#include "gui/window/Main.h"

#include "core/names/FileNames.h"
#include "core/platform/CodePage.h"
#include "gui/window/SourceListView.h"

#include <QAction>
#include <QItemSelection>
#include <QPushButton>

#include <algorithm>

namespace {
constexpr int FileNameColumn = SourceListView::FileNameColumn;
constexpr int TitleColumn = SourceListView::TitleColumn;
constexpr int PathColumn = SourceListView::PathColumn;

// The duplicate guard's key: paths that differ only in letter case meet.
QString pathKey(const QString &path) {
    return path.toCaseFolded();
}
} // namespace

int TFormMain::rowCount() const {
    return ListView->topLevelItemCount();
}

bool TFormMain::hasSelectedRows() const {
    return ListView->selectionModel()->hasSelection();
}

bool TFormMain::isRowSelected(int row) const {
    return ListView->selectionModel()->isSelected(ListView->model()->index(row, 0));
}

// One flag per row, read from the selection's ranges rather than row by row.
QList<bool> TFormMain::selectedFlags() const {
    QList<bool> selected(rowCount(), false);
    for (const QItemSelectionRange &range : ListView->selectionModel()->selection())
        if (range.isValid() && range.left() == 0)
            std::fill(selected.begin() + range.top(), selected.begin() + range.bottom() + 1, true);
    return selected;
}

QList<TFormMain::RowBlock> TFormMain::selectedBlocks() const {
    return runsOf(selectedFlags());
}

QList<TFormMain::RowBlock> TFormMain::runsOf(const QList<bool> &marked) {
    QList<RowBlock> runs;
    for (int row = 0; row < marked.size(); ++row) {
        if (!marked[row])
            continue;
        if (!runs.isEmpty() && runs.last().last == row - 1)
            runs.last().last = row;
        else
            runs.append({row, row});
    }
    return runs;
}

// Selects exactly these rows in one change of the selection.
void TFormMain::selectBlocks(const QList<RowBlock> &blocks) {
    QItemSelection selection;
    const QAbstractItemModel *model = ListView->model();
    for (const RowBlock &block : blocks)
        selection.select(model->index(block.first, 0), model->index(block.last, PathColumn));
    ListView->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// Puts the current row (the focus) on a row without selecting it or scrolling to it.
void TFormMain::placeCurrentRow(int row) {
    if (row < 0 || row >= rowCount())
        return;
    const bool autoScroll = ListView->hasAutoScroll();
    ListView->setAutoScroll(false);
    ListView->selectionModel()->setCurrentIndex(ListView->model()->index(row, 0),
                                                QItemSelectionModel::NoUpdate);
    ListView->setAutoScroll(autoScroll);
}

// Takes every row out of the list at once, with the selection and the current row. Rows
// reordered or thinned out this way and put back with one addTopLevelItems cost the list
// two changes; a change per row would cost a pass over the list's bookkeeping each.
QList<QTreeWidgetItem *> TFormMain::takeAllRows() {
    ListView->selectionModel()->clear();
    return ListView->invisibleRootItem()->takeChildren();
}

void TFormMain::scrollIntoView(int row) {
    ListView->scrollToItem(ListView->topLevelItem(row), QAbstractItemView::EnsureVisible);
}

void TFormMain::AddSourceFile(const QString &path) {
    const QString key = pathKey(path);
    if (!FAddedPaths.contains(key)) {
        FAddedPaths.insert(key);
        // Filled before it joins the list, so the list hears of it once.
        auto *row = new QTreeWidgetItem;
        const QString fileName = qs::fileNamePart(path);
        row->setText(FileNameColumn, fileName);
        row->setText(TitleColumn, MenuItemFileNameAsBookMark->isChecked()
                                      ? qs::withoutExtension(fileName)
                                      : QString());
        row->setText(PathColumn, path);
        ListView->addTopLevelItem(row);
    }
    FLastDir = qs::folderPart(path);
}

void TFormMain::addSourceFiles(const QStringList &paths) {
    for (const QString &path : paths)
        AddSourceFile(path);
    UpdateButtons();
}

void TFormMain::UpdateButtons() {
    const int rows = rowCount();
    const bool selected = hasSelectedRows();
    ButtonRemoveAll->setEnabled(rows >= 1);
    ButtonSort->setEnabled(rows >= 2);
    ButtonRun->setEnabled(rows >= 2 && FToolsReady);
    ButtonRemove->setEnabled(selected);
    ButtonMoveUp->setEnabled(selected && !isRowSelected(0));
    ButtonMoveDown->setEnabled(selected && !isRowSelected(rows - 1));
}

void TFormMain::ListViewSelectItem() {
    UpdateButtons();
}

void TFormMain::ButtonAddClick() {
    const QStringList chosen = m_prompts.openFiles("Add PDF File(s)", FLastDir, "PDF (*.pdf)");
    if (chosen.isEmpty())
        return;
    for (const QString &path : chosen)
        AddSourceFile(path);
    UpdateButtons();
}

void TFormMain::ListViewDragOver(const QStringList &paths) {
    for (const QString &path : paths)
        AddSourceFile(qs::systemToUtf8(path));
    UpdateButtons();
}

void TFormMain::ButtonRemoveClick() {
    const int last = rowCount() - 1;
    const QList<bool> selected = selectedFlags();
    const int highest = std::max(0, int(selected.lastIndexOf(true)));
    QList<QTreeWidgetItem *> kept;
    const QList<QTreeWidgetItem *> rows = takeAllRows();
    for (int row = 0; row < rows.size(); ++row) {
        if (selected[row]) {
            FAddedPaths.remove(pathKey(rows[row]->text(PathColumn)));
            delete rows[row];
        } else {
            kept.append(rows[row]);
        }
    }
    ListView->addTopLevelItems(kept);

    // Select the row that stood directly below the lowest removed block, else the new last row.
    int next = -1;
    if (highest < last)
        next = rowCount() - (last - highest);
    else if (rowCount() > 0)
        next = rowCount() - 1;
    if (next >= 0) {
        ListView->setCurrentItem(ListView->topLevelItem(next));
        scrollIntoView(next);
    }
    UpdateButtons();
}

void TFormMain::ButtonRemoveAllClick() {
    ListView->clear();
    FAddedPaths.clear();
    UpdateButtons();
}

void TFormMain::ButtonMoveUpClick() {
    if (rowCount() == 0 || isRowSelected(0))
        return;
    moveSelectedRows(-1);
    UpdateButtons();
}

void TFormMain::ButtonMoveDownClick() {
    const int last = rowCount() - 1;
    if (last < 0 || isRowSelected(last))
        return;
    moveSelectedRows(+1);
    UpdateButtons();
}

// Moves every run of selected rows one place up (step -1) or down (+1): the row beside
// the run, on the side it moves to, goes over to its other side. Runs never touch each
// other, so each moves alone and rows that are not adjacent each move one place. The
// selection moves with the rows; the current row (the focus) stays where it was.
void TFormMain::moveSelectedRows(int step) {
    QList<RowBlock> blocks = selectedBlocks();
    if (blocks.isEmpty())
        return;
    const int current = ListView->currentIndex().row();
    QList<QTreeWidgetItem *> rows = takeAllRows();
    for (RowBlock &block : blocks) {
        const auto first = rows.begin() + block.first;
        const auto past = rows.begin() + block.last + 1;
        if (step > 0)
            std::rotate(first, past, past + 1);
        else
            std::rotate(first - 1, first, past);
        block.first += step;
        block.last += step;
    }
    ListView->addTopLevelItems(rows);
    selectBlocks(blocks);
    placeCurrentRow(current);

    // As if each moved row had been scrolled into view in turn, from the end of the
    // selection that leads the move to the end that trails it: that end shows at last.
    const int top = blocks.first().first;
    const int bottom = blocks.last().last;
    scrollIntoView(step > 0 ? bottom : top);
    scrollIntoView(step > 0 ? top : bottom);
}
