#include "core/pipeline/Assemblers.h"

#include "core/pipeline/FinishStage.h"
#include "core/pipeline/PageCountAnswer.h"
#include "core/pipeline/PageSelection.h"
#include "core/pipeline/RunTool.h"
#include "core/pipeline/SideBySide.h"
#include "core/platform/CodePage.h"

#include <QFileInfo>

#include <algorithm>

namespace qs {

namespace {

struct AssemblerTool {
    QString toolName;
    QString path;
    ToolCommand (*query)(const QString &, const QString &);
    qint32 (*pageCount)(const QString &answer, const QString &source);
    ToolCommand (*concatenate)(const QString &, const QStringList &, const QStringList &,
                               const QString &);
};

// The page counts of every source, up to request.jobs queries at once; a failure or
// a count that cannot be read is the first one in list order.
bool countPages(const AssemblerTool &tool, const RunRequest &request, QList<qint32> &pageCounts,
                RunContext &run, QList<bool> *labelled) {
    const QList<BookEntry> &rows = request.book.entries;
    const int count = int(rows.size());
    QList<ToolRequest> queries;
    queries.reserve(count);
    for (const BookEntry &row : rows)
        queries.append(
            {tool.query(tool.path, row.path), ToolMode::CaptureOutput, tool.toolName, row.path});
    const BatchOutcome outcome = runSideBySide(
        queries, effectiveJobs(request.jobs), run,
        [&](int done, int current) {
            run.report({RunStage::CountingPages, done + 1, count, rows.at(current).fileName()});
        },
        [&](int i, ToolResult &answer) {
            pageCounts.append(tool.pageCount(answer.output, rows.at(i).path));
            if (labelled)
                labelled->append(answerTellsOfLabels(answer.output));
            answer.output.clear();
        });
    if (outcome.firstFailure >= 0)
        return run.fail(toolFailure(outcome.results.at(outcome.firstFailure), tool.toolName,
                                    rows.at(outcome.firstFailure).path));
    return true;
}

bool assemble(const AssemblerTool &tool, const RunRequest &request, const QString &outputName,
              QList<qint32> &pageCounts, RunContext &run, QList<bool> *labelled) {
    if (!countPages(tool, request, pageCounts, run, labelled))
        return false;
    const int count = int(request.book.entries.size());
    const QStringList sources = sourcePaths(request.book);
    // Every range is checked before anything is joined; a source with every page gives
    // the tools no ranges, so that its command line stays as without any.
    QStringList ranges;
    for (int i = 0; i < count; ++i) {
        const BookEntry &row = request.book.entries.at(i);
        const ResolvedPages selection = sourceSelection(row, pageCounts.at(i));
        if (!selection.error.isEmpty())
            return run.fail({"Failed", selection.error, QString()});
        ranges.append(row.pages.trimmed().isEmpty() ? QString() : rangesText(selection.ranges));
    }
    run.report({RunStage::Joining, 0, count, QString()});
    if (!RunTool({tool.concatenate(tool.path, sources, ranges, outputName), ToolMode::WaitForExit,
                  tool.toolName},
                 run))
        return false;
    // A tool may end well and still have written nothing (the Run made the file empty).
    const QFileInfo written(utf8ToSystem(outputName));
    if (!written.exists() || written.isDir() || written.size() == 0)
        return run.fail(
            {"Failed",
             QString("%1 did not write the output file \"%2\".").arg(tool.toolName, outputName),
             QString()});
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
    return pdftkCatCommand(pdftkPath, sources, QStringList(), output);
}

// pdftk's handles: A to Z, then AA, AB, ...
QString pdftkHandle(qsizetype index) {
    QString handle;
    for (qsizetype n = index + 1; n > 0; n = (n - 1) / 26)
        handle.prepend(QChar('A' + char((n - 1) % 26)));
    return handle;
}

ToolCommand pdftkCatCommand(const QString &pdftkPath, const QStringList &sources,
                            const QStringList &ranges, const QString &output) {
    ToolCommand command{pdftkPath, {}};
    const bool selecting =
        std::any_of(ranges.cbegin(), ranges.cend(), [](const QString &r) { return !r.isEmpty(); });
    if (!selecting) {
        for (const QString &source : sources)
            command.args.append(quotedArg(utf8ToSystem(source)));
        command.args.append({plainArg("cat"), plainArg("output"), quotedArg(utf8ToSystem(output))});
        return command;
    }
    // "A=a.pdf B=b.pdf cat A1-3 B5-4": each source under a handle, its ranges after cat.
    for (qsizetype i = 0; i < sources.size(); ++i)
        command.args.append(quotedArg(pdftkHandle(i) + '=' + utf8ToSystem(sources.at(i))));
    command.args.append(plainArg("cat"));
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const QString range = ranges.value(i);
        if (range.isEmpty()) {
            command.args.append(plainArg(pdftkHandle(i)));
            continue;
        }
        for (const QString &field : range.split(','))
            command.args.append(plainArg(pdftkHandle(i) + field));
    }
    command.args.append({plainArg("output"), quotedArg(utf8ToSystem(output))});
    return command;
}

ToolCommand muPDFToolQueryCommand(const QString &muPDFToolPath, const QString &source) {
    return {muPDFToolPath, {plainArg("info"), plainArg("-m"), quotedArg(utf8ToSystem(source))}};
}

ToolCommand muPDFToolCopyCommand(const QString &muPDFToolPath, const QStringList &sources,
                                 const QString &output) {
    return muPDFToolCopyCommand(muPDFToolPath, sources, QStringList(), output);
}

ToolCommand muPDFToolCopyCommand(const QString &muPDFToolPath, const QStringList &sources,
                                 const QStringList &ranges, const QString &output) {
    ToolCommand command{
        muPDFToolPath,
        {plainArg("edit"), plainArg("-o"), quotedArg(utf8ToSystem(output)), plainArg("copy")},
        true};
    // "1-": every page of the source; else the resolved ranges, "3-1,5".
    for (qsizetype i = 0; i < sources.size(); ++i) {
        const QString range = ranges.value(i);
        command.args.append({quotedArg(utf8ToSystem(sources.at(i))),
                             plainArg(range.isEmpty() ? QString("1-") : range)});
    }
    return command;
}

bool AssembleWithPdftk(const RunRequest &request, const QString &outputName,
                       QList<qint32> &pageCounts, RunContext &run, QList<bool> *labelled) {
    return assemble(
        {"pdftk", request.pdftkPath, pdftkQueryCommand, pdftkPageCount, pdftkCatCommand}, request,
        outputName, pageCounts, run, labelled);
}

bool AssembleWithMuPDFTool(const RunRequest &request, const QString &outputName,
                           QList<qint32> &pageCounts, RunContext &run, QList<bool> *labelled) {
    return assemble({"MuPDFTool", request.muPDFToolPath, muPDFToolQueryCommand, muPDFToolPageCount,
                     muPDFToolCopyCommand},
                    request, outputName, pageCounts, run, labelled);
}

} // namespace qs
