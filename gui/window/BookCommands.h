#pragma once

#include "core/book/Book.h"

#include <QList>
#include <QUndoCommand>

#include <functional>

// Which rows were selected, and the current one, when a change was made.
struct BookSelection {
    QList<bool> selected; // one flag per row
    int currentRow = -1;
};

// What one change of the book can touch: the rows and the options, and which rows were
// selected.
struct BookState {
    QList<qs::BookEntry> entries;
    qs::BookOptions options;
    BookSelection selection;

    // The book itself, leaving the selection aside, and the output, which a Run remembers
    // without an undo step.
    bool sameBook(const BookState &other) const {
        qs::BookOptions mine = options;
        mine.output = other.options.output;
        return entries == other.entries && mine == other.options;
    }
};

// One change of the book for the undo stack, kept as the state before and after it.
// The change is already made when the command is pushed, so its first redo does nothing.
class BookChangeCommand : public QUndoCommand {
public:
    using Apply = std::function<void(const BookState &)>;
    BookChangeCommand(const QString &text, BookState before, BookState after, Apply apply);

    void undo() override;
    void redo() override;

private:
    BookState m_before;
    BookState m_after;
    Apply m_apply;
    bool m_done = true;
};
