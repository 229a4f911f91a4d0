#pragma once

#include "FinishPlan.h"
#include "NewObjects.h"
#include "StandInStreams.h"

#include <vector>

#include <qpdf/QPDF.hh>

namespace qs::outline {

// Gives every page of the plan's sources (the output's pages in the plan's order, before
// any blank is in) the plan's one page size, in the page's own orientation (a page wider
// than high gets the size on its side). Its visible area (the crop box within the media
// box) is scaled and centred on the new page, never drawn again as an image: its content
// is wrapped in a matrix and a clip to that area, in two new streams (stand-ins made
// from numbers). Shrink scales only pages larger than the size, fit every page to be as
// large as fits, fill to cover the page. What sits on a page moves with its content by
// the same matrix: the annotations' rectangles and points (the appearances of fields
// and links follow their rectangles), and every destination that leads to it, from the
// outline, links, named destinations and the open action. Returns the objects changed
// and made, for an incremental update; nothing without a page size in the plan.
std::vector<QPDFObjectHandle> resizePages(QPDF &pdf, const FinishPlan &plan, NewObjects &numbers,
                                          StandInStreams &standIns);

} // namespace qs::outline
