#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qs {

// What is checked of the sources before any tool runs, so that a tool is never handed
// something it would block on (a FIFO), read for ever (/dev/zero) or fail to find (a
// name the program could not keep).

// The paths that name nothing at all any more (a link included whose target is gone), in
// list order; a name the program could not keep is not among them (sourcesProblem tells).
QStringList missingSources(const QStringList &paths);
// The message that names them all, for a Run that stops before any tool runs.
QString missingSourcesMessage(const QStringList &missing);

// Empty when every path names a regular file (links followed) whose name the program
// holds exactly; otherwise why the first that does not cannot be bound, naming it.
QString sourcesProblem(const QStringList &paths);

// The bytes of a name as text, each byte that is not part of valid UTF-8 shown as \xNN.
QString escapedName(const QByteArray &name);

// The bytes decoded as UTF-8, a leading BOM kept as the character U+FEFF it is.
QString utf8Text(const QByteArray &bytes);

// True when the bytes are valid UTF-8.
bool isUtf8(const QByteArray &bytes);

// The message for a command-line argument that is not valid UTF-8, whether or not it
// names a file.
QString notUtf8ArgumentText(const QByteArray &argument);

// The message for a name that is not valid UTF-8: it shows the name with its bad bytes
// escaped and asks for the file to be renamed.
QString notUtf8Text(const QByteArray &name);

// The name on disk that a path read from the system stands for when some of its bytes
// were not valid UTF-8 (each such byte became U+FFFD, so the path names nothing);
// empty when there is none.
QByteArray undecodableName(const QString &path);

} // namespace qs
