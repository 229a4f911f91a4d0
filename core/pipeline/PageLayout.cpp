/*
 * Works out where each source's selected pages fall in the output, from the page counts the
 * assembler gave. placeSources goes through the sources in order with a running offset and keeps a
 * failure in the placement's selection, so placementError is to be asked before the placements are
 * relied on. The other functions tell how the contents pages fit between the sources.
 */
#include "core/pipeline/PageLayout.h"

#include "core/book/SourcePages.h"

namespace qs {

ResolvedPages selectionOf(const PlannedSource &source, qint64 pageCount) {
    return sourceSelection(source.entry, pageCount);
}

namespace {

QString countsDisagreeText(const RunPlan &plan, const PlannedSource &source, qint64 count) {
    const QString assembler =
        plan.assembler == Assembler::Pdftk ? QStringLiteral("pdftk") : QStringLiteral("MuPDF");
    return QString("The tools read \"%1\" differently: %2 finds %3 pages in it, qpdf %4. It is "
                   "damaged in a way that neither could repair. Open it in a PDF viewer, save or "
                   "print it as a new PDF, and bind that.")
        .arg(source.entry.path, assembler)
        .arg(count)
        .arg(source.readPages);
}

} // namespace

QList<SourcePlacement> placeSources(const RunPlan &plan, const QList<qint32> &counts) {
    QList<SourcePlacement> placements;
    placements.reserve(plan.sources.size());
    qint64 offset = 0;
    for (qsizetype i = 0; i < plan.sources.size(); ++i) {
        SourcePlacement placement;
        const PlannedSource &source = plan.sources.at(i);
        placement.selection = selectionOf(source, counts.value(i));
        // A page that one reader makes up or drops would be a wrong page in the book.
        if (source.readPages >= 0 && counts.value(i) != source.readPages)
            placement.selection.error = countsDisagreeText(plan, source, counts.value(i));
        placement.count = selectedCount(placement.selection.ranges);
        placement.offset = offset;
        // A source of 3 pages ends on a right-hand page, so the next needs a blank before it; the
        // last source has none after it.
        placement.blankAfter =
            plan.options.oddStarts && i + 1 < plan.sources.size() && placement.count % 2 == 1;
        // The offset adds up selected pages alone; the blank page is told only by blankAfter.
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
    // Contents after the first source need a second one to have anything behind them.
    const bool sourcesAfter = plan.options.contents.afterFirst ? sources > 1 : sources > 0;
    return plan.options.oddStarts && sourcesAfter;
}

} // namespace qs
