#include "gui/window/RunController.h"

#include "core/book/Headings.h"
#include "core/pipeline/BindJob.h"
#include "core/pipeline/RunBind.h"
#include "core/platform/SourceChecks.h"
#include "gui/common/ErrorReport.h"
#include "gui/window/BookDocument.h"
#include "gui/window/BookModel.h"
#include "gui/window/RunProgressPanel.h"

RunController::RunController(BookDocument &document, qs::Prompts &prompts, RunProgressPanel *panel,
                             QObject *parent)
    : QObject(parent), m_document(document), m_prompts(prompts), PanelRunProgress(panel) {
    connect(PanelRunProgress, &RunProgressPanel::cancelClicked, this, [this] { cancel(); });
}

RunController::~RunController() = default;

void RunController::run(const qs::RunRequest &request) {
    // Files moved or deleted since they were added stop the Run before it asks anything.
    m_document.model()->recheckFiles();
    if (const QStringList missing = qs::missingSources(qs::sourceFiles(request.book));
        !missing.isEmpty()) {
        qs::presentFailure({tr("Failed"), qs::missingSourcesMessage(missing), QString()},
                           m_prompts);
        return;
    }
    // A heading at the end has no page to point at: said before the output is asked for.
    if (const int row = qs::headingWithoutSource(request.book.entries); row >= 0) {
        qs::presentFailure({tr("Failed"),
                            qs::headingWithoutSourceMessage(request.book.entries.at(row)),
                            QString()},
                           m_prompts);
        return;
    }
    const QString output = qs::askOutputName(request, m_prompts);
    if (output.isEmpty())
        return;
    m_document.setOutput(output);
    start(request, output);
}

void RunController::start(const qs::RunRequest &request, const QString &output) {
    FPageCounts.clear();
    m_run = new qs::BindJob(request, output, this);
    connect(m_run, &qs::BindJob::progressed, PanelRunProgress, &RunProgressPanel::showProgress);
    connect(m_run, &qs::BindJob::finished, this,
            [this] { qs::guarded(m_prompts, [this] { finished(); }); });
    emit runningChanged(true);
    PanelRunProgress->begin(int(qs::sourcePaths(request.book).size()));
    m_run->start();
}

void RunController::cancel() {
    if (!m_run)
        return;
    m_run->cancel();
    PanelRunProgress->showCancelling();
}

void RunController::finished() {
    if (!m_run)
        return; // already finished while the window was closing
    qs::BindJob *job = std::exchange(m_run, nullptr);
    job->deleteLater();
    const qs::RunResult result = job->result();
    FPageCounts = result.pageCounts;
    emit runningChanged(false);
    PanelRunProgress->end(result.outcome == qs::RunOutcome::Cancelled);
    if (runAgainWithPassword(result, *job))
        return;
    qs::presentOutcome(result, job->request(), job->outputName(), m_prompts);
}

bool RunController::runAgainWithPassword(const qs::RunResult &result, const qs::BindJob &job) {
    // A password that did not open a source is asked again, with the reason, until one
    // does or the user cancels.
    if ((result.needPassword.isEmpty() && result.wrongPassword.isEmpty()) || !result.failure)
        return false;
    // The password lives in this Run's request alone: no setting or book keeps it.
    const QString password = m_prompts.password(result.failure->text + "\n\n" + tr("Password:"),
                                                result.failure->caption);
    if (password.isEmpty())
        return true;
    qs::RunRequest request = job.request();
    request.password = password;
    start(request, job.outputName());
    return true;
}

void RunController::stopNow() {
    if (qs::BindJob *job = std::exchange(m_run, nullptr)) {
        // The Run's own clean-up (tools ended, its files removed) is done before we go.
        job->cancel();
        job->wait();
        FPageCounts = job->result().pageCounts;
        delete job;
        emit runningChanged(false);
    }
}
