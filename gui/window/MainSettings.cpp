// The main window's settings, Options menu and tool-readiness note.
#include "gui/window/Main.h"

#include "core/platform/CodePage.h"
#include "core/settings/FoundTools.h"
#include "core/settings/IniDocument.h"
#include "core/settings/Settings.h"
#include "core/settings/ToolNote.h"
#include "gui/common/ErrorReport.h"
#include "gui/dialogs/toolsetting.h"
#include "gui/window/BookModel.h"
#include "gui/window/SourceListView.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>

// Looked up afresh each time, so tools installed or moved while the window is open are
// followed at the next note, menu or Run.
qs::ToolPaths TFormMain::toolPaths() const {
    return qs::toolsInUse({FPdftkPath, FMuPDFToolPath, FBeCyPDFMetaEditPath}, qs::foundTools());
}

void TFormMain::ReadWriteSettings(bool load) {
    qs::IniDocument document = qs::IniDocument::load(FConfigFile);
    if (load) {
        bool changed = false;
        // Check marks set from code run no click handler: those hang on triggered.
        const qs::Settings settings = qs::settingsAtStart(document, changed);
        MenuItemFileNameAsBookMark->setChecked(settings.fileNameAsBookmark);
        MenuItemPageModeBookmark->setChecked(settings.pageModeAsBookmark);
        MenuItemOpenResult->setChecked(settings.openResult);
        MenuItemStayOnTop->setChecked(settings.stayOnTop);
        MenuItemKeepPageLabels->setChecked(settings.keepPageLabels);
        MenuItemUsePdftk->setChecked(settings.usePdftk);
        MenuItemUseMuPDFTool->setChecked(settings.useMuPdfTool);
        FPdftkPath = settings.paths.pdftk;
        FMuPDFToolPath = settings.paths.muPdfTool;
        FBeCyPDFMetaEditPath = settings.paths.beCyPdfMetaEdit;
        m_recentBooks = settings.recentBooks;
        FWindowGeometry = settings.windowGeometry;
        FColumnWidths = settings.columnWidths;
        FPreviewShown = settings.previewShown;
        FPreviewWidth = settings.previewWidth;
        if (changed)
            document.save(FConfigFile);
    } else {
        qs::Settings settings;
        settings.fileNameAsBookmark = MenuItemFileNameAsBookMark->isChecked();
        settings.pageModeAsBookmark = MenuItemPageModeBookmark->isChecked();
        settings.openResult = MenuItemOpenResult->isChecked();
        settings.stayOnTop = MenuItemStayOnTop->isChecked();
        settings.keepPageLabels = MenuItemKeepPageLabels->isChecked();
        settings.usePdftk = MenuItemUsePdftk->isChecked();
        settings.useMuPdfTool = MenuItemUseMuPDFTool->isChecked();
        // Only the paths the user saved: found ones stay out of the file.
        settings.paths = {FPdftkPath, FMuPDFToolPath, FBeCyPDFMetaEditPath};
        settings.recentBooks = m_recentBooks;
        settings.windowGeometry = FWindowGeometry;
        settings.columnWidths = FColumnWidths;
        settings.previewShown = FPreviewShown;
        settings.previewWidth = FPreviewWidth;
        qs::writeSettings(settings, document);
        document.save(FConfigFile);
    }
    UpdateNote();
    UpdatePageModeCode();
    if (MenuItemStayOnTop->isChecked())
        setStayOnTop(true);
    FEditRow = kNoRow;
}

void TFormMain::UpdatePageModeCode() {
    FPageModeCode = qs::pageModeCode(MenuItemPageModeBookmark->isChecked());
}

void TFormMain::UpdateNote() {
    const qs::ToolNote note =
        qs::toolNote(toolPaths(), MenuItemUsePdftk->isChecked(), MenuItemUseMuPDFTool->isChecked());
    FToolsReady = note.toolsReady;
    if (!FToolsReady) {
        LabelPanelInfo->setText(note.text);
        PanelInfo->show();
    } else {
        PanelInfo->hide();
    }
}

void TFormMain::setStayOnTop(bool onTop) {
    if (windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    const bool wasVisible = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Changing a window's flags hides it; bring it back as it was.
    if (wasVisible)
        show();
}

void TFormMain::TopMenuItemOptionsClick() {
    const qs::OptionsEnabled enabled = qs::optionsEnabled(toolPaths());
    MenuItemFileNameAsBookMark->setEnabled(enabled.fileNameAsBookmark);
    MenuItemPageModeBookmark->setEnabled(enabled.pageModeBookmark);
    MenuItemUsePdftk->setEnabled(enabled.usePdftk);
    MenuItemUseMuPDFTool->setEnabled(enabled.useMuPdfTool);
}

void TFormMain::MenuItemPageModeBookmarkClick() {
    UpdatePageModeCode();
}

void TFormMain::MenuItemStayOnTopClick() {
    setStayOnTop(MenuItemStayOnTop->isChecked());
}

// Run follows the tools at once, not only at the next change of the list.
void TFormMain::MenuItemUsePdftkClick() {
    UpdateNote();
    UpdateButtons();
}

void TFormMain::MenuItemUseMuPDFToolClick() {
    UpdateNote();
    UpdateButtons();
}

void TFormMain::MenuItemExecutorSettingsClick() {
    TDialogToolsSettings dialog(m_prompts, this);
    dialog.setUsePdftk(MenuItemUsePdftk->isChecked());
    dialog.setUseMuPdfTool(MenuItemUseMuPDFTool->isChecked());
    // The dialog shows the tools in use, found ones included.
    const qs::ToolPaths found = qs::foundTools();
    const qs::ToolPaths shown =
        qs::toolsInUse({FPdftkPath, FMuPDFToolPath, FBeCyPDFMetaEditPath}, found);
    dialog.setPdftkPath(qs::systemToUtf8(shown.pdftk));
    dialog.setMuPdfToolPath(qs::systemToUtf8(shown.muPdfTool));
    dialog.setBeCyPdfMetaEditPath(qs::systemToUtf8(shown.beCyPdfMetaEdit));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A field left at the found tool keeps that executor unset, so it stays found.
    const qs::ToolPaths stored = qs::toolsToStore({qs::utf8ToSystem(dialog.pdftkPath()),
                                                   qs::utf8ToSystem(dialog.muPdfToolPath()),
                                                   qs::utf8ToSystem(dialog.beCyPdfMetaEditPath())},
                                                  found);
    FPdftkPath = stored.pdftk;
    FMuPDFToolPath = stored.muPdfTool;
    FBeCyPDFMetaEditPath = stored.beCyPdfMetaEdit;
    MenuItemUsePdftk->setChecked(dialog.usePdftk());
    MenuItemUseMuPDFTool->setChecked(dialog.useMuPdfTool());
    ReadWriteSettings(false);
    UpdateButtons();
}

void TFormMain::connectOptionsMenu() {
    auto handle = [this](QAction *item, void (TFormMain::*handler)()) {
        connect(item, &QAction::triggered, this,
                [this, handler] { qs::guarded(m_prompts, [&] { (this->*handler)(); }); });
    };
    connect(TopMenuItemOptions, &QMenu::aboutToShow, this, [this] { TopMenuItemOptionsClick(); });
    handle(MenuItemPageModeBookmark, &TFormMain::MenuItemPageModeBookmarkClick);
    handle(MenuItemUsePdftk, &TFormMain::MenuItemUsePdftkClick);
    handle(MenuItemUseMuPDFTool, &TFormMain::MenuItemUseMuPDFToolClick);
    handle(MenuItemExecutorSettings, &TFormMain::MenuItemExecutorSettingsClick);
    handle(MenuItemStayOnTop, &TFormMain::MenuItemStayOnTopClick);
    // The options a book keeps change it.
    for (QAction *option : {MenuItemPageModeBookmark, MenuItemOddStarts, MenuItemUsePdftk,
                            MenuItemUseMuPDFTool, MenuItemExecutorSettings})
        connect(option, &QAction::triggered, this, [this] {
            optionsChanged();
            bookChanged();
        });
}

// The window comes back as it was left: place, size and the list's column widths.
void TFormMain::restoreWindow() {
    if (!FWindowGeometry.isEmpty())
        restoreGeometry(QByteArray::fromBase64(FWindowGeometry.toLatin1()));
    for (int column = 0; column < FColumnWidths.size() && column < FBook->columnCount(); ++column)
        ListView->setColumnWidth(column, FColumnWidths[column]);
    restorePreview();
}

// Taken when the window closes; settings saved earlier keep what the start read.
void TFormMain::rememberWindow() {
    FWindowGeometry = QString::fromLatin1(saveGeometry().toBase64());
    FColumnWidths.clear();
    for (int column = 0; column < FBook->columnCount(); ++column)
        FColumnWidths.append(ListView->columnWidth(column));
    rememberPreview();
}
