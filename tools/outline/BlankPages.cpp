#include "BlankPages.h"

#include "IncrementalUpdate.h"
#include "NewObjects.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>

namespace qs::outline {

namespace {

// Its neighbour's size: the boxes, the turn, and the unit the boxes are measured in.
QPDFObjectHandle blankLike(QPDFObjectHandle page) {
    QPDFPageObjectHelper helper(page);
    QPDFObjectHandle blank = QPDFObjectHandle::newDictionary();
    blank.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
    for (const char *key : {"/MediaBox", "/CropBox", "/Rotate", "/UserUnit"}) {
        QPDFObjectHandle value = helper.getAttribute(key, false);
        if (!value.isNull())
            blank.replaceKey(key, value.isIndirect() ? value : value.shallowCopy());
    }
    // A page without its own media box still needs one: Letter, as readers assume.
    if (!blank.hasKey("/MediaBox"))
        blank.replaceKey("/MediaBox", QPDFObjectHandle::parse("[0 0 612 792]"));
    blank.replaceKey("/Resources", QPDFObjectHandle::newDictionary());
    return blank;
}

// Where page stands in its parent's /Kids, when its /Parent tells the truth.
std::optional<int> placeInParent(QPDFObjectHandle page) {
    QPDFObjectHandle parent = page.getKey("/Parent");
    QPDFObjectHandle kids = parent.getKey("/Kids");
    if (!parent.isIndirect() || !kids.isArray())
        return std::nullopt;
    const int count = kids.getArrayNItems();
    for (int i = 0; i < count; ++i)
        if (kids.getArrayItem(i).getObjGen() == page.getObjGen())
            return i;
    return std::nullopt;
}

// The page's ancestors, parent first; a /Parent chain that loops ends where it loops.
std::vector<QPDFObjectHandle> ancestorsOf(QPDFObjectHandle page) {
    std::vector<QPDFObjectHandle> ancestors;
    std::set<QPDFObjGen> seen;
    for (QPDFObjectHandle node = page.getKey("/Parent"); node.isDictionary();
         node = node.getKey("/Parent")) {
        if (node.isIndirect() && !seen.insert(node.getObjGen()).second)
            break;
        ancestors.push_back(node);
    }
    return ancestors;
}

void addIndirect(std::vector<QPDFObjectHandle> &objects, QPDFObjectHandle object) {
    if (object.isIndirect())
        objects.push_back(object);
}

// qpdf's own insertion, for a tree whose /Parent links do not match its /Kids: it lays
// the tree flat and may number objects of its own, so the whole file is listed.
std::vector<QPDFObjectHandle> insertLayingFlat(QPDF &pdf, const std::vector<long long> &places,
                                               const std::vector<QPDFObjectHandle> &pages) {
    const std::size_t before = pdf.getObjectCount();
    for (long long place : places) {
        QPDFObjectHandle reference = pages[static_cast<std::size_t>(place)];
        pdf.addPageAt(pdf.makeIndirectObject(blankLike(reference)), false, reference);
    }
    std::vector<QPDFObjectHandle> changed;
    addIndirect(changed, pdf.getRoot().getKey("/Pages"));
    for (const QPDFObjectHandle &page : pdf.getAllPages())
        changed.push_back(page);
    for (const QPDFObjectHandle &made : objectsMadeSince(pdf, before))
        changed.push_back(made);
    return changed;
}

} // namespace

std::vector<QPDFObjectHandle> insertBlankPages(QPDF &pdf, const std::vector<long long> &after,
                                               NewObjects &objects) {
    const std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
    std::vector<long long> places = after;
    // From the back, so each reference page is still where the list says.
    std::sort(places.begin(), places.end(), std::greater<>());
    for (long long place : places)
        if (place < 0 || place >= static_cast<long long>(pages.size()))
            throw std::out_of_range("a blank page after page " + std::to_string(place + 1) +
                                    " of " + std::to_string(pages.size()));
    for (long long place : places)
        if (!placeInParent(pages[static_cast<std::size_t>(place)]))
            return insertLayingFlat(pdf, places, pages);

    std::vector<QPDFObjectHandle> changed;
    for (long long place : places) {
        QPDFObjectHandle reference = pages[static_cast<std::size_t>(place)];
        QPDFObjectHandle parent = reference.getKey("/Parent");
        QPDFObjectHandle blank = objects.add(blankLike(reference));
        blank.replaceKey("/Parent", parent);
        QPDFObjectHandle kids = parent.getKey("/Kids");
        kids.insertItem(*placeInParent(reference) + 1, blank);
        changed.push_back(blank);
        addIndirect(changed, kids);
        for (QPDFObjectHandle node : ancestorsOf(reference)) {
            if (QPDFObjectHandle count = node.getKey("/Count"); count.isInteger())
                node.replaceKey("/Count", QPDFObjectHandle::newInteger(count.getIntValue() + 1));
            addIndirect(changed, node);
        }
    }
    pdf.updateAllPagesCache();
    if (pdf.getAllPages().size() != pages.size() + places.size())
        throw std::runtime_error("its page tree does not take the blank pages where its pages are");
    return changed;
}

} // namespace qs::outline
