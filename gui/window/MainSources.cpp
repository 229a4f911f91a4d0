// The main window's source-list commands: adding, dropping, removing and moving rows.
#include "gui/window/Main.h"

#include "core/book/BookJson.h"
#include "core/names/FileNames.h"
#include "core/platform/CodePage.h"
#include "gui/window/BookDocument.h"
#include "gui/window/BookModel.h"
#include "gui/window/ListSelection.h"
#include "gui/window/SourceListView.h"

#include <QAction>
#include <QPushButton>
#include <QSet>

#include <algorithm>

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
        if (!m_document->model()->isListed(path) && !addedKeys.contains(key)) {
            addedKeys.insert(key);
            added.append(qs::sourceEntry(path, titleKind));
        }
        FLastDir = qs::folderPart(path);
    }
    m_document->change(added.size() == 1 ? tr("Add Source")
                                         : tr("Add %1 Sources").arg(added.size()),
                       [&] { m_document->model()->append(added); });
}

void TFormMain::UpdateButtons() {
    // An image listed needs the converter: the note says so as soon as one is.
    UpdateNote();
    const int rows = m_rows->rowCount();
    const bool selected = m_rows->hasSelectedRows();
    ButtonRemoveAll->setEnabled(rows >= 1);
    ButtonSort->setEnabled(rows >= 2);
    ButtonRun->setEnabled(qs::hasEnoughSources(m_document->book()) && FToolsReady);
    ButtonRemove->setEnabled(selected);
    ButtonMoveUp->setEnabled(selected && !m_rows->isRowSelected(0));
    ButtonMoveDown->setEnabled(selected && !m_rows->isRowSelected(rows - 1));
    updateEditMenu();
}

void TFormMain::ButtonAddClick() {
    const QString images = qs::imageNamePatterns().join(' ');
    const QStringList chosen =
        m_prompts.openFiles(tr("Add PDF File(s)"), FLastDir,
                            tr("PDF and images (*.pdf %1);;PDF (*.pdf);;Images (%1)").arg(images));
    if (chosen.isEmpty())
        return;
    addSourceFiles(chosen);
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
}

void TFormMain::ButtonRemoveClick() {
    const int last = m_rows->rowCount() - 1;
    const QList<bool> selected = m_rows->selectedFlags();
    const int highest = std::max(0, int(selected.lastIndexOf(true)));
    m_document->change(selected.count(true) == 1
                           ? tr("Remove Source")
                           : tr("Remove %1 Sources").arg(selected.count(true)),
                       [&] {
                           ListView->selectionModel()->clear();
                           m_document->model()->removeMarked(selected);

                           // Select the row that stood directly below the lowest removed block,
                           // else the new last row.
                           int next = -1;
                           if (highest < last)
                               next = m_rows->rowCount() - (last - highest);
                           else if (m_rows->rowCount() > 0)
                               next = m_rows->rowCount() - 1;
                           if (next >= 0) {
                               ListView->setCurrentIndex(m_document->model()->index(next, 0));
                               m_rows->scrollIntoView(next);
                           }
                       });
}

void TFormMain::ButtonRemoveAllClick() {
    m_document->change(tr("Remove All"), [this] { m_document->model()->setEntries({}); });
}

void TFormMain::ButtonMoveUpClick() {
    if (m_rows->rowCount() == 0 || m_rows->isRowSelected(0))
        return;
    moveSelectedRows(-1);
}

void TFormMain::ButtonMoveDownClick() {
    const int last = m_rows->rowCount() - 1;
    if (last < 0 || m_rows->isRowSelected(last))
        return;
    moveSelectedRows(+1);
}

// Moves every run of selected rows one place up (step -1) or down (+1): the row beside
// the run, on the side it moves to, goes over to its other side. Runs never touch each
// other, so each moves alone and rows that are not adjacent each move one place. The
// selection moves with the rows, and so does the current row (the focus) when it is one of
// them, so the next arrow key goes on from where the row went.
void TFormMain::moveSelectedRows(int step) {
    const QList<bool> selected = m_rows->selectedFlags();
    const QList<ListSelection::RowBlock> blocks = ListSelection::runsOf(selected);
    if (blocks.isEmpty())
        return;
    const int current = ListView->currentIndex().row();
    m_document->change(tr("Move"),
                       [&] { m_document->model()->reorder(qs::moveOrder(selected, step)); });
    m_rows->placeCurrentRow(current >= 0 && selected.value(current) ? current + step : current);

    // As if each moved row had been scrolled into view in turn, from the end of the
    // selection that leads the move to the end that trails it: that end shows at last.
    const int top = blocks.first().first + step;
    const int bottom = blocks.last().last + step;
    m_rows->scrollIntoView(step > 0 ? bottom : top);
    m_rows->scrollIntoView(step > 0 ? top : bottom);
}

// Rows dragged within the list: the selected rows go, in their order, before the row that
// stood at the drop place, and stay selected.
void TFormMain::ListViewRowsDropped(int before) {
    const QList<bool> selected = m_rows->selectedFlags();
    if (!selected.contains(true))
        return;
    m_document->change(tr("Move"),
                       [&] { m_document->model()->reorder(qs::dropOrder(selected, before)); });
    const QList<ListSelection::RowBlock> blocks = m_rows->selectedBlocks();
    if (!blocks.isEmpty()) {
        m_rows->placeCurrentRow(blocks.first().first);
        m_rows->scrollIntoView(blocks.first().first);
    }
}
