/*
 * Decides how deep bookmarks stand in the merged outline, and which headings go before which
 * source. Depth is measured in pairs of tabs, as bookmarkPageFieldStart reads it.
 */
#include "core/pipeline/OutlineDepth.h"

#include "core/pipeline/MergedOutline.h"

#include <algorithm>

namespace qs {

QStringList bookmarksToDepth(const QStringList &exportLines, int levels) {
    // A negative level count returns every line untouched; otherwise lines that are not bookmarks
    // go too.
    if (levels < 0)
        return exportLines;
    QStringList kept;
    for (const QString &line : exportLines) {
        const qsizetype start = bookmarkPageFieldStart(line);
        // "p" stands after 2*(level-1) tabs.
        if (start >= 0 && (start - 1) / 2 < levels)
            kept.append(line);
    }
    return kept;
}

OutlinePlace outlinePlaceOf(const BookEntry &row) {
    const qsizetype depth = std::clamp<qsizetype>(row.level - 1, 0, OutlineText::kDeepestLevel);
    // Under its own bookmark, or where that would stand when it has none.
    const qsizetype ownDepth = row.title().isEmpty() ? depth : depth + 1;
    return {depth, QString(2 * ownDepth, '\t')};
}

QList<QList<BookEntry>> headingsBeforeSources(const QList<BookEntry> &entries) {
    QList<QList<BookEntry>> before;
    QList<BookEntry> pending;
    for (const BookEntry &entry : entries) {
        if (entry.isHeading()) {
            pending.append(entry);
            continue;
        }
        before.append(pending);
        pending.clear();
    }
    // Headings after the last source are still pending here and are not returned.
    return before;
}

} // namespace qs
