#include "core/pipeline/Assemblers.h"

#include "core/pipeline/PageCountAnswer.h"
#include "core/pipeline/RunTool.h"
#include "core/platform/CodePage.h"
#include "core/platform/FileChecks.h"

namespace qs {

namespace {

struct AssemblerTool {
    QString toolName;
    QString path;
    ToolCommand (*query)(const QString &, const QString &);
    qint32 (*pageCount)(const QString &answer, const QString &source);
    ToolCommand (*concatenate)(const QString &, const QStringList &, const QString &);
};

bool assemble(const AssemblerTool &tool, const RunRequest &request, const QString &outputName,
              QList<qint32> &pageCounts, Prompts &prompts) {
    QStringList sources;
    for (const SourceRow &row : request.rows) {
        sources.append(row.fullPath);
        QString answer;
        if (!RunTool({tool.query(tool.path, row.fullPath),
                      ToolMode::CaptureOutput,
                      tool.toolName,
                      row.fullPath},
                     prompts, &answer))
            return false;
        pageCounts.append(tool.pageCount(answer, row.fullPath));
    }
    if (!RunTool({tool.concatenate(tool.path, sources, outputName), ToolMode::WaitForExit,
                  tool.toolName},
                 prompts))
        return false;
    // A tool may end well and still have written nothing.
    if (!namesExistingFile(utf8ToSystem(outputName))) {
        prompts.message(
            QString("%1 did not write the output file \"%2\".").arg(tool.toolName, outputName),
            "Failed", MessageIcon::Stop, MessageButtons::Ok);
        return false;
    }
    return true;
}

} // namespace

ToolCommand pdftkQueryCommand(const QString &pdftkPath, const QString &source) {
    return {pdftkPath,
            {quotedArg(utf8ToSystem(source)), plainArg("dump_data"), plainArg("output"),
             plainArg("-")}};
}

ToolCommand pdftkCatCommand(const QString &pdftkPath, const QStringList &sources,
                            const QString &output) {
    ToolCommand command{pdftkPath, {}};
    for (const QString &source : sources)
        command.args.append(quotedArg(utf8ToSystem(source)));
    command.args.append({plainArg("cat"), plainArg("output"), quotedArg(utf8ToSystem(output))});
    return command;
}

ToolCommand muPDFToolQueryCommand(const QString &muPDFToolPath, const QString &source) {
    return {muPDFToolPath, {plainArg("info"), plainArg("-m"), quotedArg(utf8ToSystem(source))}};
}

ToolCommand muPDFToolCopyCommand(const QString &muPDFToolPath, const QStringList &sources,
                                 const QString &output) {
    ToolCommand command{
        muPDFToolPath,
        {plainArg("edit"), plainArg("-o"), quotedArg(utf8ToSystem(output)), plainArg("copy")},
        true};
    // "1-": every page of the source.
    for (const QString &source : sources)
        command.args.append({quotedArg(utf8ToSystem(source)), plainArg("1-")});
    return command;
}

bool AssembleWithPdftk(const RunRequest &request, const QString &outputName,
                       QList<qint32> &pageCounts, Prompts &prompts) {
    return assemble(
        {"pdftk", request.pdftkPath, pdftkQueryCommand, pdftkPageCount, pdftkCatCommand}, request,
        outputName, pageCounts, prompts);
}

bool AssembleWithMuPDFTool(const RunRequest &request, const QString &outputName,
                           QList<qint32> &pageCounts, Prompts &prompts) {
    return assemble({"MuPDFTool", request.muPDFToolPath, muPDFToolQueryCommand, muPDFToolPageCount,
                     muPDFToolCopyCommand},
                    request, outputName, pageCounts, prompts);
}

} // namespace qs
