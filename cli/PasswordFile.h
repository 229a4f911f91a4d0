#pragma once

#include <QString>

// The password in the file --password-file names: its first line, without the line end.
// Read for the Run only; it goes nowhere else. Throws qs::Error naming the file when it
// cannot be read or is no regular file.
QString readPasswordFile(const QString &path);
