#pragma once

#include "Stamp.h"
#include "StandInStreams.h"

#include <string>
#include <vector>

#include <qpdf/QPDF.hh>

namespace qs::outline {

// Where the contents pages stand in the output being written: after its first `at` pages,
// `pages` of them (none: no contents pages), their title what {source} prints on them.
struct ContentsPlace {
    long long at = 0;
    long long pages = 0;
    std::string title;
    bool padded = false; // the last contents page is the blank that makes the count even
};

// The stamp plan at planPath (see Stamp.h). Throws ToolError or std::runtime_error naming
// the file.
stamp::StampPlan readStampPlan(const std::string &planPath);

// Draws the plan's stamps on pdf's pages as they stand now, their labels read from pdf.
// The plan's painter paints the texts, one page each, in a folder of its own beside the
// plan; each painted page goes in as a form XObject (its font copied once for all) that
// a new content stream at the end of the page draws, upright as the reader sees the page
// and onto its visible area. The page's own content streams stay as they are; streams of
// q (and Q after them) around them keep whatever state they leave from moving the stamp.
// With labelsFollow, each stamped page's label becomes its stamp's text. Returns the
// objects an incremental update must write: those changed and those made. The streams it
// makes are stand-ins in standIns, which the write must be given (see StandInStreams.h).
// Throws ToolError naming the plan, or the painter when it fails.
std::vector<QPDFObjectHandle> stampPages(QPDF &pdf, const stamp::StampPlan &plan,
                                         const std::string &planPath, StandInStreams &standIns,
                                         const ContentsPlace &contents = {});

} // namespace qs::outline
