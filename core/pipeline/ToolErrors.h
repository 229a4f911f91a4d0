#pragma once

#include <QByteArray>
#include <QString>

namespace qs {

// What a tool writes to standard error, kept within bounds however much it writes: its
// first and its last few kilobytes. pdftk, a Java program, ends a failure in a stack
// trace of hundreds of frames that say nothing to a user; the lines that say what failed
// (the exception, its message, each "Caused by") stand at the trace's start and between
// its frames.
class ToolErrors {
public:
    void append(const QByteArray &chunk);

    // The lines that say what failed, in order: blank lines and stack frames ("at ...",
    // "... 12 more") left out, at most 12 (the first 4 and the last 8 when there are more).
    QString summary() const;

private:
    QByteArray m_head;
    QByteArray m_tail;
    bool m_cut = false; // bytes between head and tail were dropped
};

// A sentence for a failure that the tool's summary shows to be pdftk running out of stack,
// which it does on an outline that loops or is nested very deep; empty otherwise.
// subject: the file the run was about, or empty.
QString outOfStackHint(const QString &toolName, const QString &summary, const QString &subject);
// What to say first where pdftk ended with a Java exception other than running out of
// stack: Java's names mean nothing to a user. Empty otherwise.
QString javaExceptionHint(const QString &toolName, const QString &summary, const QString &subject);

} // namespace qs
