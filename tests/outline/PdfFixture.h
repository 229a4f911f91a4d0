#pragma once

#include <initializer_list>
#include <map>
#include <string>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

// Builds test PDFs with libqpdf: pages of 612×792 points and an outline made item by item,
// with whatever keys a case needs, so damaged and unusual outlines are easy to make.
class PdfFixture {
public:
    // The user password is "user", or "café" (as PDFDocEncoding has it) for the older
    // handlers.
    enum class Encryption {
        None,
        OwnerPasswordOnly,
        UserPassword,
        CafeRc4,
        CafeAes128,
        CafeAes256
    };

    explicit PdfFixture(int pageCount);

    QPDF &pdf() { return m_pdf; }
    QPDFObjectHandle page(int index) {
        return m_pdf.getAllPages().at(static_cast<std::size_t>(index));
    }

    // Appends an item as the last child of parent (a null handle: the top level), with a
    // title of these exact bytes and the given keys. Each item's /Count is kept as
    // ±(number of children), + when the item was added open.
    QPDFObjectHandle add(QPDFObjectHandle parent, const std::string &rawTitle,
                         const std::map<std::string, QPDFObjectHandle> &keys = {},
                         bool open = true);
    QPDFObjectHandle outlines();

    void save(const std::string &path, Encryption encryption = Encryption::None,
              qpdf_object_stream_e objectStreams = qpdf_o_disable);

private:
    QPDF m_pdf;
    QPDFObjectHandle m_outlines;
    std::map<QPDFObjGen, bool> m_open;
};

// [a b c ...] and numbers, for destinations.
QPDFObjectHandle pdfArray(std::initializer_list<QPDFObjectHandle> items);
QPDFObjectHandle pdfNumber(double value);
QPDFObjectHandle pdfName(const std::string &name);
QPDFObjectHandle pdfString(const std::string &bytes);
QPDFObjectHandle pdfNull();
// An explicit destination [page /XYZ left top zoom] etc. from the kind and its numbers.
QPDFObjectHandle pdfDest(QPDFObjectHandle page, const std::string &kind,
                         std::initializer_list<QPDFObjectHandle> numbers = {});
