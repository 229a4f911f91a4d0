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
};

// The source that the output would overwrite (the same file, however either path is
// spelled), or empty when there is none.
QString sourceOverwrittenBy(const QList<BookEntry> &entries, const QString &outputName);

// The work of a Run, once the output's name is settled: checks that every source is a
// regular file with a name the program holds exactly, that the output is no source and
// that the work folder is private; removes what killed Runs left there; then, in a
// folder of its own inside it, runs the chosen assembler, the bookmark stage and (when
// an option asks for it) the finishing stage into a new file beside the output, which
// takes the output's name only when all have succeeded. Reports progress to the context and stops,
// cleaning up, when it is cancelled. Never throws; may run on any thread.
RunResult bindSources(const RunRequest &request, const QString &outputName, RunContext &run);

} // namespace qs
