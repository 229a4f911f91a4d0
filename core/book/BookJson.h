#pragma once

#include "core/book/Book.h"

#include <QByteArray>
#include <QJsonObject>

namespace qs {

// The .quire file: JSON with a format name and a major version. Paths inside the
// book's folder (or below it) are stored relative to it, so that the folder can be
// moved, copied or kept in version control; other paths absolute.
inline constexpr int kBookFormatVersion = 1;
inline constexpr char kBookFormatName[] = "quiresmith-book";
inline constexpr char kBookFileSuffix[] = "quire";

QJsonObject bookToJson(const Book &book, const QString &baseDir);

// Throws qs::Error saying what is wrong (the key, or the line of a syntax error) for
// a document that is no book of a version this program reads. Unknown keys are ignored.
Book bookFromJson(const QByteArray &bytes, const QString &baseDir);

// Reads the file; the error names it.
Book readBookFile(const QString &path);

// Writes the file atomically: either the whole new book is there or the old file is
// untouched. The error names it.
void writeBookFile(const Book &book, const QString &path);

// "pdftk" or "mupdf", as a book stores the assembler; empty for none.
QString assemblerName(Assembler assembler);

} // namespace qs
