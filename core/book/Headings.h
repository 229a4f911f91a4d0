#pragma once

#include "core/book/Book.h"

#include <QList>
#include <QString>

namespace qs {

// Headings are rows of the outline only: the Run's page counts, exports and
// concatenation see the sources alone.

// Whether a title shows nothing: empty, or only white space and invisible format
// characters (zero-width spaces and joiners, word joiners, byte order marks). A heading
// with such a title would be a bookmark no one can read.
bool isBlankTitle(const QString &title);

// The rows that are sources (not headings), in list order.
QList<BookEntry> sourceEntries(const QList<BookEntry> &entries);

// The first heading with no source anywhere below it, or -1. Its bookmark would have
// no page to point at, so a Run refuses the book.
int headingWithoutSource(const QList<BookEntry> &entries);
QString headingWithoutSourceMessage(const BookEntry &heading);

// The sort order that leaves every heading in its place and sorts the sources between
// two headings among themselves (see sortOrder).
QList<int> sortOrderWithinHeadings(const QList<BookEntry> &entries, SortKey key, bool descending);

} // namespace qs
