#pragma once

#include "core/book/Book.h"
#include "gui/window/BookCommands.h"

#include <QObject>
#include <QString>

#include <functional>

class BookModel;
class QUndoStack;

// The open book as the window shows it: its rows (the list's model), its options, the
// undo stack of its changes, its file and the book as last saved or opened. It holds no
// widgets and asks the user nothing: the window asks, and shows what it announces.
class BookDocument : public QObject {
    Q_OBJECT
public:
    // The list's side of an undo step: the selection taken with the book and put back
    // with it. Set by whoever shows the list.
    struct SelectionHooks {
        std::function<BookSelection()> capture;
        std::function<void(const BookSelection &)> restore;
    };

    explicit BookDocument(QObject *parent = nullptr);

    BookModel *model() const { return m_model; }
    const QList<qs::BookEntry> &entries() const;
    const qs::BookOptions &options() const { return m_options; }
    // The rows and the options: what a Run binds and the file stores.
    qs::Book book() const;
    QUndoStack *undoStack() const { return m_undo; }
    void setSelectionHooks(SelectionHooks hooks) { m_hooks = std::move(hooks); }

    // Makes the change and puts it on the undo stack under the text, if it changed the
    // book. A change made inside another is part of it.
    void change(const QString &text, const std::function<void()> &change);
    // The options, as one step of the undo stack.
    void setOptions(const QString &text, const qs::BookOptions &options);
    // The options without an undo step: what the settings give before any book is open.
    void adoptOptions(const qs::BookOptions &options);
    // The output the last Run wrote: kept with the book, but no step of the undo stack.
    void setOutput(const QString &output);

    // The book's file; empty when none is open.
    const QString &path() const { return m_path; }
    // True when the open book differs from its file, or, untitled, has rows.
    bool isModified() const;

    // A book begun afresh: no rows, no output, properties, contents page, page stamp or
    // word on page labels. The assembler, page mode and odd starts stay as they are.
    void newBook();
    // Reads the book; the options it leaves open (assembler, page mode) stay as they are.
    // Throws qs::Error naming the file; the open book is then untouched.
    void load(const QString &path);
    // Writes the book to the file, which then is its file. Throws qs::Error naming it.
    void save(const QString &path);
    // Puts back work that was never saved: the book as it was, belonging to its file (or
    // untitled), and unsaved where the file holds another book or is gone.
    void restore(const qs::Book &book, const QString &path);

signals:
    // Anything a caption, a button or a menu shows of the book: its rows, its options, its
    // file or whether it is saved.
    void changed();
    // The options changed (a change, an undo, a book opened): the menus show them anew.
    void optionsChanged();
    // An undo or redo is about to put the book back: open editors close first.
    void aboutToRestore();

private:
    void show(const qs::Book &loaded);
    BookState state() const;
    void apply(const BookState &state);
    void markSaved(const QString &path);
    void resetUndo();
    void emitChangedUnlessRecording();

    BookModel *m_model = nullptr;
    qs::BookOptions m_options;
    QUndoStack *m_undo = nullptr;
    SelectionHooks m_hooks;
    int m_recording = 0;
    QString m_path;
    qs::Book m_saved;
};
