// The main window's source-list commands: adding, dropping, removing and moving rows.
#include "gui/window/Main.h"

#include "core/names/FileNames.h"
#include "core/platform/CodePage.h"
#include "gui/window/SourceListView.h"

#include <QAction>
#include <QCollator>
#include <QPushButton>
#include <QScopeGuard>

namespace {
constexpr int FileNameColumn = SourceListView::FileNameColumn;
constexpr int TitleColumn = SourceListView::TitleColumn;
constexpr int PathColumn = SourceListView::PathColumn;
} // namespace

int TFormMain::rowCount() const {
    return ListView->topLevelItemCount();
}

int TFormMain::selectedCount() const {
    return int(ListView->selectedItems().size());
}

bool TFormMain::isRowSelected(int row) const {
    return ListView->topLevelItem(row)->isSelected();
}

void TFormMain::setRowSelected(int row, bool selected) {
    ListView->topLevelItem(row)->setSelected(selected);
}

void TFormMain::scrollIntoView(int row) {
    ListView->scrollToItem(ListView->topLevelItem(row), QAbstractItemView::EnsureVisible);
}

qsizetype TFormMain::addedPathIndex(const QString &path) const {
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    for (qsizetype i = 0; i < FAddedPaths.size(); ++i)
        if (collator.compare(FAddedPaths[i], path) == 0)
            return i;
    return -1;
}

void TFormMain::AddSourceFile(const QString &path) {
    if (addedPathIndex(path) < 0) {
        FAddedPaths.append(path);
        auto *row = new QTreeWidgetItem(ListView);
        const QString fileName = qs::fileNamePart(path);
        row->setText(FileNameColumn, fileName);
        row->setText(TitleColumn, MenuItemFileNameAsBookMark->isChecked()
                                      ? qs::withoutExtension(fileName)
                                      : QString());
        row->setText(PathColumn, path);
    }
    FLastDir = qs::folderPart(path);
}

void TFormMain::UpdateButtons() {
    const int rows = rowCount();
    const int selected = selectedCount();
    ButtonRemoveAll->setEnabled(rows >= 1);
    ButtonSort->setEnabled(rows >= 2);
    ButtonRun->setEnabled(rows >= 2 && FToolsReady);
    ButtonRemove->setEnabled(selected >= 1);
    ButtonMoveUp->setEnabled(selected >= 1 && !isRowSelected(0));
    ButtonMoveDown->setEnabled(selected >= 1 && !isRowSelected(rows - 1));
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
    const int toRemove = selectedCount();
    int removed = 0;
    int highest = 0;
    for (int i = last; i >= 0 && removed < toRemove; --i) {
        if (!isRowSelected(i))
            continue;
        ++removed;
        const qsizetype entry = addedPathIndex(ListView->topLevelItem(i)->text(PathColumn));
        if (entry >= 0)
            FAddedPaths.removeAt(entry);
        delete ListView->takeTopLevelItem(i);
        if (i > highest)
            highest = i;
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

void TFormMain::ButtonRemoveAllClick() {
    ListView->clear();
    FAddedPaths.clear();
    UpdateButtons();
}

void TFormMain::ButtonMoveUpClick() {
    if (rowCount() == 0 || isRowSelected(0))
        return;
    int moved = 0;
    for (int i = 0; i < rowCount() && selectedCount() > moved; ++i) {
        if (!isRowSelected(i))
            continue;
        ++moved;
        SwapItems(i, i - 1);
        setRowSelected(i, false);
        setRowSelected(i - 1, true);
        scrollIntoView(i - 1);
    }
    UpdateButtons();
}

void TFormMain::ButtonMoveDownClick() {
    const int last = rowCount() - 1;
    if (last < 0 || isRowSelected(last))
        return;
    int moved = 0;
    for (int i = last; i >= 0 && selectedCount() > moved; --i) {
        if (!isRowSelected(i))
            continue;
        ++moved;
        SwapItems(i, i + 1);
        setRowSelected(i, false);
        setRowSelected(i + 1, true);
        scrollIntoView(i + 1);
    }
    UpdateButtons();
}

void TFormMain::SwapItems(int a, int b) {
    ListView->setUpdatesEnabled(false);
    const auto resume = qScopeGuard([this] { ListView->setUpdatesEnabled(true); });
    QTreeWidgetItem *rowA = ListView->topLevelItem(a);
    QTreeWidgetItem *rowB = ListView->topLevelItem(b);
    // Contents travel; the selected and current states stay with the position.
    for (int column = 0; column < ListView->columnCount(); ++column) {
        const QString text = rowA->text(column);
        rowA->setText(column, rowB->text(column));
        rowB->setText(column, text);
    }
}
