#pragma once

#include "core/pipeline/RunRequest.h"

#include <QList>
#include <QObject>

class BookDocument;
class RunProgressPanel;

namespace qs {
class BindJob;
struct RunResult;
class Prompts;
} // namespace qs

// The Run as the window starts it: the checks before it, the output asked for and kept
// with the book, the binding on a thread of its own with its progress shown, Cancel, and
// how it ended.
class RunController : public QObject {
    Q_OBJECT
public:
    RunController(BookDocument &document, qs::Prompts &prompts, RunProgressPanel *panel,
                  QObject *parent = nullptr);
    ~RunController() override;

    bool isRunning() const { return m_run != nullptr; }
    // One page count per source (headings have none), in list order, as the last Run's
    // assembler read them.
    const QList<qint32> &pageCounts() const { return FPageCounts; }

    // Checks the sources, asks for the output and starts the Run.
    void run(const qs::RunRequest &request);
    // Asks the Run at work to stop; it ends as a cancelled Run.
    void cancel();
    // Ends a Run at work, if any, and waits until it has cleaned up; asks nothing.
    void stopNow();

signals:
    // A Run began or ended: the list and its commands take no changes meanwhile.
    void runningChanged(bool running);

private:
    void start(const qs::RunRequest &request, const QString &output);
    void finished();
    // A Run that stopped for a password, or for a wrong one, asks for it and, given one,
    // runs again with it.
    bool runAgainWithPassword(const qs::RunResult &result, const qs::BindJob &job);

    BookDocument &m_document;
    qs::Prompts &m_prompts;
    RunProgressPanel *PanelRunProgress;
    QList<qint32> FPageCounts;
    qs::BindJob *m_run = nullptr;
};
