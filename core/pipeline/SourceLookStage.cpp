#include "core/pipeline/SourceLookStage.h"

#include "core/names/FileNames.h"
#include "core/pipeline/RunPlan.h"
#include "core/pipeline/RunTool.h"
#include "core/platform/CodePage.h"
#include "core/platform/Error.h"

#include <QDir>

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

bool answerSaysWrongPassword(const QString &errorTail) {
    return errorTail.contains("the password does not open it");
}

// Makes the unencrypted copy of one row's source, beside no other copy: in a folder of
// its own, under the source's own name, which the other stages show.
// A source that opens without a password is opened so: the password the user gave is
// for the others.
bool decrypt(const RunRequest &request, const QString &tool, int row, bool locked, RunContext &run,
             LookedSources &looked) {
    BookEntry &entry = looked.entries[row];
    const QString folder = QString("%1decrypted-%2/").arg(request.tempDir).arg(row + 1);
    if (!QDir().mkpath(folder))
        throw Error(QString("Cannot create the folder \"%1\".").arg(folder));
    const QString copy = folder + fileNamePart(entry.path);
    const bool withPassword = locked && !request.password.isEmpty();
    ToolRequest run1{decryptCommand(tool, entry.path, copy, withPassword), ToolMode::WaitForExit,
                     kToolName, entry.path};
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
    looked.copies.append({copy, entry.path});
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

bool lookAtSources(const RunRequest &request, RunContext &run, LookedSources &looked) {
    looked.entries = request.book.entries;
    looked.attachments = QList<bool>(looked.entries.size(), false);
    const QString tool = ourBookmarkTool(request);
    if (tool.isEmpty() || looked.entries.isEmpty())
        return true;
    const auto lookAt = [&](const QList<int> &rows, QList<SourceLook> &looks) {
        QStringList paths;
        for (const int row : rows)
            paths.append(looked.entries.at(row).path);
        QString answer;
        if (!RunTool({sourceLookCommand(tool, paths), ToolMode::CaptureOutput, kToolName}, run,
                     &answer))
            return false;
        looks = parseSourceLooks(answer, int(paths.size()));
        return true;
    };
    // An image is no PDF: it has no lock, signature or attachment to look for.
    QList<int> rows;
    for (int i = 0; i < looked.entries.size(); ++i)
        if (!namesImage(looked.entries.at(i).path))
            rows.append(i);
    if (rows.isEmpty())
        return true;
    QList<SourceLook> found;
    if (!lookAt(rows, found))
        return false;
    QList<SourceLook> looks(looked.entries.size(), SourceLook{SourceLook::Lock::Plain});
    for (qsizetype i = 0; i < rows.size(); ++i)
        looks[rows.at(i)] = found.at(i);
    QList<int> locked;
    for (const int row : std::as_const(rows)) {
        if (looks.at(row).lock == SourceLook::Lock::Locked) {
            locked.append(row);
            if (request.password.isEmpty())
                looked.needPassword.append(looked.entries.at(row).path);
        }
    }
    if (!looked.needPassword.isEmpty())
        return run.fail({"Password needed", passwordNeededText(looked.needPassword), QString()});
    // Every encrypted source, whether the assembler could read it or not: both
    // assemblers then bind the same unencrypted pages.
    for (const int row : std::as_const(rows))
        if (looks.at(row).lock == SourceLook::Lock::Encrypted ||
            looks.at(row).lock == SourceLook::Lock::Locked)
            if (!decrypt(request, tool, row, looks.at(row).lock == SourceLook::Lock::Locked, run,
                         looked))
                return false;
    // What a locked source holds shows only once it is open.
    QList<SourceLook> opened;
    if (!locked.isEmpty() && !lookAt(locked, opened))
        return false;
    for (qsizetype i = 0; i < locked.size(); ++i)
        looks[locked.at(i)] = opened.at(i);
    QStringList signedSources;
    for (const int row : std::as_const(rows)) {
        looked.attachments[row] = looks.at(row).attachments > 0;
        if (looks.at(row).isSigned)
            signedSources.append(request.book.entries.at(row).path);
    }
    if (const QString warning = signedSourcesWarning(signedSources); !warning.isEmpty())
        run.warn(warning);
    return true;
}

} // namespace qs
