/*
 * Moves the book between two stored states by handing one to the callback.
 */
#include "gui/window/BookCommands.h"

#include <utility>

BookChangeCommand::BookChangeCommand(const QString &text, BookState before, BookState after,
                                     Apply apply)
    : QUndoCommand(text), m_before(std::move(before)), m_after(std::move(after)),
      m_apply(std::move(apply)) {}

void BookChangeCommand::undo() {
    m_apply(m_before);
}

void BookChangeCommand::redo() {
    // QUndoStack::push calls redo at once; only that call finds m_done set.
    if (std::exchange(m_done, false))
        return;
    m_apply(m_after);
}
