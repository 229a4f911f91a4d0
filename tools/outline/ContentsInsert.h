#pragma once

#include "ToolError.h"

#include <string>

namespace qs::outline {

// Where the contents pages go and what they link to.
struct ContentsInsertion {
    std::string pagesPdf;   // the contents pages, as quiresmith-contents made them
    std::string linksFile;  // their link rows, as quiresmith-contents wrote them
    long long at = 0;       // after how many of the output's pages (0: at the front)
    std::string title;      // the bookmark of the contents pages, UTF-8
    bool linearize = false; // the file written for fast web view
    std::string stampPlan;  // the page stamps to draw (see PageStamps.h); empty: none
};

// Puts the contents pages into the PDF after its first `at` pages, makes each link row a
// link to its target page (counted in the PDF as it was before), adds a bookmark to the
// first contents page at the top of the outline and, when the PDF has page labels, labels
// the contents pages C-1, C-2, ... and keeps every other page's label. With a stamp plan,
// the stamps go on the pages as they are then, in the same write.
// Everything already there keeps its target: destinations name page objects. The PDF is
// replaced only by a complete file that reads back with the pages and outline expected.
// Throws ToolError naming the file at fault.
void insertContents(const std::string &pdfPath, const ContentsInsertion &insertion, bool quiet,
                    const Warn &warn);

} // namespace qs::outline
