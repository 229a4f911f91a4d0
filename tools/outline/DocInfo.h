#pragma once

#include <string>
#include <utility>
#include <vector>

#include <qpdf/QPDF.hh>

namespace qs::outline {

class NewObjects;

// Sets the document information entries (key without the slash, UTF-8 text; each is
// written as a PDF text string: PDFDocEncoding where that holds it, else UTF-16BE),
// leaving the others as they are. An XMP metadata stream of the document would then
// contradict them, so it goes. With displayDocTitle, viewers are asked to show the title.
// Returns the indirect objects it changed or made, but the catalog.
std::vector<QPDFObjectHandle>
setDocumentInfo(QPDF &pdf, const std::vector<std::pair<std::string, std::string>> &entries,
                bool displayDocTitle, NewObjects &objects);

} // namespace qs::outline
