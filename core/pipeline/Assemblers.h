#pragma once

#include "core/pipeline/RunContext.h"
#include "core/pipeline/RunPlan.h"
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

// The count step: one page-count query per source (rows: the plan's sources unless
// given), up to the plan's jobs at once, each count appended to pageCounts in row order,
// and labelled, when given, gets per source whether its answer tells of page labels (see
// answerTellsOfLabels). held: how many of the jobs a join beside holds now. False once
// the failure is recorded; a count that is not an integer throws qs::Error and nothing
// more runs; a cancel throws RunCancelled.
bool countSourcePages(const RunPlan &plan, QList<qint32> &pageCounts, RunContext &run,
                      QList<bool> *labelled, const std::function<int()> &held);
bool countSourcePages(const RunPlan &plan, const QList<BookEntry> &rows, QList<qint32> &pageCounts,
                      RunContext &run, QList<bool> *labelled, const std::function<int()> &held);

// The join's run that concatenates the selected pages of every source (every page unless
// it has ranges) into the plan's output, every range checked against the counts first;
// none once a range past a source's last page is recorded as the failure.
std::optional<ToolRequest> planJoin(const RunPlan &plan, const QList<qint32> &pageCounts,
                                    RunContext &run);
// The join's run when no source has ranges: it needs no count and may start before them.
ToolRequest joinWithoutCounts(const RunPlan &plan);
// Once the join's run has ended: the check of its result and of the output it wrote (false
// once a failure is recorded; a cancelled run throws RunCancelled).
bool checkJoined(const ToolResult &result, const ToolRequest &join, const QString &outputName,
                 RunContext &run);
// The same for a join of the plan's sources of these counts: a join that failed on a
// source it cannot take is told as that source's fault.
bool checkJoined(const RunPlan &plan, const QList<qint32> &pageCounts, const ToolResult &result,
                 const ToolRequest &join, RunContext &run);

// The counts, then the join, one after the other, each step reported to the Run.
bool assembleInTurn(const RunPlan &plan, QList<qint32> &pageCounts, QList<bool> &labelled,
                    RunContext &run);

// The assembler on its own, on request's sources: the counts and the join of a Run with
// one job.
bool AssembleWithPdftk(const RunRequest &request, const QString &outputName,
                       QList<qint32> &pageCounts, RunContext &run, QList<bool> *labelled = nullptr);
bool AssembleWithMuPDFTool(const RunRequest &request, const QString &outputName,
                           QList<qint32> &pageCounts, RunContext &run,
                           QList<bool> *labelled = nullptr);

} // namespace qs
