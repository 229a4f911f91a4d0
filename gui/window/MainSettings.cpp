// The main window's settings, Options menu and tool-readiness note.
#include "gui/window/Main.h"

#include "core/platform/CodePage.h"
#include "core/settings/FoundTools.h"
#include "core/settings/IniDocument.h"
#include "core/settings/Settings.h"
#include "core/settings/ToolNote.h"
#include "gui/common/ErrorReport.h"
#include "gui/dialogs/PageNumbersDlg.h"
#include "gui/dialogs/PageSizeDlg.h"
#include "gui/dialogs/toolsetting.h"
#include "gui/window/BookDocument.h"
#include "gui/window/BookModel.h"
#include "gui/window/CellEditors.h"
#include "gui/window/SourceListView.h"
#include "gui/window/SourceWatch.h"

#include <QAction>
#include <QActionGroup>
#include <QFrame>
#include <QLabel>
#include <QMenu>

#include <algorithm>

namespace {
// The assembler the settings choose: as the two marks read after being set in turn, the
// MuPDFTool one last; neither when the stored number is neither.
qs::Assembler settingsAssembler(const qs::Settings &settings) {
    if (settings.useMuPdfTool)
        return qs::Assembler::MuPDFTool;
    return settings.usePdftk ? qs::Assembler::Pdftk : qs::Assembler::None;
}
} // namespace

// Looked up afresh each time, so tools installed or moved while the window is open are
// followed at the next note, menu or Run.
qs::ToolPaths TFormMain::toolPaths() const {
    return qs::toolsInUse(m_settings.paths, qs::foundTools());
}

void TFormMain::ReadWriteSettings(bool load) {
    qs::IniDocument document = qs::IniDocument::load(FConfigFile);
    if (load) {
        bool changed = false;
        // Check marks set from code run no click handler: those hang on triggered.
        m_settings = qs::settingsAtStart(document, changed);
        MenuItemFileNameAsBookMark->setChecked(m_settings.fileNameAsBookmark);
        MenuItemOpenResult->setChecked(m_settings.openResult);
        MenuItemStayOnTop->setChecked(m_settings.stayOnTop);
        MenuItemKeepPageLabels->setChecked(
            m_document->options().pageLabels.value_or(m_settings.keepPageLabels));
        // The assembler and the page mode are the settings' until a book says otherwise.
        qs::BookOptions options = m_document->options();
        options.assembler = settingsAssembler(m_settings);
        options.pageMode =
            m_settings.pageModeAsBookmark ? qs::PageMode::Outlines : qs::PageMode::None;
        m_document->adoptOptions(options);
        if (changed)
            document.save(FConfigFile);
    } else {
        qs::Settings settings = m_settings;
        settings.fileNameAsBookmark = MenuItemFileNameAsBookMark->isChecked();
        settings.openResult = MenuItemOpenResult->isChecked();
        settings.stayOnTop = MenuItemStayOnTop->isChecked();
        // The mark may show the book's word; the machine keeps its own.
        settings.keepPageLabels = m_settings.keepPageLabels;
        const qs::BookOptions &options = m_document->options();
        settings.pageModeAsBookmark = options.pageMode == qs::PageMode::Outlines;
        settings.usePdftk = options.assembler == qs::Assembler::Pdftk;
        settings.useMuPdfTool = options.assembler == qs::Assembler::MuPDFTool;
        qs::writeSettings(settings, document);
        document.save(FConfigFile);
    }
    UpdateNote();
    UpdatePageModeCode();
    if (MenuItemStayOnTop->isChecked())
        setStayOnTop(true);
    m_editors->forgetRow();
}

void TFormMain::showBookOptions() {
    const qs::BookOptions &options = m_document->options();
    // Both assembler marks may be left unchecked: the group is plain Exclusive.
    MenuItemUsePdftk->setChecked(options.assembler == qs::Assembler::Pdftk);
    MenuItemUseMuPDFTool->setChecked(options.assembler == qs::Assembler::MuPDFTool);
    MenuItemPageModeBookmark->setChecked(options.pageMode == qs::PageMode::Outlines);
    MenuItemOddStarts->setChecked(options.oddStarts);
    MenuItemKeepPageLabels->setChecked(options.pageLabels.value_or(m_settings.keepPageLabels));
    for (QAction *item : MenuImagePages->actions())
        item->setChecked(item->data().toInt() == int(options.imagePage));
    MenuItemCompactOutput->setChecked(options.compact);
    MenuItemOptimiseForWeb->setChecked(options.linearize);
    MenuItemPageNumbers->setChecked(options.stamp.enabled());
    MenuItemPageSize->setChecked(options.pageSize.enabled());
    showContentsOptions(options.contents);
    UpdatePageModeCode();
    UpdateNote();
}

void TFormMain::UpdatePageModeCode() {
    FPageModeCode = qs::pageModeCode(m_document->options().pageMode == qs::PageMode::Outlines);
}

void TFormMain::UpdateNote() {
    const qs::Assembler assembler = m_document->options().assembler;
    const QList<qs::BookEntry> &entries = m_document->book().entries;
    const bool images = std::any_of(entries.cbegin(), entries.cend(),
                                    [](const qs::BookEntry &e) { return qs::namesImage(e.path); });
    const qs::ToolNote note = qs::toolNote(toolPaths(), assembler == qs::Assembler::Pdftk,
                                           assembler == qs::Assembler::MuPDFTool, images);
    FToolsReady = note.toolsReady;
    if (!FToolsReady) {
        LabelPanelInfo->setText(note.text +
                                qs::installHint(toolPaths(), assembler == qs::Assembler::Pdftk,
                                                assembler == qs::Assembler::MuPDFTool, images));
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

void TFormMain::MenuItemStayOnTopClick() {
    setStayOnTop(MenuItemStayOnTop->isChecked());
}

void TFormMain::changeOptions(const QString &text,
                              const std::function<void(qs::BookOptions &)> &edit) {
    qs::BookOptions options = m_document->options();
    edit(options);
    m_document->setOptions(text, options);
}

void TFormMain::MenuItemExecutorSettingsClick() {
    const qs::Assembler assembler = m_document->options().assembler;
    TDialogToolsSettings dialog(m_prompts, this);
    dialog.setUsePdftk(assembler == qs::Assembler::Pdftk);
    dialog.setUseMuPdfTool(assembler == qs::Assembler::MuPDFTool);
    // The dialog shows the tools in use, found ones included.
    const qs::ToolPaths found = qs::foundTools();
    const qs::ToolPaths shown = qs::toolsInUse(m_settings.paths, found);
    dialog.setPdftkPath(qs::systemToUtf8(shown.pdftk));
    dialog.setMuPdfToolPath(qs::systemToUtf8(shown.muPdfTool));
    dialog.setBeCyPdfMetaEditPath(qs::systemToUtf8(shown.beCyPdfMetaEdit));
    dialog.setImg2pdfPath(qs::systemToUtf8(shown.img2pdf));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A field left at the found tool keeps that executor unset, so it stays found.
    m_settings.paths = qs::toolsToStore(
        {qs::utf8ToSystem(dialog.pdftkPath()), qs::utf8ToSystem(dialog.muPdfToolPath()),
         qs::utf8ToSystem(dialog.beCyPdfMetaEditPath()), qs::utf8ToSystem(dialog.img2pdfPath())},
        found);
    const qs::Assembler chosen = dialog.useMuPdfTool() ? qs::Assembler::MuPDFTool
                                 : dialog.usePdftk()   ? qs::Assembler::Pdftk
                                                       : qs::Assembler::None;
    changeOptions(tr("Options"), [&](qs::BookOptions &options) { options.assembler = chosen; });
    ReadWriteSettings(false);
    // New tool paths are no change of the book: Run follows them here.
    UpdateButtons();
}

void TFormMain::MenuItemPageNumbersClick() {
    PageNumbersDlg dialog(m_document->book(), m_watch->rowPages(), this);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The click turned the mark; the book's stamp says what it shows.
    MenuItemPageNumbers->setChecked(m_document->options().stamp.enabled());
    if (!accepted)
        return;
    const qs::PageStamp stamp = dialog.stamp();
    changeOptions(tr("Page Numbers"), [&](qs::BookOptions &options) { options.stamp = stamp; });
}

void TFormMain::MenuItemPageSizeClick() {
    PageSizeDlg dialog(m_document->options().pageSize, this);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // The click turned the mark; the book's size says what it shows.
    MenuItemPageSize->setChecked(m_document->options().pageSize.enabled());
    if (!accepted)
        return;
    const qs::BookPageSize pageSize = dialog.pageSize();
    changeOptions(tr("Page Size"), [&](qs::BookOptions &options) { options.pageSize = pageSize; });
}

// A submenu after Keep Page Labels: the paper of image sources, a book's option.
void TFormMain::connectImagePagesMenu() {
    const QList<QAction *> items = TopMenuItemOptions->actions();
    QAction *before = items.value(items.indexOf(MenuItemKeepPageLabels) + 1);
    auto *menu = new QMenu(tr("Image Pages"), TopMenuItemOptions);
    menu->setObjectName("MenuItemImagePages");
    TopMenuItemOptions->insertMenu(before, menu);
    MenuImagePages = new QActionGroup(menu);
    const struct {
        qs::ImagePage page;
        const char *caption;
        const char *name;
    } choices[] = {
        {qs::ImagePage::Image, QT_TR_NOOP("Each Image's Own Size"), "MenuItemImagePageImage"},
        {qs::ImagePage::A4, QT_TR_NOOP("A4, Image Fitted"), "MenuItemImagePageA4"},
        {qs::ImagePage::Letter, QT_TR_NOOP("Letter, Image Fitted"), "MenuItemImagePageLetter"}};
    for (const auto &choice : choices) {
        QAction *item = menu->addAction(tr(choice.caption));
        item->setObjectName(choice.name);
        item->setCheckable(true);
        item->setChecked(choice.page == qs::ImagePage::Image);
        item->setData(int(choice.page));
        MenuImagePages->addAction(item);
        const qs::ImagePage page = choice.page;
        connect(item, &QAction::triggered, this, [this, page] {
            qs::guarded(m_prompts, [&] {
                changeOptions(tr("Image Pages"),
                              [&](qs::BookOptions &options) { options.imagePage = page; });
            });
        });
    }
}

void TFormMain::connectOptionsMenu() {
    auto handle = [this](QAction *item, const std::function<void(bool)> &handler) {
        connect(item, &QAction::triggered, this, [this, handler](bool checked) {
            qs::guarded(m_prompts, [&] { handler(checked); });
        });
    };
    connect(TopMenuItemOptions, &QMenu::aboutToShow, this, [this] { TopMenuItemOptionsClick(); });
    // The options a book keeps are changed in the book; the marks only show them.
    handle(MenuItemPageModeBookmark, [this](bool checked) {
        changeOptions(tr("Options"), [&](qs::BookOptions &options) {
            options.pageMode = checked ? qs::PageMode::Outlines : qs::PageMode::None;
        });
    });
    handle(MenuItemOddStarts, [this](bool checked) {
        changeOptions(tr("Options"),
                      [&](qs::BookOptions &options) { options.oddStarts = checked; });
    });
    handle(MenuItemCompactOutput, [this](bool checked) {
        changeOptions(tr("Compact Output"),
                      [&](qs::BookOptions &options) { options.compact = checked; });
    });
    handle(MenuItemOptimiseForWeb, [this](bool checked) {
        changeOptions(tr("Optimise for Web"),
                      [&](qs::BookOptions &options) { options.linearize = checked; });
    });
    // A click on the checked assembler leaves it checked; one on the other swaps them.
    handle(MenuItemUsePdftk, [this](bool checked) {
        changeOptions(tr("Options"), [&](qs::BookOptions &options) {
            options.assembler = checked ? qs::Assembler::Pdftk : qs::Assembler::None;
        });
    });
    handle(MenuItemUseMuPDFTool, [this](bool checked) {
        changeOptions(tr("Options"), [&](qs::BookOptions &options) {
            options.assembler = checked ? qs::Assembler::MuPDFTool : qs::Assembler::None;
        });
    });
    // A book that says whether to keep page labels is followed and changed; otherwise the
    // mark is the machine's setting, as it always was.
    handle(MenuItemKeepPageLabels, [this](bool checked) {
        if (m_document->options().pageLabels.has_value())
            changeOptions(tr("Keep Page Labels"),
                          [&](qs::BookOptions &options) { options.pageLabels = checked; });
        else
            m_settings.keepPageLabels = checked;
    });
    handle(MenuItemPageNumbers, [this](bool) { MenuItemPageNumbersClick(); });
    handle(MenuItemPageSize, [this](bool) { MenuItemPageSizeClick(); });
    connectImagePagesMenu();
    handle(MenuItemExecutorSettings, [this](bool) { MenuItemExecutorSettingsClick(); });
    handle(MenuItemStayOnTop, [this](bool) { MenuItemStayOnTopClick(); });
}

// The window comes back as it was left: place, size and the list's column widths.
void TFormMain::restoreWindow() {
    if (!m_settings.windowGeometry.isEmpty())
        restoreGeometry(QByteArray::fromBase64(m_settings.windowGeometry.toLatin1()));
    ListView->setMiddleElided(BookModel::PathColumn);
    const QList<int> &widths = m_settings.columnWidths;
    // At first start every column shows, the path taking what is left.
    if (widths.isEmpty())
        ListView->fitColumns(BookModel::PathColumn);
    ListView->restoreColumnWidths(widths);
    restorePreview();
}

// Taken when the window closes; settings saved earlier keep what the start read.
void TFormMain::rememberWindow() {
    m_settings.windowGeometry = QString::fromLatin1(saveGeometry().toBase64());
    m_settings.columnWidths.clear();
    for (int column = 0; column < BookModel::ColumnCount; ++column)
        m_settings.columnWidths.append(ListView->columnWidth(column));
    rememberPreview();
}
