#pragma once

#include <utility>

#include "core/book/Book.h"
#include "core/book/PageCountCache.h"
#include "core/book/PageRanges.h"

#include <QList>
#include <QLocale>
#include <QString>

namespace qs {

// What the window shows of the sources' page counts before any Run: a cell per source,
// the first page its selection shows, and the status line's summary of the whole list.
// Entries without a path (headings) are no sources and are left out everywhere.

struct PageCountCell {
    QString text;    // "12", "5 of 12", "counting...", "unreadable", "past the end"
    QString toolTip; // why a source is unreadable or its pages cannot be bound, or that it
                     // is signed; else empty
};

// The pages a source binds before its ranges, from its file's count: a pair of scans
// twice its fronts' (the Run refuses backs of another count).
qint64 boundPages(const BookEntry &entry, qint64 counted);

// The file and its page (1-based) that show page `page` of the source as bound: a pair's
// odd pages are its fronts', its even ones its backs'. frontsCount: the fronts' pages.
std::pair<QString, qint64> filePage(const BookEntry &entry, qint64 page, qint64 frontsCount);

// The note on a row whose source the page counter saw signed.
QString signedSourceNote();
// The note on a row whose source opens only with a password.
QString lockedSourceNote();
// What the counter saw of note in a counted file (locked, signed): empty when nothing.
QString countNotes(const PageCount &count);

// The pages a source gives to the output, resolved against its page count. The error,
// when a range goes past the last page, names the file, the ranges and the count.
ResolvedPages sourceSelection(const BookEntry &entry, qint64 pageCount);

// The cell of an entry given what is known of its count (nullptr: not looked at yet).
PageCountCell pageCountCell(const BookEntry &entry, const PageCount *count, const QLocale &locale);

// The first page (1-based) the entry's selection puts into the output, once its count is
// known; 0 when it is not known yet or the selection cannot be bound (why: in *error).
qint64 firstSelectedPage(const BookEntry &entry, const PageCount *count, QString *error = nullptr);

// "12 sources, 1,204 pages": the selected pages of every counted source, with what is
// still counting and what cannot be bound said briefly after it. Numbers are grouped by
// the locale's separator, also in the C locale (which leaves numbers ungrouped).
QString sourcesSummary(const QList<BookEntry> &entries, const PageCountCache &counts,
                       const QLocale &locale);

// The locale with digit grouping on.
QLocale groupingLocale(QLocale locale = QLocale());

} // namespace qs
