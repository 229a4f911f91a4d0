#include "core/pipeline/ContentsStage.h"

#include "core/pipeline/ContentsPlan.h"
#include "core/pipeline/PageSelection.h"
#include "core/pipeline/RunTool.h"
#include "core/pipeline/StampStage.h"
#include "core/platform/CodePage.h"
#include "core/platform/Error.h"
#include "core/platform/FileIdentity.h"
#include "core/platform/Folders.h"

#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <optional>

namespace qs {

namespace {

const QString kOutlineToolName = QStringLiteral("quiresmith-outline");
const QString kContentsToolName = QStringLiteral("quiresmith-contents");

QString findOurs(const QString &name, const QString &programDir) {
    const QString beside = QStandardPaths::findExecutable(name, {programDir});
    return beside.isEmpty() ? QStandardPaths::findExecutable(name) : beside;
}

bool contentsFailed(RunContext &run, const QString &text) {
    return run.fail({"Failed", text, QString()});
}

// The stage's files go when the stage does, however it ends.
class StageFiles {
public:
    explicit StageFiles(const QString &folder)
        : request(folder + "contents-request.txt"), pages(folder + "contents.pdf"),
          links(folder + "contents-links.txt") {}
    StageFiles(const StageFiles &) = delete;
    StageFiles &operator=(const StageFiles &) = delete;
    ~StageFiles() {
        for (const QString &path : {request, pages, links})
            QFile::remove(path);
    }
    const QString request, pages, links;
};

void writeRequest(const QString &path, const QByteArray &text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw Error(QString("Cannot write the file \"%1\": %2").arg(path, file.errorString()));
}

} // namespace

ContentsTools foundContentsTools(const QString &programDir) {
    const QString dir = programDir.isEmpty() ? appDir() : programDir;
    return {findOurs(kOutlineToolName, dir), findOurs(kContentsToolName, dir)};
}

qint64 pagesBeforeContents(const Book &book, const QList<qint32> &pageCounts) {
    if (!book.options.contents.afterFirst || book.entries.isEmpty() || pageCounts.isEmpty())
        return 0;
    const ResolvedPages first = sourceSelection(book.entries.first(), pageCounts.first());
    if (!first.error.isEmpty())
        return 0;
    const qint64 count = selectedCount(first.ranges);
    // With odd starts the cover's blank back comes before the contents, which then
    // begin on a right-hand page as every source does.
    const bool blankAfter = book.options.oddStarts && count % 2 == 1 && book.entries.size() > 1;
    return count + (blankAfter ? 1 : 0);
}

ToolCommand contentsDescribeCommand(const QString &outlineTool, const QString &output) {
    return {outlineTool, {quotedArg(utf8ToSystem(output)), plainArg("--describe"), plainArg("-q")}};
}

ToolCommand contentsLayoutCommand(const QString &contentsTool, const QString &request,
                                  const QString &pages, const QString &links) {
    return {contentsTool, {quotedArg(request), quotedArg(pages), quotedArg(links)}};
}

ToolCommand contentsInsertCommand(const QString &outlineTool, const QString &output,
                                  const QString &pages, const QString &links, qint64 at,
                                  const QString &title, bool linearize, const QString &stampPlan) {
    ToolCommand command{outlineTool,
                        {quotedArg(utf8ToSystem(output)), plainArg("--contents"), quotedArg(pages),
                         plainArg("--links"), quotedArg(links), plainArg("--at"),
                         plainArg(QString::number(at)), plainArg("--title"), quotedArg(title),
                         plainArg("-q")}};
    if (linearize)
        command.args.insert(command.args.size() - 1, plainArg("--linearize"));
    if (!stampPlan.isEmpty()) {
        command.args.insert(command.args.size() - 1, plainArg("--stamp"));
        command.args.insert(command.args.size() - 1, quotedArg(stampPlan));
    }
    return command;
}

bool ApplyContents(const RunRequest &request, const QString &outputName,
                   const QList<qint32> &pageCounts, RunContext &run, const ContentsTools &tools) {
    const ContentsOptions &options = request.book.options.contents;
    if (!options.enabled)
        return true;
    for (const auto &[path, name] :
         {std::pair{tools.outline, kOutlineToolName}, std::pair{tools.contents, kContentsToolName}})
        if (path.isEmpty())
            return contentsFailed(run,
                                  QString("The contents page needs %1, which was found neither "
                                          "beside the program nor on PATH.")
                                      .arg(name));
    run.report({RunStage::WritingContents, 0, int(request.book.entries.size()), QString()});

    QString description;
    if (!RunTool({contentsDescribeCommand(tools.outline, outputName), ToolMode::CaptureOutput,
                  kOutlineToolName, outputName},
                 run, &description))
        return false;
    const DescribedPdf pdf = parseDescription(description);
    const qint64 at = std::min(pagesBeforeContents(request.book, pageCounts), pdf.pages);

    const StageFiles files(request.tempDir);
    std::optional<StampPlanFile> stamping;
    if (request.book.options.stamp.enabled())
        stamping.emplace(request, pageCounts, tools.contents);
    const QString stampPlan = stamping ? stamping->path() : QString();
    // With odd starts the sources after the contents start on odd pages as well.
    const qsizetype sources = sourcePaths(request.book).size();
    const bool sourcesAfter = options.afterFirst ? sources > 1 : sources > 0;
    writeRequest(files.request,
                 contentsRequestText(pdf, options, at,
                                     request.book.options.oddStarts && sourcesAfter, stampPlan));
    if (!RunTool({contentsLayoutCommand(tools.contents, files.request, files.pages, files.links),
                  ToolMode::WaitForExit, kContentsToolName},
                 run))
        return false;

    const FileIdentity before = fileIdentity(utf8ToSystem(outputName));
    if (!RunTool({contentsInsertCommand(tools.outline, outputName, files.pages, files.links, at,
                                        contentsHeading(options), request.book.options.linearize,
                                        stampPlan),
                  ToolMode::WaitForExit, kOutlineToolName, outputName},
                 run))
        return false;
    // A tool that ends well without touching the output would leave it without its
    // contents and the Run would claim success.
    if (fileIdentity(utf8ToSystem(outputName)) == before)
        return contentsFailed(run, QString("%1 did not put the contents pages into \"%2\".")
                                       .arg(kOutlineToolName, outputName));
    return true;
}

} // namespace qs
