#pragma once

#include <QString>

namespace qs {

// Whether a book may be written to the path without a question: a new file, or a file
// that already reads as a book and may be written (a read-only one is not replaced, not
// even by root). Anything else (a source, a text file, a folder, a FIFO, a device, a
// dangling link) would be lost to the book. Throws qs::Error naming the path and why.
void checkBookTarget(const QString &path);

} // namespace qs
