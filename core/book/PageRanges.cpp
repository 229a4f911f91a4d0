/*
 * Turns typed page ranges into page numbers in two stages. Parsing needs no file and keeps "last"
 * as a flag; resolving puts in the page count and checks the limits. The resolved ranges can then
 * be listed page by page, counted or written back as text. Errors travel in the result as text,
 * and a failed stage returns no ranges, so the error must be checked before an empty list is taken
 * to mean anything. Order and direction are kept throughout: 7-5 stays a downward range.
 */
#include "core/book/PageRanges.h"

#include <QStringList>

#include <optional>

namespace qs {

namespace {

// No PDF holds more pages than this; larger numbers are refused as typed.
constexpr qint64 kLargestPage = 1'000'000'000;

std::optional<PageBound> parseBound(const QString &text, QString &error) {
    const QString word = text.trimmed();
    // The 1 is only a filler: resolved() and boundText() look at the flag first.
    if (word.compare("last", Qt::CaseInsensitive) == 0 ||
        word.compare("end", Qt::CaseInsensitive) == 0)
        return PageBound{1, true};
    if (word.isEmpty()) {
        error = "a page number is missing";
        return std::nullopt;
    }
    // Only the digits 0 to 9 pass, so a plus sign, an inner space or a digit of another script is
    // refused before the conversion, which would let a plus sign through.
    for (const QChar c : word)
        if (c < '0' || c > '9') {
            error = QString("\"%1\" is not a page number").arg(word);
            return std::nullopt;
        }
    bool ok = false;
    // Over ten characters nothing is converted and ok stays false, which leads to the "too large"
    // error. Ten digits always fit a qint64 and are then held against kLargestPage.
    const qint64 page = word.size() > 10 ? 0 : word.toLongLong(&ok);
    if (!ok || page > kLargestPage) {
        error = QString("%1 is too large a page number").arg(word);
        return std::nullopt;
    }
    if (page < 1) {
        error = "pages are counted from 1";
        return std::nullopt;
    }
    return PageBound{page, false};
}

// A lone number becomes a range with equal ends. An open side is filled in: "-5" runs from 1 to 5
// and "5-" from 5 to the last page.
std::optional<PageRange> parseField(const QString &field, QString &error) {
    const qsizetype dash = field.indexOf('-');
    if (dash < 0) {
        const auto bound = parseBound(field, error);
        if (!bound)
            return std::nullopt;
        return PageRange{*bound, *bound};
    }
    if (field.indexOf('-', dash + 1) >= 0) {
        error = QString("\"%1\" has more than one dash").arg(field.trimmed());
        return std::nullopt;
    }
    const QString left = field.left(dash).trimmed();
    const QString right = field.mid(dash + 1).trimmed();
    // Without this check a lone dash would have both sides filled in and select the whole file.
    if (left.isEmpty() && right.isEmpty()) {
        error = "a dash alone is not a range";
        return std::nullopt;
    }
    // An empty side is settled here because parseBound() treats empty text as an error.
    const auto first = left.isEmpty() ? PageBound{1, false} : parseBound(left, error);
    if (!first)
        return std::nullopt;
    const auto last = right.isEmpty() ? PageBound{1, true} : parseBound(right, error);
    if (!last)
        return std::nullopt;
    return PageRange{*first, *last};
}

qint64 resolved(const PageBound &bound, qint64 pageCount) {
    return bound.last ? pageCount : bound.page;
}

QString boundText(const PageBound &bound) {
    return bound.last ? QString("last") : QString::number(bound.page);
}

} // namespace

// Blank text gives neither ranges nor an error, which resolvePageRanges() reads as the whole file.
// Otherwise the first bad field ends the parse and the ranges before it are dropped.
PageRangesParse parsePageRanges(const QString &text) {
    PageRangesParse result;
    if (text.trimmed().isEmpty())
        return result;
    const QStringList fields = text.split(',');
    for (const QString &field : fields) {
        // split() keeps empty parts, so "1,,3" and "1," both end here.
        if (field.trimmed().isEmpty()) {
            result.error = "a range between two commas is empty";
            result.ranges.clear();
            return result;
        }
        const auto range = parseField(field, result.error);
        if (!range) {
            result.ranges.clear();
            return result;
        }
        result.ranges.append(*range);
    }
    return result;
}

ResolvedPages resolvePageRanges(const QList<PageRange> &ranges, qint64 pageCount) {
    ResolvedPages result;
    if (ranges.isEmpty()) {
        // A count of zero gives an empty result without an error.
        if (pageCount > 0)
            result.ranges.append({1, pageCount});
        return result;
    }
    for (const PageRange &range : ranges) {
        const ResolvedRange pages{resolved(range.first, pageCount),
                                  resolved(range.last, pageCount)};
        // Both ends are tested since a range may run downward: with 10 pages, 12-3 fails on its
        // first end and 3-12 on its last. The test against 1 catches "last" in a file with no
        // pages.
        if (pages.first > pageCount || pages.last > pageCount || pages.first < 1 ||
            pages.last < 1) {
            // The message repeats the bounds as typed, so "5-last" is not shown with a number the
            // user never entered.
            const QString typed = range.first == range.last
                                      ? boundText(range.first)
                                      : boundText(range.first) + '-' + boundText(range.last);
            result.error = QString("the range %1 goes past the last page (the file has %2 %3)")
                               .arg(typed)
                               .arg(pageCount)
                               .arg(pageCount == 1 ? "page" : "pages");
            result.ranges.clear();
            return result;
        }
        result.ranges.append(pages);
    }
    return result;
}

// Pages come in the order of the ranges, and overlaps repeat: 1-3 and 2 give 1, 2, 3, 2.
QList<qint64> selectedPages(const QList<ResolvedRange> &ranges) {
    QList<qint64> pages;
    for (const ResolvedRange &range : ranges) {
        const qint64 step = range.last >= range.first ? 1 : -1;
        // The end is tested after appending, so one loop serves both directions and equal ends
        // give one page.
        for (qint64 page = range.first;; page += step) {
            pages.append(page);
            if (page == range.last)
                break;
        }
    }
    return pages;
}

// Equals the length of selectedPages() without building the list. Both ends count, hence the 1:
// 7-5 is 2 + 1 = 3 pages.
qint64 selectedCount(const QList<ResolvedRange> &ranges) {
    qint64 count = 0;
    for (const ResolvedRange &range : ranges)
        count +=
            (range.last >= range.first ? range.last - range.first : range.first - range.last) + 1;
    return count;
}

// "last" has become a number by now: "3-last" of 10 pages reads 3-10.
QString rangesText(const QList<ResolvedRange> &ranges) {
    QStringList fields;
    for (const ResolvedRange &range : ranges)
        fields.append(range.first == range.last
                          ? QString::number(range.first)
                          : QString::number(range.first) + '-' + QString::number(range.last));
    return fields.join(',');
}

} // namespace qs
