#pragma once

#include "core/pipeline/RunContext.h"
#include "core/pipeline/RunPlan.h"
#include "core/pipeline/ToolCommand.h"

namespace qs {

// Our bookmark tool's run that writes the two scans of a pair into one file, front 1,
// back 1, front 2, ...: the backs last page first unless forward.
ToolCommand interleaveCommand(const QString &toolPath, const QString &fronts, const QString &backs,
                              const QString &into, bool forward);

// The interleave step: each pair of the plan written into its stand-in in the Run's
// folder, once the images are PDFs and before any assembler counts a page, so every
// later step sees one source. False (the failure recorded in the context) when our tool
// is missing or refuses the pair (pages that do not pair up, a damaged file); throws
// RunCancelled when the Run is cancelled.
bool interleavePairs(const RunPlan &plan, RunContext &run);

} // namespace qs
