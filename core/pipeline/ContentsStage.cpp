/*
 * Puts contents pages into the output PDF with three tool runs: the outline tool describes the
 * output, the contents tool lays out pages from a request, and the outline tool inserts them.
 * ApplyContents drives these in order, since each run needs what the one before it produced. The
 * description comes back as captured text; the request, the pages and the links pass through files
 * in the Run's folder. Failures leave in two ways: false from a tool run or a recorded failure, or
 * a thrown Error when the description or the request file fails.
 */
#include "core/pipeline/ContentsStage.h"

#include "core/pipeline/ContentsPlan.h"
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

// A tool beside the program wins over one on PATH. An empty result means that neither place has
// it, which ApplyContents reports by the tool's name.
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
    // The file names are appended as they are, so the folder has to end in a slash.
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
    // QSaveFile puts the request in place only at commit, so a write that fails halfway leaves no
    // partial request under this name.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw Error(QString("Cannot write the file \"%1\": %2").arg(path, file.errorString()));
}

} // namespace

ContentsTools foundContentsTools(const QString &programDir) {
    const QString dir = programDir.isEmpty() ? appDir() : programDir;
    return {findOurs(kOutlineToolName, dir), findOurs(kContentsToolName, dir)};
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
    // Options are inserted before the last argument, which keeps "-q" at the end.
    if (linearize)
        command.args.insert(command.args.size() - 1, plainArg("--linearize"));
    if (!stampPlan.isEmpty()) {
        // Each insert lands just before "-q", so the flag has to go in first and its value second:
        // "--stamp PLAN -q".
        command.args.insert(command.args.size() - 1, plainArg("--stamp"));
        command.args.insert(command.args.size() - 1, quotedArg(stampPlan));
    }
    return command;
}

bool ApplyContents(const RunPlan &plan, const QList<SourcePlacement> &placements, RunContext &run) {
    if (!plan.contents)
        return true;
    const ContentsTools &tools = plan.ours;
    // Both tools are looked for before either runs, so a missing contents tool is reported before
    // the output is described.
    for (const auto &[path, name] :
         {std::pair{tools.outline, kOutlineToolName}, std::pair{tools.contents, kContentsToolName}})
        if (path.isEmpty())
            return contentsFailed(run,
                                  QString("The contents page needs %1, which was found neither "
                                          "beside the program nor on PATH.")
                                      .arg(name));
    const int sources = int(plan.sources.size());
    run.report({RunStage::WritingContents, 0, sources, QString()});

    const QString &output = plan.output;
    QString description;
    if (!RunTool({contentsDescribeCommand(tools.outline, output), ToolMode::CaptureOutput,
                  kOutlineToolName, output},
                 run, &description))
        return false;
    const DescribedPdf pdf = parseDescription(description);
    // Held to the pages the output really has: 12 pages expected before the contents of a 10-page
    // output give 10, which puts them at the end.
    const qint64 at = std::min(pagesBeforeContents(plan, placements), pdf.pages);

    // Declared before the files exist, so that each return below and each exception removes
    // whatever has been written by then.
    const StageFiles files(plan.folder);
    // Declared outside the condition so that it outlives both the layout and the insertion, which
    // are given its path.
    std::optional<StampPlanFile> stamping;
    if (plan.stamp == StampWrite::Contents)
        stamping.emplace(plan, placements);
    // An empty path stands for no stamp, and both the request and the insert command then leave
    // their stamp parts out.
    const QString stampPlan = stamping ? stamping->path() : QString();
    const ContentsOptions &options = plan.options.contents;
    // The request gets the same position as the insert command below. The page numbers are worked
    // out from it, so two different values would print numbers that miss their pages.
    writeRequest(files.request,
                 contentsRequestText(pdf, options, at, contentsFillEvenPages(plan), stampPlan));
    if (!RunTool({contentsLayoutCommand(tools.contents, files.request, files.pages, files.links),
                  ToolMode::WaitForExit, kContentsToolName},
                 run))
        return false;

    // Taken right before the insertion, so that a difference afterwards comes from that run and
    // not from an earlier step.
    const FileIdentity before = fileIdentity(utf8ToSystem(output));
    if (!RunTool(
            {contentsInsertCommand(tools.outline, output, files.pages, files.links, at,
                                   contentsHeading(options), plan.linearizeInContents, stampPlan),
             ToolMode::WaitForExit, kOutlineToolName, output},
            run))
        return false;
    // A tool that ends well without touching the output would leave it without its
    // contents and the Run would claim success.
    if (fileIdentity(utf8ToSystem(output)) == before)
        return contentsFailed(run, QString("%1 did not put the contents pages into \"%2\".")
                                       .arg(kOutlineToolName, output));
    return true;
}

} // namespace qs
