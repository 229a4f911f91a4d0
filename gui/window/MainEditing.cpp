// The main window's Edit menu: undo and redo of every change of the book, and the
// list's commands with their keys.
#include "gui/window/Main.h"

#include "gui/common/ErrorReport.h"
#include "gui/window/BookDocument.h"
#include "gui/window/BookModel.h"
#include "gui/window/CellEditors.h"
#include "gui/window/ListSelection.h"
#include "gui/window/SourceListView.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QUndoStack>

void TFormMain::buildEditMenu() {
    QUndoStack *undo = m_document->undoStack();
    TopMenuItemEdit = menuBar()->addMenu(tr("&Edit"));
    TopMenuItemEdit->setObjectName("TopMenuItemEdit");

    MenuItemUndo = undo->createUndoAction(this, tr("Undo"));
    MenuItemUndo->setObjectName("MenuItemUndo");
    MenuItemUndo->setShortcut(QKeySequence("Ctrl+Z"));
    MenuItemRedo = undo->createRedoAction(this, tr("Redo"));
    MenuItemRedo->setObjectName("MenuItemRedo");
    MenuItemRedo->setShortcuts({QKeySequence("Ctrl+Shift+Z"), QKeySequence("Ctrl+Y")});
    TopMenuItemEdit->addAction(MenuItemUndo);
    TopMenuItemEdit->addAction(MenuItemRedo);
    TopMenuItemEdit->addSeparator();

    auto item = [this](const char *name, const QString &caption, QList<QKeySequence> keys,
                       void (TFormMain::*handler)()) {
        QAction *action = TopMenuItemEdit->addAction(caption);
        action->setObjectName(name);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, [this, handler] {
            qs::guarded(m_prompts, [&] {
                // A key pressed with the title editor open stores its text first, as a
                // click on a button does.
                m_editors->storeOpenTitle();
                (this->*handler)();
            });
        });
        return action;
    };
    // Ctrl+O opens a book, so Add takes Ctrl+Shift+A, and Insert as desktop lists do.
    MenuItemAdd = item("MenuItemAdd", tr("Add Files..."),
                       {QKeySequence("Ctrl+Shift+A"), QKeySequence(Qt::Key_Insert)},
                       &TFormMain::ButtonAddClick);
    MenuItemRemove = item("MenuItemRemove", tr("Remove"), {QKeySequence(QKeySequence::Delete)},
                          &TFormMain::ButtonRemoveClick);
    MenuItemRemoveAll =
        item("MenuItemRemoveAll", tr("Remove All"), {}, &TFormMain::ButtonRemoveAllClick);
    TopMenuItemEdit->addSeparator();
    MenuItemMoveUp = item("MenuItemMoveUp", tr("Move Up"), {QKeySequence("Alt+Up")},
                          &TFormMain::ButtonMoveUpClick);
    MenuItemMoveDown = item("MenuItemMoveDown", tr("Move Down"), {QKeySequence("Alt+Down")},
                            &TFormMain::ButtonMoveDownClick);
    MenuItemSort = item("MenuItemSort", tr("Sort / Reverse"), {}, &TFormMain::ButtonSortClick);
    TopMenuItemEdit->addSeparator();
    MenuItemEditTitle = item("MenuItemEditTitle", tr("Edit Bookmark Title"),
                             {QKeySequence(Qt::Key_F2)}, &TFormMain::MenuItemEditTitleClick);
    // The Pages cell's editor, which a click on the cell opens, from the keyboard too.
    MenuItemEditPages = item("MenuItemEditPages", tr("Edit Pages"), {QKeySequence("Shift+F2")},
                             &TFormMain::MenuItemEditPagesClick);
    MenuItemSelectAll = item("MenuItemSelectAll", tr("Select All"), {QKeySequence::SelectAll},
                             &TFormMain::MenuItemSelectAllClick);
    buildOutlineActions();
    buildShapeActions();
}

// The Edit menu follows the buttons; nothing in it works on the list during a Run.
void TFormMain::updateEditMenu() {
    const bool idle = !runInProgress();
    MenuItemUndo->setEnabled(idle && m_document->undoStack()->canUndo());
    MenuItemRedo->setEnabled(idle && m_document->undoStack()->canRedo());
    MenuItemAdd->setEnabled(idle);
    MenuItemRemove->setEnabled(idle && ButtonRemove->isEnabled());
    MenuItemRemoveAll->setEnabled(idle && ButtonRemoveAll->isEnabled());
    MenuItemMoveUp->setEnabled(idle && ButtonMoveUp->isEnabled());
    MenuItemMoveDown->setEnabled(idle && ButtonMoveDown->isEnabled());
    MenuItemSort->setEnabled(idle && ButtonSort->isEnabled());
    MenuItemEditTitle->setEnabled(idle && m_rows->hasSelectedRows());
    MenuItemEditPages->setEnabled(idle && m_rows->currentRow() >= 0 &&
                                  !m_document->model()->entry(m_rows->currentRow()).isHeading());
    MenuItemSelectAll->setEnabled(idle && m_rows->rowCount() > 0);
    updateOutlineActions();
    updateShapeActions();
}

// F2 edits the cell the keyboard is on: the Pages cell there, else the title.
void TFormMain::MenuItemEditTitleClick() {
    const int row = m_rows->currentRow();
    if (row < 0)
        return;
    if (ListView->currentIndex().column() == BookModel::PagesColumn &&
        !m_document->model()->entry(row).isHeading())
        m_editors->editPages(row);
    else
        m_editors->editTitle(row);
}

void TFormMain::MenuItemEditPagesClick() {
    if (const int row = m_rows->currentRow(); row >= 0)
        m_editors->editPages(row);
}

void TFormMain::MenuItemSelectAllClick() {
    ListView->selectAll();
}
