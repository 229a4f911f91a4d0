// The main window's Run command: the request from the book, the settings and the marks
// that are no book's, handed to the RunController; the list rests while it runs.
#include "gui/window/Main.h"

#include "core/platform/Identity.h"
#include "core/settings/FoundTools.h"
#include "gui/window/BookDocument.h"
#include "gui/window/RunController.h"
#include "gui/window/SourceListView.h"

#include <QAction>
#include <QFrame>
#include <QMenu>

qs::RunRequest TFormMain::runRequest() const {
    qs::RunRequest request;
    request.book = m_document->book();
    // With neither assembler chosen no assembler runs.
    request.assembler = request.book.options.assembler;
    const qs::ToolPaths tools = toolPaths();
    request.pdftkPath = tools.pdftk;
    request.muPDFToolPath = tools.muPdfTool;
    request.beCyPDFMetaEditPath = tools.beCyPdfMetaEdit;
    request.img2pdfPath = tools.img2pdf;
    request.muPDFToolTakesMany = qs::isOurTool(tools.muPdfTool, "quiresmith-mupdf");
    request.outlineToolTakesMany = qs::isOurTool(tools.beCyPdfMetaEdit, "quiresmith-outline");
    request.pageModeCode = FPageModeCode.isEmpty() ? QChar('0') : FPageModeCode.front();
    request.openResult = MenuItemOpenResult->isChecked();
    request.keepPageLabels = request.book.options.pageLabels.value_or(m_settings.keepPageLabels);
    // Finishing needs our own bookmark tool, even where another imports the bookmarks.
    request.finishToolPath = qs::foundTools().beCyPdfMetaEdit;
    request.tempDir = FTempDir;
    // With a book open, the save dialog starts at the book's output file.
    request.lastDir =
        request.book.options.output.isEmpty() ? FLastDir : request.book.options.output;
    return request;
}

void TFormMain::ButtonRunClick() {
    m_run->run(runRequest());
}

bool TFormMain::runInProgress() const {
    return m_run->isRunning();
}

const QList<qint32> &TFormMain::pageCounts() const {
    return m_run->pageCounts();
}

// The list and its buttons take no changes while a Run works on them.
void TFormMain::setRunning(bool running) {
    ListView->setEnabled(!running);
    Panel1->setEnabled(!running);
    // Quit stays: it asks about the Run, as closing the window does.
    for (QAction *action : TopMenuItemFile->actions())
        action->setEnabled(!running || action == MenuItemQuit);
    updateEditMenu();
    if (running) {
        ListView->setCursor(Qt::BusyCursor);
    } else {
        ListView->unsetCursor();
        // The keys go back to the list, not to a button a Space would press.
        ListView->setFocus();
    }
}

bool TFormMain::stopRunForClose() {
    const qs::MessageAnswer answer =
        m_prompts.message(tr("A Run is still working.\r\nStop it and close the window?"),
                          qs::kAppName, qs::MessageIcon::Question, qs::MessageButtons::YesNo);
    if (answer != qs::MessageAnswer::Yes)
        return false;
    stopRunNow();
    return true;
}

void TFormMain::stopRunNow() {
    m_run->stopNow();
}
