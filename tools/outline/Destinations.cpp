/*
 * Turns the destinations of a PDF into a page index and a view, and writes the ones on page links
 * back as plain arrays. Reading goes in two stages: explicitArray follows names, strings and
 * dictionaries until it meets an array, then fromArray interprets that array against the page
 * list. Link rewriting uses only the first stage, so it never judges whether the page is a known
 * one. The page list is taken at construction, the name tree and page tops on first use, and all
 * are kept, so a Destinations object must be made after changes to pages or names.
 */
#include "Destinations.h"
#include "ExplicitDestinations.h"

#include "PdfNumbers.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <set>

namespace qs::outline {

namespace {

// Letter-size paper: what a page without any box is shown as.
constexpr double kDefaultPageTop = 792;

// A name destination can point at a dictionary whose /D is another name, and so on;
// a chain longer than this is a loop.
constexpr int kMaxIndirections = 16;

// None for an unknown kind leaves the fallback to fromArray, which then takes XYZ.
std::optional<ViewKind> kindNamed(const std::string &name) {
    static const std::map<std::string, ViewKind> kinds = {
        {"/XYZ", ViewKind::XYZ},     {"/Fit", ViewKind::Fit},     {"/FitH", ViewKind::FitH},
        {"/FitV", ViewKind::FitV},   {"/FitR", ViewKind::FitR},   {"/FitB", ViewKind::FitB},
        {"/FitBH", ViewKind::FitBH}, {"/FitBV", ViewKind::FitBV},
    };
    auto it = kinds.find(name);
    if (it == kinds.end())
        return std::nullopt;
    return it->second;
}

// An operand that is missing, null or no number gives none, so a short array such as [page /XYZ]
// is read without an error.
std::optional<double> numberAt(QPDFObjectHandle array, int index) {
    if (index >= array.getArrayNItems())
        return std::nullopt;
    QPDFObjectHandle item = array.getArrayItem(index);
    if (!item.isNumber())
        return std::nullopt;
    return boundedNumber(item.getNumericValue());
}

// Brings both key types to the form that named() is asked for: a name loses its slash, so /Intro
// and (Intro) are the same key. Anything else becomes the empty key.
std::string keyText(QPDFObjectHandle key) {
    if (key.isString())
        return key.getStringValue();
    if (key.isName())
        return key.getName().substr(1);
    return {};
}

} // namespace

// The larger y counts as the top because a PDF rectangle may name its corners in either order: [0
// 792 612 0] gives 792, like [0 0 612 792].
double cropBoxTop(QPDFObjectHandle page) {
    QPDFObjectHandle box = QPDFPageObjectHelper(page).getCropBox();
    if (!box.isRectangle())
        return kDefaultPageTop;
    QPDFObjectHandle::Rectangle rect = box.getArrayAsRectangle();
    return boundedNumber(std::max(rect.lly, rect.ury));
}

// Keeps a reference to pdf, which must outlive this object. The index maps each page's object
// number to its position, and m_pageTops gets one empty slot per page for pageTop to fill.
Destinations::Destinations(QPDF &pdf) : m_pdf(pdf), m_pages(pdf.getAllPages()) {
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        m_pageIndex.emplace(m_pages[i].getObjGen(), static_cast<int>(i));
    m_pageTops.resize(m_pages.size());
}

// A /Dest decides alone: when it is present but leads nowhere, /A is not tried. Of the actions
// only GoTo counts, since other kinds do not lead to a place in this document.
std::optional<Target> Destinations::ofItem(QPDFObjectHandle item) {
    QPDFObjectHandle destination = item.getKey("/Dest");
    if (destination.isNull()) {
        QPDFObjectHandle action = item.getKey("/A");
        if (!action.isDictionary() || !action.getKey("/S").isNameAndEquals("/GoTo"))
            return std::nullopt;
        destination = action.getKey("/D");
    }
    return resolve(destination);
}

std::optional<Target> Destinations::resolve(QPDFObjectHandle destination) {
    QPDFObjectHandle array = explicitArray(destination);
    if (!array.isArray())
        return std::nullopt;
    return fromArray(array);
}

// Each pass of the loop takes one step, so a name whose entry is a dictionary with an array in /D
// needs three: look up the name, take /D, return the array. A lookup that fails yields null, which
// ends the loop with null.
QPDFObjectHandle Destinations::explicitArray(QPDFObjectHandle destination) {
    for (int step = 0; step < kMaxIndirections; ++step) {
        if (destination.isArray())
            return destination;
        if (destination.isDictionary()) {
            destination = destination.getKey("/D");
        } else if (destination.isName()) {
            // Names belong to the old catalog dictionary and strings to the name tree, so each
            // looks there first and tries the other place only when that has no entry.
            std::string name = destination.getName().substr(1);
            QPDFObjectHandle found = oldStyle(name);
            destination = found.isNull() ? named(name) : found;
        } else if (destination.isString()) {
            std::string name = destination.getStringValue();
            QPDFObjectHandle found = named(name);
            destination = found.isNull() ? oldStyle(name) : found;
        } else {
            break;
        }
    }
    return QPDFObjectHandle::newNull();
}

// Needs at least the page element. The view may be incomplete, but a page that cannot be found
// gives no target at all.
std::optional<Target> Destinations::fromArray(QPDFObjectHandle array) {
    if (array.getArrayNItems() < 1)
        return std::nullopt;
    Target target;
    QPDFObjectHandle page = array.getArrayItem(0);
    // An integer is a 0-based page number: in a document of 10 pages, 0 to 9 are accepted and 10
    // is refused.
    if (page.isInteger()) {
        long long number = page.getIntValue();
        if (number < 0 || number >= static_cast<long long>(m_pages.size()))
            return std::nullopt;
        target.pageIndex = static_cast<int>(number);
    } else {
        // A page reference is matched by object identity. A direct object has no identity to
        // match, and a reference to something outside the page list has no index.
        auto it = m_pageIndex.find(page.getObjGen());
        if (!page.isIndirect() || it == m_pageIndex.end())
            return std::nullopt;
        target.pageIndex = it->second;
    }

    // A missing or unknown kind is read as XYZ, so [page] alone gives the page with no left, top
    // or zoom set.
    QPDFObjectHandle kindName =
        array.getArrayNItems() > 1 ? array.getArrayItem(1) : QPDFObjectHandle::newNull();
    View &view = target.view;
    view.kind =
        kindName.isName() ? kindNamed(kindName.getName()).value_or(ViewKind::XYZ) : ViewKind::XYZ;
    const double top = pageTop(target.pageIndex);
    // PDF measures y upwards from the origin, the view downwards from the top of the crop box.
    // With a top of 792, y 700 becomes 92, and y 800, above the box, becomes -8.
    auto below = [&](std::optional<double> y) -> std::optional<double> {
        if (!y)
            return std::nullopt;
        return top - *y;
    };
    switch (view.kind) {
    case ViewKind::XYZ:
        view.left = numberAt(array, 2);
        view.top = below(numberAt(array, 3));
        view.zoom = numberAt(array, 4);
        break;
    case ViewKind::FitH:
    case ViewKind::FitBH:
        view.top = below(numberAt(array, 2));
        break;
    case ViewKind::FitV:
    case ViewKind::FitBV:
        view.left = numberAt(array, 2);
        break;
    // FitR gives its operands as left, bottom, right, top, so the bottom is at index 3 and the top
    // at 5.
    case ViewKind::FitR:
        view.left = numberAt(array, 2);
        view.bottom = below(numberAt(array, 3));
        view.right = numberAt(array, 4);
        view.top = below(numberAt(array, 5));
        break;
    case ViewKind::Fit:
    case ViewKind::FitB:
        break;
    }
    return target;
}

// Returns null for an unknown name, which explicitArray takes as the sign to try elsewhere. The
// map is created before the walk, so a document without a tree is also searched only once.
QPDFObjectHandle Destinations::named(const std::string &name) {
    if (!m_nameTree) {
        // Read the whole tree once: a lookup by its sort order fails on the unsorted
        // trees some producers write, and a visited set ends a /Kids loop.
        m_nameTree.emplace();
        std::set<QPDFObjGen> visited;
        std::vector<QPDFObjectHandle> pending{
            m_pdf.getRoot().getKey("/Names").getKeyIfDict("/Dests")};
        while (!pending.empty()) {
            QPDFObjectHandle node = pending.back();
            pending.pop_back();
            if (!node.isDictionary() ||
                (node.isIndirect() && !visited.insert(node.getObjGen()).second))
                continue;
            QPDFObjectHandle names = node.getKey("/Names");
            // Names and values alternate, and a last name without a value is skipped. As emplace
            // keeps an existing entry, the first of two equal names wins.
            for (int i = 0; names.isArray() && i + 1 < names.getArrayNItems(); i += 2)
                m_nameTree->emplace(keyText(names.getArrayItem(i)), names.getArrayItem(i + 1));
            QPDFObjectHandle kids = node.getKey("/Kids");
            // Pushed last to first, because the stack pops from its end: the kids are then visited
            // in document order, which decides which duplicate is first.
            for (int i = kids.isArray() ? kids.getArrayNItems() - 1 : -1; i >= 0; --i)
                pending.push_back(kids.getArrayItem(i));
        }
    }
    auto it = m_nameTree->find(name);
    return it == m_nameTree->end() ? QPDFObjectHandle::newNull() : it->second;
}

QPDFObjectHandle Destinations::oldStyle(const std::string &name) {
    QPDFObjectHandle dests = m_pdf.getRoot().getKey("/Dests");
    if (!dests.isDictionary())
        return QPDFObjectHandle::newNull();
    return dests.getKey("/" + name);
}

// The index must come from fromArray's checks, as it is not tested here.
double Destinations::pageTop(int index) {
    auto &cached = m_pageTops[static_cast<std::size_t>(index)];
    if (!cached)
        cached = cropBoxTop(m_pages[static_cast<std::size_t>(index)]);
    return *cached;
}

// One Destinations object serves all pages, so the name tree is read at most once for the whole
// document.
void makeLinkDestinationsExplicit(QPDF &pdf) {
    Destinations destinations(pdf);
    const auto makeExplicit = [&](QPDFObjectHandle holder, const char *key) {
        QPDFObjectHandle destination = holder.getKey(key);
        // Explicit arrays stay untouched, so a second run changes nothing more.
        if (destination.isNull() || destination.isArray())
            return;
        QPDFObjectHandle array = destinations.explicitArray(destination);
        // The copy gives each link its own array. Two links to the same name would otherwise share
        // one, and a change to either would show in both.
        if (array.isArray())
            holder.replaceKey(key, array.shallowCopy());
        else
            holder.removeKey(key);
    };
    for (QPDFObjectHandle page : pdf.getAllPages()) {
        QPDFObjectHandle annotations = page.getKey("/Annots");
        if (!annotations.isArray())
            continue;
        for (QPDFObjectHandle annotation : annotations.aitems()) {
            if (!annotation.isDictionary())
                continue;
            makeExplicit(annotation, "/Dest");
            QPDFObjectHandle action = annotation.getKey("/A");
            // The /D of other actions, such as GoToR, refers to another file and must not be
            // looked up among this document's names.
            if (action.isDictionary() && action.getKey("/S").isNameAndEquals("/GoTo"))
                makeExplicit(action, "/D");
        }
    }
}

} // namespace qs::outline
