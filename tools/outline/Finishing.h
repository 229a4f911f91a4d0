#pragma once

#include "ToolError.h"

#include <string>

namespace qs::outline {

// Carries out the plan file's finishing on a bound output (see FinishPlan.h): blank
// pages, page labels from the sources, document information. The output is replaced
// only by a complete, synced new file that reads back with the pages expected, and not
// at all when the plan changes nothing (labels to keep where no source has any).
// Throws ToolError naming the file at fault.
void finishOutput(const std::string &pdfPath, const std::string &planPath, bool quiet,
                  const Warn &warn);

} // namespace qs::outline
