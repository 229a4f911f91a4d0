#pragma once

#include <vector>

#include <qpdf/QPDF.hh>

namespace qs::outline {

// Makes new indirect objects under numbers after the highest the file uses. QPDF's own
// makeIndirectObject first brings every object of the file into memory to find a free
// number: seconds and hundreds of megabytes on a bound book of a few thousand pages.
// qpdf makes objects of its own while it reads the page tree (a copy of a page listed
// twice, a page written directly in /Kids) under numbers past the cross-reference
// table, so the pages count too, and a number qpdf holds an object under is skipped:
// reusing it would put the new object in place of a page, or of one made before.
class NewObjects {
public:
    explicit NewObjects(QPDF &pdf);
    NewObjects(QPDF &pdf, const std::vector<QPDFObjectHandle> &pages);

    // A new, empty dictionary.
    QPDFObjectHandle dictionary() { return add(QPDFObjectHandle::newDictionary()); }
    // A direct object made indirect under a new number.
    QPDFObjectHandle add(QPDFObjectHandle object);

private:
    QPDF &m_pdf;
    int m_next = 1;
};

} // namespace qs::outline
