/*
 * Writes document information and the title display preference into a PDF, and collects the
 * indirect objects touched on the way. With no entries, neither the Info dictionary nor the XMP
 * metadata is touched.
 */
#include "DocInfo.h"

#include "NewObjects.h"

namespace qs::outline {

namespace {

// Makes a dictionary and hangs it in the trailer only when /Info is missing or is no dictionary.
QPDFObjectHandle infoDictionary(QPDF &pdf, NewObjects &objects) {
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    if (info.isDictionary())
        return info;
    info = objects.dictionary();
    trailer.replaceKey("/Info", info);
    return info;
}

} // namespace

std::vector<QPDFObjectHandle>
setDocumentInfo(QPDF &pdf, const std::vector<std::pair<std::string, std::string>> &entries,
                bool displayDocTitle, NewObjects &objects) {
    std::vector<QPDFObjectHandle> changed;
    QPDFObjectHandle root = pdf.getRoot();
    if (!entries.empty()) {
        QPDFObjectHandle info = infoDictionary(pdf, objects);
        // A direct dictionary is part of its holder and has no object of its own to report.
        if (info.isIndirect())
            changed.push_back(info);
        for (const auto &[key, text] : entries)
            info.replaceKey("/" + key, QPDFObjectHandle::newUnicodeString(text));
        // Readers prefer the XMP packet to the Info; one that says otherwise must go.
        root.removeKey("/Metadata");
    }
    if (displayDocTitle) {
        QPDFObjectHandle preferences = root.getKey("/ViewerPreferences");
        if (!preferences.isDictionary()) {
            // The new dictionary is direct, so it lives inside the catalog, which the caller is
            // not told about.
            preferences = QPDFObjectHandle::newDictionary();
            root.replaceKey("/ViewerPreferences", preferences);
        }
        preferences.replaceKey("/DisplayDocTitle", QPDFObjectHandle::newBool(true));
        if (preferences.isIndirect())
            changed.push_back(preferences);
    }
    return changed;
}

} // namespace qs::outline
