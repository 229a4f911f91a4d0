/*
 * Settles a Run's decisions by filling one RunPlan from the request and from what the look found.
 * planRun works in a fixed order, since the later steps read what the earlier ones stored: the
 * sources need the folder, the join needs to know whether a source has ranges, and the writes need
 * the join form and the planned sources. The page labels alone stay open until the counts are in,
 * when finishNeeds adds them to a copy of the needs. planText prints the finished plan and decides
 * nothing itself.
 */
#include "core/pipeline/RunPlan.h"

#include "core/book/BookJson.h"
#include "core/names/FileNames.h"
#include "core/pipeline/BookmarkStage.h"
#include "core/pipeline/SideBySide.h"

#include <algorithm>

namespace qs {

namespace {

// The PDF an image source becomes: a folder per row keeps the image's file name, and
// with it the title it would have had.
QString convertedPath(const QString &folder, const char *kind, int row, const QString &file) {
    // Row 2 with "scan.png" and the kind "image" gives "image-3/scan.pdf" inside the folder, so
    // images of the same name in two rows do not collide. The file name is appended after the
    // substitutions, so a "%1" in it stays as it is.
    return QString("%1%2-%3/").arg(folder, kind).arg(row + 1) +
           withoutExtension(fileNamePart(file)) + ".pdf";
}

// The PDF the tools read for a file: itself, or the one made of an image.
QString pdfOf(const QString &file, QString &image, const QString &converted) {
    if (!namesImage(file))
        return file;
    // Set for an image alone: an image field left empty tells the later steps that there is
    // nothing to convert.
    image = file;
    return converted;
}

// Takes the row's settings (title, ranges, turn) from the book, but the paths from the looked
// entry, which may point to an unencrypted copy.
PlannedSource plannedSource(const BookEntry &row, int index, const BookEntry &looked,
                            bool attachments, int readPages, const QString &folder) {
    PlannedSource source;
    source.entry = row;
    source.row = index;
    source.entry.path =
        pdfOf(looked.path, source.image, convertedPath(folder, "image", index, looked.path));
    // Must be noted before a pair replaces entry.path below, or the converter would write the
    // fronts' PDF to the place of the interleaved one.
    source.imagePdf = source.entry.path;
    // A pair's stand-in keeps the fronts' file name, and with it their title.
    if (!row.backs.isEmpty()) {
        source.fronts = source.entry.path;
        // The kind "backs" gives the backs a folder apart from the fronts', so the two may share a
        // file name.
        source.backs = pdfOf(looked.backs, source.backsImage,
                             convertedPath(folder, "backs", index, looked.backs));
        source.entry.path = convertedPath(folder, "interleave", index, looked.path);
    }
    const QString title = source.entry.title();
    // The converted and interleaved paths keep the base name, so an untitled "scan.png" is still
    // named "scan" here.
    source.name = title.isEmpty() ? withoutExtension(source.entry.fileName()) : title;
    // Pages made of blanks alone count as no ranges and so do not hold the join back.
    source.hasRanges = !row.pages.trimmed().isEmpty();
    source.attachments = attachments;
    // The look counted the fronts alone; the assemblers count the pair.
    source.readPages = row.backs.isEmpty() ? readPages : -1;
    return source;
}

// Two indexes run here: i counts the rows with headings, k the sources alone, as the lists from
// the look do. With heading, a.pdf, heading, b.pdf, the last has i = 3 and k = 1: it reads
// looked[1], but its folders end in "-4".
void planSources(RunPlan &plan, const QList<BookEntry> &rows, const PlanInputs &inputs) {
    qsizetype k = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const BookEntry &row = rows.at(i);
        if (row.isHeading()) {
            plan.rows.append(row);
            continue;
        }
        // A list from the look that is empty or too short falls back to the row itself, no
        // attachments and -1 pages.
        const BookEntry looked = inputs.looked.value(k, row);
        const PlannedSource source = plannedSource(row, i, looked, inputs.attachments.value(k),
                                                   inputs.pages.value(k, -1), plan.folder);
        // A message about the PDF made of an image names the image, one about a pair's
        // stand-in its fronts.
        if (!source.image.isEmpty())
            plan.copies.append({source.imagePdf, source.image});
        if (!source.backsImage.isEmpty())
            plan.copies.append({source.backs, source.backsImage});
        if (!source.fronts.isEmpty())
            plan.copies.append({source.entry.path, row.path});
        plan.sources.append(source);
        // The row is stored with its changed path, and a source is added beside it, so the k-th
        // row that is no heading belongs to sources[k].
        plan.rows.append(source.entry);
        ++k;
    }
}

void planTools(RunPlan &plan, const RunRequest &request) {
    plan.pdftkPath = request.pdftkPath;
    plan.muPDFToolPath = request.muPDFToolPath;
    plan.bookmarkTool = request.beCyPDFMetaEditPath;
    plan.img2pdfPath = request.img2pdfPath;
    const QString ours = ourBookmarkTool(request);
    // Without a tool of ours the finishing falls back to the bookmark tool, while interleaving has
    // no fallback and its path stays empty.
    plan.finishTool = ours.isEmpty() ? request.beCyPDFMetaEditPath : ours;
    plan.interleaveTool = ours;
    plan.pageModeCode = request.pageModeCode;
}

void planJoin(RunPlan &plan, const RunRequest &request) {
    plan.assembler = request.assembler;
    // The choices below compare and divide the number of jobs, so they need the effective one and
    // not the request's 0, which stands for the cores.
    plan.jobs = effectiveJobs(request.jobs);
    const bool anyRanges = std::any_of(plan.sources.cbegin(), plan.sources.cend(),
                                       [](const PlannedSource &s) { return s.hasRanges; });
    // Tested first, so this form wins even with one job. It needs our outline tool as well as
    // pdftk, because that tool checks the pages against the listed counts. With one job and no
    // listing, the defaults stay: one step after another.
    if (plan.assembler == Assembler::Pdftk && request.outlineToolTakesMany) {
        plan.join = JoinForm::Listed;
        plan.exportsBesideJoin = plan.jobs > 1;
    } else if (plan.jobs > 1) {
        plan.join = JoinForm::BesideCounts;
        // Ranges must be checked against the counts before the assembler gets them, so one source
        // with ranges makes the whole join wait.
        plan.joinBeforeCounts = !anyRanges;
        plan.exportsBesideJoin = true;
    }
    // The join holds one job while the exports run beside it: 4 jobs leave 3 for the exports, 2
    // leave 1. Without a join beside them the exports get all the jobs.
    plan.exportJobs = plan.exportsBesideJoin ? std::max(1, plan.jobs - 1) : plan.jobs;
    // The setting speaks of the MuPDF tool alone, so with another assembler the counts take one
    // file a run.
    plan.countsTakeMany = plan.assembler == Assembler::MuPDFTool && request.muPDFToolTakesMany;
    plan.exportsTakeMany = request.outlineToolTakesMany;
}

// Divides the work between the finishing write and the contents page's write, which comes later.
// Needs plan.options, plan.sources and plan.join filled in.
void planWrites(RunPlan &plan, const RunRequest &request, const PlanInputs &inputs) {
    const BookOptions &options = plan.options;
    plan.keepPageLabels = request.keepPageLabels;
    plan.contents = options.contents.enabled;
    plan.finishInImport = request.outlineToolTakesMany;
    FinishNeeds &needs = plan.finish;
    needs.oddStarts = options.oddStarts;
    needs.properties = !options.properties.isEmpty();
    needs.pageSize = options.pageSize.enabled();
    needs.compact = options.compact;
    // The contents page's write comes last, and a later write would undo the order.
    needs.linearize = options.linearize && !plan.contents;
    plan.linearizeInContents = options.linearize && plan.contents;
    // Appends one attachments flag per source, in the order of plan.sources, so an index means the
    // same source in both lists. One turned source is enough to set turns.
    for (const PlannedSource &source : std::as_const(plan.sources)) {
        needs.attachments.append(source.attachments);
        needs.turns = needs.turns || source.entry.rotate != 0;
    }
    // Our tool holds the output's pages against the counts wherever it finishes in the
    // import: an assembler that drops or makes up a page is caught before the commit.
    needs.pageCheck = plan.join == JoinForm::Listed || plan.finishInImport;

    plan.outlinePath = mergedOutlinePath(plan.folder);
    plan.finishPlanPath = plan.folder + "finish.plan";
    // The stamp goes on in the last write, where the pages are final.
    if (options.stamp.enabled()) {
        plan.stamp = plan.contents ? StampWrite::Contents : StampWrite::Finishing;
        plan.stampPlanPath = plan.folder + "stamp.plan";
        // Passed on only when the finishing write draws the stamp: a path here makes
        // FinishNeeds::any() true and would ask for a finishing write that the contents page's
        // write makes needless.
        if (plan.stamp == StampWrite::Finishing)
            needs.stampPlan = plan.stampPlanPath;
    }
    if (plan.stamp != StampWrite::None && options.stamp.labelsFollow && !plan.keepPageLabels)
        plan.notes.append("The pages get labels although the book keeps none: with \"labels "
                          "follow the stamp\" each stamped page's label is its stamp.");
    // The search is made only when one of its tools will be used. Without a search function
    // plan.ours keeps its empty paths.
    if ((plan.contents || plan.stamp != StampWrite::None) && inputs.findContentsTools)
        plan.ours = inputs.findContentsTools();
}

QString yesNo(bool value) {
    return value ? "yes" : "no";
}

QString joinText(const RunPlan &plan) {
    switch (plan.join) {
    case JoinForm::OneAfterAnother:
        return "one after another";
    case JoinForm::BesideCounts:
        return plan.joinBeforeCounts ? "beside the counts" : "after the counts";
    case JoinForm::Listed:
        return "counted from the listing";
    }
    return QString();
}

// Labels are missing here because the plan's own needs do not know them yet; writesText puts their
// wording in front. The first entry spells out std::pair so that the type of the list can be
// deduced.
QStringList needsText(const FinishNeeds &needs) {
    QStringList words;
    for (const auto &[on, word] : {std::pair{needs.turns, "turns"},
                                   {needs.pageSize, "page size"},
                                   {needs.oddStarts, "blanks"},
                                   {needs.properties, "properties"},
                                   {needs.attachments.contains(true), "attachments"},
                                   {needs.pageCheck, "page check"},
                                   {!needs.stampPlan.isEmpty(), "stamp"},
                                   {needs.compact, "compact"},
                                   {needs.linearize, "linearize"}})
        if (on)
            words.append(word);
    return words;
}

// A pair may read "source 3: …/interleave-3/a.pdf interleaved from …/a.pdf and …/b.pdf reversed";
// parts that do not apply are left out.
QString sourceText(const PlannedSource &source) {
    QString text = QString("source %1: %2").arg(source.row + 1).arg(source.entry.path);
    if (!source.image.isEmpty())
        text += " from " + source.image;
    if (!source.fronts.isEmpty())
        text += QString(" interleaved from %1 and %2%3")
                    .arg(source.fronts, source.backs,
                         source.entry.backsForward ? " forward" : " reversed");
    if (!source.backsImage.isEmpty())
        text += " from " + source.backsImage;
    if (source.hasRanges)
        text += ", pages " + source.entry.pages;
    if (source.entry.rotate != 0)
        text += QString(", turned %1 degrees").arg(source.entry.rotate);
    text += ", named \"" + source.name + '"';
    if (source.attachments)
        text += ", attachments";
    return text;
}

QString writesText(const RunPlan &plan) {
    QStringList needs = needsText(plan.finish);
    needs.prepend(plan.keepPageLabels ? "labels when a source has them" : "labels dropped");
    const QString where =
        plan.finishInImport ? "in the import" : "by " + fileNamePart(plan.finishTool);
    return "finish " + where + ": " + needs.join(", ");
}

QString contentsText(const RunPlan &plan) {
    if (!plan.contents)
        return "contents: no";
    QStringList with;
    if (plan.stamp == StampWrite::Contents)
        with.append("stamp");
    // The finishing line leaves linearize out when there is a contents page, so it is told here
    // instead.
    if (plan.linearizeInContents)
        with.append("linearize");
    return "contents: yes" + (with.isEmpty() ? QString() : ", with " + with.join(", "));
}

} // namespace

// A finishing tool set on its own comes first. Else the bookmark tool counts as ours only when it
// takes several files a run, which the caller grants to our tools alone.
QString ourBookmarkTool(const RunRequest &request) {
    if (!request.finishToolPath.isEmpty())
        return request.finishToolPath;
    return request.outlineToolTakesMany ? request.beCyPDFMetaEditPath : QString();
}

RunPlan planRun(const RunRequest &request, const PlanInputs &inputs) {
    RunPlan plan;
    plan.folder = inputs.folder.isEmpty() ? request.tempDir : inputs.folder;
    plan.output = inputs.output.isEmpty() ? inputs.outputName : inputs.output;
    plan.options = request.book.options;
    // Starts with the pairs from the look; planSources appends those of the images and the
    // interleaved scans.
    plan.copies = inputs.copies;
    planTools(plan, request);
    planSources(plan, request.book.entries, inputs);
    planJoin(plan, request);
    planWrites(plan, request, inputs);
    return plan;
}

FinishNeeds finishNeeds(const RunPlan &plan, const QList<bool> &labelled) {
    FinishNeeds needs = plan.finish;
    // One labelled source is enough, and an empty list gives no labels. The plan itself stays
    // unchanged.
    needs.labels = plan.keepPageLabels && labelled.contains(true);
    return needs;
}

QString planText(const RunPlan &plan) {
    QStringList lines;
    lines.append(QString("assembler %1, join %2, %3 jobs")
                     .arg(assemblerName(plan.assembler), joinText(plan))
                     .arg(plan.jobs));
    lines.append(QString("counts: %1 a run; exports: %2 a run, beside the join: %3, %4 jobs")
                     .arg(plan.countsTakeMany ? "several" : "one",
                          plan.exportsTakeMany ? "several" : "one", yesNo(plan.exportsBesideJoin))
                     .arg(plan.exportJobs));
    // Moves on only at rows that are no headings, since the conditional evaluates k++ in that
    // branch alone; this relies on planSources adding one source for each such row.
    qsizetype k = 0;
    for (const BookEntry &row : plan.rows)
        lines.append(row.isHeading()
                         ? QString("heading \"%1\" at level %2").arg(row.title()).arg(row.level)
                         : sourceText(plan.sources.at(k++)));
    lines.append(writesText(plan));
    lines.append(contentsText(plan));
    for (const QString &note : plan.notes)
        lines.append("note: " + note);
    return lines.join('\n') + '\n';
}

} // namespace qs
