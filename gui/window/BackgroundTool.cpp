/*
 * Runs one tool asynchronously and reports its outcome through a callback. The constructor wires
 * the signals, then starts the timer and the process; output gathers in members until finished
 * turns it into a Result. Time limit, output limit and stop all just kill the process group, and
 * the flags they set, or the size reached, tell finished afterwards why the tool ended.
 */
#include "gui/window/BackgroundTool.h"

#include "core/platform/ProcessGroup.h"

#include <QFileInfo>

#include <csignal>
#include <unistd.h>
#include <utility>

namespace {
// No answer a page count or a picture needs comes near this; a tool that talks more is cut off.
constexpr qsizetype kMaxOutput = 64 * 1024 * 1024;
} // namespace

BackgroundTool::BackgroundTool(const qs::ToolCommand &command, int limitMs, Done done,
                               QObject *parent)
    : QObject(parent), m_done(std::move(done)), m_program(QFileInfo(command.program).fileName()) {
    // Must come before the start: killGroup signals the group by the tool's own process id.
    qs::startsInOwnGroup(m_process);
    // A tool that reads its input meets the end at once instead of waiting for it.
    m_process.setStandardInputFile(QProcess::nullDevice());
    connect(&m_process, &QProcess::readyReadStandardOutput, this, [this] {
        m_output += m_process.readAllStandardOutput();
        if (m_output.size() > kMaxOutput)
            killGroup();
    });
    connect(&m_process, &QProcess::readyReadStandardError, this,
            [this] { m_errors.append(m_process.readAllStandardError()); });
    connect(&m_process, &QProcess::finished, this, &BackgroundTool::finished);
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Other errors, such as a crash, are followed by the finished signal; a failed start is
        // not, so it is reported from here.
        if (error != QProcess::FailedToStart)
            return;
        m_failedToStart = true;
        finished(-1, QProcess::CrashExit);
    });
    m_limit.setSingleShot(true);
    connect(&m_limit, &QTimer::timeout, this, [this] {
        m_timedOut = true;
        killGroup();
    });
    m_limit.start(limitMs);
    m_process.start(command.program, command.arguments());
}

BackgroundTool::~BackgroundTool() {
    // The kill below would otherwise call finished on an object being destroyed.
    m_process.disconnect(this);
    if (m_process.state() != QProcess::NotRunning) {
        killGroup();
        m_process.waitForFinished(5000);
    }
}

void BackgroundTool::stop() {
    m_stopped = true;
    m_limit.stop();
    killGroup();
    // A running tool is deleted by finished once the kill has taken effect; without one, no signal
    // would come.
    if (m_process.state() == QProcess::NotRunning)
        deleteLater();
}

// SIGKILL at once: these tools write nothing of ours that would need cleaning up.
void BackgroundTool::killGroup() {
    const qint64 group = m_process.processId();
    // A negative id addresses the whole group. The id is 0 when nothing runs, and kill with 0
    // would hit this program's own group.
    if (group > 0)
        ::kill(-pid_t(group), SIGKILL);
}

void BackgroundTool::finished(int exitCode, QProcess::ExitStatus status) {
    if (!m_done)
        return; // already reported (a failed start may also report its end)
    m_limit.stop();
    m_output += m_process.readAllStandardOutput();
    m_errors.append(m_process.readAllStandardError());
    // Emptying m_done makes a second call return at the top.
    const Done done = std::exchange(m_done, nullptr);
    deleteLater();
    if (m_stopped)
        return;
    Result result;
    if (m_failedToStart) {
        // The causes come before the exit status, since a tool killed for time or size also ends
        // as crashed.
        result.reason = QString("%1 could not be started.").arg(m_program);
    } else if (m_timedOut) {
        result.reason = QString("%1 took too long and was stopped.").arg(m_program);
    } else if (m_output.size() > kMaxOutput) {
        result.reason = QString("%1 answered too much.").arg(m_program);
    } else if (status != QProcess::NormalExit || exitCode != 0) {
        const QString why = reasonOf(m_errors.summary());
        result.reason = why.isEmpty() ? QString("%1 failed.").arg(m_program)
                                      : QString("%1: %2").arg(m_program, why);
    } else {
        result.succeeded = true;
        result.output = m_output;
    }
    done(result);
}

// "error: a", "warning: b", "error: c" gives "c"; without an error line, all lines are joined by
// spaces.
QString BackgroundTool::reasonOf(const QString &summary) {
    const QStringList lines = summary.split('\n', Qt::SkipEmptyParts);
    QString lastError;
    for (const QString &line : lines)
        if (line.startsWith("error: "))
            lastError = line.mid(7).trimmed();
    return lastError.isEmpty() ? lines.join(' ').trimmed() : lastError;
}
