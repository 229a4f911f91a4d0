#pragma once

#include <QString>

namespace qs {

// On this platform only "/" separates folders: a backslash or a colon is an ordinary
// character of a file name ("Ch 1: Intro.pdf").

// The text after the last "/" of a path.
QString fileNamePart(const QString &path);

// A file name without its last extension: scanning from the end, cut at the first
// "." met; a "/" met first, or no "." at all, leaves the name whole.
QString withoutExtension(const QString &fileName);

// The folder of a path: up to its last "/", without that "/" unless the folder is the
// root ("/") or the "/" follows another one.
QString folderPart(const QString &path);

// The path read against a folder when it is relative, cleaned (no "." or ".."). Unlike
// QDir's, a name that starts with ":" is an ordinary file name here, never a resource.
// Without a folder a relative path stays relative ("../a.pdf", not "/../a.pdf").
QString absolutePathIn(const QString &folder, const QString &path);

// True when the name holds a NUL: the system would cut the name there, so such a name
// never reaches a file operation.
bool holdsNul(const QString &name);

// The name as a message shows it: NUL as \0 and other control characters as \xNN, so
// that nothing in it is cut off or hidden.
QString escapedName(const QString &name);

} // namespace qs
