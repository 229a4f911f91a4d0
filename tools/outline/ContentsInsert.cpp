/*
 * Puts the pages of one PDF into another and makes them a working table of contents, with links, a
 * bookmark and page labels. All inputs are read and checked before the document in memory is
 * changed. The page list taken at that point goes on serving as the map from old page numbers to
 * page objects. The outline expected after the change is worked out from the old one by shifting
 * page numbers, and the written file is read back and compared with it. Stamps, if asked for, are
 * drawn after the pages and labels are in place.
 */
#include "ContentsInsert.h"

#include "CheckedFile.h"
#include "OutlineReader.h"
#include "PageStamps.h"
#include "PdfFile.h"
#include "ReadBack.h"

#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageLabelDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cmath>
#include <optional>
#include <sstream>

namespace qs::outline {

namespace {

// The contents pages' labels: C-1, C-2, ...
const std::string kContentsLabelPrefix = "C-";

struct LinkRow {
    std::size_t page = 0; // contents page, from 0
    QPDFObjectHandle::Rectangle rect;
    long long target = 1; // 1-based, in the PDF before the insertion
};

// pages is the count the links file states, which readLinks holds against the real one.
struct Links {
    std::size_t pages = 0;
    std::vector<LinkRow> rows;
    bool padded = false; // the last page is the blank that makes the count even
};

// Empty fields are kept, so "a", two tabs and "b" give three fields. There is at least one field
// even for an empty line, which is why callers may read the first without a check.
std::vector<std::string> fieldsOf(const std::string &line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // Without a further tab, the length is npos less start, still at least what is left, so
        // substr takes the rest of the line.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

// Only text that is a number to its last character passes: "12x" stops at 2 of 3 characters and is
// refused, as are negative and overflowing values.
long long wholeNumber(const std::string &text, const std::string &file, std::size_t line) {
    std::size_t used = 0;
    long long value = -1;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception &) {
        used = 0;
    }
    if (used == 0 || used != text.size() || value < 0)
        throw ToolError(file, "line " + std::to_string(line) + ": \"" + text +
                                  "\" is not a whole number");
    return value;
}

// stod also reads words such as "nan" and "inf", so finiteness is tested separately. Negative
// coordinates are allowed, since a page box need not start at 0; the bound of a million keeps out
// absurd values.
double coordinate(const std::string &text, const std::string &file, std::size_t line) {
    std::size_t used = 0;
    double value = NAN;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception &) {
        used = 0;
    }
    if (used == 0 || used != text.size() || !std::isfinite(value) || std::fabs(value) > 1e6)
        throw ToolError(file,
                        "line " + std::to_string(line) + ": \"" + text + "\" is not a coordinate");
    return value;
}

// Reads the rows to be made into links. Each line must match one of the three known forms with its
// exact number of fields, or the whole file is refused. Lines may come in any order, because the
// stated page count is compared only at the end.
Links readLinks(const std::string &path, std::size_t contentsPages, std::size_t targets) {
    Links links;
    std::istringstream in(readWholeFile(path));
    std::string line;
    bool havePages = false;
    for (std::size_t n = 1; std::getline(in, line); ++n) {
        // getline leaves the carriage return of a CRLF line end, which would otherwise stick to
        // the last field and make its number invalid.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::vector<std::string> f = fieldsOf(line);
        if (f[0] == "pages" && f.size() == 2) {
            links.pages = static_cast<std::size_t>(wholeNumber(f[1], path, n));
            havePages = true;
        } else if (f[0] == "blank" && f.size() == 2 &&
                   wholeNumber(f[1], path, n) + 1 == static_cast<long long>(contentsPages)) {
            // The blank is numbered from 0 and must be the last page: with 4 contents pages only 3
            // is accepted. Another number falls through to the error for unknown lines.
            links.padded = true;
        } else if (f[0] == "link" && f.size() == 7) {
            LinkRow row;
            row.page = static_cast<std::size_t>(wholeNumber(f[1], path, n));
            row.rect = {coordinate(f[2], path, n), coordinate(f[3], path, n),
                        coordinate(f[4], path, n), coordinate(f[5], path, n)};
            row.target = wholeNumber(f[6], path, n);
            if (row.page >= contentsPages)
                throw ToolError(path, "line " + std::to_string(n) + ": the contents have only " +
                                          std::to_string(contentsPages) + " pages");
            // Targets count from 1 in the document as it was before the insertion, so the limit is
            // the old page count.
            if (row.target < 1 || static_cast<std::size_t>(row.target) > targets)
                throw ToolError(path, "line " + std::to_string(n) + ": page " + f[6] +
                                          " is not in the document, which has " +
                                          std::to_string(targets) + " pages");
            links.rows.push_back(row);
        } else {
            throw ToolError(path, "line " + std::to_string(n) + " is not a line of a links file");
        }
    }
    if (!havePages || links.pages != contentsPages)
        throw ToolError(path, "it does not give the contents' page count (" +
                                  std::to_string(contentsPages) + ")");
    return links;
}

// The array refers to the page object and not to a page number, so the destination stays right
// when pages are inserted before it.
QPDFObjectHandle fitDestination(QPDFObjectHandle page) {
    return QPDFObjectHandle::newArray({page, QPDFObjectHandle::newName("/Fit")});
}

// targets must be the page list taken before the insertion: a row for page 5 then finds its page
// at index 4, however many contents pages now come before it.
void addLinks(QPDF &pdf, const Links &links, const std::vector<QPDFPageObjectHelper> &inserted,
              const std::vector<QPDFPageObjectHelper> &targets) {
    for (const LinkRow &row : links.rows) {
        QPDFObjectHandle page = inserted.at(row.page).getObjectHandle();
        QPDFObjectHandle annots = page.getKey("/Annots");
        // Annotations the contents page already has are kept and the links appended. A new array
        // can be stored first and filled afterwards, because qpdf handles share the object they
        // refer to.
        if (!annots.isArray()) {
            annots = QPDFObjectHandle::newArray();
            page.replaceKey("/Annots", annots);
        }
        QPDFObjectHandle link = QPDFObjectHandle::newDictionary();
        link.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
        link.replaceKey("/Subtype", QPDFObjectHandle::newName("/Link"));
        link.replaceKey("/Rect", QPDFObjectHandle::newFromRectangle(row.rect));
        // No frame around the row: the page shows text, not boxes.
        link.replaceKey("/Border", QPDFObjectHandle::newArray({QPDFObjectHandle::newInteger(0),
                                                               QPDFObjectHandle::newInteger(0),
                                                               QPDFObjectHandle::newInteger(0)}));
        link.replaceKey(
            "/Dest",
            fitDestination(targets.at(static_cast<std::size_t>(row.target - 1)).getObjectHandle()));
        link.replaceKey("/P", page);
        annots.appendItem(pdf.makeIndirectObject(link));
    }
}

// The contents' bookmark becomes the outline's first item, before everything imported.
void addContentsBookmark(QPDF &pdf, const std::string &title, QPDFObjectHandle firstPage) {
    QPDFObjectHandle catalog = pdf.getRoot();
    QPDFObjectHandle outlines = catalog.getKey("/Outlines");
    if (!outlines.isDictionary()) {
        outlines = QPDFObjectHandle::newDictionary();
        outlines.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
    }
    // The outline's items refer back to it through /Parent, so it has to be an object of its own
    // before one is added.
    if (!outlines.isIndirect())
        outlines = pdf.makeIndirectObject(outlines);
    catalog.replaceKey("/Outlines", outlines);

    QPDFObjectHandle item = QPDFObjectHandle::newDictionary();
    item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(title));
    item.replaceKey("/Parent", outlines);
    item.replaceKey("/Dest", fitDestination(firstPage));
    // Made indirect before it is linked, since its neighbour and the outline have to hold
    // references to this one object.
    item = pdf.makeIndirectObject(item);

    // With items present, the new one is chained in front of the first and /Last stays as it is.
    // In an empty outline it is both the first and the last.
    QPDFObjectHandle first = outlines.getKey("/First");
    if (first.isDictionary() && first.isIndirect()) {
        item.replaceKey("/Next", first);
        first.replaceKey("/Prev", item);
    } else {
        outlines.replaceKey("/Last", item);
    }
    outlines.replaceKey("/First", item);
    QPDFObjectHandle count = outlines.getKey("/Count");
    // A positive /Count is the number of items showing, so 7 becomes 8. A missing, zero or
    // negative one is taken as 0, which gives 1.
    const long long shown = count.isInteger() && count.getIntValue() > 0 ? count.getIntValue() : 0;
    outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(shown + 1));
}

// The pages before the contents keep their labels, the contents pages count C-1, C-2, ...
// (a prefix of their own, so that no page of a source, often i, ii, ..., shares a label
// with them), and the pages after them keep theirs, now at their new places.
void spliceLabels(QPDF &pdf, long long at, long long contentsPages, long long pageCount) {
    // The new label tree is built in full from the old one before replacing it. With at 2, 3
    // contents pages and 10 old pages, indexes 0 and 1 keep their labels, index 2 starts C-1, and
    // the labels of old indexes 2 to 9 start at index 5.
    QPDFPageLabelDocumentHelper labels(pdf);
    if (!labels.hasPageLabels())
        return;
    // A flat list in which a page index is followed by its label dictionary. The indexes must
    // rise, so the three parts are appended in page order.
    std::vector<QPDFObjectHandle> nums;
    // With at 0 no page comes before the contents, and the range would end at -1.
    if (at > 0)
        labels.getLabelsForPageRange(0, at - 1, 0, nums);
    // Without a /St entry, decimal numbering starts at 1.
    QPDFObjectHandle own = QPDFObjectHandle::newDictionary();
    own.replaceKey("/S", QPDFObjectHandle::newName("/D"));
    own.replaceKey("/P", QPDFObjectHandle::newUnicodeString(kContentsLabelPrefix));
    nums.push_back(QPDFObjectHandle::newInteger(at));
    nums.push_back(own);
    // Contents placed after the last page have no labels to move.
    if (at < pageCount)
        labels.getLabelsForPageRange(at, pageCount - 1, at + contentsPages, nums);
    QPDFObjectHandle tree = QPDFObjectHandle::newDictionary();
    tree.replaceKey("/Nums", QPDFObjectHandle::newArray(nums));
    pdf.getRoot().replaceKey("/PageLabels", pdf.makeIndirectObject(tree));
}

// The parts of a bookmark that the read-back compares; the defaulted comparison needs all three to
// be equal.
struct Target {
    int depth;
    int page;
    std::string title;
    bool operator==(const Target &) const = default;
};

std::vector<Target> targetsOf(const std::vector<Entry> &entries) {
    std::vector<Target> targets;
    targets.reserve(entries.size());
    for (const Entry &entry : entries)
        targets.push_back({entry.depth, entry.page, entry.title});
    return targets;
}

} // namespace

void insertContents(const std::string &pdfPath, const ContentsInsertion &insertion, bool quiet,
                    const Warn &warn) {
    // Read before either PDF is opened, so an unusable plan stops the run early. Without a plan
    // the optional stays empty, and the stamping step is skipped.
    std::optional<stamp::StampPlan> stamps;
    if (!insertion.stampPlan.empty())
        stamps = readStampPlan(insertion.stampPlan);
    PdfFile pdf(pdfPath, quiet);
    PdfFile contents(insertion.pagesPdf, quiet);
    // Runs a step and gives its errors the path of the file it works on. A ToolError passes
    // unchanged, because it may already name another file, such as the stamp plan.
    const auto onPdf = [](const std::string &path, auto work) {
        try {
            return work();
        } catch (const ToolError &) {
            throw;
        } catch (const std::exception &e) {
            throw ToolError(path, damagedReason(e));
        }
    };
    const std::vector<QPDFPageObjectHelper> sourcePages = onPdf(insertion.pagesPdf, [&] {
        checkPageCount(contents.qpdf(), insertion.pagesPdf);
        return QPDFPageDocumentHelper(contents.qpdf()).getAllPages();
    });
    if (sourcePages.empty())
        throw ToolError(insertion.pagesPdf, "the contents have no pages");

    QPDFPageDocumentHelper pageHelper(pdf.qpdf());
    // These handles are collected before the insertion and not refreshed after it. The links and
    // the placing of the new pages rely on them standing for the old numbering.
    std::vector<QPDFPageObjectHelper> pages;
    std::vector<Target> expected;
    onPdf(pdfPath, [&] {
        checkPageCount(pdf.qpdf(), pdfPath);
        pages = pageHelper.getAllPages();
        const auto prefixed = [&](const std::string &message) {
            if (warn)
                warn(pdfPath + ": " + message);
        };
        // The outline has to be read now, while its page numbers are still those of the unchanged
        // document.
        expected = targetsOf(readOutline(pdf.qpdf(), prefixed));
        return 0;
    });
    const long long pageCount = static_cast<long long>(pages.size());
    const long long k = static_cast<long long>(sourcePages.size());
    // A value equal to the page count is valid and puts the contents at the very end.
    if (insertion.at < 0 || insertion.at > pageCount)
        throw ToolError(pdfPath, "the contents cannot go after page " +
                                     std::to_string(insertion.at) + ": the document has " +
                                     std::to_string(pageCount) + " pages");
    const Links links = readLinks(insertion.linksFile, sourcePages.size(), pages.size());

    // What the file must read back as: the contents' bookmark first, every other
    // bookmark on its page, moved past the contents pages when it lies after them.
    for (Target &target : expected)
        if (target.page > insertion.at)
            target.page += static_cast<int>(k);
    // With at 2 and 3 contents pages, a bookmark on page 2 stays, one on page 3 is expected on
    // page 6, and the new one on page 3. It is added after the loop above, which would otherwise
    // shift it too.
    expected.insert(expected.begin(),
                    Target{0, static_cast<int>(insertion.at + 1), insertion.title});

    onPdf(pdfPath, [&] {
        std::vector<QPDFPageObjectHelper> inserted;
        for (long long i = 0; i < k; ++i) {
            // A page of another file is copied in, with its fonts.
            QPDFPageObjectHelper page = sourcePages[static_cast<std::size_t>(i)];
            // At 0 the first page goes in front of the old first page; otherwise it follows old
            // page number at. Each further page follows the one inserted before it, which keeps
            // the contents in order.
            if (insertion.at == 0 && i == 0 && !pages.empty())
                pageHelper.addPageAt(page, true, pages.front());
            else if (i == 0)
                pageHelper.addPageAt(page, false,
                                     pages[static_cast<std::size_t>(insertion.at - 1)]);
            else
                pageHelper.addPageAt(page, false, inserted.back());
            // Adding a page from another file makes a copy, and the source handle does not refer
            // to it. The copy is fetched by its position, so that links and bookmark attach to the
            // page that will be written.
            inserted.emplace_back(
                pdf.qpdf().getAllPages().at(static_cast<std::size_t>(insertion.at + i)));
        }
        addLinks(pdf.qpdf(), links, inserted, pages);
        addContentsBookmark(pdf.qpdf(), insertion.title, inserted.front().getObjectHandle());
        // Takes the old page count, because the label tree still describes the document without
        // the contents.
        spliceLabels(pdf.qpdf(), insertion.at, k, pageCount);
        // This is the last write: only now are the pages and their labels final.
        if (stamps) {
            StandInStreams standIns;
            stampPages(pdf.qpdf(), *stamps, insertion.stampPlan, standIns,
                       ContentsPlace{insertion.at, k, insertion.title, links.padded});
            // This write is a whole new one, which knows qpdf's own streams only.
            standIns.materialize(pdf.qpdf());
        }
        return 0;
    });

    // Opens the written file afresh and compares its page count, then its bookmarks in order by
    // depth, page and title. Differences are reported under the path the user gave. The outline's
    // own warnings are not passed on, having been given at the first reading.
    const auto verify = [&](const std::string &written) {
        PdfFile back(written, true);
        onPdf(pdfPath, [&] {
            if (back.qpdf().getAllPages().size() != pages.size() + sourcePages.size())
                throw ToolError(pdfPath, "the written file does not have the pages expected");
            if (targetsOf(readOutline(back.qpdf(), {})) != expected)
                throw ToolError(pdfPath, "the written file's outline is not the one expected");
            return 0;
        });
    };
    // The check is handed over along with the document, to be run on the file as written and not
    // on the objects in memory.
    onPdf(pdfPath, [&] {
        // The output's object streams, when the finishing packed it, are kept as they are.
        rewriteWhole(pdfPath, pdf.qpdf(), verify, WriteForm{false, insertion.linearize});
        return 0;
    });
}

} // namespace qs::outline
