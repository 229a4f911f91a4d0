#pragma once

#include <vector>

#include <qpdf/QPDF.hh>

namespace qs::outline {

// Puts a blank page after each of the given pages (0-based, as the document is before
// any goes in; a page given twice gets two), with that page's media box, crop box and
// rotation, inherited ones included. What points at pages (bookmarks, links) keeps
// pointing at the same pages, wherever they move.
void insertBlankPages(QPDF &pdf, const std::vector<long long> &after);

} // namespace qs::outline
