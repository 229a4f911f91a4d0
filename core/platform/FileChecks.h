#pragma once

#include <QString>

namespace qs {

// True when the path names something that exists and is not a folder. An empty
// path never does. Every existence test of the program means this.
bool namesExistingFile(const QString &path);

} // namespace qs
