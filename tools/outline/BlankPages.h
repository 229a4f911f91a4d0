#pragma once

#include <vector>

#include <qpdf/QPDF.hh>

namespace qs::outline {

class NewObjects;

// Puts a blank page after each of the given pages (0-based, as the document is before
// any goes in; a page given twice gets two), with that page's media box, crop box and
// rotation, inherited ones included. What points at pages (bookmarks, links) keeps
// pointing at the same pages, wherever they move. Each blank goes into the /Kids of its
// neighbour's parent, so the tree keeps its shape. Returns every object it changed or
// made, for an incremental update.
std::vector<QPDFObjectHandle> insertBlankPages(QPDF &pdf, const std::vector<long long> &after,
                                               NewObjects &objects);

} // namespace qs::outline
