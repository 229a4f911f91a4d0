#pragma once

#include "core/book/Book.h"

#include <QList>
#include <QUndoCommand>

#include <functional>

// What one change of the book can touch, as the window holds it: the rows, the options a
// book keeps from the Options menu, and which rows were selected.
struct BookState {
    QList<qs::BookEntry> entries;
    qs::Assembler assembler = qs::Assembler::None;
    qs::PageMode pageMode = qs::PageMode::Default;
    bool oddStarts = false;
    qs::DocumentProperties properties;
    qs::ContentsOptions contents;
    QList<bool> selected; // one flag per row
    int currentRow = -1;

    // The book itself, leaving the selection aside.
    bool sameBook(const BookState &other) const {
        return entries == other.entries && assembler == other.assembler &&
               pageMode == other.pageMode && oddStarts == other.oddStarts &&
               properties == other.properties && contents == other.contents;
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

// "Remove Source" / "Remove 3 Sources": the name an undo of the change takes.
QString sourcesText(const QString &verb, int count);
