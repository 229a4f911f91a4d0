#pragma once

#include "Attachments.h"
#include "FinishPlan.h"
#include "PageLabels.h"
#include "PageStamps.h"
#include "StandInStreams.h"
#include "ToolError.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>

namespace qs::outline {

// The finishing a plan file asks for (see FinishPlan.h): turns, one page size, blank
// pages, page labels from the sources, their attachments, document information, page
// stamps. Everything it needs from the sources is read when it is made, so applying it
// touches only the output. Throws ToolError naming the file at fault.
class Finishing {
public:
    Finishing(const std::string &planPath, bool quiet);

    // Makes the changes in pdf (the bound output, before any blank page is in). Returns
    // the objects that an incremental update must write: those changed and those made;
    // nothing when the plan changes nothing (labels to keep where no source has any).
    std::vector<QPDFObjectHandle> apply(QPDF &pdf, const std::string &pdfPath) const;

    // Where a page of the bound output (0-based) is once the blank pages are in.
    long long movedPage(long long page) const;

    // The layout the output is written in.
    const WriteForm &writeForm() const { return m_plan.form; }

    // The streams apply() made as stand-ins: the write of its changes must be given them.
    StandInStreams *standIns() const { return m_standIns.get(); }

private:
    FinishPlan m_plan;
    std::vector<long long> m_blanks; // after which pages of the bound output
    std::optional<std::vector<PageLabel>> m_labels;
    SourceAttachments m_attachments;
    std::optional<stamp::StampPlan> m_stamps;
    std::shared_ptr<StandInStreams> m_standIns = std::make_shared<StandInStreams>();
};

// Carries out the plan file's finishing on a bound output. The output is replaced only
// by a complete, synced new file that reads back with the pages expected, and not at all
// when the plan changes nothing (neither the content nor the layout).
void finishOutput(const std::string &pdfPath, const std::string &planPath, bool quiet,
                  const Warn &warn);

} // namespace qs::outline
