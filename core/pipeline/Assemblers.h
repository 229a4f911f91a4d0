#pragma once

#include "core/pipeline/RunContext.h"
#include "core/pipeline/RunRequest.h"
#include "core/pipeline/RunTool.h"
#include "core/pipeline/ToolCommand.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <optional>

namespace qs {

ToolCommand pdftkQueryCommand(const QString &pdftkPath, const QString &source);
ToolCommand pdftkCatCommand(const QString &pdftkPath, const QStringList &sources,
                            const QString &output);
// With ranges (one per source, empty: every page; "1-3,8,6-4" as rangesText writes
// them), pdftk gets each source under a handle and its ranges after "cat".
ToolCommand pdftkCatCommand(const QString &pdftkPath, const QStringList &sources,
                            const QStringList &ranges, const QString &output);
QString pdftkHandle(qsizetype index);
ToolCommand muPDFToolQueryCommand(const QString &muPDFToolPath, const QString &source);
// Our MuPDFTool counts the pages of several sources in one run ("info -m A B C").
ToolCommand muPDFToolQueryCommand(const QString &muPDFToolPath, const QStringList &sources);
ToolCommand muPDFToolCopyCommand(const QString &muPDFToolPath, const QStringList &sources,
                                 const QString &output);
// "FILE RANGES" per source; "1-" for one with every page.
ToolCommand muPDFToolCopyCommand(const QString &muPDFToolPath, const QStringList &sources,
                                 const QStringList &ranges, const QString &output);

// The assembler stages: one page-count query per source, each count appended to
// pageCounts in row order (the sources' own counts), then one run that concatenates
// the selected pages of every source (every page unless it has ranges) into the output, each step
// reported to the Run. False once the stage has recorded its failure ("Failed"): a tool that could
// not start or ended badly, or an output that is missing or empty afterwards, or a range past a
// source's last page. A count that is not an integer throws qs::Error and nothing more runs; a
// cancel throws RunCancelled. labelled, when given, gets per source whether its answer
// tells of page labels (see answerTellsOfLabels).
bool AssembleWithPdftk(const RunRequest &request, const QString &outputName,
                       QList<qint32> &pageCounts, RunContext &run, QList<bool> *labelled = nullptr);
bool AssembleWithMuPDFTool(const RunRequest &request, const QString &outputName,
                           QList<qint32> &pageCounts, RunContext &run,
                           QList<bool> *labelled = nullptr);

// The same stage in two parts, for a Run that joins while the bookmarks are read: the
// page counts and the checked ranges of request.assembler's tool, giving the join's
// run (none once a failure is recorded); and, once that run has ended, the check of its
// result and of the output it wrote (false once a failure is recorded; a cancelled run
// throws RunCancelled).
std::optional<ToolRequest> countAndPlanJoin(const RunRequest &request, const QString &outputName,
                                            QList<qint32> &pageCounts, RunContext &run,
                                            QList<bool> *labelled = nullptr);
bool checkJoined(const ToolResult &result, const ToolRequest &join, const QString &outputName,
                 RunContext &run);

// The join's run when it needs no page count, which is when no source has page ranges:
// it may then start before the counts. None otherwise.
std::optional<ToolRequest> joinWithoutCounts(const RunRequest &request, const QString &outputName);
// The counts alone, as countAndPlanJoin takes them, while a join beside holds held() of
// the jobs.
bool countSourcePages(const RunRequest &request, QList<qint32> &pageCounts, RunContext &run,
                      QList<bool> *labelled, const std::function<int()> &held);

} // namespace qs
