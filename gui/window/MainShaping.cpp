// The main window's commands on the shape of the selected sources' pages: turning them,
// and two one-sided scans interleaved into one row and split again; in the Edit menu and
// the list's context menu.
#include "gui/window/Main.h"

#include "gui/common/ErrorReport.h"
#include "gui/window/BookDocument.h"
#include "gui/window/BookModel.h"
#include "gui/window/CellEditors.h"
#include "gui/window/ListSelection.h"

#include <QAction>
#include <QMenu>

namespace {

// The selected rows that are sources, in list order.
QList<int> selectedSources(const QList<bool> &selected, const BookModel &model) {
    QList<int> rows;
    for (int row = 0; row < selected.size(); ++row)
        if (selected[row] && !model.entry(row).isHeading())
            rows.append(row);
    return rows;
}

// Two sources of their own, two files: the upper the fronts, the lower the backs.
bool canInterleave(const QList<int> &rows, const BookModel &model) {
    return rows.size() == 2 && model.entry(rows[0]).backs.isEmpty() &&
           model.entry(rows[1]).backs.isEmpty() &&
           qs::pathKey(model.entry(rows[0]).path) != qs::pathKey(model.entry(rows[1]).path);
}

} // namespace

void TFormMain::buildShapeActions() {
    auto item = [this](const char *name, const QString &caption, const QKeySequence &key,
                       const std::function<void()> &handler) {
        QAction *action = TopMenuItemEdit->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, [this, handler] {
            qs::guarded(m_prompts, [&] {
                m_editors->storeOpenTitle();
                handler();
            });
        });
        return action;
    };
    TopMenuItemEdit->addSeparator();
    MenuItemRotateRight = item("MenuItemRotateRight", tr("Rotate Clockwise"),
                               QKeySequence("Ctrl+R"), [this] { turnSelected(90); });
    MenuItemRotateLeft = item("MenuItemRotateLeft", tr("Rotate Counterclockwise"),
                              QKeySequence("Ctrl+Shift+R"), [this] { turnSelected(-90); });
    MenuItemInterleave = item("MenuItemInterleave", tr("Interleave Scans"), QKeySequence(),
                              [this] { interleaveSelected(); });
    MenuItemBacksForward =
        item("MenuItemBacksForward", tr("Backs Run Forward"), QKeySequence(),
             [this] { setSelectedBacksForward(MenuItemBacksForward->isChecked()); });
    MenuItemBacksForward->setCheckable(true);
    MenuItemSplitScans =
        item("MenuItemSplitScans", tr("Split Scans"), QKeySequence(), [this] { splitSelected(); });
    ListContextMenu->insertActions(MenuItemEditTitle,
                                   {MenuItemRotateRight, MenuItemRotateLeft, MenuItemInterleave,
                                    MenuItemBacksForward, MenuItemSplitScans});
    ListContextMenu->insertSeparator(MenuItemEditTitle);
}

// Each is offered where it changes something: a heading has no pages.
void TFormMain::updateShapeActions() {
    const BookModel &model = *m_document->model();
    const QList<int> rows = selectedSources(m_rows->selectedFlags(), model);
    const bool idle = !runInProgress();
    bool anyPair = false, allForward = true;
    for (int row : rows) {
        if (model.entry(row).backs.isEmpty())
            continue;
        anyPair = true;
        allForward = allForward && model.entry(row).backsForward;
    }
    MenuItemRotateRight->setEnabled(idle && !rows.isEmpty());
    MenuItemRotateLeft->setEnabled(idle && !rows.isEmpty());
    MenuItemInterleave->setEnabled(idle && canInterleave(rows, model));
    MenuItemBacksForward->setEnabled(idle && anyPair);
    MenuItemBacksForward->setChecked(anyPair && allForward);
    MenuItemSplitScans->setEnabled(idle && anyPair);
}

// Each selected source turns by the step from where it stands, in one undo step.
void TFormMain::turnSelected(int degrees) {
    const QList<int> rows = selectedSources(m_rows->selectedFlags(), *m_document->model());
    BookModel *model = m_document->model();
    m_document->change(degrees > 0 ? tr("Rotate Clockwise") : tr("Rotate Counterclockwise"), [&] {
        for (int row : rows)
            model->setRotate(row, qs::turnedBy(model->entry(row).rotate, degrees));
    });
}

// The upper of the two selected sources takes the lower as its backs, last page first;
// the lower row goes.
void TFormMain::interleaveSelected() {
    BookModel *model = m_document->model();
    const QList<int> rows = selectedSources(m_rows->selectedFlags(), *model);
    if (!canInterleave(rows, *model))
        return;
    const QString backs = model->entry(rows[1]).path;
    m_document->change(tr("Interleave Scans"), [&] {
        QList<bool> lower(model->rowCount(), false);
        lower[rows[1]] = true;
        model->removeMarked(lower);
        model->setBacks(rows[0], backs, false);
        m_rows->selectBlocks({{rows[0], rows[0]}});
        m_rows->placeCurrentRow(rows[0]);
    });
}

void TFormMain::setSelectedBacksForward(bool forward) {
    BookModel *model = m_document->model();
    const QList<int> rows = selectedSources(m_rows->selectedFlags(), *model);
    m_document->change(tr("Backs Run Forward"), [&] {
        for (int row : rows)
            if (!model->entry(row).backs.isEmpty())
                model->setBacks(row, model->entry(row).backs, forward);
    });
}

// Each selected pair becomes its fronts' row and, below it, a row of its backs.
void TFormMain::splitSelected() {
    BookModel *model = m_document->model();
    const QList<int> rows = selectedSources(m_rows->selectedFlags(), *model);
    m_document->change(tr("Split Scans"), [&] {
        // From the bottom, so the rows above keep their places.
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
            const QString backs = model->entry(*it).backs;
            if (backs.isEmpty())
                continue;
            model->setBacks(*it, QString(), false);
            qs::BookEntry entry = qs::sourceEntry(backs);
            entry.level = model->entry(*it).level;
            model->insert(*it + 1, entry);
        }
    });
}
