#include "DocInfo.h"

namespace qs::outline {

namespace {

QPDFObjectHandle infoDictionary(QPDF &pdf) {
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    if (info.isDictionary())
        return info;
    info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    trailer.replaceKey("/Info", info);
    return info;
}

} // namespace

void setDocumentInfo(QPDF &pdf, const std::vector<std::pair<std::string, std::string>> &entries,
                     bool displayDocTitle) {
    QPDFObjectHandle root = pdf.getRoot();
    if (!entries.empty()) {
        QPDFObjectHandle info = infoDictionary(pdf);
        for (const auto &[key, text] : entries)
            info.replaceKey("/" + key, QPDFObjectHandle::newUnicodeString(text));
        // Readers prefer the XMP packet to the Info; one that says otherwise must go.
        root.removeKey("/Metadata");
    }
    if (displayDocTitle) {
        QPDFObjectHandle preferences = root.getKey("/ViewerPreferences");
        if (!preferences.isDictionary()) {
            preferences = QPDFObjectHandle::newDictionary();
            root.replaceKey("/ViewerPreferences", preferences);
        }
        preferences.replaceKey("/DisplayDocTitle", QPDFObjectHandle::newBool(true));
    }
}

} // namespace qs::outline
