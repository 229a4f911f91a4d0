/*
 * Runs one outside tool to its end and turns the outcome into a result or a failure message.
 * executeTool starts the process and then polls it, emptying its pipes and watching for
 * cancellation and the time limit. RunTool puts this into a Run: cancellation becomes an
 * exception, and other bad ends go through toolFailure to the Run's fail().
 */
#include "core/pipeline/RunTool.h"

#include "core/pipeline/ToolErrors.h"
#include "core/platform/CodePage.h"
#include "core/platform/LineSplit.h"
#include "core/platform/ProcessGroup.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

namespace qs {

namespace {

// How long one wait lasts before the pipes are emptied again.
constexpr int kPollMs = 25;

} // namespace

QString withCrLfLineEnds(const QByteArray &bytes) {
    const QString text = systemToUtf8(QString::fromUtf8(bytes));
    QString result;
    // Only an estimate, one line end per 16 characters: 1600 characters reserve 1702. Shorter
    // lines merely make the string grow again.
    result.reserve(text.size() + text.size() / 16 + 2);
    for (const QString &line : splitAtLineEnds(text))
        result += line + QLatin1String("\r\n");
    return result;
}

QString toolFileName(const QString &program, const QString &role) {
    const QFileInfo file(program);
    // What cannot run is named by its role, as the executors' settings name it.
    return file.isFile() && file.isExecutable() ? file.fileName() : role;
}

// Without a Run nothing can cancel the tool; it ends by itself or at its time limit.
ToolResult executeTool(const ToolRequest &request, const RunContext *run) {
    return executeTool(request, [run] { return run && run->cancelRequested(); });
}

// Both callbacks and ends() run on the calling thread, so a slow one delays the next emptying of
// the pipes. With onOutput the bytes go there as they come, possibly as an empty array, and
// result.output stays empty.
ToolResult executeTool(const ToolRequest &request, const std::function<bool()> &ends,
                       const std::function<void(const QByteArray &)> &onOutput,
                       const std::function<void(qint64)> &onStarted) {
    ToolResult result;
    QProcess process;
    // Must come before start(), since it settles how the process is started; endProcessGroup later
    // relies on the group to reach the tool's children.
    startsInOwnGroup(process);
    const bool capture = request.mode == ToolMode::CaptureOutput;
    if (!capture)
        process.setStandardOutputFile(QProcess::nullDevice());

    process.start(request.command.program, request.command.arguments());
    if (!process.waitForStarted(-1)) {
        result.status = ToolResult::Status::FailedToStart;
        return result;
    }
    // A Run killed outright takes the tool and its children with it.
    const GroupGuard guard(process.processId());
    if (onStarted)
        onStarted(process.processId());
    // Only the input is written: a tool that reads more meets its end at once.
    if (!request.input.isEmpty())
        process.write(request.input);
    // QProcess closes the channel only after the bytes written above have gone out, so the input
    // is not cut short.
    process.closeWriteChannel();

    QByteArray output;
    const auto takeOutput = [&] {
        if (onOutput)
            onOutput(process.readAllStandardOutput());
        else
            output += process.readAllStandardOutput();
    };
    ToolErrors errors;
    QElapsedTimer running;
    running.start();
    for (;;) {
        // Asked before the time limit, so a tool that is both cancelled and late counts as
        // cancelled. Its output and errors are dropped.
        if (ends()) {
            endProcessGroup(process);
            result.status = ToolResult::Status::Cancelled;
            return result;
        }
        // A limit of 0 or less means none.
        if (request.limitMs > 0 && running.hasExpired(request.limitMs)) {
            endProcessGroup(process);
            errors.append(process.readAllStandardError());
            result.errorTail = errors.summary();
            result.status = ToolResult::Status::TimedOut;
            return result;
        }
        const bool finished = process.waitForFinished(kPollMs);
        takeOutput();
        errors.append(process.readAllStandardError());
        // waitForFinished also returns false for a process that has already ended, so the state is
        // checked too; otherwise the loop could go on without end.
        if (finished || process.state() == QProcess::NotRunning)
            break;
    }
    takeOutput();
    errors.append(process.readAllStandardError());

    result.errorTail = errors.summary();
    // Comes before the exit code is read, which means nothing after a crash.
    if (process.exitStatus() == QProcess::CrashExit) {
        result.status = ToolResult::Status::Crashed;
        return result;
    }
    result.exitCode = process.exitCode();
    result.status =
        result.exitCode == 0 ? ToolResult::Status::Succeeded : ToolResult::Status::Failed;
    if (capture)
        result.output = withCrLfLineEnds(output);
    return result;
}

// Builds a message such as: pdftk failed with exit status 3 on "a.pdf". Success and cancellation
// give an empty failure, as neither is to be reported.
RunFailure toolFailure(const ToolResult &result, const QString &toolName, const QString &subject) {
    const QString on = subject.isEmpty() ? QString() : QString(" on \"%1\"").arg(subject);
    RunFailure failure{"Failed", QString(), result.errorTail};
    switch (result.status) {
    case ToolResult::Status::Succeeded:
    case ToolResult::Status::Cancelled:
        return {};
    case ToolResult::Status::FailedToStart:
        return {"Failed", "Failed to run " + toolName, QString()};
    case ToolResult::Status::Crashed:
        failure.text = QString("%1 stopped abnormally%2.").arg(toolName, on);
        break;
    case ToolResult::Status::Failed:
        failure.text =
            QString("%1 failed with exit status %2%3.").arg(toolName).arg(result.exitCode).arg(on);
        break;
    case ToolResult::Status::TimedOut:
        failure.text = QString("%1 was stopped: it worked%2 for longer than a file of its size "
                               "can take, as it does on a file damaged so that it reads it "
                               "endlessly.")
                           .arg(toolName, on);
        // Returns before the hints and the remark on silence: the text already gives the cause,
        // and the tool was stopped from here.
        return failure;
    }
    // The Java hint is sought only when the stack hint finds nothing. A hint goes in front, with
    // the plain message kept below it.
    QString hint = outOfStackHint(toolName, result.errorTail, subject);
    if (hint.isEmpty())
        hint = javaExceptionHint(toolName, result.errorTail, subject);
    if (!hint.isEmpty())
        failure.text = hint + "\n\n" + failure.text;
    if (failure.errorTail.isEmpty())
        failure.text += " It reported nothing.";
    return failure;
}

// Checks for cancellation first, so a cancelled Run starts no further tool. When the tool fails,
// *output is left untouched; when it succeeds without capturing, *output becomes empty.
bool RunTool(const ToolRequest &request, RunContext &run, QString *output) {
    run.throwIfCancelled();
    ToolResult result = executeTool(request, &run);
    if (result.status == ToolResult::Status::Cancelled)
        throw RunCancelled();
    // A tool that failed on a source replaced under it is told as the replacement (fail()).
    if (result.status != ToolResult::Status::Succeeded)
        return run.fail(toolFailure(result, toolFileName(request.command.program, request.toolName),
                                    request.subject));
    if (output)
        *output = std::move(result.output);
    return true;
}

} // namespace qs
