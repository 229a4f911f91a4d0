#include "BlankPages.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <stdexcept>

namespace qs::outline {

namespace {

QPDFObjectHandle blankLike(QPDF &pdf, QPDFObjectHandle page) {
    QPDFPageObjectHelper helper(page);
    QPDFObjectHandle blank = QPDFObjectHandle::newDictionary();
    blank.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    for (const char *key : {"/MediaBox", "/CropBox", "/Rotate"}) {
        QPDFObjectHandle value = helper.getAttribute(key, false);
        if (!value.isNull())
            blank.replaceKey(key, value.isIndirect() ? value : value.shallowCopy());
    }
    // A page without its own media box still needs one: Letter, as readers assume.
    if (!blank.hasKey("/MediaBox"))
        blank.replaceKey("/MediaBox", QPDFObjectHandle::parse("[0 0 612 792]"));
    blank.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
    return pdf.makeIndirectObject(blank);
}

} // namespace

void insertBlankPages(QPDF &pdf, const std::vector<long long> &after) {
    const std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
    std::vector<long long> places = after;
    // From the back, so each reference page is still where the list says.
    std::sort(places.begin(), places.end(), std::greater<>());
    for (long long place : places) {
        if (place < 0 || place >= static_cast<long long>(pages.size()))
            throw std::out_of_range("a blank page after page " + std::to_string(place + 1) +
                                    " of " + std::to_string(pages.size()));
        QPDFObjectHandle reference = pages[static_cast<std::size_t>(place)];
        pdf.addPageAt(blankLike(pdf, reference), false, reference);
    }
}

} // namespace qs::outline
