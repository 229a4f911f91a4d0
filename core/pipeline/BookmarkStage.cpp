#include "core/pipeline/BookmarkStage.h"

#include "core/book/Headings.h"
#include "core/pipeline/Chunks.h"
#include "core/pipeline/ExportName.h"
#include "core/pipeline/MergedOutline.h"
#include "core/pipeline/OutlineDepth.h"
#include "core/pipeline/PageSelection.h"
#include "core/pipeline/RunTool.h"
#include "core/pipeline/SideBySide.h"
#include "core/platform/CodePage.h"
#include "core/platform/Error.h"
#include "core/platform/FileIdentity.h"
#include "core/platform/Folders.h"
#include "core/platform/Identity.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace qs {

namespace {

bool bookmarksFailed(RunContext &run, const QString &text, const QString &caption = "Failed") {
    return run.fail({caption, text, QString()});
}

QString conflictText(const QString &source, const QString &toolName) {
    return "A file \"" + source + ".ini\" already exists, and " + toolName +
           " must use the same filename (and path) for a temporary file.\r\n"
           "The conflict can not be solved currently, and the current job will be stoped.";
}

QString readFailureText(const QString &toolName) {
    return "Failed in running " + toolName +
           ".\r\nThis was maybe caused by invalid bookmarks in the source documents.";
}

// The import ended well but left the output as it was.
QString importFailureText(const QString &output, const QString &toolName) {
    return "Failed in running " + toolName + ".\r\nIt did not write the bookmarks into \"" +
           output + "\".";
}

// A row's export could not be merged; the failure is recorded in the Run.
struct StageFailed {};

// The tool inherits our environment: the compatibility entry that one Windows version
// needs has no meaning here.
ToolRequest bookmarkRun(const ToolCommand &command) {
    return {command, ToolMode::WaitForExit, toolFileName(command.program, "BeCyPDFMetaEdit")};
}

// The tool only ever sees the link to a source; the user knows the source.
bool namingSource(RunContext &run, const QString &link, const QString &source) {
    if (!run.failure())
        return false;
    RunFailure failure = *run.failure();
    failure.text.replace(link, source);
    failure.errorTail.replace(link, source);
    return run.fail(failure);
}

void warnOfDeepBookmarks(RunContext &run, const QString &source, qsizetype deepest) {
    run.warn(QString("%1 bookmarks of \"%2\" nest %3 levels deep or deeper and are "
                     "placed %3 levels deep.")
                 .arg(deepest)
                 .arg(source)
                 .arg(OutlineText::kDeepestLevel));
}

// Headings nested past the bound stand at it as a source's bookmarks do; the warning
// names them, since the source's own bookmarks may be shallow.
void warnOfDeepHeadings(RunContext &run, const QString &source, qsizetype deepest) {
    run.warn(QString("%1 headings above \"%2\" nest %3 levels deep or deeper and are "
                     "placed %3 levels deep.")
                 .arg(deepest)
                 .arg(source)
                 .arg(OutlineText::kDeepestLevel));
}

} // namespace

QString exportFileName(const QString &source) {
    return source + ".ini";
}

QString exportBackupName(const QString &source) {
    return source + ".ini-" + kAppGuid + ".backup";
}

// The folder already ends in a slash, so two stand in a row; the path is used in
// this one form everywhere, command line included.
QString mergedOutlinePath(const QString &tempDir) {
    return tempDir + "/outline.txt.ini";
}

ToolCommand bookmarkExportCommand(const QString &toolPath, const QString &source) {
    return {toolPath,
            {quotedArg(utf8ToSystem(source)), plainArg("-tf"), quotedArg(">"), plainArg("-tm"),
             quotedArg("o"), plainArg("-M"), plainArg("auto"), plainArg("-q")}};
}

ToolCommand bookmarkExportCommand(const QString &toolPath, const QStringList &sources) {
    ToolCommand command = bookmarkExportCommand(toolPath, sources.value(0));
    for (qsizetype i = 1; i < sources.size(); ++i)
        command.args.insert(i, quotedArg(utf8ToSystem(sources.at(i))));
    return command;
}

ToolCommand bookmarkImportCommand(const QString &toolPath, const QString &output,
                                  QChar pageModeCode, const QString &outlinePath,
                                  const QString &finishPlan) {
    ToolCommand command{toolPath,
                        {quotedArg(utf8ToSystem(output)), plainArg("-PM"),
                         plainArg(QString(pageModeCode)), plainArg("-tf"), quotedArg(outlinePath),
                         plainArg("-tm"), quotedArg("o"), plainArg("-q")}};
    if (!finishPlan.isEmpty()) {
        command.args.insert(command.args.size() - 1, plainArg("--finish"));
        command.args.insert(command.args.size() - 1, quotedArg(finishPlan));
    }
    return command;
}

// What the step keeps between its parts: the outline file, each source's link and
// export, the runs of the exports and how they went.
struct BookmarkStep::Exports {
    explicit Exports(const QString &outlinePath) : outlineRemoval(outlinePath), file(outlinePath) {}
    RemovedOnExit outlineRemoval;
    QFile file;
    std::vector<std::unique_ptr<ExportSlot>> links;
    QList<ToolRequest> alone; // one run per source, for the sources prepared
    std::optional<RunFailure> rowProblem;
    std::vector<Chunk> chunks;
    BatchOutcome outcome;
    std::vector<int> unmerged; // runs whose exports wait on disk
    OutlineText outline;
    QList<QList<BookEntry>> headings; // above each source
};

namespace {

// The bookmark tool as the user is told of it: by the file that runs.
QString toolNameOf(const RunPlan &plan) {
    return toolFileName(plan.bookmarkTool, QStringLiteral("BeCyPDFMetaEdit"));
}

// The headings above a source point at its first page.
void addHeadings(OutlineText &outline, const QList<BookEntry> &headings, qint64 offset,
                 RunContext &run, const QString &source) {
    qsizetype deepHeadings = 0;
    for (const BookEntry &heading : headings) {
        const qsizetype depth = outlinePlaceOf(heading).titleDepth;
        outline.addTitle(heading.title(), offset, depth);
        if (depth >= OutlineText::kDeepestLevel)
            ++deepHeadings;
    }
    if (deepHeadings > 0)
        warnOfDeepHeadings(run, source, deepHeadings);
}

// The export's lines, read and then given back with its name.
std::optional<QStringList> readExport(ExportName &exportName) {
    QFile exportFile(exportName.path());
    QByteArray bytes;
    if (exportFile.open(QIODevice::ReadOnly))
        bytes = exportFile.readAll();
    if (!exportFile.isOpen() || exportFile.error() != QFileDevice::NoError)
        return std::nullopt;
    exportFile.close();
    QStringList lines = decodeExport(bytes);
    exportName.giveBack();
    return lines;
}

// A source's own bookmarks onto its chosen pages, cut to its depth, under its title.
qsizetype addSourceBookmarks(OutlineText &outline, QStringList lines, const PlannedSource &source,
                             const SourcePlacement &placement, const QString &toolName) {
    const OutlinePlace place = outlinePlaceOf(source.entry);
    try {
        if (source.hasRanges)
            lines = selectBookmarks(lines, selectedPages(placement.selection.ranges));
        lines = bookmarksToDepth(lines, source.entry.depth);
        return outline.addExported(lines, placement.offset, place.ownBookmarksPrefix);
    } catch (const Error &e) {
        throw Error(QString("%1 (a page in the bookmark export that %2 wrote for \"%3\")")
                        .arg(e.message(), toolName, source.entry.path));
    }
}

} // namespace

BookmarkStep::BookmarkStep(const RunPlan &plan, RunContext &run)
    : m_plan(plan), m_run(run), m_exports(std::make_unique<Exports>(plan.outlinePath)) {
    m_exports->headings = headingsBeforeSources(plan.rows);
}

BookmarkStep::~BookmarkStep() = default;

bool BookmarkStep::prepare() {
    // Nothing is written into a work folder that someone else could tamper with.
    createPrivateFolder(m_plan.folder);
    if (const QString problem = privacyProblem(m_plan.folder); !problem.isEmpty())
        return bookmarksFailed(m_run, problem);
    QFile &outlineFile = m_exports->file;
    if (!outlineFile.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        outlineFile.write(outlineFileStart()) != outlineFileStart().size() || !outlineFile.flush())
        throw Error(QString("Cannot create the file \"%1\": %2")
                        .arg(m_plan.outlinePath, outlineFile.errorString()));
    auto &links = m_exports->links;
    const int count = int(m_plan.sources.size());
    links.reserve(count);
    for (int i = 0; i < count && !m_exports->rowProblem; ++i) {
        auto &slot = links.emplace_back(
            std::make_unique<ExportSlot>(m_plan.sources.at(i).entry.path, m_plan.folder, i));
        if (!slot->subject.problem().isEmpty())
            m_exports->rowProblem = RunFailure{"Failed", slot->subject.problem(), QString()};
        else if (!slot->exportName.take())
            m_exports->rowProblem =
                RunFailure{"File conflicts", conflictText(slot->subject.path(), toolNameOf(m_plan)),
                           QString()};
        else
            m_exports->alone.append(
                bookmarkRun(bookmarkExportCommand(m_plan.bookmarkTool, slot->subject.path())));
    }
    return true;
}

// Merges source i's export, in list order; throws StageFailed once its failure is recorded.
void BookmarkStep::mergeSource(const QList<SourcePlacement> &placements, int i) {
    Exports &exports = *m_exports;
    const PlannedSource &source = m_plan.sources.at(i);
    const SourcePlacement &placement = placements.at(i);
    if (!placement.selection.error.isEmpty()) {
        bookmarksFailed(m_run, placement.selection.error);
        throw StageFailed();
    }
    addHeadings(exports.outline, exports.headings.at(i), placement.offset, m_run,
                source.entry.path);
    if (const QString title = source.entry.title(); !title.isEmpty())
        exports.outline.addTitle(title, placement.offset, outlinePlaceOf(source.entry).titleDepth);
    const std::optional<QStringList> lines = readExport(exports.links.at(i)->exportName);
    if (!lines) {
        bookmarksFailed(m_run, readFailureText(toolNameOf(m_plan)));
        throw StageFailed();
    }
    exports.links.at(i).reset();
    const qsizetype deepest =
        addSourceBookmarks(exports.outline, *lines, source, placement, toolNameOf(m_plan));
    if (deepest > 0)
        warnOfDeepBookmarks(m_run, source.entry.path, deepest);
}

void BookmarkStep::mergeRun(const QList<SourcePlacement> &placements, int c) {
    const Chunk &chunk = m_exports->chunks.at(c);
    for (int i = chunk.first; i < chunk.first + chunk.size; ++i)
        mergeSource(placements, i);
}

// Our tool exports several sources in each run.
QList<ToolRequest> BookmarkStep::exportRuns(int jobs) {
    Exports &exports = *m_exports;
    const int prepared = int(exports.alone.size());
    exports.chunks = m_plan.exportsTakeMany ? contiguousChunks(prepared, runsForMany(jobs))
                                            : contiguousChunks(prepared, prepared);
    QList<ToolRequest> runs;
    for (const Chunk &chunk : exports.chunks) {
        if (chunk.size == 1) {
            runs.append(exports.alone.at(chunk.first));
            continue;
        }
        QStringList subjects;
        for (int i = chunk.first; i < chunk.first + chunk.size; ++i)
            subjects.append(exports.links.at(i)->subject.path());
        runs.append(bookmarkRun(bookmarkExportCommand(m_plan.bookmarkTool, subjects)));
    }
    return runs;
}

bool BookmarkStep::exportAll(const JoinBeside *join, const QList<SourcePlacement> *placements) {
    Exports &exports = *m_exports;
    const int jobs = m_plan.exportJobs;
    const QList<ToolRequest> runs = exportRuns(jobs);
    BatchOptions options;
    for (const Chunk &chunk : exports.chunks)
        options.weights.push_back(chunk.size);
    if (join)
        options.stops = join->failed;
    const int count = int(m_plan.sources.size());
    try {
        exports.outcome = runSideBySide(
            runs, jobs, m_run,
            [&](int done, int current) {
                if (join && join->progress && join->running()) {
                    join->progress();
                    return;
                }
                m_run.report({RunStage::ReadingBookmarks, done + 1, count,
                              m_plan.sources.at(exports.chunks.at(current).first).entry.fileName(),
                              join && join->running()});
            },
            [&](int c, ToolResult &) {
                if (!placements) {
                    exports.unmerged.push_back(c);
                    return;
                }
                mergeRun(*placements, c);
            },
            options);
    } catch (const StageFailed &) {
        return false;
    }
    return true;
}

// The rows from first on, one run each and one after the other, merged as they come;
// false once the first failure is recorded, naming its source.
bool BookmarkStep::exportAlone(const QList<SourcePlacement> &placements, int first, int end) {
    const BatchOutcome alone = runSideBySide(
        m_exports->alone.mid(first, end - first), 1, m_run, [](int, int) {},
        [&](int k, ToolResult &) { mergeSource(placements, first + k); });
    if (alone.firstFailure < 0)
        return true;
    const int i = first + alone.firstFailure;
    m_run.fail(toolFailure(alone.results.at(alone.firstFailure), toolNameOf(m_plan)));
    return namingSource(m_run, m_exports->links.at(i)->subject.path(),
                        m_plan.sources.at(i).entry.path);
}

// A run of several sources failed: they are exported again one at a time, so that the
// failure reported is the first source's that fails on its own.
bool BookmarkStep::exportFailed(const QList<SourcePlacement> &placements, int c) {
    const Chunk &chunk = m_exports->chunks.at(c);
    const ToolResult &result = m_exports->outcome.results.at(c);
    if (chunk.size == 1) {
        m_run.fail(toolFailure(result, toolNameOf(m_plan)));
        return namingSource(m_run, m_exports->links.at(chunk.first)->subject.path(),
                            m_plan.sources.at(chunk.first).entry.path);
    }
    if (!exportAlone(placements, chunk.first, chunk.first + chunk.size))
        return false;
    return m_run.fail(toolFailure(result, toolNameOf(m_plan)));
}

bool BookmarkStep::merge(const QList<SourcePlacement> &placements) {
    Exports &exports = *m_exports;
    try {
        for (const int c : exports.unmerged)
            mergeRun(placements, c);
        exports.unmerged.clear();
        if (const int c = exports.outcome.firstFailure; c >= 0)
            return exportFailed(placements, c);
    } catch (const StageFailed &) {
        return false;
    }
    if (exports.outcome.stopped)
        throw Error("The bookmark exports stopped before their end.");
    if (exports.rowProblem)
        return m_run.fail(*exports.rowProblem);
    return true;
}

bool BookmarkStep::import(const QString &finishPlan) {
    QFile &outlineFile = m_exports->file;
    const QByteArray text = m_exports->outline.toUtf16();
    if (outlineFile.write(text) != text.size() || !outlineFile.flush())
        throw Error(QString("Cannot write the file \"%1\": %2")
                        .arg(m_plan.outlinePath, outlineFile.errorString()));
    outlineFile.close();

    m_run.report({RunStage::WritingBookmarks, 0, int(m_plan.sources.size()), QString()});
    const QString &output = m_plan.output;
    const FileIdentity before = fileIdentity(utf8ToSystem(output));
    if (!RunTool(bookmarkRun(bookmarkImportCommand(m_plan.bookmarkTool, output, m_plan.pageModeCode,
                                                   m_plan.outlinePath, finishPlan)),
                 m_run))
        return false;
    // A tool that ends well without touching the output would leave it without its
    // outline and the Run would claim success.
    if (fileIdentity(utf8ToSystem(output)) == before)
        return bookmarksFailed(m_run, importFailureText(output, toolNameOf(m_plan)));
    return true;
}

bool ApplyBookmarks(const RunRequest &request, const QString &outputName,
                    const QList<qint32> &pageCounts, RunContext &run) {
    PlanInputs inputs;
    inputs.outputName = outputName;
    RunPlan plan = planRun(request, inputs);
    // Alone, the exports have every job.
    plan.exportJobs = plan.jobs;
    if (pageCounts.size() < plan.sources.size())
        throw Error("The page counts of the sources are missing.");
    const QList<SourcePlacement> placements = placeSources(plan, pageCounts);
    BookmarkStep step(plan, run);
    return step.prepare() && step.exportAll(nullptr, &placements) && step.merge(placements) &&
           step.import(QString());
}

} // namespace qs
