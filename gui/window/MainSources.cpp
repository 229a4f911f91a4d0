// The main window's source-list commands: adding, dropping, removing and moving rows.
#include "gui/window/Main.h"

#include "core/book/BookJson.h"
#include "core/names/FileNames.h"
#include "core/platform/CodePage.h"
#include "gui/window/BookModel.h"
#include "gui/window/SourceListView.h"

#include <QAction>
#include <QItemSelection>
#include <QPushButton>
#include <QSet>

#include <algorithm>

int TFormMain::rowCount() const {
    return FBook->rowCount();
}

bool TFormMain::hasSelectedRows() const {
    return ListView->selectionModel()->hasSelection();
}

bool TFormMain::isRowSelected(int row) const {
    return ListView->selectionModel()->isSelected(FBook->index(row, 0));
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
    for (const RowBlock &block : blocks)
        selection.select(FBook->index(block.first, 0),
                         FBook->index(block.last, BookModel::ColumnCount - 1));
    ListView->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

// Puts the current row (the focus) on a row without selecting it or scrolling to it.
void TFormMain::placeCurrentRow(int row) {
    if (row < 0 || row >= rowCount())
        return;
    const bool autoScroll = ListView->hasAutoScroll();
    ListView->setAutoScroll(false);
    ListView->selectionModel()->setCurrentIndex(FBook->index(row, 0),
                                                QItemSelectionModel::NoUpdate);
    ListView->setAutoScroll(autoScroll);
}

void TFormMain::scrollIntoView(int row) {
    ListView->scrollTo(FBook->index(row, 0), QAbstractItemView::EnsureVisible);
}

void TFormMain::AddSourceFile(const QString &path) {
    addSourceFiles({path});
}

void TFormMain::addSourceFiles(const QStringList &paths) {
    const qs::TitleKind titleKind =
        MenuItemFileNameAsBookMark->isChecked() ? qs::TitleKind::FileName : qs::TitleKind::None;
    QList<qs::BookEntry> added;
    QSet<QString> addedKeys;
    for (const QString &path : paths) {
        const QString key = qs::pathKey(path);
        if (!FBook->isListed(path) && !addedKeys.contains(key)) {
            addedKeys.insert(key);
            added.append(qs::sourceEntry(path, titleKind));
        }
        FLastDir = qs::folderPart(path);
    }
    recordChange(sourcesText("Add", int(added.size())), [&] { FBook->append(added); });
    UpdateButtons();
}

void TFormMain::UpdateButtons() {
    const int rows = rowCount();
    const bool selected = hasSelectedRows();
    ButtonRemoveAll->setEnabled(rows >= 1);
    ButtonSort->setEnabled(rows >= 2);
    ButtonRun->setEnabled(qs::hasEnoughSources(currentBook()) && FToolsReady);
    ButtonRemove->setEnabled(selected);
    ButtonMoveUp->setEnabled(selected && !isRowSelected(0));
    ButtonMoveDown->setEnabled(selected && !isRowSelected(rows - 1));
    updateEditMenu();
}

void TFormMain::ListViewSelectItem() {
    UpdateButtons();
}

void TFormMain::ButtonAddClick() {
    const QStringList chosen = m_prompts.openFiles("Add PDF File(s)", FLastDir, "PDF (*.pdf)");
    if (chosen.isEmpty())
        return;
    addSourceFiles(chosen);
    UpdateButtons();
}

void TFormMain::ListViewDragOver(const QStringList &paths) {
    QStringList pdfs;
    for (const QString &path : paths) {
        // A book dropped on the list opens, as File > Open would.
        if (path.endsWith(QString(".") + qs::kBookFileSuffix, Qt::CaseInsensitive))
            openBookAsked(path);
        else
            pdfs.append(qs::systemToUtf8(path));
    }
    addSourceFiles(pdfs);
    UpdateButtons();
}

void TFormMain::ButtonRemoveClick() {
    const int last = rowCount() - 1;
    const QList<bool> selected = selectedFlags();
    const int highest = std::max(0, int(selected.lastIndexOf(true)));
    recordChange(sourcesText("Remove", int(selected.count(true))), [&] {
        ListView->selectionModel()->clear();
        FBook->removeMarked(selected);

        // Select the row that stood directly below the lowest removed block, else the new
        // last row.
        int next = -1;
        if (highest < last)
            next = rowCount() - (last - highest);
        else if (rowCount() > 0)
            next = rowCount() - 1;
        if (next >= 0) {
            ListView->setCurrentIndex(FBook->index(next, 0));
            scrollIntoView(next);
        }
    });
    UpdateButtons();
}

void TFormMain::ButtonRemoveAllClick() {
    recordChange("Remove All", [this] { FBook->setEntries({}); });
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
    const QList<bool> selected = selectedFlags();
    const QList<RowBlock> blocks = runsOf(selected);
    if (blocks.isEmpty())
        return;
    const int current = ListView->currentIndex().row();
    recordChange("Move", [&] { FBook->reorder(qs::moveOrder(selected, step)); });
    placeCurrentRow(current);

    // As if each moved row had been scrolled into view in turn, from the end of the
    // selection that leads the move to the end that trails it: that end shows at last.
    const int top = blocks.first().first + step;
    const int bottom = blocks.last().last + step;
    scrollIntoView(step > 0 ? bottom : top);
    scrollIntoView(step > 0 ? top : bottom);
}

// Rows dragged within the list: the selected rows go, in their order, before the row that
// stood at the drop place, and stay selected.
void TFormMain::ListViewRowsDropped(int before) {
    const QList<bool> selected = selectedFlags();
    if (!selected.contains(true))
        return;
    recordChange("Move", [&] { FBook->reorder(qs::dropOrder(selected, before)); });
    const QList<RowBlock> blocks = selectedBlocks();
    if (!blocks.isEmpty()) {
        placeCurrentRow(blocks.first().first);
        scrollIntoView(blocks.first().first);
    }
    UpdateButtons();
}
