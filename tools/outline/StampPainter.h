#pragma once

#include "PdfFile.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace qs::outline {

// One stamp as the painter paints it: a page of the visible size of the output page it
// goes on (points, as the reader sees the page), the text at its place on it.
struct PaintedStamp {
    double width = 0;
    double height = 0;
    std::string text;   // UTF-8
    bool top = false;   // else at the bottom
    std::string across; // "left", "center" or "right"
};

// The request quiresmith-contents --stamps reads (see tools/contents/StampRequest.h):
// one page line per stamp, in order. Tabs and line breaks in a text become blanks.
std::string stampRequestText(const std::vector<PaintedStamp> &stamps, double fontSize,
                             double margin);

// Has the painter paint the stamps, one page each, and returns its PDF, read into memory.
// The request and the PDF live in a folder of their own made in `folder`, removed before
// this returns, however it ends. The painter runs with an argument list, never through a
// shell. While it paints, `meanwhile` runs here (work that needs no stamp); when that
// throws, the painter is stopped. Throws ToolError naming the painter and what it said
// when it fails.
std::unique_ptr<PdfFile> paintStamps(const std::string &painter, const std::string &folder,
                                     const std::vector<PaintedStamp> &stamps, double fontSize,
                                     double margin, const std::function<void()> &meanwhile = {});

} // namespace qs::outline
