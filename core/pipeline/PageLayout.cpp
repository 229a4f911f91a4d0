#include "core/pipeline/PageLayout.h"

#include "core/book/SourcePages.h"

namespace qs {

ResolvedPages selectionOf(const PlannedSource &source, qint64 pageCount) {
    return sourceSelection(source.entry, pageCount);
}

QList<SourcePlacement> placeSources(const RunPlan &plan, const QList<qint32> &counts) {
    QList<SourcePlacement> placements;
    placements.reserve(plan.sources.size());
    qint64 offset = 0;
    for (qsizetype i = 0; i < plan.sources.size(); ++i) {
        SourcePlacement placement;
        placement.selection = selectionOf(plan.sources.at(i), counts.value(i));
        placement.count = selectedCount(placement.selection.ranges);
        placement.offset = offset;
        placement.blankAfter =
            plan.options.oddStarts && i + 1 < plan.sources.size() && placement.count % 2 == 1;
        offset += placement.count;
        placements.append(placement);
    }
    return placements;
}

QString placementError(const QList<SourcePlacement> &placements) {
    for (const SourcePlacement &placement : placements)
        if (!placement.selection.error.isEmpty())
            return placement.selection.error;
    return QString();
}

qint64 pagesBeforeContents(const RunPlan &plan, const QList<SourcePlacement> &placements) {
    if (!plan.options.contents.afterFirst || placements.isEmpty())
        return 0;
    const SourcePlacement &first = placements.first();
    if (!first.selection.error.isEmpty())
        return 0;
    // With odd starts the cover's blank back comes before the contents, which then begin
    // on a right-hand page as every source does.
    return first.count + (first.blankAfter ? 1 : 0);
}

bool contentsFillEvenPages(const RunPlan &plan) {
    const qsizetype sources = plan.sources.size();
    const bool sourcesAfter = plan.options.contents.afterFirst ? sources > 1 : sources > 0;
    return plan.options.oddStarts && sourcesAfter;
}

} // namespace qs
