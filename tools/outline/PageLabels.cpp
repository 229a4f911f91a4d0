/*
 * Reads page labels one page at a time from a source and writes a list of them back as ranges.
 * SourceLabels answers for each page with a full PageLabel, nextLabel counts on from one, and
 * writePageLabels starts a new range only where continues finds a break. The labels in between are
 * plain values, so they can be reordered or mixed across sources before writing.
 */
#include "PageLabels.h"

#include "NewObjects.h"

#include <qpdf/QPDFPageLabelDocumentHelper.hh>

#include <stdexcept>

namespace qs::outline {

namespace {

// A label that needs no range of its own after the one before.
bool continues(const PageLabel &previous, const PageLabel &label) {
    if (label.style != previous.style || label.prefix != previous.prefix)
        return false;
    // Without a style only the prefix shows, whatever the number.
    return label.style.empty() || label.number == previous.number + 1;
}

QPDFObjectHandle rangeStart(const PageLabel &label) {
    QPDFObjectHandle entry = QPDFObjectHandle::newDictionary();
    if (!label.style.empty())
        entry.replaceKey("/S", QPDFObjectHandle::newName(label.style));
    if (!label.prefix.empty())
        entry.replaceKey("/P", QPDFObjectHandle::newString(label.prefix));
    if (!label.style.empty() && label.number != 1)
        entry.replaceKey("/St", QPDFObjectHandle::newInteger(label.number));
    return entry;
}

} // namespace

// Whether there are labels is settled here once, while labelOf goes back to the PDF at each call,
// so the PDF must outlive this object.
SourceLabels::SourceLabels(QPDF &pdf)
    : m_pdf(pdf), m_any(QPDFPageLabelDocumentHelper(pdf).hasPageLabels()) {}

PageLabel SourceLabels::labelOf(long long pageIndex) {
    if (!m_any)
        return {"/D", {}, pageIndex + 1};
    QPDFObjectHandle label = QPDFPageLabelDocumentHelper(m_pdf).getLabelForPage(pageIndex);
    if (!label.isDictionary())
        return {"/D", {}, pageIndex + 1};
    PageLabel result;
    result.number = 1;
    if (QPDFObjectHandle style = label.getKey("/S"); style.isName())
        result.style = style.getName();
    // Raw bytes, not UTF-8, so that rangeStart writes the same string back.
    if (QPDFObjectHandle prefix = label.getKey("/P"); prefix.isString())
        result.prefix = prefix.getStringValue();
    if (QPDFObjectHandle start = label.getKey("/St"); start.isInteger())
        result.number = start.getIntValue();
    return result;
}

PageLabel nextLabel(const PageLabel &label) {
    PageLabel next = label;
    ++next.number;
    return next;
}

QPDFObjectHandle writePageLabels(QPDF &pdf, const std::vector<PageLabel> &labels,
                                 NewObjects &objects) {
    // Checked before anything is changed, so a throw leaves the document as it was.
    if (labels.size() != pdf.getAllPages().size())
        throw std::invalid_argument("the labels do not match the pages");
    QPDFObjectHandle nums = QPDFObjectHandle::newArray();
    for (std::size_t i = 0; i < labels.size(); ++i) {
        // The first page always opens a range. Labels i, ii, 1, 2, 3 give two, at index 0 and
        // index 2.
        if (i > 0 && continues(labels[i - 1], labels[i]))
            continue;
        nums.appendItem(QPDFObjectHandle::newInteger(static_cast<long long>(i)));
        nums.appendItem(rangeStart(labels[i]));
    }
    QPDFObjectHandle tree = QPDFObjectHandle::newDictionary();
    tree.replaceKey("/Nums", nums);
    QPDFObjectHandle made = objects.add(tree);
    pdf.getRoot().replaceKey("/PageLabels", made);
    return made;
}

bool removePageLabels(QPDF &pdf) {
    QPDFObjectHandle root = pdf.getRoot();
    if (!root.hasKey("/PageLabels"))
        return false;
    root.removeKey("/PageLabels");
    return true;
}

} // namespace qs::outline
