/*
 * Flattens the document's bookmark tree into a pre-order list in which depth alone carries the
 * nesting. readOutline walks the /First and /Next links with a stack of its own, and readItem
 * turns each dictionary it meets into a Found. Whether an item may stay open, and which page it
 * gets when it has no target, depends on the items after it, so both are settled once the walk is
 * over.
 */
#include "OutlineReader.h"

#include "Destinations.h"

#include <set>
#include <utility>

namespace qs::outline {

namespace {

// The item is stored unchecked, so it may be null or of a wrong type; readOutline tests it when it
// is popped.
struct Visit {
    QPDFObjectHandle item;
    int depth;
};

// An entry plus two facts from the walk that the entry alone can't tell: whether its page came
// from a real target, and whether the file asked for it to be open.
struct Found {
    Entry entry;
    bool hasTarget = false;
    bool openCount = false; // /Count > 0
};

// PDFDocEncoding, UTF-16BE or LE with their mark, UTF-8 with its mark: qpdf reads them all.
std::string titleOf(QPDFObjectHandle title) {
    return title.isString() ? title.getUTF8Value() : "";
}

Found readItem(QPDFObjectHandle item, int depth, Destinations &destinations) {
    Found found;
    Entry &entry = found.entry;
    entry.depth = depth;
    entry.title = titleOf(item.getKey("/Title"));
    if (auto target = destinations.ofItem(item)) {
        found.hasTarget = true;
        entry.page = target->pageIndex + 1;
        entry.view = target->view;
    }
    QPDFObjectHandle count = item.getKey("/Count");
    found.openCount = count.isInteger() && count.getIntValue() > 0;
    QPDFObjectHandle flags = item.getKey("/F");
    if (flags.isInteger()) {
        entry.italic = (flags.getIntValue() & 1) != 0;
        entry.bold = (flags.getIntValue() & 2) != 0;
    }
    QPDFObjectHandle colour = item.getKey("/C");
    // A part that is not a number makes valid false for good, and the whole colour is then
    // dropped. Parts are clamped to 0..1 and rounded: 0.5 gives 127.5 + 0.5 = 128.
    if (colour.isArray() && colour.getArrayNItems() == 3) {
        std::array<std::uint8_t, 3> rgb{};
        bool valid = true;
        for (int i = 0; i < 3; ++i) {
            QPDFObjectHandle part = colour.getArrayItem(i);
            valid = valid && part.isNumber();
            double value = valid ? part.getNumericValue() : 0;
            value = value < 0 ? 0 : value > 1 ? 1 : value;
            rgb[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value * 255 + 0.5);
        }
        // Black is what a bookmark without /C shows, so it is left unset.
        if (valid && rgb != std::array<std::uint8_t, 3>{0, 0, 0})
            entry.colour = rgb;
    }
    return found;
}

// Gives each item without a target the page of its first descendant that has one.
void fillMissingPages(std::vector<Found> &found) {
    const std::size_t n = found.size();
    // subtreeEnd[i]: index just past item i's descendants.
    std::vector<std::size_t> subtreeEnd(n, n);
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < n; ++i) {
        // An item of the same or a smaller depth closes the open ones. With depths 0 1 2 1 0, item
        // 3 ends items 2 and 1 at 3, and item 4 ends items 3 and 0 at 4.
        while (!open.empty() && found[open.back()].entry.depth >= found[i].entry.depth) {
            subtreeEnd[open.back()] = i;
            open.pop_back();
        }
        open.push_back(i);
    }
    // nextTarget[i]: first index >= i with a target, n when none.
    std::vector<std::size_t> nextTarget(n + 1, n);
    for (std::size_t i = n; i-- > 0;)
        nextTarget[i] = found[i].hasTarget ? i : nextTarget[i + 1];
    for (std::size_t i = 0; i < n; ++i) {
        if (found[i].hasTarget)
            continue;
        // The extra slot at n serves the last item. A target at or past subtreeEnd belongs to
        // another branch and doesn't count.
        std::size_t j = nextTarget[i + 1];
        found[i].entry.page = j < subtreeEnd[i] ? found[j].entry.page : 1;
    }
}

} // namespace

std::vector<Entry> readOutline(QPDF &pdf, const Warn &warn) {
    QPDFObjectHandle outlines = pdf.getRoot().getKey("/Outlines");
    if (!outlines.isDictionary())
        return {};

    Destinations destinations(pdf);
    std::vector<Found> found;
    std::set<QPDFObjGen> visited;
    if (outlines.isIndirect())
        visited.insert(outlines.getObjGen());
    std::vector<Visit> pending{{outlines.getKey("/First"), 0}};
    bool warned = false;
    while (!pending.empty()) {
        Visit visit = std::move(pending.back());
        pending.pop_back();
        QPDFObjectHandle item = visit.item;
        if (!item.isDictionary())
            continue;
        // Direct objects share one empty object number, so recording them would make the second
        // one look like a loop.
        if (item.isIndirect() && !visited.insert(item.getObjGen()).second) {
            if (warn && !warned)
                warn("the outline reaches an item it already holds (a loop); that branch ends "
                     "there");
            warned = true;
            continue;
        }
        found.push_back(readItem(item, visit.depth, destinations));
        // The sibling waits below the first child, so children come first: pre-order.
        pending.push_back({item.getKey("/Next"), visit.depth});
        pending.push_back({item.getKey("/First"), visit.depth + 1});
    }

    fillMissingPages(found);
    std::vector<Entry> entries;
    entries.reserve(found.size());
    for (std::size_t i = 0; i < found.size(); ++i) {
        // In pre-order a first child directly follows its parent, so looking one entry ahead is
        // enough.
        const bool hasChildren =
            i + 1 < found.size() && found[i + 1].entry.depth > found[i].entry.depth;
        found[i].entry.open = found[i].openCount && hasChildren;
        entries.push_back(std::move(found[i].entry));
    }
    return entries;
}

} // namespace qs::outline
