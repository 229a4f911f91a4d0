/*
 * Prints the facts about a PDF that a contents page is laid out from, as tab-separated lines. The
 * page list is read first, since the size comes from its first page and the label lines follow its
 * order; the bookmarks come last. Output goes out while the PDF is still being read, so a failure
 * partway can leave some lines already written. Other exceptions raised during reading are turned
 * into a ToolError that names the PDF.
 */
#include "ContentsDescribe.h"

#include "OutlineReader.h"
#include "PageLabelText.h"
#include "PdfFile.h"
#include "ReadBack.h"

#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageLabelDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <cmath>
#include <ostream>

namespace qs::outline {

namespace {

// Each of these bytes would break the line format. They are replaced one for one, and none of them
// can occur inside a multi-byte UTF-8 character, so other text stays intact.
std::string oneLine(std::string text) {
    for (char &c : text)
        if (c == '\t' || c == '\n' || c == '\r' || c == '\0')
            c = ' ';
    return text;
}

// Width and height of the page as a viewer shows it; A4 portrait when the page's box
// cannot be read.
std::pair<double, double> shownSize(QPDFPageObjectHelper page) {
    // Without a crop box, qpdf falls back to the media box.
    QPDFObjectHandle box = page.getCropBox(false, false);
    double width = 595.28;
    double height = 841.89;
    if (box.isRectangle()) {
        const QPDFObjectHandle::Rectangle r = box.getArrayAsRectangle();
        const double w = std::fabs(r.urx - r.llx);
        const double h = std::fabs(r.ury - r.lly);
        // A box with no area or a side that is not finite leaves the A4 size in place.
        if (std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0) {
            width = w;
            height = h;
        }
    }
    // /Rotate may be inherited from a parent node of the page tree, which getAttribute follows.
    QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
    // Adding 180 makes negative angles work: -90 gives -90, then 90, and 270 also gives 90, so
    // both swap the sides. 180 gives 0 and does not.
    if (rotate.isInteger() && ((rotate.getIntValue() % 180) + 180) % 180 == 90)
        std::swap(width, height);
    return {width, height};
}

} // namespace

void describeForContents(const std::string &pdfPath, bool quiet, const Warn &warn,
                         std::ostream &out) {
    PdfFile pdf(pdfPath, quiet);
    try {
        checkPageCount(pdf.qpdf(), pdfPath);
        QPDFPageDocumentHelper pageHelper(pdf.qpdf());
        const std::vector<QPDFPageObjectHelper> pages = pageHelper.getAllPages();
        if (pages.empty())
            throw ToolError(pdfPath, "the document has no pages");
        const auto [width, height] = shownSize(pages.front());
        out << "pages\t" << pages.size() << "\nsize\t" << width << "\t" << height << "\n";
        QPDFPageLabelDocumentHelper labels(pdf.qpdf());
        if (labels.hasPageLabels()) {
            for (std::size_t i = 0; i < pages.size(); ++i)
                out << "label\t"
                    << oneLine(pageLabelText(labels.getLabelForPage(static_cast<long long>(i))))
                    << "\n";
        }
        const auto prefixed = [&](const std::string &message) {
            if (warn)
                warn(pdfPath + ": " + message);
        };
        for (const Entry &entry : readOutline(pdf.qpdf(), prefixed))
            out << "entry\t" << entry.depth << "\t" << entry.page << "\t" << oneLine(entry.title)
                << "\n";
    } catch (const ToolError &) {
        // Passed on unchanged, so that it keeps its own message and is not reported as damage.
        throw;
    } catch (const std::exception &e) {
        throw ToolError(pdfPath, damagedReason(e));
    }
    // A failed write may only show once the buffer is emptied, so the stream is tested after the
    // flush.
    out.flush();
    if (!out)
        throw ToolError(pdfPath, "the description could not be written to standard output");
}

} // namespace qs::outline
