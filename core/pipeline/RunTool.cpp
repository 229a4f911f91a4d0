#include "core/pipeline/RunTool.h"

#include "core/platform/CodePage.h"
#include "core/platform/LineSplit.h"

#include <QProcess>

namespace qs {

namespace {

constexpr qsizetype kErrorTailBytes = 4096;
constexpr qsizetype kErrorTailLines = 12;
// How long one wait lasts before the pipes are emptied again.
constexpr int kPollMs = 25;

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
    for (const QString &line : splitAtLineEnds(text))
        result += line + QLatin1String("\r\n");
    return result;
}

ToolResult executeTool(const ToolRequest &request) {
    ToolResult result;
    QProcess process;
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

QString toolFailureText(const ToolResult &result, const QString &toolName) {
    QString text;
    switch (result.status) {
    case ToolResult::Status::Succeeded:
        return QString();
    case ToolResult::Status::FailedToStart:
        return "Failed to run " + toolName;
    case ToolResult::Status::Crashed:
        text = QString("%1 stopped abnormally.").arg(toolName);
        break;
    case ToolResult::Status::Failed:
        text = QString("%1 failed with exit status %2.").arg(toolName).arg(result.exitCode);
        break;
    }
    if (result.errorTail.isEmpty())
        return text + " It reported nothing.";
    return text + " It reported:\n\n" + result.errorTail;
}

bool RunTool(const ToolRequest &request, Prompts &prompts, QString *output) {
    ToolResult result = executeTool(request);
    if (result.status != ToolResult::Status::Succeeded) {
        prompts.message(toolFailureText(result, request.toolName), "Failed", MessageIcon::Stop,
                        MessageButtons::Ok);
        return false;
    }
    if (output)
        *output = std::move(result.output);
    return true;
}

} // namespace qs
