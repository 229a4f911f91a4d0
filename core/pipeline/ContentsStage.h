#pragma once

#include "core/pipeline/RunContext.h"
#include "core/pipeline/RunRequest.h"
#include "core/pipeline/ToolCommand.h"

#include <QList>
#include <QString>

namespace qs {

// Our own tools the contents page needs, whatever bookmark tool the user set: the
// contents step uses forms only quiresmith-outline has. Found as the other executors
// are: beside the program (programDir, the running program's folder by default), else
// on PATH; empty when found nowhere.
struct ContentsTools {
    QString outline;  // quiresmith-outline
    QString contents; // quiresmith-contents
};
ContentsTools foundContentsTools(const QString &programDir = QString());

// The pages of the output before the contents pages: none, or the first source's
// selected pages when the contents follow it (a cover), with the blank page that odd
// starts put after it.
qint64 pagesBeforeContents(const Book &book, const QList<qint32> &pageCounts);

ToolCommand contentsDescribeCommand(const QString &outlineTool, const QString &output);
ToolCommand contentsLayoutCommand(const QString &contentsTool, const QString &request,
                                  const QString &pages, const QString &links);
// With linearize, the insertion's write is the output's fast-web-view write.
// With a stamp plan, the insertion's write draws the page stamp too.
ToolCommand contentsInsertCommand(const QString &outlineTool, const QString &output,
                                  const QString &pages, const QString &links, qint64 at,
                                  const QString &title, bool linearize = false,
                                  const QString &stampPlan = QString());

// The contents stage, after the bookmarks are in: when the book asks for a contents page,
// reads the output's outline, page labels and first page size, has quiresmith-contents
// lay the pages out and quiresmith-outline put them in with their links and bookmark.
// Its files live in request.tempDir (the Run's own folder) and are gone on every way
// out. True when there is nothing to do or it is done; false once it has recorded its
// failure in the Run; a cancel throws RunCancelled.
bool ApplyContents(const RunRequest &request, const QString &outputName,
                   const QList<qint32> &pageCounts, RunContext &run,
                   const ContentsTools &tools = foundContentsTools());

} // namespace qs
