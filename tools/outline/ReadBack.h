#pragma once

#include "Bookmark.h"

#include <string>
#include <vector>

#include <qpdf/QPDF.hh>

namespace qs::outline {

// Throws ToolError naming path when the page tree's /Count differs from the pages qpdf
// finds in it: readers that trust the count and readers that walk the tree would then
// show different pages, and bookmarks placed by page number would land on wrong ones.
void checkPageCount(QPDF &pdf, const std::string &path);

// What an import must leave in the file, taken from the document before it changes:
// its pages, each by the keys of its dictionary, and the outline's tree and pages.
class ExpectedImport {
public:
    ExpectedImport(QPDF &pdf, const std::vector<Entry> &entries);

    // Reads the file at writtenPath back with qpdf. Throws ToolError naming pdfPath when
    // it cannot be read, or its pages or outline are not the ones expected.
    void verify(const std::string &writtenPath, const std::string &pdfPath) const;

private:
    struct Target {
        int depth; // in the tree, after jumps of several levels became children
        int page;
        bool operator==(const Target &) const = default;
    };
    static std::vector<Target> targetsOf(const std::vector<Entry> &entries);

    std::vector<std::string> m_pages; // each page's keys, in order
    std::vector<Target> m_outline;
};

} // namespace qs::outline
