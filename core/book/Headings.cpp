/*
 * Handles outlines in which headings and sources share one list. Sources can be drawn out of it, a
 * heading with nothing to point at can be found, and a sort can be confined to the rows between
 * headings. Results are row numbers or new lists; the entries passed in are never changed.
 */
#include "core/book/Headings.h"

#include <QStringView>

namespace qs {

bool isBlankTitle(const QString &title) {
    // Whole code points are judged, since half of a surrogate pair has no category of its own to
    // go by.
    for (const char32_t c : QStringView(title).toUcs4())
        if (!QChar::isSpace(c) && QChar::category(c) != QChar::Other_Format)
            return false;
    return true;
}

QList<BookEntry> sourceEntries(const QList<BookEntry> &entries) {
    QList<BookEntry> sources;
    for (const BookEntry &entry : entries)
        if (!entry.isHeading())
            sources.append(entry);
    return sources;
}

int headingWithoutSource(const QList<BookEntry> &entries) {
    int lastSource = -1;
    for (int row = 0; row < entries.size(); ++row)
        if (!entries[row].isHeading())
            lastSource = row;
    // For source, heading, heading, lastSource is 0 and the answer is 1. With headings alone it
    // stays -1 and the answer is 0.
    return lastSource + 1 < entries.size() ? lastSource + 1 : -1;
}

QString headingWithoutSourceMessage(const BookEntry &heading) {
    return QString("The heading \"%1\" has no source below it, so its bookmark has no page "
                   "to point at. Move a source below it or remove it.")
        .arg(heading.title());
}

QList<int> sortOrderWithinHeadings(const QList<BookEntry> &entries, SortKey key, bool descending) {
    QList<int> order;
    order.reserve(entries.size());
    int row = 0;
    const int count = int(entries.size());
    while (row < count) {
        if (entries[row].isHeading()) {
            order.append(row++);
            continue;
        }
        const int first = row;
        while (row < count && !entries[row].isHeading())
            ++row;
        // sortOrder() counts from the start of the run, so first is added: in a run starting at
        // row 4, position 2 is row 6.
        for (const int inRun : sortOrder(entries.mid(first, row - first), key, descending))
            order.append(first + inRun);
    }
    return order;
}

} // namespace qs
