#pragma once

#include "core/pipeline/PageLayout.h"
#include "core/pipeline/RunContext.h"
#include "core/pipeline/RunPlan.h"
#include "core/pipeline/RunRequest.h"
#include "core/pipeline/RunTool.h"
#include "core/pipeline/ToolCommand.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

namespace qs {

// The export that the bookmark tool writes beside what it is given: "<source>.ini".
QString exportFileName(const QString &source);
// Where a user's own file of the export's name waits while the export runs.
QString exportBackupName(const QString &source);
// The merged outline file in the temp work folder (which ends in a slash).
QString mergedOutlinePath(const QString &tempDir);

ToolCommand bookmarkExportCommand(const QString &toolPath, const QString &source);
// Our bookmark tool exports several sources in one run: "A B C -tf > ...".
ToolCommand bookmarkExportCommand(const QString &toolPath, const QStringList &sources);
// With a finishing plan (our own tool only), the import also finishes the output as the
// plan says, in the same write: "--finish PLAN".
ToolCommand bookmarkImportCommand(const QString &toolPath, const QString &output,
                                  QChar pageModeCode, const QString &outlinePath,
                                  const QString &finishPlan = {});

// The join, when it runs beside the exports: whether it still runs, and whether it
// failed (the exports then stop). A join that tells its sources as it goes (pdftk's
// listing) gives progress too, which reports the join instead of the exports while it runs.
struct JoinBeside {
    std::function<bool()> running;
    std::function<bool()> failed;
    std::function<void()> progress = {};
};

// The bookmark step: exports each source's outline, merges them under the sources'
// titles and the headings, at the rows' levels, with pages moved to the sources' places
// in the output and each source's own bookmarks cut to its depth; imports the result into
// the output with the page mode, and checks that the import rewrote the output. The
// exports go through links to the sources in the Run's private folder, so nothing is
// written beside a source. Each part is false once it has recorded its failure in the
// Run; a cancel throws RunCancelled. On every way out, exceptions included, the links,
// the exports and the merged outline file are gone.
class BookmarkStep {
public:
    BookmarkStep(const RunPlan &plan, RunContext &run);
    BookmarkStep(const BookmarkStep &) = delete;
    BookmarkStep &operator=(const BookmarkStep &) = delete;
    ~BookmarkStep();

    // The work folder checked, the merged outline file begun, each source's link and
    // export name taken. A source whose link or name cannot be had ends the list: the
    // sources before it are exported and merged first, then it is reported.
    bool prepare();
    // Runs the exports, up to the plan's jobs at once; with the join beside, it leaves the
    // join one job. With the sources' places given, each export is merged as soon as it
    // and those before it are there; without, the exports wait on disk for merge().
    // False only when a merge failed: the exports' own failures come from merge(), after
    // the join's (the join came first when one tool ran after the other).
    bool exportAll(const JoinBeside *join, const QList<SourcePlacement> *placements);
    // The merges still to do, then the first export's failure, naming its source.
    bool merge(const QList<SourcePlacement> &placements);
    // Writes the merged outline and imports it; a finishing plan goes to the import.
    bool import(const QString &finishPlan);

private:
    struct Exports;
    void mergeSource(const QList<SourcePlacement> &placements, int i);
    void mergeRun(const QList<SourcePlacement> &placements, int c);
    QList<ToolRequest> exportRuns(int jobs);
    bool exportAlone(const QList<SourcePlacement> &placements, int first, int end);
    bool exportFailed(const QList<SourcePlacement> &placements, int c);

    const RunPlan &m_plan;
    RunContext &m_run;
    std::unique_ptr<Exports> m_exports;
};

// The bookmark step alone, on an output the assembler has joined, pageCounts one per
// source (headings left out): as a Run with one job has it.
bool ApplyBookmarks(const RunRequest &request, const QString &outputName,
                    const QList<qint32> &pageCounts, RunContext &run);

} // namespace qs
