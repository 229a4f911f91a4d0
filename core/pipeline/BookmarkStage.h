#pragma once

#include "core/pipeline/RunRequest.h"
#include "core/pipeline/ToolCommand.h"
#include "core/platform/Prompts.h"

#include <QList>
#include <QStringList>

namespace qs {

// The export next to a source that the bookmark tool writes: "<source>.ini".
QString exportFileName(const QString &source);
// Where a user's own file of the export's name waits while the export runs.
QString exportBackupName(const QString &source);
// The merged outline file in the temp work folder (which ends in a slash).
QString mergedOutlinePath(const QString &tempDir);

ToolCommand bookmarkExportCommand(const QString &toolPath, const QString &source);
ToolCommand bookmarkImportCommand(const QString &toolPath, const QString &output,
                                  QChar pageModeCode, const QString &outlinePath);

// The bookmark stage: exports each source's outline, merges them under the sources'
// titles with pages moved by pageCounts (one per row), imports the result into the
// output with the page mode. False once it has shown its box; a user's file of an
// export's name is back under its name on every way out, exceptions included.
bool ApplyBookmarks(const RunRequest &request, const QString &outputName,
                    const QList<qint32> &pageCounts, Prompts &prompts);

} // namespace qs
