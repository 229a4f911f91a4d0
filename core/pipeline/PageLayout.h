#pragma once

#include "core/book/PageRanges.h"
#include "core/pipeline/RunPlan.h"

#include <QList>

namespace qs {

// Where a source's pages go in the output, once its page count is known.
struct SourcePlacement {
    // Its chosen pages; the error, when a range goes past its last page, names the file.
    ResolvedPages selection;
    qint64 count = 0; // the pages it gives
    // The joined pages before its first: the blanks come in only with the finishing write.
    qint64 offset = 0;
    bool blankAfter = false;
};

// The pages a source gives to the output, resolved against its page count.
ResolvedPages selectionOf(const PlannedSource &source, qint64 pageCount);

// Every source's place, in order, for counts (one per source; a missing one counts 0).
// With odd starts a source of an odd page count is followed by a blank page, but the
// last.
QList<SourcePlacement> placeSources(const RunPlan &plan, const QList<qint32> &counts);

// The first error of a placement, or empty.
QString placementError(const QList<SourcePlacement> &placements);

// The pages of the output before the contents pages: none, or the first source's pages
// when the contents follow it (a cover), with the blank page that odd starts put after it.
qint64 pagesBeforeContents(const RunPlan &plan, const QList<SourcePlacement> &placements);

// Whether the contents pages fill an even number of pages: with odd starts, when sources
// follow them, so that those start on odd pages as well.
bool contentsFillEvenPages(const RunPlan &plan);

} // namespace qs
