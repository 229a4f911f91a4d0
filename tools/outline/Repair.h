#pragma once

#include <qpdf/QPDF.hh>

namespace qs::outline {

// Whether the page tree is one that every reader walks alike: each node an indirect
// dictionary reached once, /Pages nodes with their /Kids and a right /Count, pages
// without /Kids, each /Parent pointing back. Readers other than qpdf drop, repeat or
// refuse pages where it is not.
bool pageTreeIrregular(QPDF &pdf);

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
