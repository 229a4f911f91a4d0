/*
 * Runs bindSources on a worker thread that fills m_result, while progress and the end come back as
 * queued calls on the job's own thread.
 */
#include "core/pipeline/BindJob.h"

#include <QPointer>
#include <QThread>

namespace qs {

BindJob::BindJob(RunRequest request, QString outputName, QObject *parent)
    : QObject(parent), m_request(std::move(request)), m_outputName(std::move(outputName)),
      m_run([this](const RunProgress &progress) {
          // Called on the work's thread; the signal goes out on ours.
          QMetaObject::invokeMethod(
              this, [this, progress] { emit progressed(progress); }, Qt::QueuedConnection);
      }) {}

BindJob::~BindJob() {
    if (!m_thread)
        return;
    // The worker uses m_request, m_run and m_result through this, so it must end before they are
    // destroyed; cancelling first shortens the wait.
    cancel();
    wait();
}

void BindJob::start() {
    m_thread = QThread::create([this] { m_result = bindSources(m_request, m_outputName, m_run); });
    m_thread->setParent(this);
    connect(m_thread, &QThread::finished, this, &BindJob::finished, Qt::QueuedConnection);
    m_thread->start();
}

void BindJob::cancel() {
    m_run.cancel();
}

bool BindJob::isRunning() const {
    // Also false before start(), while there is no thread yet.
    return m_thread && m_thread->isRunning();
}

void BindJob::wait() {
    if (m_thread)
        m_thread->wait();
}

} // namespace qs
