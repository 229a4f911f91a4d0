/*
 * Works out what a source gives to the output from its entry and its file's page count, and words
 * it for the window. boundPages first turns the file's count into the source's, doubling it for a
 * pair of scans; sourceSelection then parses the entry's ranges and resolves them against that
 * number. The row's cell, its first page and the summary all take this path, so they agree on what
 * is bound. A selection that cannot be bound carries its reason as text in error.
 */
#include "core/book/SourcePages.h"

namespace qs {

// A text that does not parse and a range past the end are reported alike: either reason is wrapped
// in one sentence with the ranges and the path. pageCount is the source's count after boundPages,
// not the file's.
ResolvedPages sourceSelection(const BookEntry &entry, qint64 pageCount) {
    const PageRangesParse parsed = parsePageRanges(entry.pages);
    ResolvedPages resolved;
    if (!parsed.error.isEmpty())
        resolved.error = parsed.error;
    else
        resolved = resolvePageRanges(parsed.ranges, pageCount);
    if (!resolved.error.isEmpty())
        resolved.error = QString("The pages \"%1\" of \"%2\" cannot be bound: %3.")
                             .arg(entry.pages, entry.path, resolved.error);
    return resolved;
}

namespace {

QString counted(qint64 n, const QString &one, const QString &many, const QLocale &locale) {
    return locale.toString(n) + ' ' + (n == 1 ? one : many);
}

} // namespace

QLocale groupingLocale(QLocale locale) {
    // Only this option is cleared; the locale's other number options stay.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale;
}

namespace {
// The count's text with the source's turn, where it has one.
PageCountCell turnedCell(const BookEntry &entry, PageCountCell cell) {
    // Added whatever the count's state, so the turn also shows while the pages are still being
    // counted.
    if (entry.rotate != 0)
        cell.text += QString(" \u21BB%1\u00B0").arg(entry.rotate);
    return cell;
}

// A null count reads the same as one still counting. For a pair whose fronts have 6 pages, the
// ranges "1-5" give "5 of 12".
PageCountCell countCell(const BookEntry &entry, const PageCount *count, const QLocale &locale) {
    if (!count || count->state == PageCount::State::Counting)
        return {"counting...", {}};
    if (count->state == PageCount::State::Unreadable)
        return {"unreadable", count->reason};
    const qint64 pages = boundPages(entry, count->pages);
    const QString total = locale.toString(pages);
    const QString note = countNotes(*count);
    // The mark stands before the count, where a narrow column still shows it.
    const QString lock = count->isLocked ? QStringLiteral("locked, ") : QString();
    if (entry.pages.isEmpty())
        return {lock + total, note};
    const ResolvedPages selection = sourceSelection(entry, pages);
    if (!selection.error.isEmpty())
        return {QString("past the end of %1").arg(total), selection.error};
    return {lock + QString("%1 of %2").arg(locale.toString(selectedCount(selection.ranges)), total),
            note};
}
} // namespace

PageCountCell pageCountCell(const BookEntry &entry, const PageCount *count, const QLocale &locale) {
    if (entry.path.isEmpty())
        return {};
    return turnedCell(entry, countCell(entry, count, locale));
}

qint64 boundPages(const BookEntry &entry, qint64 counted) {
    return entry.backs.isEmpty() ? counted : 2 * counted;
}

// With 3 fronts, pages 1, 3 and 5 are fronts 1, 2 and 3. Pages 2, 4 and 6 are backs 3, 2 and 1, as
// the backs run in reverse; with backsForward they are backs 1, 2 and 3.
std::pair<QString, qint64> filePage(const BookEntry &entry, qint64 page, qint64 frontsCount) {
    if (entry.backs.isEmpty())
        return {entry.path, page};
    if (page % 2 == 1)
        return {entry.path, (page + 1) / 2};
    return {entry.backs, entry.backsForward ? page / 2 : frontsCount - page / 2 + 1};
}

QString countNotes(const PageCount &count) {
    QStringList notes;
    if (count.state == PageCount::State::Counted && count.isLocked)
        notes.append(lockedSourceNote());
    if (count.state == PageCount::State::Counted && count.isSigned)
        notes.append(signedSourceNote());
    return notes.join('\n');
}

QString lockedSourceNote() {
    return QStringLiteral("This file opens only with a password. Binding asks for it; it is "
                          "never stored.");
}

QString signedSourceNote() {
    return QStringLiteral("This file is signed. Its signature is copied into the bound file "
                          "but cannot stay valid there: viewers will show it as broken.");
}

// *error is written only once the count is known, and a good selection empties it; before that it
// keeps what the caller had in it.
qint64 firstSelectedPage(const BookEntry &entry, const PageCount *count, QString *error) {
    if (entry.path.isEmpty() || !count || count->state != PageCount::State::Counted)
        return 0;
    const ResolvedPages selection = sourceSelection(entry, boundPages(entry, count->pages));
    if (error)
        *error = selection.error;
    if (!selection.error.isEmpty() || selection.ranges.isEmpty())
        return 0;
    // The first page shown, not the lowest: "6-4" gives 6.
    return selection.ranges.first().first;
}

QString sourcesSummary(const QList<BookEntry> &entries, const PageCountCache &counts,
                       const QLocale &locale) {
    // Entries that are counting, unreadable or cannot be bound still count as sources but add no
    // pages, so the page total covers only the selections that could be resolved.
    qint64 sources = 0, pages = 0, counting = 0, unreadable = 0, pastTheEnd = 0;
    for (const BookEntry &entry : entries) {
        if (entry.path.isEmpty())
            continue;
        ++sources;
        const PageCount *count = counts.find(entry.path);
        if (!count || count->state == PageCount::State::Counting) {
            ++counting;
        } else if (count->state == PageCount::State::Unreadable) {
            ++unreadable;
        } else {
            const ResolvedPages selection = sourceSelection(entry, boundPages(entry, count->pages));
            if (selection.error.isEmpty())
                pages += selectedCount(selection.ranges);
            else
                ++pastTheEnd;
        }
    }
    if (sources == 0)
        return "No sources";
    QString text = counted(sources, "source", "sources", locale) + ", " +
                   counted(pages, "page", "pages", locale);
    if (counting > 0)
        text += ", " + locale.toString(counting) + " still counting";
    if (unreadable > 0)
        text += ", " + locale.toString(unreadable) + " unreadable";
    if (pastTheEnd > 0)
        text += ", " + locale.toString(pastTheEnd) + " with pages past the end";
    return text;
}

} // namespace qs
