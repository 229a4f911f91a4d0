#include "core/pipeline/RunTool.h"

#include "core/platform/CodePage.h"
#include "core/platform/ProcessGroup.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace qs {

namespace {

constexpr qsizetype kErrorTailBytes = 4096;
constexpr qsizetype kErrorTailLines = 12;
// How long one wait lasts before the pipes are emptied again.
constexpr int kPollMs = 25;

QProcessEnvironment environmentFrom(const QStringList &entries) {
    QProcessEnvironment env;
    for (const QString &entry : entries) {
        const qsizetype eq = entry.indexOf('=');
        if (eq > 0)
            env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    return env;
}

// Keeps the last bytes of a stream that may be endless.
class Tail {
public:
    void append(const QByteArray &chunk) {
        m_bytes += chunk;
        if (m_bytes.size() > 2 * kErrorTailBytes) {
            m_bytes = m_bytes.right(kErrorTailBytes);
            m_cut = true;
        }
    }
    QString lastLines() const {
        QByteArray bytes = m_bytes.right(kErrorTailBytes);
        bool cut = m_cut || bytes.size() < m_bytes.size();
        QStringList lines = QString::fromUtf8(bytes).split('\n');
        if (cut && !lines.isEmpty())
            lines.removeFirst(); // a line whose start is gone
        for (QString &line : lines)
            line = line.trimmed();
        lines.removeAll(QString());
        if (lines.size() > kErrorTailLines)
            lines = lines.mid(lines.size() - kErrorTailLines);
        return lines.join('\n');
    }

private:
    QByteArray m_bytes;
    bool m_cut = false;
};

} // namespace

QString withCrLfLineEnds(const QByteArray &bytes) {
    const QString text = systemToUtf8(QString::fromUtf8(bytes));
    QString result;
    result.reserve(text.size() + text.size() / 16 + 2);
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != '\r' && c != '\n')
            continue;
        result += QStringView(text).sliced(lineStart, i - lineStart);
        result += QLatin1String("\r\n");
        if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n')
            ++i;
        lineStart = i + 1;
    }
    if (lineStart < text.size()) {
        result += QStringView(text).sliced(lineStart);
        result += QLatin1String("\r\n");
    }
    return result;
}

ToolResult executeTool(const ToolRequest &request, const RunContext *run) {
    ToolResult result;
    QProcess process;
    startsInOwnGroup(process);
    if (!request.environment.isEmpty())
        process.setProcessEnvironment(environmentFrom(request.environment));
    const bool capture = request.mode == ToolMode::CaptureOutput;
    if (!capture)
        process.setStandardOutputFile(QProcess::nullDevice());

    process.start(request.command.program, request.command.arguments());
    if (!process.waitForStarted(-1)) {
        result.status = ToolResult::Status::FailedToStart;
        return result;
    }
    // Nothing is ever written: a tool that reads its input meets its end at once.
    process.closeWriteChannel();

    QByteArray output;
    Tail errors;
    for (;;) {
        if (run && run->cancelRequested()) {
            endProcessGroup(process);
            result.status = ToolResult::Status::Cancelled;
            return result;
        }
        const bool finished = process.waitForFinished(kPollMs);
        output += process.readAllStandardOutput();
        errors.append(process.readAllStandardError());
        if (finished || process.state() == QProcess::NotRunning)
            break;
    }
    output += process.readAllStandardOutput();
    errors.append(process.readAllStandardError());

    result.errorTail = errors.lastLines();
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

RunFailure toolFailure(const ToolResult &result, const QString &toolName) {
    RunFailure failure{"Failed", QString(), result.errorTail};
    switch (result.status) {
    case ToolResult::Status::Succeeded:
    case ToolResult::Status::Cancelled:
        return {};
    case ToolResult::Status::FailedToStart:
        return {"Failed", "Failed to run " + toolName, QString()};
    case ToolResult::Status::Crashed:
        failure.text = QString("%1 stopped abnormally.").arg(toolName);
        break;
    case ToolResult::Status::Failed:
        failure.text = QString("%1 failed with exit status %2.").arg(toolName).arg(result.exitCode);
        break;
    }
    if (failure.errorTail.isEmpty())
        failure.text += " It reported nothing.";
    return failure;
}

bool RunTool(const ToolRequest &request, RunContext &run, QString *output) {
    run.throwIfCancelled();
    ToolResult result = executeTool(request, &run);
    if (result.status == ToolResult::Status::Cancelled)
        throw RunCancelled();
    if (result.status != ToolResult::Status::Succeeded)
        return run.fail(toolFailure(result, request.toolName));
    if (output)
        *output = std::move(result.output);
    return true;
}

} // namespace qs
