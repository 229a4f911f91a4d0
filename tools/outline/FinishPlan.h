#pragma once

#include "Compaction.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qs::outline {

// What the finishing step does to a bound output, read from a plan file the binder
// writes. The file is UTF-8 text, one instruction per line, a keyword and its value
// after one blank; "\\", "\n", "\r" and "\t" in a value stand for the backslash and
// those characters:
//   quiresmith-finish 1     the first line
//   source PATH             the next source in the output
//   pages 3-1,5             that source's pages in the output, 1-based, in order
//                           (B-A reversed)
//   rotate DEGREES          that source's pages turn clockwise by 90, 180 or 270 more
//   own-size                that source's pages keep their size under page-size
//   attachments TITLE       the source's embedded files go into the output; a name
//                           another source took first becomes "TITLE - name"
//   blank                   a blank page here, of the size and rotation of the one before
//   page-size SHORT LONG FIT
//                           every source page made this size (points, the shorter side
//                           first), each in its own orientation; FIT is shrink, fit or
//                           fill (see PageSizes.h)
//   page-size first FIT     the same, the size the output's first page has
//   labels keep|drop        write every page's label from its source / remove the labels
//   info KEY TEXT           a document information entry (Title, Author, ...)
//   display-doc-title       viewers show the title rather than the file name
//   compact                 the write stores equal streams once, in object streams
//   linearize               the write is linearized (fast web view)
//   stamp PATH              the stamp plan (tools/stamp/Stamp.h): the write draws the
//                           page stamps, once the blank pages and labels are in
// Lines in the order of the output's pages: sources and blanks follow each other as the
// pages do. Anything else is an error, so a newer binder's plan never half-works.
struct PlanPart {
    enum class Kind { Source, Blank };
    Kind kind = Kind::Source;
    std::string path;
    std::vector<long long> pages; // source pages, 0-based, in output order
    int rotate = 0;               // degrees clockwise added to each page's own turn
    bool attachments = false;     // its embedded files are carried over
    std::string title;            // what its attachments' names say where a name clashes
    bool ownSize = false;         // its pages keep their size under the plan's page size
};

// One size for the output's pages: its sides in points, shorter first, or the first
// page's; and how a page meets it.
struct PageSizePlan {
    enum class Fit { Shrink, Fit, Fill };
    bool first = false;
    double shorter = 0;
    double longer = 0;
    Fit fit = Fit::Shrink;
};

struct FinishPlan {
    enum class Labels { Leave, Keep, Drop };
    std::vector<PlanPart> parts;
    Labels labels = Labels::Leave;
    std::vector<std::pair<std::string, std::string>> info; // key without the slash, UTF-8
    bool displayDocTitle = false;
    WriteForm form;
    std::string stampPlan; // empty: no stamps
    std::optional<PageSizePlan> pageSize;
};

// Parses the plan's text. Throws ToolError naming planPath and the line.
FinishPlan parsePlan(const std::string &text, const std::string &planPath);

// The value as a plan line carries it: backslash, CR, LF and tab escaped.
std::string escapePlanValue(const std::string &value);

} // namespace qs::outline
