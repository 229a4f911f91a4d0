#pragma once

#include <string>

#include <qpdf/QPDFObjectHandle.hh>

namespace qs::outline {

// The text a viewer shows for a page label dictionary whose /St is the page's own number
// (as QPDFPageLabelDocumentHelper::getLabelForPage gives it): the prefix /P, then the
// number in the style /S (D decimal, R/r roman, A/a letters; none: no number). UTF-8.
std::string pageLabelText(QPDFObjectHandle label);

// The number in a style: 'D', 'R', 'r', 'A', 'a'. Roman numerals and letters of numbers
// too large to write that way (from a damaged or hostile file) are written in digits.
std::string numberInStyle(long long number, char style);

} // namespace qs::outline
