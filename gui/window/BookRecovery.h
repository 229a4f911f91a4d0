#pragma once

#include "core/book/Book.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

class BookDocument;

// Keeps a copy of the open book's unsaved work in the settings folder, so that a program
// killed, crashed or ended by a logout loses nothing: written a moment after each change
// while the book has changes not saved (or an untitled list has rows), removed once it
// has none and when the window goes in the ordinary way. The next start offers it back.
class BookRecovery : public QObject {
    Q_OBJECT
public:
    BookRecovery(BookDocument &document, const QString &folder, QObject *parent = nullptr);
    // The copy goes with the window unless keepForNextStart() was called.
    ~BookRecovery() override;

    // Writes the copy at once (or removes it when there is nothing to keep), and leaves it
    // for the next start: for a stop signal or the session's end, which ask nothing.
    void keepForNextStart();
    // The user let the work go (Discard, or a close that asked): no copy is left.
    void discard();

    struct Found {
        qs::Book book;
        QString bookPath; // the book's own file; empty for an untitled list
    };
    // The copy a program that ended unexpectedly left, if one reads.
    static std::optional<Found> find(const QString &folder);
    static QString copyPath(const QString &folder);

private:
    bool worthKeeping() const;
    void update();

    BookDocument &m_document;
    QString m_path;
    QTimer m_delay;
    bool m_keep = false;
};
