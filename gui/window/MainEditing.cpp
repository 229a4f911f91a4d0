// The main window's Edit menu: undo and redo of every change of the book, and the
// list's commands with their keys.
#include "gui/window/Main.h"

#include "gui/common/ErrorReport.h"
#include "gui/window/BookModel.h"
#include "gui/window/SourceListView.h"

#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QUndoStack>

void TFormMain::buildEditMenu() {
    m_undo = new QUndoStack(this);
    TopMenuItemEdit = menuBar()->addMenu("Edit");
    TopMenuItemEdit->setObjectName("TopMenuItemEdit");

    MenuItemUndo = m_undo->createUndoAction(this, "Undo");
    MenuItemUndo->setObjectName("MenuItemUndo");
    MenuItemUndo->setShortcut(QKeySequence("Ctrl+Z"));
    MenuItemRedo = m_undo->createRedoAction(this, "Redo");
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
                if (ComboBoxBookMarkEdit->isVisible())
                    ComboBoxBookMarkEditExit();
                (this->*handler)();
            });
        });
        return action;
    };
    // Ctrl+O opens a book, so Add takes Ctrl+Shift+A, and Insert as desktop lists do.
    MenuItemAdd = item("MenuItemAdd", "Add Files...",
                       {QKeySequence("Ctrl+Shift+A"), QKeySequence(Qt::Key_Insert)},
                       &TFormMain::ButtonAddClick);
    MenuItemRemove = item("MenuItemRemove", "Remove", {QKeySequence(QKeySequence::Delete)},
                          &TFormMain::ButtonRemoveClick);
    MenuItemRemoveAll =
        item("MenuItemRemoveAll", "Remove All", {}, &TFormMain::ButtonRemoveAllClick);
    TopMenuItemEdit->addSeparator();
    MenuItemMoveUp =
        item("MenuItemMoveUp", "Move Up", {QKeySequence("Alt+Up")}, &TFormMain::ButtonMoveUpClick);
    MenuItemMoveDown = item("MenuItemMoveDown", "Move Down", {QKeySequence("Alt+Down")},
                            &TFormMain::ButtonMoveDownClick);
    MenuItemSort = item("MenuItemSort", "Sort / Reverse", {}, &TFormMain::ButtonSortClick);
    TopMenuItemEdit->addSeparator();
    MenuItemEditTitle = item("MenuItemEditTitle", "Edit Bookmark Title", {QKeySequence(Qt::Key_F2)},
                             &TFormMain::MenuItemEditTitleClick);
    MenuItemSelectAll = item("MenuItemSelectAll", "Select All", {QKeySequence::SelectAll},
                             &TFormMain::MenuItemSelectAllClick);
    buildOutlineActions();
}

// The Edit menu follows the buttons; nothing in it works on the list during a Run.
void TFormMain::updateEditMenu() {
    const bool idle = !runInProgress();
    MenuItemUndo->setEnabled(idle && m_undo->canUndo());
    MenuItemRedo->setEnabled(idle && m_undo->canRedo());
    MenuItemAdd->setEnabled(idle);
    MenuItemRemove->setEnabled(idle && ButtonRemove->isEnabled());
    MenuItemRemoveAll->setEnabled(idle && ButtonRemoveAll->isEnabled());
    MenuItemMoveUp->setEnabled(idle && ButtonMoveUp->isEnabled());
    MenuItemMoveDown->setEnabled(idle && ButtonMoveDown->isEnabled());
    MenuItemSort->setEnabled(idle && ButtonSort->isEnabled());
    MenuItemEditTitle->setEnabled(idle && hasSelectedRows());
    MenuItemSelectAll->setEnabled(idle && rowCount() > 0);
    updateOutlineActions();
}

void TFormMain::MenuItemEditTitleClick() {
    const int row = currentRow();
    if (row < 0)
        return;
    scrollIntoView(row);
    FEditRow = row;
    openTitleEditor(row);
}

void TFormMain::MenuItemSelectAllClick() {
    ListView->selectAll();
}

BookState TFormMain::bookState() const {
    const qs::Book book = currentBook();
    BookState state;
    state.entries = book.entries;
    state.assembler = book.options.assembler;
    state.pageMode = book.options.pageMode;
    state.oddStarts = book.options.oddStarts;
    state.properties = book.options.properties;
    state.contents = book.options.contents;
    state.selected = selectedFlags();
    state.currentRow = ListView->currentIndex().row();
    return state;
}

// Puts the book back as a state had it: rows, options and selection.
void TFormMain::applyBookState(const BookState &state) {
    ComboBoxBookMarkEdit->hide();
    FEditRow = kNoRow;
    if (state.entries != FBook->entries())
        FBook->setEntries(state.entries);
    MenuItemUsePdftk->setChecked(state.assembler == qs::Assembler::Pdftk);
    MenuItemUseMuPDFTool->setChecked(state.assembler == qs::Assembler::MuPDFTool);
    MenuItemPageModeBookmark->setChecked(state.pageMode == qs::PageMode::Outlines);
    MenuItemOddStarts->setChecked(state.oddStarts);
    m_properties = state.properties;
    m_knownAssembler = state.assembler;
    m_knownPageMode = state.pageMode;
    m_knownOddStarts = state.oddStarts;
    setContentsOptions(state.contents);
    UpdatePageModeCode();
    UpdateNote();

    selectBlocks(runsOf(state.selected));
    placeCurrentRow(state.currentRow);
    if (!state.selected.isEmpty()) {
        const int first = int(state.selected.indexOf(true));
        if (first >= 0)
            scrollIntoView(first);
    }
    UpdateButtons();
    bookChanged();
}

void TFormMain::recordChange(const QString &text, const std::function<void()> &change) {
    // A change made inside another is part of it.
    if (m_recording > 0) {
        change();
        return;
    }
    const BookState before = bookState();
    ++m_recording;
    {
        const auto done = qScopeGuard([this] { --m_recording; });
        change();
    }
    BookState after = bookState();
    if (after.sameBook(before))
        return;
    m_undo->push(new BookChangeCommand(text, before, std::move(after),
                                       [this](const BookState &state) { applyBookState(state); }));
    updateEditMenu();
}

// The Options menu's check marks have changed already; the state before them is known.
void TFormMain::optionsChanged() {
    BookState after = bookState();
    BookState before = after;
    before.assembler = m_knownAssembler;
    before.pageMode = m_knownPageMode;
    before.oddStarts = m_knownOddStarts;
    m_knownAssembler = after.assembler;
    m_knownPageMode = after.pageMode;
    m_knownOddStarts = after.oddStarts;
    if (!after.sameBook(before))
        m_undo->push(
            new BookChangeCommand("Options", before, std::move(after),
                                  [this](const BookState &state) { applyBookState(state); }));
    updateEditMenu();
}

// A book opened or begun afresh starts with nothing to undo.
void TFormMain::resetUndo() {
    m_undo->clear();
    const BookState state = bookState();
    m_knownAssembler = state.assembler;
    m_knownPageMode = state.pageMode;
    m_knownOddStarts = state.oddStarts;
    updateEditMenu();
}
