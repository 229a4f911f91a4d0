#include "core/pipeline/BindSources.h"

#include "core/book/Headings.h"
#include "core/pipeline/BookmarkStage.h"
#include "core/pipeline/CheckStep.h"
#include "core/pipeline/ContentsStage.h"
#include "core/pipeline/FinishStage.h"
#include "core/pipeline/ImageStage.h"
#include "core/pipeline/InterleaveStep.h"
#include "core/pipeline/JoinStep.h"
#include "core/pipeline/PageLayout.h"
#include "core/pipeline/PendingOutput.h"
#include "core/pipeline/RunFolder.h"
#include "core/pipeline/RunPlan.h"
#include "core/pipeline/SourceLookStage.h"
#include "core/platform/Error.h"

#include <optional>

namespace qs {

namespace {

// The names the tools were given in place of the user's files: the unencrypted copies of
// sources, the PDFs made of images and the output's temporary name.
struct ToolNames {
    QList<std::pair<QString, QString>> copies;
    QString temporary;
    QString output;

    QString forUser(QString text) const {
        for (const auto &[copy, source] : copies)
            text.replace(copy, source);
        if (!temporary.isEmpty())
            text.replace(temporary, output);
        return text;
    }
};

bool failed(RunContext &run, const QString &text) {
    return run.fail({"Failed", text, QString()});
}

// After a step: a source replaced or rewritten while the step read it would give the
// output another version's pages or bookmarks.
bool sourcesHeld(RunContext &run) {
    if (const QString changed = run.changedSource(); !changed.isEmpty())
        return run.fail(changedSourceFailure(changed));
    return true;
}

// The steps that carry out the plan, each once and in order, the sources checked after
// each. The exports run beside the join as far as the plan allows; the finishing plan is
// written once the counts are in.
bool runSteps(const RunPlan &plan, QList<qint32> &counts, RunContext &run) {
    const auto held = [&run](bool done) {
        return done && sourcesHeld(run);
    };
    if (!held(convertImages(plan, run)) || !held(interleavePairs(plan, run)))
        return false;
    JoinStep join(plan, run, counts);
    if (!held(join.start()))
        return false;
    std::optional<QList<SourcePlacement>> placements;
    std::optional<FinishStep> finishing;
    const auto countsIn = [&] {
        placements = placeSources(plan, join.counts());
        // Ranges were checked before the join; what is left is a source that the
        // assembler counts otherwise than the look did.
        if (const QString error = placementError(*placements); !error.isEmpty())
            throw Error(error);
        finishing.emplace(plan, *placements, join.labelled());
    };
    if (join.countsKnown())
        countsIn();
    BookmarkStep bookmarks(plan, run);
    if (!bookmarks.prepare())
        return false;
    const bool exported = bookmarks.exportAll(join.beside(), placements ? &*placements : nullptr);
    // The join came first when one tool ran after the other: its failure is the Run's.
    if (!held(join.finish()) || !exported)
        return false;
    if (!placements)
        countsIn();
    return bookmarks.merge(*placements) && held(bookmarks.import(finishing->importPlan())) &&
           held(finishing->runAfterImport(run)) && held(ApplyContents(plan, *placements, run));
}

// The look before any assembler reads the sources: which need a password, hold a
// signature or carry attachments; encrypted ones are bound from unencrypted copies in
// the Run's folder. The backs of pairs are looked at after the sources, and each
// source's looked entry names the copy of its backs.
bool lookStep(const RunRequest &request, const QString &folder, RunContext &run,
              LookedSources &looked) {
    RunRequest toLook = request;
    toLook.tempDir = folder;
    const QList<BookEntry> sources = sourceEntries(request.book.entries);
    toLook.book.entries = sources;
    QList<int> paired;
    for (int i = 0; i < sources.size(); ++i) {
        if (sources.at(i).backs.isEmpty())
            continue;
        paired.append(i);
        toLook.book.entries.append(sourceEntry(sources.at(i).backs));
    }
    const bool done = lookAtSources(toLook, run, looked);
    if (looked.entries.size() == toLook.book.entries.size()) {
        for (int k = 0; k < paired.size(); ++k)
            looked.entries[paired.at(k)].backs = looked.entries.at(sources.size() + k).path;
        // The backs' own attachments stay behind, with their bookmarks.
        looked.entries.resize(sources.size());
        looked.attachments.resize(std::min(looked.attachments.size(), sources.size()));
    }
    return done;
}

bool bind(const RunRequest &request, const QString &outputName, RunResult &result, ToolNames &names,
          RunContext &run) {
    if (!checkSources(request.book, outputName, run) || request.assembler == Assembler::None)
        return false;
    run.holdSources(sourceFiles(request.book));
    if (!prepareWorkFolder(request.tempDir, run))
        return false;
    // The steps work in a folder of this Run's own, so two Runs never meet.
    const RunFolder folder(request.tempDir);
    if (!folder.error().isEmpty())
        return failed(run, folder.error());
    LookedSources looked;
    const bool lookedAt = lookStep(request, folder.path(), run, looked) && sourcesHeld(run);
    names.copies = looked.copies;
    result.needPassword = looked.needPassword;
    result.wrongPassword = looked.wrongPassword;
    if (!lookedAt)
        return false;

    PendingOutput output(outputName);
    if (!output.error().isEmpty())
        return failed(run, output.error());
    folder.recordPendingOutput(output.path());
    names.temporary = output.path();
    PlanInputs inputs;
    inputs.outputName = outputName;
    inputs.output = output.path();
    inputs.folder = folder.path();
    inputs.looked = looked.entries;
    inputs.attachments = looked.attachments;
    inputs.pages = looked.pages;
    inputs.copies = looked.copies;
    inputs.findContentsTools = [] {
        return foundContentsTools();
    };
    const RunPlan plan = planRun(request, inputs);
    names.copies = plan.copies;
    for (const QString &note : plan.notes)
        run.warn(note);
    if (!runSteps(plan, result.pageCounts, run))
        return false;
    run.throwIfCancelled();
    if (!output.commit())
        return failed(run, output.error());
    return true;
}

} // namespace

RunResult bindSources(const RunRequest &request, const QString &outputName, RunContext &run) {
    RunResult result;
    ToolNames names;
    names.output = outputName;
    try {
        result.outcome = bind(request, outputName, result, names, run) ? RunOutcome::Succeeded
                                                                       : RunOutcome::Failed;
        result.failure = run.failure();
        if (result.failure) {
            result.failure->text = names.forUser(result.failure->text);
            result.failure->errorTail = names.forUser(result.failure->errorTail);
        }
    } catch (const RunCancelled &) {
        result.outcome = RunOutcome::Cancelled;
    } catch (const Error &e) {
        result.outcome = RunOutcome::Failed;
        result.error = std::make_exception_ptr(Error(names.forUser(e.message())));
    } catch (...) {
        result.outcome = RunOutcome::Failed;
        result.error = std::current_exception();
    }
    for (const QString &warning : run.warnings())
        result.warnings.append(names.forUser(warning));
    return result;
}

} // namespace qs
