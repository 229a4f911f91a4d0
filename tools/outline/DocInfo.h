#pragma once

#include <string>
#include <utility>
#include <vector>

#include <qpdf/QPDF.hh>

namespace qs::outline {

// Sets the document information entries (key without the slash, UTF-8 text; each is
// written as a PDF text string: PDFDocEncoding where that holds it, else UTF-16BE),
// leaving the others as they are. An XMP metadata stream of the document would then
// contradict them, so it goes. With displayDocTitle, viewers are asked to show the title.
void setDocumentInfo(QPDF &pdf, const std::vector<std::pair<std::string, std::string>> &entries,
                     bool displayDocTitle);

} // namespace qs::outline
