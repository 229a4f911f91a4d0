// The main window's Run command: hands the list and the options to the binding run.
#include "gui/window/Main.h"

#include "core/pipeline/RunBind.h"
#include "gui/window/SourceListView.h"

#include <QAction>

qs::RunRequest TFormMain::runRequest() const {
    qs::RunRequest request;
    for (int row = 0; row < rowCount(); ++row) {
        const QTreeWidgetItem *item = ListView->topLevelItem(row);
        request.rows.append({item->text(SourceListView::FileNameColumn),
                             item->text(SourceListView::TitleColumn),
                             item->text(SourceListView::PathColumn)});
    }
    // The pdftk item is asked first; with neither checked no assembler runs.
    if (MenuItemUsePdftk->isChecked())
        request.assembler = qs::Assembler::Pdftk;
    else if (MenuItemUseMuPDFTool->isChecked())
        request.assembler = qs::Assembler::MuPDFTool;
    const qs::ToolPaths tools = toolPaths();
    request.pdftkPath = tools.pdftk;
    request.muPDFToolPath = tools.muPdfTool;
    request.beCyPDFMetaEditPath = tools.beCyPdfMetaEdit;
    request.pageModeCode = FPageModeCode.isEmpty() ? QChar('0') : FPageModeCode.front();
    request.openResult = MenuItemOpenResult->isChecked();
    request.tempDir = FTempDir;
    request.lastDir = FLastDir;
    return request;
}

void TFormMain::ButtonRunClick() {
    qs::runBind(runRequest(), m_prompts, FPageCounts);
}
