#pragma once

#include "core/pipeline/RunContext.h"
#include "core/pipeline/RunRequest.h"
#include "core/pipeline/ToolCommand.h"

#include <QList>
#include <QStringList>

namespace qs {

// The export that the bookmark tool writes beside what it is given: "<source>.ini".
QString exportFileName(const QString &source);
// Where a user's own file of the export's name waits while the export runs.
QString exportBackupName(const QString &source);
// The merged outline file in the temp work folder (which ends in a slash).
QString mergedOutlinePath(const QString &tempDir);

ToolCommand bookmarkExportCommand(const QString &toolPath, const QString &source);
ToolCommand bookmarkImportCommand(const QString &toolPath, const QString &output,
                                  QChar pageModeCode, const QString &outlinePath);

// The bookmark stage: exports each source's outline, merges them under the sources'
// titles and the headings, at the rows' levels, with pages moved by pageCounts (one per
// source, headings left out) and each source's own bookmarks cut to its depth; imports the
// result into the
// output with the page mode, and checks that the import rewrote the output. The
// exports go through links to the sources in request.tempDir, the Run's private folder,
// so nothing is written beside a source. False once it has recorded its failure in the
// Run; a cancel throws RunCancelled. On every way out, exceptions included, the links,
// the exports and the merged outline file are gone.
bool ApplyBookmarks(const RunRequest &request, const QString &outputName,
                    const QList<qint32> &pageCounts, RunContext &run);

} // namespace qs
