// The main window's settings, Options menu and tool-readiness note.
#include "gui/window/Main.h"

#include "core/platform/CodePage.h"
#include "core/settings/IniDocument.h"
#include "core/settings/Settings.h"
#include "core/settings/ToolNote.h"
#include "gui/app/ErrorReport.h"
#include "gui/dialogs/toolsetting.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>

qs::ToolPaths TFormMain::toolPaths() const {
    return {FPdftkPath, FMuPDFToolPath, FBeCyPDFMetaEditPath};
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
        MenuItemUsePdftk->setChecked(settings.usePdftk);
        MenuItemUseMuPDFTool->setChecked(settings.useMuPdfTool);
        FPdftkPath = settings.paths.pdftk;
        FMuPDFToolPath = settings.paths.muPdfTool;
        FBeCyPDFMetaEditPath = settings.paths.beCyPdfMetaEdit;
        if (changed)
            document.save(FConfigFile);
    } else {
        qs::Settings settings;
        settings.fileNameAsBookmark = MenuItemFileNameAsBookMark->isChecked();
        settings.pageModeAsBookmark = MenuItemPageModeBookmark->isChecked();
        settings.openResult = MenuItemOpenResult->isChecked();
        settings.stayOnTop = MenuItemStayOnTop->isChecked();
        settings.usePdftk = MenuItemUsePdftk->isChecked();
        settings.useMuPdfTool = MenuItemUseMuPDFTool->isChecked();
        settings.paths = toolPaths();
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

void TFormMain::MenuItemUsePdftkClick() {
    UpdateNote();
}

void TFormMain::MenuItemUseMuPDFToolClick() {
    UpdateNote();
}

void TFormMain::MenuItemExecutorSettingsClick() {
    TDialogToolsSettings dialog(m_prompts, this);
    dialog.setUsePdftk(MenuItemUsePdftk->isChecked());
    dialog.setUseMuPdfTool(MenuItemUseMuPDFTool->isChecked());
    dialog.setPdftkPath(qs::systemToUtf8(FPdftkPath));
    dialog.setMuPdfToolPath(qs::systemToUtf8(FMuPDFToolPath));
    dialog.setBeCyPdfMetaEditPath(qs::systemToUtf8(FBeCyPDFMetaEditPath));
    if (dialog.exec() != QDialog::Accepted)
        return;
    FPdftkPath = qs::utf8ToSystem(dialog.pdftkPath());
    FMuPDFToolPath = qs::utf8ToSystem(dialog.muPdfToolPath());
    FBeCyPDFMetaEditPath = qs::utf8ToSystem(dialog.beCyPdfMetaEditPath());
    MenuItemUsePdftk->setChecked(dialog.usePdftk());
    MenuItemUseMuPDFTool->setChecked(dialog.useMuPdfTool());
    ReadWriteSettings(false);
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
}
