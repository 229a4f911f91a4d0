#pragma once

#include "core/pipeline/RunContext.h"
#include "core/pipeline/RunPlan.h"
#include "core/pipeline/ToolCommand.h"

namespace qs {

// The converter's run that makes a PDF of the image's pages: each page the image's own
// size at its resolution (96 dpi when it has none), or the paper with the image fitted
// and centred and the paper turned to the image's orientation; EXIF orientation is
// followed, a broken orientation tag ignored, a mirrored one (which the converter skips)
// warned of.
ToolCommand img2pdfCommand(const QString &img2pdfPath, const QString &image, const QString &output,
                           ImagePage page);

// The conversion step: turns each image source of the plan into the PDF at its planned
// path in the Run's folder, up to the plan's jobs at once. False (the failure recorded in
// the context, naming the image) when a converter fails; throws RunCancelled when the Run
// is cancelled.
bool convertImages(const RunPlan &plan, RunContext &run);

} // namespace qs
