#include "core/pipeline/BindSources.h"

#include "core/book/Headings.h"

#include "core/pipeline/Assemblers.h"
#include "core/pipeline/BookmarkStage.h"
#include "core/pipeline/ContentsStage.h"
#include "core/pipeline/FinishStage.h"
#include "core/pipeline/ImageStage.h"
#include "core/pipeline/ListedJoin.h"
#include "core/pipeline/PendingOutput.h"
#include "core/pipeline/RunFolder.h"
#include "core/pipeline/SideBySide.h"
#include "core/pipeline/SourceLookStage.h"
#include "core/pipeline/StampStage.h"
#include "core/pipeline/ToolBeside.h"
#include "core/platform/CodePage.h"
#include "core/platform/Error.h"
#include "core/platform/Folders.h"
#include "core/platform/ImageChecks.h"
#include "core/platform/SourceChecks.h"

#include <QFile>

#include <functional>
#include <optional>

#include <sys/stat.h>

namespace qs {

namespace {

bool sameFile(const QString &a, const QString &b) {
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool assemble(const RunRequest &request, const QString &outputName, QList<qint32> &pageCounts,
              QList<bool> &labelled, RunContext &run) {
    switch (request.assembler) {
    case Assembler::Pdftk:
        return AssembleWithPdftk(request, outputName, pageCounts, run, &labelled);
    case Assembler::MuPDFTool:
        return AssembleWithMuPDFTool(request, outputName, pageCounts, run, &labelled);
    case Assembler::None:
        break;
    }
    return false;
}

// The bookmark stage while the join runs beside it.
bool bookmarksBesideJoin(const RunRequest &request, const QString &outputName,
                         const QList<qint32> &pageCounts, RunContext &run, ToolBeside &join,
                         const QString &finishing) {
    const JoinBeside beside{[&] { return join.running(); }, [&] { return join.failed(); },
                            [&] {
                                return checkJoined(join.result(), join.request(), outputName, run);
                            }};
    return ApplyBookmarks(request, outputName, pageCounts, run, &beside, finishing);
}

// pdftk tells the counts as it joins: with one job the join runs alone and then the
// bookmarks are read; with more, the exports run beside it and wait for its counts.
bool listedJoinWithBookmarks(const RunRequest &request, const RunRequest &sources,
                             const QString &outputName, QList<qint32> &pageCounts,
                             QList<bool> &labelled, RunContext &run,
                             const std::function<QString()> &finishPlan) {
    ListedJoin join(sources, outputName, pageCounts, labelled, run);
    if (!join.start())
        return false;
    if (effectiveJobs(request.jobs) <= 1)
        return join.finish() &&
               ApplyBookmarks(request, outputName, pageCounts, run, nullptr, finishPlan());
    const JoinBeside beside{[&] { return join.running(); },
                            // A join that fails is bound again without the listing.
                            [] { return false; }, [&] { return join.finish(); }, finishPlan,
                            [&] {
                                join.reportProgress();
                            }};
    return ApplyBookmarks(request, outputName, pageCounts, run, &beside);
}

// With more than one job the exports run while the sources are joined: they only read
// the sources. The merged outline waits for the counts, the import for the join.
// finishPlan is asked for once the counts are in, for the import to carry out.
bool assembleWithBookmarks(const RunRequest &request, const RunRequest &sources,
                           const QString &outputName, QList<qint32> &pageCounts,
                           QList<bool> &labelled, RunContext &run,
                           const std::function<QString()> &finishPlan) {
    if (joinsWithListing(sources))
        return listedJoinWithBookmarks(request, sources, outputName, pageCounts, labelled, run,
                                       finishPlan);
    if (effectiveJobs(request.jobs) <= 1)
        return assemble(sources, outputName, pageCounts, labelled, run) &&
               ApplyBookmarks(request, outputName, pageCounts, run, nullptr, finishPlan());
    // Without page ranges the join needs no count, and starts at once beside the counts;
    // a count that fails is still the failure reported, and ends the join.
    std::optional<ToolBeside> join;
    if (const std::optional<ToolRequest> early = joinWithoutCounts(sources, outputName)) {
        join.emplace(*early, run);
        if (!countSourcePages(sources, pageCounts, run, &labelled,
                              [&] { return join->running() ? 1 : 0; }))
            return false;
    } else {
        const std::optional<ToolRequest> plan =
            countAndPlanJoin(sources, outputName, pageCounts, run, &labelled);
        if (!plan)
            return false;
        join.emplace(*plan, run);
    }
    const QString finishing = finishPlan();
    run.report({RunStage::Joining, 0, int(sources.book.entries.size()), QString()});
    return bookmarksBesideJoin(request, outputName, pageCounts, run, *join, finishing);
}

QStringList imagePaths(const QStringList &paths) {
    QStringList images;
    for (const QString &path : paths)
        if (namesImage(path))
            images.append(path);
    return images;
}

bool failed(RunContext &run, const QString &text) {
    return run.fail({"Failed", text, QString()});
}

// The tools only ever see the temporary name; the user knows the output's.
RunFailure naming(RunFailure failure, const QString &temporary, const QString &outputName) {
    failure.text.replace(temporary, outputName);
    failure.errorTail.replace(temporary, outputName);
    return failure;
}

// The stages see a decrypted copy in place of an encrypted source; the user knows the
// source.
QString naming(QString text, const QList<std::pair<QString, QString>> &copies) {
    for (const auto &[copy, source] : copies)
        text.replace(copy, source);
    return text;
}

// Each source row's path in rows made that of the looked-at source in its place.
void useLooked(QList<BookEntry> &rows, const LookedSources &looked) {
    qsizetype source = 0;
    for (BookEntry &row : rows)
        if (!row.isHeading())
            row.path = looked.entries.at(source++).path;
}

bool bind(const RunRequest &request, const QString &outputName, RunResult &result,
          LookedSources &looked, RunContext &run) {
    QList<qint32> &pageCounts = result.pageCounts;
    // A book whose files were moved or deleted stops before any tool runs, naming them all.
    const QStringList paths = sourcePaths(request.book);
    if (const QStringList missing = missingSources(paths); !missing.isEmpty())
        return failed(run, missingSourcesMessage(missing));
    // A FIFO or a device would hold a tool for ever; a name the program could not keep
    // would send it after a file that does not exist.
    if (const QString problem = sourcesProblem(paths); !problem.isEmpty())
        return failed(run, problem);
    // A broken or oversized image is named before the converter embeds it as it is or
    // takes all memory.
    if (const QString problem = imagesProblem(imagePaths(paths)); !problem.isEmpty())
        return failed(run, problem);
    // A heading's bookmark points at the source below it; without one it points nowhere.
    if (const int row = headingWithoutSource(request.book.entries); row >= 0)
        return failed(run, headingWithoutSourceMessage(request.book.entries.at(row)));
    // Writing the output over one of the sources would destroy it before it is read.
    if (const QString source = sourceOverwrittenBy(request.book.entries, outputName);
        !source.isEmpty())
        return failed(run, QString("The output file \"%1\" is one of the sources. "
                                   "Choose another name for the output.")
                               .arg(outputName));
    if (request.assembler == Assembler::None)
        return false;
    run.holdSources(paths);
    // Nothing is written into a work folder that someone else could tamper with.
    createPrivateFolder(request.tempDir);
    if (const QString problem = privacyProblem(request.tempDir); !problem.isEmpty())
        return failed(run, problem);
    removeAbandonedRuns(request.tempDir);
    // The stages work in a folder of this Run's own, so two Runs never meet.
    const RunFolder folder(request.tempDir);
    if (!folder.error().isEmpty())
        return failed(run, folder.error());
    RunRequest inFolder = request;
    inFolder.tempDir = folder.path();
    // Before any assembler reads them: which sources need a password, hold a signature or
    // carry attachments; encrypted ones are bound from unencrypted copies in the folder.
    RunRequest toLook = inFolder;
    toLook.book.entries = sourceEntries(request.book.entries);
    if (!lookAtSources(toLook, run, looked)) {
        result.needPassword = looked.needPassword;
        return false;
    }
    useLooked(inFolder.book.entries, looked);

    PendingOutput output(outputName);
    if (!output.error().isEmpty())
        return failed(run, output.error());
    folder.recordPendingOutput(output.path());
    // From here on an image source is the PDF made of it.
    if (!convertImages(inFolder, run))
        return false;
    // The assembler sees the sources alone: headings have no pages.
    RunRequest sourcesOnly = inFolder;
    sourcesOnly.book.entries = sourceEntries(inFolder.book.entries);
    QList<bool> labelled;
    // Blank pages, labels and properties: our own bookmark tool carries them out in the
    // import's write; after another tool's import, our tool runs once more for them.
    std::optional<FinishPlanFile> finishing;
    std::optional<StampPlanFile> stamping;
    const bool finishInImport = inFolder.outlineToolTakesMany;
    const auto finishPlan = [&]() -> QString {
        FinishNeeds needs = finishNeeds(sourcesOnly, labelled);
        needs.attachments = looked.attachments;
        needs.pageCheck = joinsWithListing(sourcesOnly);
        if (stampInFinishing(sourcesOnly.book)) {
            stamping.emplace(sourcesOnly, pageCounts, foundContentsTools().contents);
            needs.stampPlan = stamping->path();
        }
        if (!needs.any())
            return QString();
        finishing.emplace(sourcesOnly, pageCounts, needs);
        return finishInImport ? finishing->path() : QString();
    };
    if (!assembleWithBookmarks(inFolder, sourcesOnly, output.path(), pageCounts, labelled, run,
                               finishPlan) ||
        (finishing && !finishInImport &&
         !RunFinishing(sourcesOnly, output.path(), finishing->path(), run)) ||
        !ApplyContents(sourcesOnly, output.path(), pageCounts, run)) {
        if (run.failure())
            run.fail(naming(*run.failure(), output.path(), outputName));
        return false;
    }
    run.throwIfCancelled();
    if (!output.commit())
        return failed(run, output.error());
    return true;
}

} // namespace

QString sourceOverwrittenBy(const QList<BookEntry> &entries, const QString &outputName) {
    for (const BookEntry &entry : entries)
        if (!entry.isHeading() && sameFile(utf8ToSystem(entry.path), utf8ToSystem(outputName)))
            return entry.path;
    return QString();
}

RunResult bindSources(const RunRequest &request, const QString &outputName, RunContext &run) {
    RunResult result;
    LookedSources looked;
    try {
        result.outcome = bind(request, outputName, result, looked, run) ? RunOutcome::Succeeded
                                                                        : RunOutcome::Failed;
        result.failure = run.failure();
        if (result.failure) {
            result.failure->text = naming(result.failure->text, looked.copies);
            result.failure->errorTail = naming(result.failure->errorTail, looked.copies);
        }
    } catch (const RunCancelled &) {
        result.outcome = RunOutcome::Cancelled;
    } catch (const Error &e) {
        result.outcome = RunOutcome::Failed;
        result.error = std::make_exception_ptr(Error(naming(e.message(), looked.copies)));
    } catch (...) {
        result.outcome = RunOutcome::Failed;
        result.error = std::current_exception();
    }
    for (const QString &warning : run.warnings())
        result.warnings.append(naming(warning, looked.copies));
    return result;
}

} // namespace qs
