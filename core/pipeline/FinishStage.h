#pragma once

#include "core/pipeline/RunContext.h"
#include "core/pipeline/RunRequest.h"
#include "core/pipeline/ToolCommand.h"

#include <QByteArray>
#include <QList>

namespace qs {

// Whether a page-count answer (pdftk's dump_data, our MuPDF adapter's count) tells of
// page labels: a line that starts with "PageLabel". A false alarm (such a line inside a
// document's information) costs one finishing run that changes nothing.
bool answerTellsOfLabels(const QString &answer);

// What the finishing step does for a Run; none of it when no option asks for it, so a
// Run without the options runs the tools it always ran.
struct FinishNeeds {
    bool labels = false;     // keep the sources' labels (some source seems to have them)
    bool oddStarts = false;  // blank pages after sources of an odd page count
    bool properties = false; // document information
    QList<bool> attachments; // per source: its embedded files go into the output
    // hold the output's pages against the sources' counts (counts from pdftk's listing)
    bool pageCheck = false;
    bool compact = false;   // equal streams stored once, objects packed
    bool linearize = false; // fast web view (with a contents page, its write does it)
    QString stampPlan;      // the page stamp's plan, drawn in this write; empty: no stamp
    bool any() const {
        return labels || oddStarts || properties || pageCheck || compact || linearize ||
               attachments.contains(true) || !stampPlan.isEmpty();
    }
};

// labelled: per source, whether its page-count answer told of labels.
FinishNeeds finishNeeds(const RunRequest &request, const QList<bool> &labelled);

// The Producer the output gets with its document properties.
QString producerText();

// The plan our bookmark tool finishes the output by (see tools/outline/FinishPlan.h):
// every source with its selected pages in order, a blank after each source of an odd
// page count but the last (with odd starts), the labels to keep or drop, and the
// document properties that are set. Throws qs::Error for a source's pages that do not
// resolve against its count (the assembler has refused them before).
QByteArray finishPlanText(const RunRequest &request, const QList<qint32> &pageCounts,
                          const FinishNeeds &needs);

// The finishing plan file in the Run's work folder (which ends in a slash).
QString finishPlanPath(const QString &tempDir);

ToolCommand finishCommand(const QString &toolPath, const QString &output, const QString &planPath);

// The Run's finishing plan, written into its work folder when made (Error when it cannot
// be), and gone with this object on every way out.
class FinishPlanFile {
public:
    FinishPlanFile(const RunRequest &request, const QList<qint32> &pageCounts,
                   const FinishNeeds &needs);
    ~FinishPlanFile();
    FinishPlanFile(const FinishPlanFile &) = delete;
    FinishPlanFile &operator=(const FinishPlanFile &) = delete;
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

// The finishing stage on its own, after another tool imported the bookmarks: runs our
// bookmark tool (request.finishToolPath, else the bookmark tool in use) on the output with
// the plan. (Our own bookmark tool finishes in the import's write: see ApplyBookmarks.)
// False once it has recorded its failure in the Run.
bool RunFinishing(const RunRequest &request, const QString &outputName, const QString &planPath,
                  RunContext &run);

} // namespace qs
