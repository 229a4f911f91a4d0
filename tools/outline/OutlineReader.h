#pragma once

#include "Bookmark.h"
#include "ToolError.h"

#include <vector>

#include <qpdf/QPDF.hh>

namespace qs::outline {

// Every bookmark of the document in document order (pre-order). The walk is our own:
// iterative, so no depth is too deep, and it ends a branch at an item it has already
// visited (a /Next or /First loop) with a warning. An item without a destination in the
// document gets the page of its first descendant that has one, else page 1.
std::vector<Entry> readOutline(QPDF &pdf, const Warn &warn);

} // namespace qs::outline
