#pragma once

#include "core/pipeline/RunContext.h"
#include "core/pipeline/RunRequest.h"

#include <QList>

#include <exception>

namespace qs {

enum class RunOutcome {
    Succeeded,
    Failed,   // failure says why; without one, no assembler was chosen or error is set
    Cancelled // the user stopped the Run; everything is as it was before
};

struct RunResult {
    RunOutcome outcome = RunOutcome::Failed;
    std::optional<RunFailure> failure;
    // An error that no stage handles (a page count that is not an integer), for the
    // top-level error report.
    std::exception_ptr error;
    // What the user should know of although the Run went on.
    QStringList warnings;
    // One per source (headings have none), as the assembler read them, also when the Run
    // stopped early.
    QList<qint32> pageCounts;
    // The sources that could not be opened without a password, where none was given.
    QStringList needPassword;
    // The source that the password given did not open; empty for none.
    QString wrongPassword;
};

// The work of a Run, once the output's name is settled, carried out step by step: the
// check of the sources and the work folder, the look at the sources, then the plan
// (RunPlan), and the plan's steps in a folder of the Run's own (images converted, counts
// and join, bookmarks, finishing, contents) into a new file beside the output, which
// takes the output's name only when all have succeeded (the commit). Reports progress
// to the context and stops, cleaning up, when it is cancelled. A failure names the user's
// files, never the copies and temporary files the tools were given. Never throws; may
// run on any thread.
RunResult bindSources(const RunRequest &request, const QString &outputName, RunContext &run);

} // namespace qs
