#pragma once

#include <string>
#include <vector>

#include <qpdf/QPDF.hh>

namespace qs::outline {

// One page's label as a reader builds it: the prefix, then the number in the style
// (/D decimal, /R /r roman, /A /a letters; none: the prefix alone).
struct PageLabel {
    std::string style;  // "/D", "/R", ...; empty for none
    std::string prefix; // the PDF string's bytes as stored (PDFDocEncoding or UTF-16BE)
    long long number = 1;

    bool operator==(const PageLabel &) const = default;
};

// The labels of one source's pages, read once.
class SourceLabels {
public:
    explicit SourceLabels(QPDF &pdf);
    bool any() const { return m_any; }
    // The label a reader shows for the page (0-based): its own, or the page's number
    // when the source has none for it.
    PageLabel labelOf(long long pageIndex);

private:
    QPDF &m_pdf;
    bool m_any;
};

// The label that continues the numbering of the one given.
PageLabel nextLabel(const PageLabel &label);

class NewObjects;

// Sets the document's labels, one per page in order, written as few ranges as read the
// same, in a new object of the catalog's, which it returns. Throws std::invalid_argument
// when their number differs from the page count.
QPDFObjectHandle writePageLabels(QPDF &pdf, const std::vector<PageLabel> &labels,
                                 NewObjects &objects);

// Takes the labels away; true when there were some.
bool removePageLabels(QPDF &pdf);

} // namespace qs::outline
