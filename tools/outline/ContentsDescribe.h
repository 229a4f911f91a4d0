#pragma once

#include "ToolError.h"

#include <iosfwd>
#include <string>

namespace qs::outline {

// What the binder needs to lay out a contents page for the PDF, written to out as UTF-8
// lines of tab-separated fields:
//   pages <count>
//   size <width> <height>          the first page as shown (crop box, rotation applied)
//   label <text>                   one per page, in order, only when it has page labels
//   entry <depth> <page> <title>   every bookmark in outline order, depth 0 at the top
// Tabs and line breaks inside a text become blanks. Throws ToolError naming the file.
void describeForContents(const std::string &pdfPath, bool quiet, const Warn &warn,
                         std::ostream &out);

} // namespace qs::outline
