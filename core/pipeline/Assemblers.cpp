/*
 * Counts the pages of a plan's sources and joins them into one file by running pdftk or MuPDFTool.
 * toolOf describes the tool as a set of command builders and an answer reader, so the counting and
 * joining code is the same for both. assembleInTurn shows the full order: count, resolve each
 * source's ranges against its count, run the join, check what it wrote. Counts, labels and ranges
 * are lists parallel to the sources and have to stay in step with them. Tool failures are recorded
 * in the RunContext and returned as false, while a cancelled join is thrown as RunCancelled.
 */
#include "core/pipeline/Assemblers.h"

#include "core/pipeline/Chunks.h"
#include "core/pipeline/FinishStage.h"
#include "core/pipeline/PageCountAnswer.h"
#include "core/pipeline/PageLayout.h"
#include "core/pipeline/RunTool.h"
#include "core/pipeline/SideBySide.h"
#include "core/platform/CodePage.h"
#include "core/platform/Error.h"

#include <QFileInfo>

#include <algorithm>
#include <functional>

namespace qs {

namespace {

// What differs between the tools, held as plain function pointers. Some builders are overloaded,
// and the pointer's parameter list picks the overload: query takes one source, queryMany a list,
// concatenate the form with ranges.
struct AssemblerTool {
    QString toolName;
    QString path;
    ToolCommand (*query)(const QString &, const QString &);
    qint32 (*pageCount)(const QString &answer, const QString &source, const QString &toolName);
    ToolCommand (*concatenate)(const QString &, const QStringList &, const QStringList &,
                               const QString &);
    // Counts the pages of several sources in one run; null for a tool that takes one.
    ToolCommand (*queryMany)(const QString &, const QStringList &) = nullptr;
};

AssemblerTool toolOf(const RunPlan &plan) {
    if (plan.assembler == Assembler::Pdftk)
        return {toolFileName(plan.pdftkPath, "pdftk"), plan.pdftkPath, pdftkQueryCommand,
                pdftkPageCount, pdftkCatCommand};
    AssemblerTool tool{toolFileName(plan.muPDFToolPath, "MuPDFTool"), plan.muPDFToolPath,
                       muPDFToolQueryCommand, muPDFToolPageCount, muPDFToolCopyCommand};
    if (plan.countsTakeMany)
        tool.queryMany = muPDFToolQueryCommand;
    return tool;
}

// The answer of a run about several sources: one "first line, Pages: N" pair each.
void appendCountsOfMany(const AssemblerTool &tool, const QString &answer,
                        const QStringList &sources, QList<qint32> &pageCounts,
                        QList<bool> *labelled) {
    // Each file's answer opens with its first line; the lines after it ("Pages: N", and
    // "PageLabels: yes" for a file with labels, "Signed: yes" for a signed one, "Locked: yes"
    // for one that needs a password) belong to it.
    QStringList lines = answer.split("\r\n");
    // The answer ends with a line break, so the split leaves an empty last piece, which would
    // otherwise open an answer of its own.
    lines.removeLast();
    QStringList answers;
    // A line that is none of the known ones opens a new answer: "a.pdf", "Pages: 3", "Locked:
    // yes", "b.pdf", "Pages: 5" make two. A new kind of line from the tool has to be added to the
    // test, or it would pass for another file. The line break goes back on, so that each piece
    // reads like the answer of a run about one source.
    for (const QString &line : std::as_const(lines)) {
        if (answers.isEmpty() || !(line.startsWith("Pages: ") || line.startsWith("PageLabel") ||
                                   line.startsWith("Signed: ") || line.startsWith("Locked: ")))
            answers.append(QString());
        answers.last() += line + "\r\n";
    }
    // With another number of answers there is no telling which belongs to which source, so nothing
    // is paired up.
    if (answers.size() != sources.size())
        throw Error(QString("%1 answered for %2 files when asked for the pages of %3.")
                        .arg(tool.toolName)
                        .arg(answers.size())
                        .arg(sources.size()));
    for (qsizetype i = 0; i < sources.size(); ++i) {
        pageCounts.append(tool.pageCount(answers.at(i), sources.at(i), tool.toolName));
        if (labelled)
            labelled->append(answerTellsOfLabels(answers.at(i)));
    }
}

// A run about several sources failed: they are asked one at a time, so that the failure
// reported is the first source's that fails on its own, as a tool of one file reports it.
bool failureOfMany(const AssemblerTool &tool, const Chunk &chunk, const ToolResult &result,
                   const QList<BookEntry> &rows, RunContext &run) {
    QList<ToolRequest> queries;
    for (int i = chunk.first; i < chunk.first + chunk.size; ++i)
        queries.append({tool.query(tool.path, rows.at(i).path), ToolMode::CaptureOutput,
                        tool.toolName, rows.at(i).path});
    const BatchOutcome alone = runSideBySide(
        queries, 1, run, [](int, int) {}, [](int, ToolResult &) {});
    // firstFailure is an index into queries, which begins at the chunk's first row: with
    // chunk.first 8, failure 2 is row 10.
    if (const int i = alone.firstFailure; i >= 0)
        return run.fail(
            toolFailure(alone.results.at(i), tool.toolName, rows.at(chunk.first + i).path));
    // No source failed on its own, so the failure of the joint run stands, with no file to name.
    return run.fail(toolFailure(result, tool.toolName));
}

// The page counts of rows, up to the plan's jobs runs at once; a tool of ours counts
// several sources in each. A failure or a count that cannot be read is the first one in
// list order.
bool countPages(const AssemblerTool &tool, const RunPlan &plan, const QList<BookEntry> &rows,
                QList<qint32> &pageCounts, RunContext &run, QList<bool> *labelled,
                const std::function<int()> &held) {
    const int count = int(rows.size());
    // A tool that takes one source per run gets as many chunks as there are rows. Otherwise
    // neighbouring rows are grouped, which keeps the counts in list order when the groups' answers
    // are read in turn.
    const std::vector<Chunk> chunks = tool.queryMany
                                          ? contiguousChunks(count, runsForMany(plan.jobs))
                                          : contiguousChunks(count, count);
    QList<ToolRequest> queries;
    BatchOptions options;
    options.held = held;
    queries.reserve(qsizetype(chunks.size()));
    for (const Chunk &chunk : chunks) {
        // One weight per query, in the order of queries and chunks: the three lists share their
        // index.
        options.weights.push_back(chunk.size);
        if (chunk.size == 1) {
            const QString &source = rows.at(chunk.first).path;
            queries.append(
                {tool.query(tool.path, source), ToolMode::CaptureOutput, tool.toolName, source});
            continue;
        }
        queries.append({tool.queryMany(tool.path, pathsOf(rows, chunk)), ToolMode::CaptureOutput,
                        tool.toolName});
    }
    const BatchOutcome outcome = runSideBySide(
        queries, plan.jobs, run,
        [&](int done, int current) {
            run.report({RunStage::CountingPages, done + 1, count,
                        rows.at(chunks.at(current).first).fileName()});
        },
        [&](int i, ToolResult &answer) {
            // Counts are appended, not placed by index, so the lists are right only while the
            // answers are handed over in the order of the queries.
            const Chunk &chunk = chunks.at(i);
            if (chunk.size == 1) {
                pageCounts.append(
                    tool.pageCount(answer.output, rows.at(chunk.first).path, tool.toolName));
                if (labelled)
                    labelled->append(answerTellsOfLabels(answer.output));
            } else {
                appendCountsOfMany(tool, answer.output, pathsOf(rows, chunk), pageCounts, labelled);
            }
            answer.output.clear();
        },
        options);
    if (const int i = outcome.firstFailure; i >= 0) {
        const Chunk &chunk = chunks.at(i);
        if (chunk.size > 1)
            return failureOfMany(tool, chunk, outcome.results.at(i), rows, run);
        return run.fail(
            toolFailure(outcome.results.at(i), tool.toolName, rows.at(chunk.first).path));
    }
    return true;
}

QList<BookEntry> entriesOf(const RunPlan &plan) {
    QList<BookEntry> rows;
    rows.reserve(plan.sources.size());
    for (const PlannedSource &source : plan.sources)
        rows.append(source.entry);
    return rows;
}

// The join's run for the sources' ranges (empty: every page).
ToolRequest joinRun(const RunPlan &plan, const QStringList &ranges) {
    const AssemblerTool tool = toolOf(plan);
    QStringList paths;
    for (const PlannedSource &source : plan.sources)
        paths.append(source.entry.path);
    return {tool.concatenate(tool.path, paths, ranges, plan.output), ToolMode::WaitForExit,
            tool.toolName};
}

} // namespace

// pageCounts and labelled are appended to, so they should come in empty; labelled may be null when
// the labels are of no interest.
bool countSourcePages(const RunPlan &plan, const QList<BookEntry> &rows, QList<qint32> &pageCounts,
                      RunContext &run, QList<bool> *labelled, const std::function<int()> &held) {
    return countPages(toolOf(plan), plan, rows, pageCounts, run, labelled, held);
}

bool countSourcePages(const RunPlan &plan, QList<qint32> &pageCounts, RunContext &run,
                      QList<bool> *labelled, const std::function<int()> &held) {
    return countSourcePages(plan, entriesOf(plan), pageCounts, run, labelled, held);
}

// Runs the general check first and only then looks for a better message. A pdftk run that failed
// with error output is put down to the first source with 0 pages, keeping that output. pageCounts
// needs an entry per source: value() gives 0 for a missing one, which reads as a file without
// pages.
bool checkJoined(const RunPlan &plan, const QList<qint32> &pageCounts, const ToolResult &result,
                 const ToolRequest &join, RunContext &run) {
    if (checkJoined(result, join, plan.output, run))
        return true;
    // pdftk fails on a file without pages with a Java exception that names no file.
    if (plan.assembler == Assembler::Pdftk && run.failure() && !run.failure()->errorTail.isEmpty())
        for (qsizetype i = 0; i < plan.sources.size(); ++i)
            if (pageCounts.value(i) == 0)
                return run.fail({"Failed",
                                 QString("\"%1\" has no pages, and pdftk cannot bind a file "
                                         "without pages. Leave it out, or bind with the MuPDF "
                                         "assembler.")
                                     .arg(plan.sources.at(i).entry.path),
                                 run.failure()->errorTail});
    return false;
}

// Every range checked before anything is joined; a source with every page gives the tools
// no ranges, so that its command line stays as without any.
std::optional<ToolRequest> planJoin(const RunPlan &plan, const QList<qint32> &pageCounts,
                                    RunContext &run) {
    const QList<SourcePlacement> placements = placeSources(plan, pageCounts);
    if (const QString error = placementError(placements); !error.isEmpty()) {
        run.fail({"Failed", error, QString()});
        return std::nullopt;
    }
    QStringList ranges;
    // An empty text holds the place of a source without ranges, so that ranges.at(i) still belongs
    // to source i.
    for (qsizetype i = 0; i < plan.sources.size(); ++i)
        ranges.append(plan.sources.at(i).hasRanges ? rangesText(placements.at(i).selection.ranges)
                                                   : QString());
    return joinRun(plan, ranges);
}

// Passes no list of ranges: the command builders read a missing entry as every page, so no count
// is needed.
ToolRequest joinWithoutCounts(const RunPlan &plan) {
    return joinRun(plan, {});
}

// Runs the stages one after another and stops at the first that fails, with the reason already in
// run. pageCounts and labelled are filled by the counting and should be empty on entry.
bool assembleInTurn(const RunPlan &plan, QList<qint32> &pageCounts, QList<bool> &labelled,
                    RunContext &run) {
    if (!countSourcePages(plan, pageCounts, run, &labelled, {}))
        return false;
    const std::optional<ToolRequest> join = planJoin(plan, pageCounts, run);
    if (!join)
        return false;
    run.report({RunStage::Joining, 0, int(plan.sources.size()), QString()});
    // The last point to stop before the join is started.
    run.throwIfCancelled();
    return checkJoined(plan, pageCounts, executeTool(*join, &run), *join, run);
}

bool checkJoined(const ToolResult &result, const ToolRequest &join, const QString &outputName,
                 RunContext &run) {
    // Thrown rather than failed, so that a cancel is not shown as an error of the tool.
    if (result.status == ToolResult::Status::Cancelled)
        throw RunCancelled();
    if (result.status != ToolResult::Status::Succeeded)
        return run.fail(toolFailure(result, join.toolName));
    // A tool may end well and still have written nothing (the Run made the file empty).
    const QFileInfo written(utf8ToSystem(outputName));
    if (!written.exists() || written.isDir() || written.size() == 0)
        return run.fail(
            {"Failed",
             QString("%1 did not write the output file \"%2\".").arg(join.toolName, outputName),
             QString()});
    return true;
}

ToolCommand pdftkQueryCommand(const QString &pdftkPath, const QString &source) {
    // The "-" sends pdftk's report to standard output, where the capturing run reads it.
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
    // Works like counting in base 26 without a zero, hence the n - 1 in both places. Index 25 is n
    // = 26: 25 % 26 gives Z and 25 / 26 ends the loop. Index 26 is n = 27: 26 % 26 gives A, then n
    // = 1 gives another A, so the handle is AA.
    QString handle;
    for (qsizetype n = index + 1; n > 0; n = (n - 1) / 26)
        handle.prepend(QChar('A' + char((n - 1) % 26)));
    return handle;
}

ToolCommand pdftkCatCommand(const QString &pdftkPath, const QStringList &sources,
                            const QStringList &ranges, const QString &output) {
    ToolCommand command{pdftkPath, {}};
    // Without a single range the sources are listed plainly, with no handles; one range is enough
    // to put all of them under handles.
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
        // The list of ranges may be shorter than the sources: value() then gives an empty text,
        // and the bare handle takes every page.
        const QString range = ranges.value(i);
        if (range.isEmpty()) {
            command.args.append(plainArg(pdftkHandle(i)));
            continue;
        }
        // pdftk wants the handle on each range: "1-3,8" for the second source becomes B1-3 and B8.
        for (const QString &field : range.split(','))
            command.args.append(plainArg(pdftkHandle(i) + field));
    }
    command.args.append({plainArg("output"), quotedArg(utf8ToSystem(output))});
    return command;
}

ToolCommand muPDFToolQueryCommand(const QString &muPDFToolPath, const QString &source) {
    return {muPDFToolPath, {plainArg("info"), plainArg("-m"), quotedArg(utf8ToSystem(source))}};
}

// With one source this builds the same command line as the form for a single file.
ToolCommand muPDFToolQueryCommand(const QString &muPDFToolPath, const QStringList &sources) {
    ToolCommand command{muPDFToolPath, {plainArg("info"), plainArg("-m")}};
    for (const QString &source : sources)
        command.args.append(quotedArg(utf8ToSystem(source)));
    return command;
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
        // The sources go in as pairs of file and pages, so each needs its second argument even
        // when every page is wanted. Unlike for pdftk, the ranges stay together in one argument,
        // commas included.
        const QString range = ranges.value(i);
        command.args.append({quotedArg(utf8ToSystem(sources.at(i))),
                             plainArg(range.isEmpty() ? QString("1-") : range)});
    }
    return command;
}

namespace {

// request is a copy, so setting the assembler does not touch the caller's. The labels go to a
// local list first, because assembleInTurn needs one even when the caller passes null; they are
// handed over after a failed join too.
bool assembleWith(Assembler assembler, RunRequest request, const QString &outputName,
                  QList<qint32> &pageCounts, RunContext &run, QList<bool> *labelled) {
    request.assembler = assembler;
    PlanInputs inputs;
    inputs.outputName = outputName;
    const RunPlan plan = planRun(request, inputs);
    QList<bool> told;
    const bool joined = assembleInTurn(plan, pageCounts, told, run);
    if (labelled)
        *labelled = told;
    return joined;
}

} // namespace

bool AssembleWithPdftk(const RunRequest &request, const QString &outputName,
                       QList<qint32> &pageCounts, RunContext &run, QList<bool> *labelled) {
    return assembleWith(Assembler::Pdftk, request, outputName, pageCounts, run, labelled);
}

bool AssembleWithMuPDFTool(const RunRequest &request, const QString &outputName,
                           QList<qint32> &pageCounts, RunContext &run, QList<bool> *labelled) {
    return assembleWith(Assembler::MuPDFTool, request, outputName, pageCounts, run, labelled);
}

} // namespace qs
