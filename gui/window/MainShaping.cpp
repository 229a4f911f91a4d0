// The main window's commands on the shape of the selected sources' pages: turning them;
// in the Edit menu and the list's context menu.
#include "gui/window/Main.h"

#include "gui/common/ErrorReport.h"
#include "gui/window/BookDocument.h"
#include "gui/window/BookModel.h"
#include "gui/window/CellEditors.h"
#include "gui/window/ListSelection.h"

#include <QAction>
#include <QMenu>

void TFormMain::buildShapeActions() {
    auto item = [this](const char *name, const QString &caption, const QKeySequence &key,
                       int degrees) {
        QAction *action = TopMenuItemEdit->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(key);
        connect(action, &QAction::triggered, this, [this, degrees] {
            qs::guarded(m_prompts, [&] {
                m_editors->storeOpenTitle();
                turnSelected(degrees);
            });
        });
        return action;
    };
    TopMenuItemEdit->addSeparator();
    MenuItemRotateRight =
        item("MenuItemRotateRight", tr("Rotate Clockwise"), QKeySequence("Ctrl+R"), 90);
    MenuItemRotateLeft = item("MenuItemRotateLeft", tr("Rotate Counterclockwise"),
                              QKeySequence("Ctrl+Shift+R"), -90);
    ListContextMenu->insertActions(MenuItemEditTitle, {MenuItemRotateRight, MenuItemRotateLeft});
    ListContextMenu->insertSeparator(MenuItemEditTitle);
}

// Offered where a source is selected: a heading has no pages.
void TFormMain::updateShapeActions() {
    const QList<bool> selected = m_rows->selectedFlags();
    bool anySource = false;
    for (int row = 0; row < selected.size(); ++row)
        anySource = anySource || (selected[row] && !m_document->model()->entry(row).isHeading());
    const bool enabled = !runInProgress() && anySource;
    MenuItemRotateRight->setEnabled(enabled);
    MenuItemRotateLeft->setEnabled(enabled);
}

// Each selected source turns by the step from where it stands, in one undo step.
void TFormMain::turnSelected(int degrees) {
    const QList<bool> selected = m_rows->selectedFlags();
    BookModel *model = m_document->model();
    m_document->change(degrees > 0 ? tr("Rotate Clockwise") : tr("Rotate Counterclockwise"), [&] {
        for (int row = 0; row < selected.size(); ++row)
            if (selected[row] && !model->entry(row).isHeading())
                model->setRotate(row, qs::turnedBy(model->entry(row).rotate, degrees));
    });
}
