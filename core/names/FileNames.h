#pragma once

#include <QString>

namespace qs {

// The text after the last backslash, slash or colon of a path.
QString fileNamePart(const QString &path);

// A file name without its last extension: scanning from the end, cut at the first
// "." met; a backslash met first, or no "." at all, leaves the name whole.
QString withoutExtension(const QString &fileName);

// The folder of a path: up to its last backslash, slash or colon, without that
// delimiter unless it follows another delimiter or is the drive's own ("C:\" stays).
QString folderPart(const QString &path);

} // namespace qs
