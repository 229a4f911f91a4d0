/*
 * Builds a PDF in memory through qpdf object handles and writes it out on request. The constructor
 * makes the blank pages, add hangs bookmarks into the linked lists under the outline root, and
 * save picks the encryption and writes. Handles share the object they refer to, so changes made
 * through a returned item or page show up in the saved file as long as they come before save. The
 * free functions at the end make the small values that callers pass in as keys.
 */
#include "PdfFixture.h"

#include <qpdf/QPDFWriter.hh>

#include <cmath>
#include <cstdlib>
#include <vector>

PdfFixture::PdfFixture(int pageCount) {
    m_pdf.emptyPDF();
    for (int i = 0; i < pageCount; ++i) {
        QPDFObjectHandle page = m_pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        page.replaceKey("/Type", pdfName("/Page"));
        page.replaceKey("/MediaBox",
                        pdfArray({pdfNumber(0), pdfNumber(0), pdfNumber(612), pdfNumber(792)}));
        page.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
        page.replaceKey("/Contents", m_pdf.newStream("BT ET\n"));
        // Appends at the end, so page(i) is the page made in round i.
        m_pdf.addPage(page, false);
    }
}

QPDFObjectHandle PdfFixture::outlines() {
    // Made on first use, so a fixture without bookmarks has no /Outlines key unless a caller asks
    // for it here.
    if (m_outlines.isInitialized())
        return m_outlines;
    m_outlines = m_pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    m_outlines.replaceKey("/Type", pdfName("/Outlines"));
    m_pdf.getRoot().replaceKey("/Outlines", m_outlines);
    return m_outlines;
}

QPDFObjectHandle PdfFixture::add(QPDFObjectHandle parent, const std::string &rawTitle,
                                 const std::map<std::string, QPDFObjectHandle> &keys, bool open) {
    if (!parent.isInitialized() || parent.isNull())
        parent = outlines();
    QPDFObjectHandle item = m_pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    item.replaceKey("/Title", pdfString(rawTitle));
    item.replaceKey("/Parent", parent);
    // Set after /Title and /Parent, so a case can replace those with broken values. The sibling
    // links and the parent's /Count are written later.
    for (const auto &[key, value] : keys)
        item.replaceKey(key, value);
    // A parent without a usable /Last is taken as childless: the item becomes both /First and
    // /Last and gets no /Prev.
    QPDFObjectHandle last = parent.getKey("/Last");
    if (last.isDictionary()) {
        last.replaceKey("/Next", item);
        item.replaceKey("/Prev", last);
    } else {
        parent.replaceKey("/First", item);
    }
    parent.replaceKey("/Last", item);
    QPDFObjectHandle count = parent.getKey("/Count");
    // The sign carries the open state, so the number is taken without it: a closed parent at -2
    // goes to 3 and is stored as -3.
    long long children = (count.isInteger() ? std::llabs(count.getIntValue()) : 0) + 1;
    // The outline root is not in m_open and counts as open. Looking it up with [] alone would
    // insert false and make its /Count negative.
    const bool parentOpen = m_open.count(parent.getObjGen()) ? m_open[parent.getObjGen()] : true;
    parent.replaceKey("/Count", QPDFObjectHandle::newInteger(parentOpen ? children : -children));
    m_open[item.getObjGen()] = open;
    return item;
}

void PdfFixture::save(const std::string &path, Encryption encryption,
                      qpdf_object_stream_e objectStreams) {
    QPDFWriter writer(m_pdf, path.c_str());
    // A fixed file ID keeps repeated runs from differing by a random one.
    writer.setStaticID(true);
    writer.setObjectStreamMode(objectStreams);
    switch (encryption) {
    case Encryption::None:
        break;
    case Encryption::CafeRc4:
        // The older handlers take the password as single bytes, so é is E9 here and the UTF-8 pair
        // C3 A9 for AES-256 below.
        writer.setR3EncryptionParametersInsecure("caf\xe9", "owner", true, true, true, true, true,
                                                 true, qpdf_r3p_full);
        break;
    case Encryption::CafeAes128:
        writer.setR4EncryptionParametersInsecure("caf\xe9", "owner", true, true, true, true, true,
                                                 true, qpdf_r3p_full, true, true);
        break;
    case Encryption::CafeAes256:
        writer.setR6EncryptionParameters("caf\xc3\xa9", "owner", true, true, true, true, true, true,
                                         qpdf_r3p_full, true);
        break;
    default:
        // Serves the two remaining values: the user password is "user" or empty, and an empty one
        // lets a reader open the file without asking.
        writer.setR6EncryptionParameters(encryption == Encryption::UserPassword ? "user" : "",
                                         "owner", true, true, true, true, true, true, qpdf_r3p_full,
                                         true);
    }
    writer.write();
}

QPDFObjectHandle pdfArray(std::initializer_list<QPDFObjectHandle> items) {
    return QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>(items));
}

QPDFObjectHandle pdfNumber(double value) {
    // Whole values become integers, so 612 is written without a decimal point; 12.3456 is rounded
    // to 12.346.
    if (value == std::floor(value))
        return QPDFObjectHandle::newInteger(static_cast<long long>(value));
    return QPDFObjectHandle::newReal(value, 3);
}

QPDFObjectHandle pdfName(const std::string &name) {
    // The name must include its leading slash, as in "/Fit".
    return QPDFObjectHandle::newName(name);
}
QPDFObjectHandle pdfString(const std::string &bytes) {
    return QPDFObjectHandle::newString(bytes);
}
QPDFObjectHandle pdfNull() {
    return QPDFObjectHandle::newNull();
}

QPDFObjectHandle pdfDest(QPDFObjectHandle page, const std::string &kind,
                         std::initializer_list<QPDFObjectHandle> numbers) {
    // For "/XYZ" with 0, 700 and null this gives [page /XYZ 0 700 null].
    std::vector<QPDFObjectHandle> items{page, pdfName(kind)};
    items.insert(items.end(), numbers);
    return QPDFObjectHandle::newArray(items);
}
