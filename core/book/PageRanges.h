#pragma once

#include <QList>
#include <QString>

namespace qs {

// One end of a page range: a page number, or the source's last page.
struct PageBound {
    qint64 page = 1; // 1-based; ignored when last is set
    bool last = false;

    bool operator==(const PageBound &) const = default;
};

// "A-B" (B before A reads the pages in reverse order); "N" has first == last.
struct PageRange {
    PageBound first;
    PageBound last;

    bool operator==(const PageRange &) const = default;
};

// A source's page selection as typed: fields split by commas, blanks allowed around
// them. A field is "N", "A-B", "A-" (to the last page), "-B" (from the first) or holds
// "last" or "end" for the last page. An empty text means every page.
struct PageRangesParse {
    QList<PageRange> ranges; // empty: every page
    QString error;           // what is wrong with the text; empty when it parsed
};

PageRangesParse parsePageRanges(const QString &text);

// A range with both ends resolved against a page count.
struct ResolvedRange {
    qint64 first;
    qint64 last;

    bool operator==(const ResolvedRange &) const = default;
};

struct ResolvedPages {
    QList<ResolvedRange> ranges;
    QString error; // names the range past the last page; empty when none is
};

// The ranges against a source of pageCount pages; no ranges means every page.
ResolvedPages resolvePageRanges(const QList<PageRange> &ranges, qint64 pageCount);

// The source pages, 1-based, in the order the output shows them.
QList<qint64> selectedPages(const QList<ResolvedRange> &ranges);

// How many pages the ranges select.
qint64 selectedCount(const QList<ResolvedRange> &ranges);

// "1-3,8,6-4": the resolved ranges as the assemblers read them.
QString rangesText(const QList<ResolvedRange> &ranges);

} // namespace qs
