#include "OutlineBuilder.h"

#include "Destinations.h"
#include "NewObjects.h"
#include "PdfNumbers.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace qs::outline {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

QPDFObjectHandle number(double value) {
    value = boundedNumber(value);
    if (value == std::floor(value))
        return QPDFObjectHandle::newInteger(static_cast<long long>(value));
    return QPDFObjectHandle::newReal(value, 4);
}

QPDFObjectHandle numberOrNull(const std::optional<double> &value) {
    return value ? number(*value) : QPDFObjectHandle::newNull();
}

QPDFObjectHandle destination(QPDFObjectHandle page, double top, const View &view) {
    auto above = [&](const std::optional<double> &y) {
        return y ? number(top - *y) : QPDFObjectHandle::newNull();
    };
    std::vector<QPDFObjectHandle> items{page};
    auto kind = [&](const char *name) {
        items.push_back(QPDFObjectHandle::newName(name));
    };
    switch (view.kind) {
    case ViewKind::XYZ:
        kind("/XYZ");
        items.insert(items.end(),
                     {numberOrNull(view.left), above(view.top), numberOrNull(view.zoom)});
        break;
    case ViewKind::Fit:
        kind("/Fit");
        break;
    case ViewKind::FitB:
        kind("/FitB");
        break;
    case ViewKind::FitH:
        kind("/FitH");
        items.push_back(above(view.top));
        break;
    case ViewKind::FitBH:
        kind("/FitBH");
        items.push_back(above(view.top));
        break;
    case ViewKind::FitV:
        kind("/FitV");
        items.push_back(numberOrNull(view.left));
        break;
    case ViewKind::FitBV:
        kind("/FitBV");
        items.push_back(numberOrNull(view.left));
        break;
    case ViewKind::FitR:
        kind("/FitR");
        items.insert(items.end(), {numberOrNull(view.left), above(view.bottom),
                                   numberOrNull(view.right), above(view.top)});
        break;
    }
    return QPDFObjectHandle::newArray(items);
}

void checkPages(const std::vector<Entry> &entries, std::size_t pageCount) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].page < 1 || static_cast<std::size_t>(entries[i].page) > pageCount)
            throw PageBeyondEnd("bookmark " + std::to_string(i + 1) + " (\"" + entries[i].title +
                                "\") points at page " + std::to_string(entries[i].page) +
                                ", but the document has " + std::to_string(pageCount) + " pages");
    }
}

// Links of the tree that depths describe, found in one pass with a stack of open items.
struct Tree {
    std::vector<std::size_t> parent, first, last, next, prev;
    std::vector<long long> visible; // descendants shown when every open item is open
};

Tree treeOf(const std::vector<Entry> &entries) {
    const std::size_t n = entries.size();
    Tree t{std::vector<std::size_t>(n, kNone), std::vector<std::size_t>(n, kNone),
           std::vector<std::size_t>(n, kNone), std::vector<std::size_t>(n, kNone),
           std::vector<std::size_t>(n, kNone), std::vector<long long>(n + 1, 0)};
    std::vector<std::size_t> open;
    std::size_t lastTop = kNone;
    for (std::size_t i = 0; i < n; ++i) {
        while (!open.empty() && entries[open.back()].depth >= entries[i].depth)
            open.pop_back();
        const std::size_t p = open.empty() ? kNone : open.back();
        t.parent[i] = p;
        std::size_t &lastSibling = p == kNone ? lastTop : t.last[p];
        if (lastSibling != kNone) {
            t.next[lastSibling] = i;
            t.prev[i] = lastSibling;
        } else if (p != kNone) {
            t.first[p] = i;
        }
        lastSibling = i;
        open.push_back(i);
    }
    // Children follow their parent, so walking backwards settles each count before use;
    // slot n is the outline root.
    for (std::size_t i = n; i-- > 0;) {
        const bool shown = entries[i].open && t.first[i] != kNone;
        const std::size_t p = t.parent[i] == kNone ? n : t.parent[i];
        t.visible[p] += 1 + (shown ? t.visible[i] : 0);
    }
    return t;
}

} // namespace

std::vector<QPDFObjectHandle> replaceOutline(QPDF &pdf, const std::vector<Entry> &entries,
                                             PageMode mode) {
    const std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
    checkPages(entries, pages.size());
    QPDFObjectHandle catalog = pdf.getRoot();
    if (mode == PageMode::UseOutlines)
        catalog.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
    else if (mode == PageMode::UseNone)
        catalog.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseNone"));
    if (entries.empty()) {
        catalog.removeKey("/Outlines");
        return {catalog};
    }

    const std::size_t n = entries.size();
    const Tree tree = treeOf(entries);
    // Looked up once per page: finding an inherited crop box walks up the page tree.
    std::vector<std::optional<double>> pageTops(pages.size());
    NewObjects objects(pdf, pages);
    QPDFObjectHandle root = objects.dictionary();
    std::vector<QPDFObjectHandle> items;
    items.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        items.push_back(objects.dictionary());
    auto link = [&](std::size_t i) {
        return i == kNone ? root : items[i];
    };

    root.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
    std::size_t lastTop = kNone;
    for (std::size_t i = 0; i < n; ++i) {
        const Entry &entry = entries[i];
        QPDFObjectHandle item = items[i];
        item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(entry.title));
        item.replaceKey("/Parent", link(tree.parent[i]));
        if (tree.prev[i] != kNone)
            item.replaceKey("/Prev", items[tree.prev[i]]);
        if (tree.next[i] != kNone)
            item.replaceKey("/Next", items[tree.next[i]]);
        if (tree.first[i] != kNone) {
            item.replaceKey("/First", items[tree.first[i]]);
            item.replaceKey("/Last", items[tree.last[i]]);
            const long long count = tree.visible[i];
            item.replaceKey("/Count", QPDFObjectHandle::newInteger(entry.open ? count : -count));
        }
        const auto pageIndex = static_cast<std::size_t>(entry.page - 1);
        if (!pageTops[pageIndex])
            pageTops[pageIndex] = cropBoxTop(pages[pageIndex]);
        item.replaceKey("/Dest", destination(pages[pageIndex], *pageTops[pageIndex], entry.view));
        const int flags = (entry.italic ? 1 : 0) | (entry.bold ? 2 : 0);
        if (flags != 0)
            item.replaceKey("/F", QPDFObjectHandle::newInteger(flags));
        if (entry.colour) {
            std::vector<QPDFObjectHandle> rgb;
            for (std::uint8_t part : *entry.colour)
                rgb.push_back(QPDFObjectHandle::newReal(part / 255.0, 4));
            item.replaceKey("/C", QPDFObjectHandle::newArray(rgb));
        }
        if (tree.parent[i] == kNone) {
            if (lastTop == kNone)
                root.replaceKey("/First", item);
            lastTop = i;
        }
    }
    root.replaceKey("/Last", items[lastTop]);
    root.replaceKey("/Count", QPDFObjectHandle::newInteger(tree.visible[n]));
    catalog.replaceKey("/Outlines", root);
    std::vector<QPDFObjectHandle> changed{catalog, root};
    changed.insert(changed.end(), items.begin(), items.end());
    return changed;
}

} // namespace qs::outline
