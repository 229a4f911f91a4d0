#include "NewObjects.h"

#include <algorithm>

namespace qs::outline {

NewObjects::NewObjects(QPDF &pdf) : NewObjects(pdf, pdf.getAllPages()) {}

NewObjects::NewObjects(QPDF &pdf, const std::vector<QPDFObjectHandle> &pages) : m_pdf(pdf) {
    const auto xref = pdf.getXRefTable();
    QPDFObjectHandle size = pdf.getTrailer().getKey("/Size");
    if (!xref.empty())
        m_next = std::max(m_next, xref.rbegin()->first.getObj() + 1);
    if (size.isInteger() && size.getIntValue() > 0 && size.getIntValue() < (1LL << 30))
        m_next = std::max(m_next, static_cast<int>(size.getIntValue()));
    for (const QPDFObjectHandle &page : pages)
        m_next = std::max(m_next, page.getObjectID() + 1);
}

QPDFObjectHandle NewObjects::add(QPDFObjectHandle object) {
    while (!m_pdf.getObject(m_next, 0).isNull())
        ++m_next;
    const QPDFObjGen number(m_next++, 0);
    m_pdf.replaceObject(number, object);
    return m_pdf.getObject(number);
}

} // namespace qs::outline
