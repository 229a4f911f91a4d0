#pragma once

#include "core/pipeline/BindSources.h"
#include "core/pipeline/RunRequest.h"
#include "core/platform/Prompts.h"

#include <QList>

namespace qs {

// The user's side of a Run, before and after its work (bindSources), asked on the
// window's thread.

// The name the save dialog gave, with trailing blanks and control characters cut
// and ".pdf" appended unless it already ends so (in any letter case: book.PDF stays).
QString settledOutputName(const QString &chosen);

// Asks for the output with the save dialog; the settled name, or empty when the user
// cancelled and the Run ends here.
QString askOutputName(const RunRequest &request, Prompts &prompts);

// Tells the user how the Run ended: the failure's box ("Failed" or "File conflicts",
// stop icon); after success, when asked for, the offer to open the result. An error
// no stage handled is thrown again here, for the top-level error report. A cancelled
// Run is told nothing here.
void presentOutcome(const RunResult &result, const RunRequest &request, const QString &outputName,
                    Prompts &prompts);

// The failure's box.
void presentFailure(const RunFailure &failure, Prompts &prompts);

} // namespace qs
