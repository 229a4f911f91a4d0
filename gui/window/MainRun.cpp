// The main window's Run command: asks for the output, hands the list and the options
// to the binding run on a thread of its own, shows its progress, lets the user stop
// it, and tells how it ended.
#include "gui/window/Main.h"

#include "core/book/Headings.h"
#include "core/pipeline/BindJob.h"
#include "core/pipeline/RunBind.h"
#include "core/platform/SourceChecks.h"
#include "core/platform/Identity.h"
#include "core/settings/FoundTools.h"
#include "gui/common/ErrorReport.h"
#include "gui/window/BookModel.h"
#include "gui/window/RunProgressPanel.h"
#include "gui/window/SourceListView.h"

#include <QAction>
#include <QBoxLayout>
#include <QFrame>
#include <QMenu>

void TFormMain::setupRunProgress(QBoxLayout *column) {
    PanelRunProgress = new RunProgressPanel(centralWidget() ? centralWidget() : this);
    column->addWidget(PanelRunProgress);
    connect(PanelRunProgress, &RunProgressPanel::cancelClicked, this,
            [this] { ButtonRunCancelClick(); });
}

qs::RunRequest TFormMain::runRequest() const {
    qs::RunRequest request;
    request.book = currentBook();
    // The pdftk item is asked first; with neither checked no assembler runs.
    if (MenuItemUsePdftk->isChecked())
        request.assembler = qs::Assembler::Pdftk;
    else if (MenuItemUseMuPDFTool->isChecked())
        request.assembler = qs::Assembler::MuPDFTool;
    const qs::ToolPaths tools = toolPaths();
    request.pdftkPath = tools.pdftk;
    request.muPDFToolPath = tools.muPdfTool;
    request.beCyPDFMetaEditPath = tools.beCyPdfMetaEdit;
    request.muPDFToolTakesMany = qs::isOurTool(tools.muPdfTool, "quiresmith-mupdf");
    request.outlineToolTakesMany = qs::isOurTool(tools.beCyPdfMetaEdit, "quiresmith-outline");
    request.pageModeCode = FPageModeCode.isEmpty() ? QChar('0') : FPageModeCode.front();
    request.openResult = MenuItemOpenResult->isChecked();
    request.keepPageLabels = MenuItemKeepPageLabels->isChecked();
    // Finishing needs our own bookmark tool, even where another imports the bookmarks.
    request.finishToolPath = qs::foundTools().beCyPdfMetaEdit;
    request.tempDir = FTempDir;
    // With a book open, the save dialog starts at the book's output file.
    request.lastDir =
        request.book.options.output.isEmpty() ? FLastDir : request.book.options.output;
    return request;
}

void TFormMain::ButtonRunClick() {
    const qs::RunRequest request = runRequest();
    // Files moved or deleted since they were added stop the Run before it asks anything.
    FBook->recheckFiles();
    if (const QStringList missing = qs::missingSources(qs::sourcePaths(request.book));
        !missing.isEmpty()) {
        qs::presentFailure({"Failed", qs::missingSourcesMessage(missing), QString()}, m_prompts);
        return;
    }
    // A heading at the end has no page to point at: said before the output is asked for.
    if (const int row = qs::headingWithoutSource(request.book.entries); row >= 0) {
        qs::presentFailure(
            {"Failed", qs::headingWithoutSourceMessage(request.book.entries.at(row)), QString()},
            m_prompts);
        return;
    }
    const QString output = qs::askOutputName(request, m_prompts);
    if (output.isEmpty())
        return;
    rememberOutput(output);
    FPageCounts.clear();
    m_run = new qs::BindJob(request, output, this);
    connect(m_run, &qs::BindJob::progressed, PanelRunProgress, &RunProgressPanel::showProgress);
    connect(m_run, &qs::BindJob::finished, this,
            [this] { qs::guarded(m_prompts, [this] { RunFinished(); }); });
    setRunning(true);
    PanelRunProgress->begin(int(qs::sourcePaths(request.book).size()));
    m_run->start();
}

void TFormMain::ButtonRunCancelClick() {
    if (!m_run)
        return;
    m_run->cancel();
    PanelRunProgress->showCancelling();
}

void TFormMain::RunFinished() {
    if (!m_run)
        return; // already finished while the window was closing
    qs::BindJob *job = std::exchange(m_run, nullptr);
    job->deleteLater();
    const qs::RunResult result = job->result();
    FPageCounts = result.pageCounts;
    setRunning(false);
    PanelRunProgress->end(result.outcome == qs::RunOutcome::Cancelled);
    qs::presentOutcome(result, job->request(), job->outputName(), m_prompts);
}

// The list and its buttons take no changes while a Run works on them.
void TFormMain::setRunning(bool running) {
    ListView->setEnabled(!running);
    Panel1->setEnabled(!running);
    for (QAction *action : TopMenuItemFile->actions())
        action->setEnabled(!running);
    updateEditMenu();
    if (running)
        ListView->setCursor(Qt::BusyCursor);
    else
        ListView->unsetCursor();
}

bool TFormMain::stopRunForClose() {
    const qs::MessageAnswer answer =
        m_prompts.message("A Run is still working.\r\nStop it and close the window?", qs::kAppName,
                          qs::MessageIcon::Question, qs::MessageButtons::YesNo);
    if (answer != qs::MessageAnswer::Yes)
        return false;
    stopRunNow();
    return true;
}

void TFormMain::stopRunNow() {
    if (qs::BindJob *job = std::exchange(m_run, nullptr)) {
        // The Run's own clean-up (tools ended, its files removed) is done before we go.
        job->cancel();
        job->wait();
        FPageCounts = job->result().pageCounts;
        delete job;
        setRunning(false);
    }
}
