#pragma once

#include "core/pipeline/RunRequest.h"
#include "core/pipeline/ToolCommand.h"
#include "core/platform/Prompts.h"

#include <QList>
#include <QStringList>

namespace qs {

ToolCommand pdftkQueryCommand(const QString &pdftkPath, const QString &source);
ToolCommand pdftkCatCommand(const QString &pdftkPath, const QStringList &sources,
                            const QString &output);
ToolCommand muPDFToolQueryCommand(const QString &muPDFToolPath, const QString &source);
ToolCommand muPDFToolCopyCommand(const QString &muPDFToolPath, const QStringList &sources,
                                 const QString &output);

// The assembler stages: one page-count query per source, each count appended to
// pageCounts in row order, then one run that concatenates every page of every
// source into the output. False once the stage has shown its "Failed" box: a tool
// that could not start or ended badly, or an output that is missing afterwards.
// A count that is not an integer throws qs::Error and nothing more runs.
bool AssembleWithPdftk(const RunRequest &request, const QString &outputName,
                       QList<qint32> &pageCounts, Prompts &prompts);
bool AssembleWithMuPDFTool(const RunRequest &request, const QString &outputName,
                           QList<qint32> &pageCounts, Prompts &prompts);

} // namespace qs
