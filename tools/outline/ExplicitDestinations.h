#pragma once

#include <qpdf/QPDF.hh>

namespace qs::outline {

// Gives every link on the pages of pdf (its /Dest, its GoTo action's /D) the explicit
// destination its name or dictionary stands for, and takes it from a link whose name
// stands for none: so its pages can go into another file, whose names are not these,
// and still lead where they did.
void makeLinkDestinationsExplicit(QPDF &pdf);

} // namespace qs::outline
