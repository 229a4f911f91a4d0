#pragma once

#include "Bookmark.h"
#include "OutlineBuilder.h"
#include "ToolError.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace qs::outline {

// Places bookmarks deeper than kDeepestLevel at that level (those that lose their
// children that way are no longer open), with one warning that says how many.
void boundDepth(std::vector<Entry> &entries, const Warn &warn);

// Writes the PDF's outline to pdfPath + ".ini". Throws ToolError naming the file.
// quiet silences qpdf's warnings; warn (may be empty) gets the tool's own.
void exportOutline(const std::string &pdfPath, bool quiet, const Warn &warn);

// Makes the outline file's bookmarks the PDF's whole outline and sets its page mode;
// with a plan file, also finishes the PDF as the plan says, in the same write. The PDF
// is replaced only by a complete, synced new file. Throws ToolError.
void importOutline(const std::string &pdfPath, const std::string &outlineFile, PageMode mode,
                   bool quiet, const Warn &warn, const std::string &planFile = {});

// The whole tool: arguments after the program name in, exit status out
// (0 done, 1 nothing written, 2 wrong usage). Help and version go to out, the rest to err.
int runTool(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);
// The same, with in as standard input (where --password-stdin reads the password).
int runTool(const std::vector<std::string> &args, std::istream &in, std::ostream &out,
            std::ostream &err);

} // namespace qs::outline
