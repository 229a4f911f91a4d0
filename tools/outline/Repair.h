#pragma once

#include <qpdf/QPDF.hh>

namespace qs::outline {

// Whether the page tree is one that every reader walks alike: each node an indirect
// dictionary reached once, /Pages nodes with their /Kids and a right /Count, pages
// without /Kids, each /Parent pointing back. Readers other than qpdf drop, repeat or
// refuse pages where it is not. Walks the nodes down to depth below the root (0: the
// root's own kids); a deeper walk reads every page, which costs more than the rest of a
// look at a clean file. The root's /Count is checked only on a walk to the bottom.
bool pageTreeIrregular(QPDF &pdf, int depth);
constexpr int kWholeTree = 256;

// Whether the root of the page tree claims pages: a positive /Count and some /Kids.
bool claimsPages(QPDF &pdf);

// Where the catalog's /Pages is a page itself, puts a /Pages node above it (qpdf would
// find no page at all). True when it did.
bool mendRootPage(QPDF &pdf);

// Replaces the page tree by one /Pages node that lists every page qpdf finds, in order,
// with what the pages inherited written on each of them.
void flattenPageTree(QPDF &pdf);

// Whether following /First and /Next through the outline comes back to an item already
// reached; with cut, each such link is removed, so that the outline ends there.
bool outlineLoops(QPDF &pdf, bool cut);

} // namespace qs::outline
