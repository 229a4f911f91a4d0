#pragma once

#include "core/pipeline/RunContext.h"
#include "core/pipeline/RunRequest.h"
#include "core/pipeline/ToolCommand.h"

#include <QList>
#include <QStringList>

#include <functional>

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

// The bookmark stage: exports each source's outline, merges them under the sources'
// titles and the headings, at the rows' levels, with pages moved by pageCounts (one per
// source, headings left out) and each source's own bookmarks cut to its depth; imports the
// result into the
// output with the page mode, and checks that the import rewrote the output. The
// exports go through links to the sources in request.tempDir, the Run's private folder,
// so nothing is written beside a source. False once it has recorded its failure in the
// Run; a cancel throws RunCancelled. On every way out, exceptions included, the links,
// the exports and the merged outline file are gone.
// The join, when it runs beside the exports: whether it still runs, whether it failed
// (the exports then stop), and the wait for its end, false once its failure is recorded.
struct JoinBeside {
    std::function<bool()> running;
    std::function<bool()> failed;
    std::function<bool()> finish;
    // A join that tells the page counts as it adds the pages (pdftk's listing) gives
    // these too: then finish() fills the counts the stage was given, the exports are
    // merged once it has, the import takes the finishing plan that planAfterCounts()
    // makes then, and while the join runs, progress() reports it instead of the exports.
    std::function<QString()> planAfterCounts = {};
    std::function<void()> progress = {};
};

// With a join beside, the exports leave it one job, and the stage waits for its end
// before it reports an export's failure (the join's failure comes first, as when one
// tool ran after the other) and before the import. A finishing plan goes to the import.
bool ApplyBookmarks(const RunRequest &request, const QString &outputName,
                    const QList<qint32> &pageCounts, RunContext &run,
                    const JoinBeside *join = nullptr, const QString &finishPlan = {});

} // namespace qs
