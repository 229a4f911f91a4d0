/*
 * Checks a PDF's page tree and outline for shapes that readers walk differently, and rebuilds or
 * cuts them in place in the open document. Both walks use a stack of what is still to visit and a
 * set of the object numbers reached, so that coming back to an object is noticed. The functions
 * that put in a new page tree root fill its dictionary first, hang it in the catalog, and then
 * have qpdf renew its list of pages. The outline walk stacks links, not items, since a cut has to
 * change the item that holds the link.
 */
#include "Repair.h"

#include <set>
#include <utility>
#include <vector>

namespace qs::outline {

namespace {

bool isNode(QPDFObjectHandle node, const char *type) {
    return node.getKey("/Type").isNameAndEquals(type);
}

// A kid that a reader other than qpdf may take for something else.
bool irregularKid(QPDFObjectHandle kid, QPDFObjectHandle node, std::set<QPDFObjGen> &seen) {
    // The insert comes last, so only indirect dictionaries enter the set. It fails for an object
    // reached before, be it a sibling, a kid of another node or the root, which the caller puts in
    // first.
    if (!kid.isIndirect() || !kid.isDictionary() || !seen.insert(kid.getObjGen()).second)
        return true;
    QPDFObjectHandle parent = kid.getKey("/Parent");
    if (!parent.isIndirect() || parent.getObjGen() != node.getObjGen())
        return true;
    if (isNode(kid, "/Pages"))
        return false;
    return !isNode(kid, "/Page") || kid.hasKey("/Kids");
}

} // namespace

bool pageTreeIrregular(QPDF &pdf, int deepest) {
    QPDFObjectHandle root = pdf.getRoot().getKey("/Pages");
    if (!root.isIndirect() || !root.isDictionary() || !isNode(root, "/Pages"))
        return true;
    std::set<QPDFObjGen> seen{root.getObjGen()};
    std::vector<std::pair<QPDFObjectHandle, int>> nodes{{root, 0}};
    long long pages = 0;
    while (!nodes.empty()) {
        auto [node, depth] = nodes.back();
        nodes.pop_back();
        QPDFObjectHandle kids = node.getKey("/Kids");
        // Deeper than any tree a writer makes: what lies below is a loop or a hostile file.
        if (!kids.isArray() || depth > kWholeTree)
            return true;
        for (QPDFObjectHandle kid : kids.aitems()) {
            if (irregularKid(kid, node, seen))
                return true;
            // With deepest 0 only the root is ever on the stack. A /Pages kid at the limit leaves
            // the number of pages unknown, so the answer comes without the /Count test.
            if (!isNode(kid, "/Pages"))
                ++pages;
            else if (depth < deepest)
                nodes.emplace_back(kid, depth + 1);
            else
                return false;
        }
    }
    // Reached only when no node was left out, so pages holds every leaf: a root over two nodes of
    // three pages each must say 6.
    QPDFObjectHandle count = root.getKey("/Count");
    return !count.isInteger() || count.getIntValue() != pages;
}

bool claimsPages(QPDF &pdf) {
    QPDFObjectHandle root = pdf.getRoot().getKey("/Pages");
    QPDFObjectHandle count = root.getKey("/Count");
    QPDFObjectHandle kids = root.getKey("/Kids");
    return count.isInteger() && count.getIntValue() > 0 && kids.isArray() &&
           kids.getArrayNItems() > 0;
}

bool mendRootPage(QPDF &pdf) {
    QPDFObjectHandle root = pdf.getRoot().getKey("/Pages");
    if (!root.isDictionary() || !isNode(root, "/Page") || root.hasKey("/Kids"))
        return false;
    // /Kids has to refer to the page by number, so a direct page gets one first.
    if (!root.isIndirect())
        root = pdf.makeIndirectObject(root);
    QPDFObjectHandle node = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    node.replaceKey("/Type", QPDFObjectHandle::newName("/Pages"));
    node.replaceKey("/Kids", QPDFObjectHandle::newArray({root}));
    node.replaceKey("/Count", QPDFObjectHandle::newInteger(1));
    root.replaceKey("/Parent", node);
    pdf.getRoot().replaceKey("/Pages", node);
    // qpdf keeps the list of pages it has found; without this it would go on using the one from
    // before the change.
    pdf.updateAllPagesCache();
    return true;
}

void flattenPageTree(QPDF &pdf) {
    // Must come before the new /Parent is set: /Resources, /MediaBox, /CropBox and /Rotate may
    // stand only on the old nodes, which the pages are about to lose.
    pdf.pushInheritedAttributesToPage();
    std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
    QPDFObjectHandle node = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    QPDFObjectHandle kids = QPDFObjectHandle::newArray();
    std::set<QPDFObjGen> listed;
    for (QPDFObjectHandle page : pages) {
        if (!page.isIndirect())
            page = pdf.makeIndirectObject(page);
        // A page listed twice gets a copy of its own, as every reader expects one parent.
        if (!listed.insert(page.getObjGen()).second)
            page = pdf.makeIndirectObject(page.shallowCopy());
        // These entries are what irregularKid asks of a page, so the flattened tree passes
        // pageTreeIrregular.
        page.replaceKey("/Type", QPDFObjectHandle::newName("/Page"));
        page.removeKey("/Kids");
        page.replaceKey("/Parent", node);
        kids.appendItem(page);
    }
    node.replaceKey("/Type", QPDFObjectHandle::newName("/Pages"));
    node.replaceKey("/Kids", kids);
    node.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(pages.size())));
    pdf.getRoot().replaceKey("/Pages", node);
    pdf.updateAllPagesCache();
}

bool outlineLoops(QPDF &pdf, bool cut) {
    QPDFObjectHandle outlines = pdf.getRoot().getKey("/Outlines");
    if (!outlines.isDictionary())
        return false;
    std::set<QPDFObjGen> seen;
    if (outlines.isIndirect())
        seen.insert(outlines.getObjGen());
    // Each link still to follow: the item that holds it, its key, and the list it is in.
    struct Link {
        QPDFObjectHandle holder;
        const char *key;
        QPDFObjectHandle list;
    };
    std::vector<Link> pending{{outlines, "/First", outlines}};
    bool loops = false;
    while (!pending.empty()) {
        Link link = std::move(pending.back());
        pending.pop_back();
        QPDFObjectHandle item = link.holder.getKey(link.key);
        if (!item.isDictionary())
            continue;
        // Direct items have no number of their own and would all look like one object, so they
        // stay out of the set.
        if (item.isIndirect() && !seen.insert(item.getObjGen()).second) {
            loops = true;
            if (!cut)
                return true;
            // The list ends at the item that led back.
            link.holder.removeKey(link.key);
            // Without /First the holder has no children, so /Last goes too. A cut /Next makes the
            // holder the end of its list: in A, B, C where C leads back to A, /Last becomes C.
            if (std::string(link.key) == "/First")
                link.holder.removeKey("/Last");
            else
                link.list.replaceKey("/Last", link.holder);
            continue;
        }
        // The sibling waits below the first child: the order the outline is read in.
        pending.push_back({item, "/Next", link.list});
        pending.push_back({item, "/First", item});
    }
    return loops;
}

} // namespace qs::outline
