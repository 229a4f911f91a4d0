#include "core/pipeline/SourceLookStage.h"

#include "core/names/FileNames.h"
#include "core/pipeline/RunPlan.h"
#include "core/pipeline/RunTool.h"
#include "core/platform/CodePage.h"
#include "core/platform/Error.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace qs {

namespace {

const QString kToolName = QStringLiteral("quiresmith-outline");

Error strangeAnswer(const QString &line) {
    return Error(
        QString("%1 answered \"%2\" when asked to look at a source.").arg(kToolName, line));
}

SourceLook parsedLine(const QString &line) {
    const QStringList words = line.split(' ', Qt::SkipEmptyParts);
    SourceLook look;
    if (words.value(0) == "broken") {
        look.lock = SourceLook::Lock::Broken;
        look.broken = line.section(' ', 1).trimmed();
        return look;
    }
    const QString lock = words.value(0);
    if (lock == "plain")
        look.lock = SourceLook::Lock::Plain;
    else if (lock == "encrypted")
        look.lock = SourceLook::Lock::Encrypted;
    else if (lock == "locked")
        look.lock = SourceLook::Lock::Locked;
    else if (lock != "unreadable")
        throw strangeAnswer(line);
    for (qsizetype i = 1; i < words.size(); ++i) {
        bool number = false;
        if (words.at(i) == "signed") {
            look.isSigned = true;
        } else if (words.at(i) == "damaged") {
            look.damaged = true;
        } else if (words.at(i) == "irregular") {
            look.irregular = true;
        } else if (words.at(i) == "loops") {
            look.loops = true;
        } else if (words.at(i) == "pages" && i + 1 < words.size()) {
            look.pages = words.at(++i).toInt(&number);
            if (!number || look.pages < 0)
                throw strangeAnswer(line);
        } else if (words.at(i) == "attachments" && i + 1 < words.size()) {
            look.attachments = words.at(++i).toInt(&number);
            if (!number || look.attachments < 0)
                throw strangeAnswer(line);
        } else {
            throw strangeAnswer(line);
        }
    }
    return look;
}

// Time enough to read, copy or rebuild files of this size on a slow, busy machine: a
// minute, and a second more for each megabyte. A tool past it is reading a hostile file
// endlessly.
int limitFor(const QStringList &paths) {
    qint64 bytes = 0;
    for (const QString &path : paths)
        bytes += QFileInfo(utf8ToSystem(path)).size();
    return int(std::min<qint64>(60'000 + bytes / 1'000, std::numeric_limits<int>::max()));
}

bool answerSaysWrongPassword(const QString &errorTail) {
    return errorTail.contains("the password does not open it");
}

// Makes the unencrypted, repaired copy of one row's source, beside no other copy: in a
// folder of its own, under the source's own name, which the other stages show.
// A source that opens without a password is opened so: the password the user gave is
// for the others.
// kind names the folder: "decrypted" or "repaired".
bool copySource(const RunRequest &request, const QString &tool, int row, bool locked,
                const QString &kind, RunContext &run, LookedSources &looked) {
    BookEntry &entry = looked.entries[row];
    const QString folder = QString("%1%2-%3/").arg(request.tempDir, kind).arg(row + 1);
    if (!QDir().mkpath(folder))
        throw Error(QString("Cannot create the folder \"%1\".").arg(folder));
    const QString copy = folder + fileNamePart(entry.path);
    const bool withPassword = locked && !request.password.isEmpty();
    ToolRequest run1{decryptCommand(tool, entry.path, copy, withPassword), ToolMode::WaitForExit,
                     kToolName, entry.path};
    run1.limitMs = limitFor({entry.path});
    if (withPassword)
        run1.input = request.password.toUtf8() + '\n';
    run.throwIfCancelled();
    const ToolResult result = executeTool(run1, &run);
    if (result.status == ToolResult::Status::Cancelled)
        throw RunCancelled();
    if (result.status != ToolResult::Status::Succeeded) {
        if (answerSaysWrongPassword(result.errorTail)) {
            looked.wrongPassword = entry.path;
            return run.fail({"Wrong password",
                             QString("The password given does not open \"%1\".").arg(entry.path),
                             QString()});
        }
        return run.fail(toolFailure(result, toolFileName(tool, kToolName), entry.path));
    }
    looked.copies.append({copy, request.book.entries.at(row).path});
    entry.path = copy;
    return true;
}

} // namespace

QList<SourceLook> parseSourceLooks(const QString &answer, int count) {
    QStringList lines = answer.split("\r\n");
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.size() != count)
        throw Error(QString("%1 answered for %2 files when asked to look at %3.")
                        .arg(kToolName)
                        .arg(lines.size())
                        .arg(count));
    QList<SourceLook> looks;
    for (const QString &line : std::as_const(lines))
        looks.append(parsedLine(line));
    return looks;
}

ToolCommand sourceLookCommand(const QString &toolPath, const QStringList &sources) {
    ToolCommand command{toolPath, {plainArg("--look"), plainArg("-q")}};
    for (const QString &source : sources)
        command.args.append(quotedArg(utf8ToSystem(source)));
    return command;
}

ToolCommand decryptCommand(const QString &toolPath, const QString &source, const QString &copy,
                           bool withPassword) {
    ToolCommand command{toolPath,
                        {quotedArg(utf8ToSystem(source)), plainArg("--decrypt"), quotedArg(copy)}};
    if (withPassword)
        command.args.append(plainArg("--password-stdin"));
    command.args.append(plainArg("-q"));
    return command;
}

QString signedSourcesWarning(const QStringList &sources) {
    if (sources.isEmpty())
        return QString();
    QStringList named;
    for (const QString &source : sources)
        named.append(QString("\"%1\"").arg(source));
    return QString("%1 %2 signed. The bound file holds %3 signature as it was, but a signature "
                   "covers only the file it was made for: viewers will show it as broken.")
        .arg(named.join(", "), sources.size() == 1 ? "is" : "are",
             sources.size() == 1 ? "its" : "their");
}

QString passwordNeededText(const QStringList &sources) {
    QStringList named;
    for (const QString &source : sources)
        named.append(QString("\"%1\"").arg(source));
    return QString("%1 can only be opened with a password. Give the password to bind %2.")
        .arg(named.join(", "), sources.size() == 1 ? "it" : "them");
}

QString repairedSourceWarning(const QString &source) {
    return QString("\"%1\" was damaged; it was bound from a repaired copy.").arg(source);
}

// qpdf's reasons in words, where there are words for them.
QString brokenReason(const QString &qpdfSays) {
    if (qpdfSays.contains("trailer"))
        return "its cross-reference table and trailer are missing";
    if (qpdfSays.contains("catalog", Qt::CaseInsensitive) || qpdfSays.contains("/Root"))
        return "its catalog, which leads to its pages, is missing";
    if (qpdfSays.contains("pages tree") || qpdfSays.contains("/Pages"))
        return "its page tree is broken";
    return "qpdf cannot read it";
}

QString unrepairableText(const QString &source, const QString &qpdfSays) {
    return QString("\"%1\" is damaged and could not be repaired: %2. qpdf said: %3")
        .arg(source, brokenReason(qpdfSays), qpdfSays);
}

QString noPagesText(const QString &source) {
    return QString("\"%1\" has no pages, so there is nothing of it to bind. Leave it out.")
        .arg(source);
}

namespace {

// Looks at the sources with our tool in one run, the answers in the rows' order.
class Looker {
public:
    Looker(const QString &tool, RunContext &run, LookedSources &looked)
        : m_tool(tool), m_run(run), m_looked(looked) {}

    bool lookAt(const QList<int> &rows, QList<SourceLook> &looks) {
        QStringList paths;
        for (const int row : rows)
            paths.append(m_looked.entries.at(row).path);
        QString answer;
        ToolRequest look{sourceLookCommand(m_tool, paths), ToolMode::CaptureOutput, kToolName};
        look.limitMs = limitFor(paths);
        if (!RunTool(look, m_run, &answer))
            return false;
        looks = parseSourceLooks(answer, int(paths.size()));
        return true;
    }

private:
    QString m_tool;
    RunContext &m_run;
    LookedSources &m_looked;
};

// What a repair mends for this Run: what qpdf repaired while reading, a page tree that
// the assemblers walk otherwise than qpdf, and an outline loop, on which pdftk runs out
// of stack (MuPDF and our tool end the loop by themselves).
bool needsRepair(const SourceLook &look, Assembler assembler) {
    return look.damaged || look.irregular || (look.loops && assembler == Assembler::Pdftk);
}

bool isEncrypted(const SourceLook &look) {
    return look.lock == SourceLook::Lock::Encrypted || look.lock == SourceLook::Lock::Locked;
}

// A PDF that qpdf cannot read is rebuilt by MuPDF, which rebuilds more than qpdf does
// (a trailer lost, a catalog to find again), into a folder of its own; the copy must
// then read, or the source is refused, named, with what qpdf said of it.
bool rebuild(const RunRequest &request, int row, const SourceLook &look, RunContext &run,
             LookedSources &looked) {
    const QString source = request.book.entries.at(row).path;
    const auto refuse = [&](const QString &toolSays) {
        return run.fail({"Failed", unrepairableText(source, look.broken), toolSays});
    };
    if (request.muPDFToolPath.isEmpty())
        return refuse(QString());
    const QString folder = QString("%1rebuilt-%2/").arg(request.tempDir).arg(row + 1);
    if (!QDir().mkpath(folder))
        throw Error(QString("Cannot create the folder \"%1\".").arg(folder));
    const QString copy = folder + fileNamePart(source);
    const ToolCommand command{
        request.muPDFToolPath,
        {plainArg("repair"), quotedArg(utf8ToSystem(source)), quotedArg(utf8ToSystem(copy))}};
    run.throwIfCancelled();
    ToolRequest rebuilding{command, ToolMode::WaitForExit, "quiresmith-mupdf", source};
    rebuilding.limitMs = limitFor({source});
    const ToolResult result = executeTool(rebuilding, &run);
    if (result.status == ToolResult::Status::Cancelled)
        throw RunCancelled();
    if (result.status != ToolResult::Status::Succeeded)
        return refuse(result.errorTail);
    looked.copies.append({copy, source});
    looked.entries[row].path = copy;
    return true;
}

bool rebuildBroken(const RunRequest &request, Looker &looker, const QList<int> &rows,
                   QList<SourceLook> &looks, RunContext &run, LookedSources &looked) {
    QList<int> broken;
    for (const int row : rows)
        if (looks.at(row).lock == SourceLook::Lock::Broken) {
            if (!rebuild(request, row, looks.at(row), run, looked))
                return false;
            broken.append(row);
        }
    QList<SourceLook> again;
    if (broken.isEmpty() || !looker.lookAt(broken, again))
        return broken.isEmpty();
    for (qsizetype i = 0; i < broken.size(); ++i) {
        const int row = broken.at(i);
        const QString source = request.book.entries.at(row).path;
        if (again.at(i).lock == SourceLook::Lock::Broken ||
            again.at(i).lock == SourceLook::Lock::Unreadable)
            return run.fail({"Failed", unrepairableText(source, looks.at(row).broken), QString()});
        looks[row] = again.at(i);
        run.warn(repairedSourceWarning(source));
    }
    return true;
}

// Every encrypted source is bound from an unencrypted copy, whether the assembler could
// read it or not: both assemblers then bind the same pages. A damaged one is bound from
// a repaired copy; the unencrypted copy is repaired too.
bool makeCopies(const RunRequest &request, const QString &tool, const QList<int> &rows,
                const QList<SourceLook> &looks, RunContext &run, LookedSources &looked) {
    for (const int row : rows) {
        const SourceLook &look = looks.at(row);
        const bool repair = needsRepair(look, request.assembler);
        if (!isEncrypted(look) && !repair)
            continue;
        const bool locked = look.lock == SourceLook::Lock::Locked;
        const bool rebuilt = looked.entries.at(row).path != request.book.entries.at(row).path;
        if (!copySource(request, tool, row, locked, isEncrypted(look) ? "decrypted" : "repaired",
                        run, looked))
            return false;
        if (repair && !rebuilt)
            run.warn(repairedSourceWarning(request.book.entries.at(row).path));
    }
    return true;
}

// The pages, signatures and attachments the look found, once every source is open.
bool takeFindings(const RunRequest &request, const QList<int> &rows, const QList<SourceLook> &looks,
                  RunContext &run, LookedSources &looked) {
    QStringList signedSources;
    for (const int row : rows) {
        const SourceLook &look = looks.at(row);
        if (look.pages == 0)
            return run.fail({"Failed", noPagesText(request.book.entries.at(row).path), QString()});
        looked.pages[row] = look.pages;
        looked.attachments[row] = look.attachments > 0;
        if (look.isSigned)
            signedSources.append(request.book.entries.at(row).path);
    }
    if (const QString warning = signedSourcesWarning(signedSources); !warning.isEmpty())
        run.warn(warning);
    return true;
}

} // namespace

bool lookAtSources(const RunRequest &request, RunContext &run, LookedSources &looked) {
    looked.entries = request.book.entries;
    looked.attachments = QList<bool>(looked.entries.size(), false);
    looked.pages = QList<int>(looked.entries.size(), -1);
    const QString tool = ourBookmarkTool(request);
    if (tool.isEmpty() || looked.entries.isEmpty())
        return true;
    Looker looker(tool, run, looked);
    // An image is no PDF: it has no lock, signature or attachment to look for.
    QList<int> rows;
    for (int i = 0; i < looked.entries.size(); ++i)
        if (!namesImage(looked.entries.at(i).path))
            rows.append(i);
    if (rows.isEmpty())
        return true;
    QList<SourceLook> found;
    if (!looker.lookAt(rows, found))
        return false;
    SourceLook image;
    image.lock = SourceLook::Lock::Plain;
    QList<SourceLook> looks(looked.entries.size(), image);
    QList<int> locked;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        looks[rows.at(i)] = found.at(i);
        if (found.at(i).lock != SourceLook::Lock::Locked)
            continue;
        locked.append(rows.at(i));
        if (request.password.isEmpty())
            looked.needPassword.append(looked.entries.at(rows.at(i)).path);
    }
    if (!looked.needPassword.isEmpty())
        return run.fail({"Password needed", passwordNeededText(looked.needPassword), QString()});
    if (!rebuildBroken(request, looker, rows, looks, run, looked))
        return false;
    if (!makeCopies(request, tool, rows, looks, run, looked))
        return false;
    // What a locked source holds shows only once it is open.
    QList<SourceLook> opened;
    if (!locked.isEmpty() && !looker.lookAt(locked, opened))
        return false;
    for (qsizetype i = 0; i < locked.size(); ++i)
        looks[locked.at(i)] = opened.at(i);
    return takeFindings(request, rows, looks, run, looked);
}

} // namespace qs
