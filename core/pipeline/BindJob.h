#pragma once

#include "core/pipeline/BindSources.h"

#include <QObject>

class QThread;

namespace qs {

// One Run's work (bindSources) on a thread of its own, so that the thread that
// starts it stays free to show progress and to cancel. Its signals arrive on the
// thread that made the job.
class BindJob : public QObject {
    Q_OBJECT
public:
    BindJob(RunRequest request, QString outputName, QObject *parent = nullptr);
    // A job still working is cancelled and waited for, so that its clean-up is done.
    ~BindJob() override;

    void start();
    // Asks the Run to stop; finished() follows once the tools have ended and the Run
    // has cleaned up.
    void cancel();
    bool isRunning() const;
    // Blocks until the work has ended (finished() is still delivered later).
    void wait();

    const QString &outputName() const { return m_outputName; }
    const RunRequest &request() const { return m_request; }
    // Valid once the work has ended.
    const RunResult &result() const { return m_result; }

signals:
    void progressed(const qs::RunProgress &progress);
    void finished();

private:
    const RunRequest m_request;
    const QString m_outputName;
    RunContext m_run;
    RunResult m_result;
    QThread *m_thread = nullptr;
};

} // namespace qs
