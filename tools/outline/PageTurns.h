#pragma once

#include "FinishPlan.h"

#include <vector>

#include <qpdf/QPDF.hh>

namespace qs::outline {

// Turns the pages of each source that the plan turns (the output's pages in the plan's
// order, before any blank is in): each page's own /Rotate, inherited or not, plus the
// source's turn, kept from 0 to 270. The content, the links and the destinations stay as
// they are: a turn changes only how a viewer shows the page. Returns the pages changed,
// for an incremental update.
std::vector<QPDFObjectHandle> turnPages(QPDF &pdf, const FinishPlan &plan);

} // namespace qs::outline
