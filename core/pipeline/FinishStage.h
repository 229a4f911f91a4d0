#pragma once

#include "core/pipeline/PageLayout.h"
#include "core/pipeline/RunContext.h"
#include "core/pipeline/RunPlan.h"
#include "core/pipeline/StampStage.h"
#include "core/pipeline/ToolCommand.h"

#include <QByteArray>
#include <QList>

#include <optional>

namespace qs {

// Whether a page-count answer (pdftk's dump_data, our MuPDF adapter's count) tells of
// page labels: a line that starts with "PageLabel". A false alarm (such a line inside a
// document's information) costs one finishing run that changes nothing.
bool answerTellsOfLabels(const QString &answer);

// The Producer the output gets with its document properties.
QString producerText();

// The plan our bookmark tool finishes the output by (see tools/outline/FinishPlan.h):
// every source with its selected pages in order, a blank after each source that has one,
// the labels to keep or drop, and the document properties that are set. Throws qs::Error
// for a source's pages that do not resolve against its count (the assembler has refused
// them before).
QByteArray finishPlanText(const RunPlan &plan, const QList<SourcePlacement> &placements,
                          const FinishNeeds &needs);

ToolCommand finishCommand(const QString &toolPath, const QString &output, const QString &planPath);

// The finishing step: the Run's finishing plan (and the stamp plan it draws by), written
// into its work folder when the Run finishes (Error when it cannot be), and gone with this
// object on every way out. Our own bookmark tool carries it out in the import's write;
// after another tool's import, our tool runs once more for it.
class FinishStep {
public:
    // labelled: per source, whether its page-count answer told of labels.
    FinishStep(const RunPlan &plan, const QList<SourcePlacement> &placements,
               const QList<bool> &labelled);
    ~FinishStep();
    FinishStep(const FinishStep &) = delete;
    FinishStep &operator=(const FinishStep &) = delete;

    // The plan the import carries out in its write; empty when it carries none.
    QString importPlan() const;
    // The finishing run after another tool's import; true when there is none. False once
    // it has recorded its failure in the Run.
    bool runAfterImport(RunContext &run) const;

private:
    const RunPlan &m_plan;
    std::optional<StampPlanFile> m_stamp;
    bool m_finishes = false;
};

} // namespace qs
