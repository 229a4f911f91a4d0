// The main window's source-list commands: adding, dropping, removing and moving rows.
#include "gui/window/Main.h"

#include "core/names/FileNames.h"
#include "core/platform/CodePage.h"
#include "gui/window/SourceListView.h"

#include <QAction>
#include <QItemSelection>
#include <QPushButton>
#include <QScopeGuard>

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

// The selected rows as runs of adjacent rows, top to bottom, read from the selection's
// ranges rather than row by row.
QList<TFormMain::RowBlock> TFormMain::selectedBlocks() const {
    QList<bool> selected(rowCount(), false);
    for (const QItemSelectionRange &range : ListView->selectionModel()->selection())
        if (range.isValid() && range.left() == 0)
            std::fill(selected.begin() + range.top(), selected.begin() + range.bottom() + 1, true);
    return runsOf(selected);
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
    const QList<RowBlock> blocks = selectedBlocks();
    const int highest = blocks.isEmpty() ? 0 : blocks.last().last;
    {
        ListView->setUpdatesEnabled(false);
        const auto resume = qScopeGuard([this] { ListView->setUpdatesEnabled(true); });
        // Cleared first, so the list does not carry the selection through every removal.
        ListView->selectionModel()->clear();
        for (auto block = blocks.crbegin(); block != blocks.crend(); ++block)
            removeBlock(*block);
    }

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

// Deletes a run of rows at once, and their paths from the duplicate guard.
void TFormMain::removeBlock(const RowBlock &block) {
    for (int row = block.first; row <= block.last; ++row)
        FAddedPaths.remove(pathKey(ListView->topLevelItem(row)->text(PathColumn)));
    ListView->model()->removeRows(block.first, block.last - block.first + 1);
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
    {
        ListView->setUpdatesEnabled(false);
        const auto resume = qScopeGuard([this] { ListView->setUpdatesEnabled(true); });
        // Cleared first, so the list does not carry the selection through every move.
        ListView->selectionModel()->clear();
        for (RowBlock &block : blocks) {
            const int from = step > 0 ? block.last + 1 : block.first - 1;
            const int to = step > 0 ? block.first : block.last;
            ListView->insertTopLevelItem(to, ListView->takeTopLevelItem(from));
            block.first += step;
            block.last += step;
        }
        selectBlocks(blocks);
        placeCurrentRow(current);
    }
    // As if each moved row had been scrolled into view in turn, from the end of the
    // selection that leads the move to the end that trails it: that end shows at last.
    const int top = blocks.first().first;
    const int bottom = blocks.last().last;
    scrollIntoView(step > 0 ? bottom : top);
    scrollIntoView(step > 0 ? top : bottom);
}
