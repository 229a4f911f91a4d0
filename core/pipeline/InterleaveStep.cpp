/*
 * Merges each pair of scans in the plan into one file with a run of the outline tool.
 * interleavePairs first goes through all the sources, making folders and collecting requests, and
 * only then starts the tools together, so a missing tool or folder ends the step before a pair is
 * written. The pairs and requests lists grow in step and share their index.
 */
#include "core/pipeline/InterleaveStep.h"

#include "core/names/FileNames.h"
#include "core/pipeline/RunTool.h"
#include "core/pipeline/SideBySide.h"
#include "core/platform/CodePage.h"

#include <QDir>

namespace qs {

namespace {
const QString kInterleaveTool = QStringLiteral("quiresmith-outline");
} // namespace

ToolCommand interleaveCommand(const QString &toolPath, const QString &fronts, const QString &backs,
                              const QString &into, bool forward) {
    ToolCommand command{toolPath,
                        {quotedArg(utf8ToSystem(fronts)), plainArg("--interleave"),
                         quotedArg(utf8ToSystem(backs)), plainArg("--into"),
                         quotedArg(utf8ToSystem(into)), plainArg("-q")}};
    // A stack turned over as a whole is scanned from its last back: 3, 2, 1 for three sheets. The
    // flag is for backs that already run 1, 2, 3.
    if (forward)
        command.args.append(plainArg("--forward"));
    return command;
}

bool interleavePairs(const RunPlan &plan, RunContext &run) {
    QList<const PlannedSource *> pairs;
    QList<ToolRequest> requests;
    for (const PlannedSource &source : plan.sources) {
        if (source.backs.isEmpty())
            continue;
        if (plan.interleaveTool.isEmpty())
            return run.fail({"Failed",
                             QString("Interleaving \"%1\" with its backs needs our bookmark tool, "
                                     "quiresmith-outline, which was not found.")
                                 .arg(source.name),
                             QString()});
        const QString &into = source.entry.path;
        const QString folder = into.left(into.lastIndexOf('/') + 1);
        if (!QDir().mkpath(folder))
            return run.fail(
                {"Failed", QString("Cannot create the folder \"%1\".").arg(folder), QString()});
        pairs.append(&source);
        requests.append({interleaveCommand(plan.interleaveTool, source.fronts, source.backs, into,
                                           source.entry.backsForward),
                         ToolMode::WaitForExit, kInterleaveTool, source.fronts});
    }
    if (requests.isEmpty())
        return true;
    const int count = int(requests.size());
    const BatchOutcome outcome = runSideBySide(
        requests, plan.jobs, run,
        [&](int done, int current) {
            // With none of three pairs done this reports 1 of 3. An index outside the list falls
            // back to the last pair, which exists because an empty list has returned above.
            run.report({RunStage::Interleaving, done + 1, count,
                        fileNamePart(pairs.value(current, pairs.back())->fronts)});
        },
        [](int, ToolResult &) {});
    if (const int i = outcome.firstFailure; i >= 0)
        return run.fail(
            toolFailure(outcome.results.at(i), kInterleaveTool, requests.at(i).subject));
    return true;
}

} // namespace qs
