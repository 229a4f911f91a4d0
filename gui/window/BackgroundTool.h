#pragma once

#include "core/pipeline/ToolCommand.h"
#include "core/pipeline/ToolErrors.h"

#include <QByteArray>
#include <QObject>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <functional>

// One outside tool run for the window without ever waiting on it: started in a process
// group of its own, its output gathered as it comes, and ended with everything it started
// when it outlives its time limit, when it is stopped or when its owner goes. The window's
// thread never blocks on it, except for the moment the group takes to die when it is
// destroyed while the tool still runs.
class BackgroundTool : public QObject {
    Q_OBJECT
public:
    struct Result {
        bool succeeded = false;
        QByteArray output; // standard output, when it succeeded
        QString reason;    // why it failed, for the user; empty when it succeeded
    };
    using Done = std::function<void(const Result &)>;

    // Starts the tool; done is called once, when it has ended on its own (not when stopped),
    // and the object then deletes itself later.
    BackgroundTool(const qs::ToolCommand &command, int limitMs, Done done,
                   QObject *parent = nullptr);
    ~BackgroundTool() override;

    // Ends the tool's group without waiting and without calling done.
    void stop();

    // The line of a tool's error summary that says best what failed: MuPDF's last
    // "error: " line, else every line of it.
    static QString reasonOf(const QString &summary);

private:
    void finished(int exitCode, QProcess::ExitStatus status);
    void killGroup();

    QProcess m_process;
    QTimer m_limit;
    QByteArray m_output;
    qs::ToolErrors m_errors;
    Done m_done;
    QString m_program;
    bool m_stopped = false;
    bool m_timedOut = false;
    bool m_failedToStart = false;
};
