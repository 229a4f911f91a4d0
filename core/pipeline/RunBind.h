#pragma once

#include "core/pipeline/RunRequest.h"
#include "core/platform/Prompts.h"

#include <QList>

namespace qs {

enum class RunOutcome {
    Cancelled, // the save dialog was cancelled
    Failed,    // a box told why (a stage stopped, the output is a source), or no assembler
    Succeeded
};

// The name the save dialog gave, with trailing blanks and control characters cut
// and ".pdf" appended unless it already ends so (exactly, in lower case).
QString settledOutputName(const QString &chosen);

// The source that the output would overwrite (the same file, however either path is
// spelled), or empty when there is none.
QString sourceOverwrittenBy(const QList<SourceRow> &rows, const QString &outputName);

// The Run: asks for the output, then runs the chosen assembler and the bookmark stage,
// and on success offers to open the result. pageCounts is emptied once the output name
// is settled and then holds what the assembler read. Errors no stage handles (a page
// count that is not an integer) pass through.
RunOutcome runBind(const RunRequest &request, Prompts &prompts, QList<qint32> &pageCounts);

} // namespace qs
