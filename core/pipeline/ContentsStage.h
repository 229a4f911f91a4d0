#pragma once

#include "core/pipeline/PageLayout.h"
#include "core/pipeline/RunContext.h"
#include "core/pipeline/RunPlan.h"
#include "core/pipeline/ToolCommand.h"

#include <QList>
#include <QString>

namespace qs {

// Our own tools the contents page needs (see ContentsTools): beside the program
// (programDir, the running program's folder by default), else on PATH.
ContentsTools foundContentsTools(const QString &programDir = QString());

ToolCommand contentsDescribeCommand(const QString &outlineTool, const QString &output);
ToolCommand contentsLayoutCommand(const QString &contentsTool, const QString &request,
                                  const QString &pages, const QString &links);
// With linearize, the insertion's write is the output's fast-web-view write.
// With a stamp plan, the insertion's write draws the page stamp too.
ToolCommand contentsInsertCommand(const QString &outlineTool, const QString &output,
                                  const QString &pages, const QString &links, qint64 at,
                                  const QString &title, bool linearize = false,
                                  const QString &stampPlan = QString());

// The contents step, after the bookmarks are in, when the plan has a contents page: reads
// the output's outline, page labels and first page size, has quiresmith-contents lay the
// pages out and quiresmith-outline put them in with their links and bookmark. Its files
// live in the Run's own folder and are gone on every way out. True when there is nothing
// to do or it is done; false once it has recorded its failure in the Run; a cancel throws
// RunCancelled.
bool ApplyContents(const RunPlan &plan, const QList<SourcePlacement> &placements, RunContext &run);

} // namespace qs
