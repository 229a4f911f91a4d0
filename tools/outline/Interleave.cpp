#include "Interleave.h"

#include "CheckedFile.h"
#include "ExplicitDestinations.h"
#include "PdfFile.h"
#include "ToolError.h"

#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <new>

namespace qs::outline {

namespace {

// The backs' pages as pages of the fronts' file. qpdf copies a page's references to pages
// not yet copied as nulls, so the pages come over without their annotations first, and
// the annotations after, when every page they may point at has its copy.
std::vector<QPDFObjectHandle> copiedPages(QPDF &to, QPDF &from) {
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(from).getAllPages();
    std::vector<QPDFObjectHandle> annotations;
    std::vector<QPDFObjectHandle> copies;
    for (QPDFPageObjectHelper &page : pages) {
        QPDFObjectHandle object = page.getObjectHandle();
        annotations.push_back(object.getKey("/Annots"));
        object.removeKey("/Annots");
        QPDFObjectHandle copy = to.copyForeignObject(object);
        // Its place in the backs' structure tree means another thing in the fronts'.
        copy.removeKey("/StructParents");
        copies.push_back(copy);
    }
    QPDFAcroFormDocumentHelper toForm(to);
    QPDFAcroFormDocumentHelper fromForm(from);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (annotations[i].isNull())
            continue;
        QPDFObjectHandle object = pages[i].getObjectHandle();
        object.replaceKey("/Annots", annotations[i]);
        toForm.fixCopiedAnnotations(copies[i], object, fromForm);
    }
    return copies;
}

// The pages in reading order: each front followed by its back.
std::vector<QPDFObjectHandle> readingOrder(const std::vector<QPDFObjectHandle> &fronts,
                                           const std::vector<QPDFObjectHandle> &backs,
                                           bool forward) {
    std::vector<QPDFObjectHandle> order;
    const std::size_t count = fronts.size();
    for (std::size_t i = 0; i < count; ++i) {
        order.push_back(fronts[i]);
        order.push_back(backs[forward ? i : count - 1 - i]);
    }
    return order;
}

} // namespace

void interleaveScans(const std::string &frontsPath, const std::string &backsPath,
                     const std::string &into, bool forward, bool quiet) {
    PdfFile fronts(frontsPath, quiet);
    PdfFile backs(backsPath, quiet);
    try {
        QPDF &to = fronts.qpdf();
        QPDFPageDocumentHelper toPages(to);
        QPDFPageDocumentHelper fromPages(backs.qpdf());
        toPages.pushInheritedAttributesToPage();
        fromPages.pushInheritedAttributesToPage();
        std::vector<QPDFObjectHandle> frontPages;
        for (QPDFPageObjectHelper &page : toPages.getAllPages())
            frontPages.push_back(page.getObjectHandle());
        const std::size_t backCount = fromPages.getAllPages().size();
        if (frontPages.size() != backCount)
            throw ToolError(frontsPath, "has " + std::to_string(frontPages.size()) +
                                            " pages, but the backs \"" + backsPath + "\" have " +
                                            std::to_string(backCount) +
                                            ": two scans interleave only page for page");
        // The backs' names would be looked up in the fronts' names.
        makeLinkDestinationsExplicit(backs.qpdf());
        const std::vector<QPDFObjectHandle> backPages = copiedPages(to, backs.qpdf());
        for (QPDFObjectHandle &page : frontPages)
            toPages.removePage(QPDFPageObjectHelper(page));
        for (QPDFObjectHandle &page : readingOrder(frontPages, backPages, forward))
            toPages.addPage(QPDFPageObjectHelper(page), false);
        // The fronts' labels count the fronts' pages, which are now every other page.
        to.getRoot().removeKey("/PageLabels");
        rewriteWhole(into, to);
    } catch (const ToolError &) {
        throw;
    } catch (const std::bad_alloc &) {
        throw ToolError(frontsPath, "not enough memory");
    } catch (const std::exception &e) {
        throw ToolError(frontsPath, damagedReason(e));
    }
}

} // namespace qs::outline
