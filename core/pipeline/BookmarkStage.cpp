#include "core/pipeline/BookmarkStage.h"

#include "core/book/Headings.h"
#include "core/pipeline/Chunks.h"
#include "core/pipeline/ExportSubject.h"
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

// The bookmark tool as the user is told of it: by the file that runs.
QString toolNameOf(const RunRequest &request) {
    return toolFileName(request.beCyPDFMetaEditPath, QStringLiteral("BeCyPDFMetaEdit"));
}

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

// Anything under the name that is not a folder, a dangling symlink included, is
// someone's file and must survive.
bool nameTaken(const QString &path) {
    const QFileInfo info(path);
    return info.isSymLink() || (info.exists() && !info.isDir());
}

// Keeps the export's name for the tool during one row: a user's file of that name
// goes aside, and when the row is done, however it ends, the export is deleted
// and the user's file is put back.
class ExportName {
public:
    explicit ExportName(const QString &source)
        : m_export(utf8ToSystem(exportFileName(source))),
          m_backup(utf8ToSystem(exportBackupName(source))) {}
    ExportName(const ExportName &) = delete;
    ExportName &operator=(const ExportName &) = delete;
    ~ExportName() { giveBack(); }

    // False when a user's file holds the name and cannot be moved aside; then
    // nothing has changed and nothing will be cleaned up.
    bool take() {
        if (nameTaken(m_export)) {
            if (!QFile::rename(m_export, m_backup))
                return false;
            m_backedUp = true;
        }
        m_taken = true;
        return true;
    }

    // Deletes the export and moves the user's file back; their outcome is not
    // examined: a file that stays under the backup name shows up as a conflict
    // on a later run instead of being lost.
    void giveBack() {
        if (!m_taken)
            return;
        m_taken = false;
        QFile::remove(m_export);
        if (m_backedUp)
            QFile::rename(m_backup, m_export);
        m_backedUp = false;
    }

    const QString &path() const { return m_export; }

private:
    QString m_export;
    QString m_backup;
    bool m_taken = false;
    bool m_backedUp = false;
};

// One row's link and export name, kept until its export is merged.
struct ExportSlot {
    ExportSlot(const QString &source, const QString &workDir, qsizetype row)
        : subject(source, workDir, row), exportName(subject.path()) {}
    ExportSubject subject;
    ExportName exportName;
};

// A row's export could not be merged; the failure is recorded in the Run.
struct StageFailed {};

// The merged outline file lives only as long as the stage.
class RemovedOnExit {
public:
    explicit RemovedOnExit(const QString &path) : m_path(path) {}
    RemovedOnExit(const RemovedOnExit &) = delete;
    RemovedOnExit &operator=(const RemovedOnExit &) = delete;
    ~RemovedOnExit() { QFile::remove(m_path); }

private:
    QString m_path;
};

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

bool ApplyBookmarks(const RunRequest &request, const QString &outputName,
                    const QList<qint32> &pageCounts, RunContext &run, const JoinBeside *join,
                    const QString &finishPlan) {
    // The assembler counted the sources only; headings are bookmarks alone.
    const QList<BookEntry> rows = sourceEntries(request.book.entries);
    const QList<QList<BookEntry>> headingsBefore = headingsBeforeSources(request.book.entries);
    const bool countsAtEnd = join && join->planAfterCounts;
    const auto checkCounts = [&] {
        if (pageCounts.size() < rows.size())
            throw Error("The page counts of the sources are missing.");
    };
    if (!countsAtEnd)
        checkCounts();

    // Nothing is written into a work folder that someone else could tamper with.
    createPrivateFolder(request.tempDir);
    if (const QString problem = privacyProblem(request.tempDir); !problem.isEmpty())
        return bookmarksFailed(run, problem);
    const QString outlinePath = mergedOutlinePath(request.tempDir);
    const RemovedOnExit outlineFileRemoval(outlinePath);
    QFile outlineFile(outlinePath);
    if (!outlineFile.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        outlineFile.write(outlineFileStart()) != outlineFileStart().size() || !outlineFile.flush())
        throw Error(QString("Cannot create the file \"%1\": %2")
                        .arg(outlinePath, outlineFile.errorString()));

    // The links, and the export names beside them, for the rows in list order. A row
    // whose link or name cannot be had ends the list: the rows before it are exported
    // and merged first, as one row after the other always did, then it is reported.
    const int count = int(rows.size());
    std::vector<std::unique_ptr<ExportSlot>> links;
    QList<ToolRequest> exports;
    std::optional<RunFailure> rowProblem;
    links.reserve(count);
    exports.reserve(count);
    for (int i = 0; i < count && !rowProblem; ++i) {
        auto &slot =
            links.emplace_back(std::make_unique<ExportSlot>(rows.at(i).path, request.tempDir, i));
        if (!slot->subject.problem().isEmpty())
            rowProblem = RunFailure{"Failed", slot->subject.problem(), QString()};
        else if (!slot->exportName.take())
            rowProblem =
                RunFailure{"File conflicts",
                           conflictText(slot->subject.path(), toolNameOf(request)), QString()};
        else
            exports.append(bookmarkRun(
                bookmarkExportCommand(request.beCyPDFMetaEditPath, slot->subject.path())));
    }

    // Each export is merged in list order as soon as it and those before it are there.
    OutlineText outline;
    qint64 pageOffset = 0;
    const auto merge = [&](int i) {
        const BookEntry &row = rows.at(i);
        const ResolvedPages selection = sourceSelection(row, pageCounts.at(i));
        if (!selection.error.isEmpty()) {
            bookmarksFailed(run, selection.error);
            throw StageFailed();
        }
        // The headings above the source point at its first page.
        qsizetype deepHeadings = 0;
        for (const BookEntry &heading : headingsBefore.at(i)) {
            const qsizetype depth = outlinePlaceOf(heading).titleDepth;
            outline.addTitle(heading.title(), pageOffset, depth);
            if (depth >= OutlineText::kDeepestLevel)
                ++deepHeadings;
        }
        if (deepHeadings > 0)
            warnOfDeepHeadings(run, row.path, deepHeadings);
        const OutlinePlace place = outlinePlaceOf(row);
        if (const QString title = row.title(); !title.isEmpty())
            outline.addTitle(title, pageOffset, place.titleDepth);
        const QString &nestingPrefix = place.ownBookmarksPrefix;
        ExportName &exportName = links.at(i)->exportName;
        QFile exportFile(exportName.path());
        QByteArray bytes;
        if (exportFile.open(QIODevice::ReadOnly))
            bytes = exportFile.readAll();
        if (!exportFile.isOpen() || exportFile.error() != QFileDevice::NoError) {
            bookmarksFailed(run, readFailureText(toolNameOf(request)));
            throw StageFailed();
        }
        exportFile.close();
        QStringList exportLines = decodeExport(bytes);
        bytes.clear();
        exportName.giveBack();
        links.at(i).reset();

        qsizetype deepest = 0;
        try {
            // With ranges the bookmarks move onto the selected pages first.
            if (!row.pages.trimmed().isEmpty())
                exportLines = selectBookmarks(exportLines, selectedPages(selection.ranges));
            exportLines = bookmarksToDepth(exportLines, row.depth);
            deepest = outline.addExported(exportLines, pageOffset, nestingPrefix);
        } catch (const Error &e) {
            throw Error(QString("%1 (a page in the bookmark export that %2 wrote for \"%3\")")
                            .arg(e.message(), toolNameOf(request), row.path));
        }
        if (deepest > 0)
            warnOfDeepBookmarks(run, row.path, deepest);
        pageOffset += selectedCount(selection.ranges);
    };
    // The rows from first on, one run each and one after the other, merged as they come;
    // false once the first failure is recorded, naming its source.
    const auto exportAlone = [&](int first, int end) {
        const BatchOutcome alone = runSideBySide(
            exports.mid(first, end - first), 1, run, [](int, int) {},
            [&](int k, ToolResult &) { merge(first + k); });
        if (alone.firstFailure < 0)
            return true;
        const int i = first + alone.firstFailure;
        run.fail(toolFailure(alone.results.at(alone.firstFailure), toolNameOf(request)));
        return namingSource(run, links.at(i)->subject.path(), rows.at(i).path);
    };

    // Our tool exports several rows in each run. While the join runs beside, it holds one
    // of the jobs.
    const int jobs =
        join ? std::max(1, effectiveJobs(request.jobs) - 1) : effectiveJobs(request.jobs);
    const int prepared = int(exports.size());
    const std::vector<Chunk> chunks = request.outlineToolTakesMany
                                          ? contiguousChunks(prepared, runsForMany(jobs))
                                          : contiguousChunks(prepared, prepared);
    QList<ToolRequest> runs;
    BatchOptions options;
    for (const Chunk &chunk : chunks) {
        options.weights.push_back(chunk.size);
        if (chunk.size == 1) {
            runs.append(exports.at(chunk.first));
            continue;
        }
        QStringList subjects;
        for (int i = chunk.first; i < chunk.first + chunk.size; ++i)
            subjects.append(links.at(i)->subject.path());
        runs.append(bookmarkRun(bookmarkExportCommand(request.beCyPDFMetaEditPath, subjects)));
    }
    if (join)
        options.stops = join->failed;
    BatchOutcome outcome;
    bool stageFailed = false;
    // With the counts still to come, the exports wait on disk to be merged.
    std::vector<int> exported;
    try {
        outcome = runSideBySide(
            runs, jobs, run,
            [&](int done, int current) {
                if (countsAtEnd && join->running()) {
                    join->progress();
                    return;
                }
                run.report({RunStage::ReadingBookmarks, done + 1, count,
                            rows.at(chunks.at(current).first).fileName(), join && join->running()});
            },
            [&](int c, ToolResult &) {
                if (countsAtEnd) {
                    exported.push_back(c);
                    return;
                }
                for (int i = chunks.at(c).first; i < chunks.at(c).first + chunks.at(c).size; ++i)
                    merge(i);
            },
            options);
    } catch (const StageFailed &) {
        stageFailed = true;
    }
    // The join came first when one tool ran after the other: its failure is the Run's.
    if (join && !join->finish())
        return false;
    if (stageFailed)
        return false;
    QString plan = finishPlan;
    if (countsAtEnd) {
        checkCounts();
        plan = join->planAfterCounts();
        try {
            for (const int c : exported)
                for (int i = chunks.at(c).first; i < chunks.at(c).first + chunks.at(c).size; ++i)
                    merge(i);
        } catch (const StageFailed &) {
            return false;
        }
    }
    try {
        if (const int c = outcome.firstFailure; c >= 0) {
            const Chunk &chunk = chunks.at(c);
            if (chunk.size == 1) {
                run.fail(toolFailure(outcome.results.at(c), toolNameOf(request)));
                return namingSource(run, links.at(chunk.first)->subject.path(),
                                    rows.at(chunk.first).path);
            }
            if (!exportAlone(chunk.first, chunk.first + chunk.size))
                return false;
            return run.fail(toolFailure(outcome.results.at(c), toolNameOf(request)));
        }
    } catch (const StageFailed &) {
        return false;
    }
    if (outcome.stopped)
        throw Error("The bookmark exports stopped before their end.");
    if (rowProblem)
        return run.fail(*rowProblem);

    const QByteArray text = outline.toUtf16();
    if (outlineFile.write(text) != text.size() || !outlineFile.flush())
        throw Error(QString("Cannot write the file \"%1\": %2")
                        .arg(outlinePath, outlineFile.errorString()));
    outlineFile.close();

    run.report({RunStage::WritingBookmarks, 0, count, QString()});
    const FileIdentity before = fileIdentity(utf8ToSystem(outputName));
    if (!RunTool(bookmarkRun(bookmarkImportCommand(request.beCyPDFMetaEditPath, outputName,
                                                   request.pageModeCode, outlinePath, plan)),
                 run))
        return false;
    // A tool that ends well without touching the output would leave it without its
    // outline and the Run would claim success.
    if (fileIdentity(utf8ToSystem(outputName)) == before)
        return bookmarksFailed(run, importFailureText(outputName, toolNameOf(request)));
    return true;
}

} // namespace qs
