// The main window's book file: the File menu (New, Open, Open Recent, Save, Save As),
// the book's name and unsaved mark in the title bar, and the question that comes
// before a change would be lost.
#include "gui/window/Main.h"

#include "core/book/BookJson.h"
#include "core/names/FileNames.h"
#include "core/platform/Error.h"
#include "core/platform/Identity.h"
#include "gui/common/ErrorReport.h"
#include "gui/dialogs/DocPropertiesDlg.h"
#include "gui/window/BookModel.h"
#include "gui/window/SourceListView.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

namespace {
const QString kBookFilter = QString("Quiresmith book (*.%1)").arg(qs::kBookFileSuffix);

QString bookName(const QString &path) {
    return qs::withoutExtension(qs::fileNamePart(path));
}

QString withBookSuffix(const QString &path) {
    const QString suffix = QString(".") + qs::kBookFileSuffix;
    return path.endsWith(suffix, Qt::CaseInsensitive) ? path : path + suffix;
}
} // namespace

void TFormMain::buildFileMenu() {
    TopMenuItemFile = menuBar()->addMenu("File");
    TopMenuItemFile->setObjectName("TopMenuItemFile");
    auto item = [this](const char *name, const QString &caption, QKeySequence::StandardKey key) {
        QAction *action = TopMenuItemFile->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(key);
        return action;
    };
    MenuItemNew = item("MenuItemNew", "New", QKeySequence::New);
    MenuItemOpen = item("MenuItemOpen", "Open...", QKeySequence::Open);
    MenuRecent = TopMenuItemFile->addMenu("Open Recent");
    MenuRecent->setObjectName("MenuRecent");
    TopMenuItemFile->addSeparator();
    MenuItemSave = item("MenuItemSave", "Save", QKeySequence::Save);
    MenuItemSaveAs = item("MenuItemSaveAs", "Save As...", QKeySequence::SaveAs);
    // Ctrl+Shift+S everywhere, also where the platform's Save As has no key of its own.
    if (MenuItemSaveAs->shortcut().isEmpty())
        MenuItemSaveAs->setShortcut(QKeySequence("Ctrl+Shift+S"));
    TopMenuItemFile->addSeparator();
    MenuItemDocProperties = TopMenuItemFile->addAction("Document Properties...");
    MenuItemDocProperties->setObjectName("MenuItemDocProperties");

    auto handle = [this](QAction *action, auto handler) {
        connect(action, &QAction::triggered, this,
                [this, handler] { qs::guarded(m_prompts, [&] { (this->*handler)(); }); });
    };
    handle(MenuItemNew, &TFormMain::MenuItemNewClick);
    handle(MenuItemOpen, &TFormMain::MenuItemOpenClick);
    handle(MenuItemSave, &TFormMain::MenuItemSaveClick);
    handle(MenuItemSaveAs, &TFormMain::MenuItemSaveAsClick);
    handle(MenuItemDocProperties, &TFormMain::MenuItemDocPropertiesClick);
    connect(MenuRecent, &QMenu::aboutToShow, this, [this] { MenuRecentShow(); });
}

qs::Book TFormMain::currentBook() const {
    qs::Book book;
    book.entries = FBook->entries();
    if (MenuItemUsePdftk->isChecked())
        book.options.assembler = qs::Assembler::Pdftk;
    else if (MenuItemUseMuPDFTool->isChecked())
        book.options.assembler = qs::Assembler::MuPDFTool;
    book.options.pageMode =
        MenuItemPageModeBookmark->isChecked() ? qs::PageMode::Outlines : qs::PageMode::None;
    book.options.contents = m_contents;
    book.options.output = m_bookOutput;
    book.options.oddStarts = MenuItemOddStarts->isChecked();
    book.options.properties = m_properties;
    return book;
}

bool TFormMain::isBookModified() const {
    return !m_bookPath.isEmpty() && currentBook() != m_savedBook;
}

void TFormMain::bookChanged() {
    updateCaption();
}

void TFormMain::updateCaption() {
    const QString caption = qs::kAppName + " v" + qs::kAppVersion;
    if (m_bookPath.isEmpty()) {
        setWindowModified(false);
        setWindowTitle(caption);
        return;
    }
    setWindowTitle(bookName(m_bookPath) + "[*] - " + caption);
    setWindowModified(isBookModified());
}

bool TFormMain::maybeSaveBook() {
    if (!isBookModified())
        return true;
    switch (m_prompts.message(QString("Save changes to \"%1\"?").arg(bookName(m_bookPath)),
                              qs::kAppName, qs::MessageIcon::Question,
                              qs::MessageButtons::SaveDiscardCancel)) {
    case qs::MessageAnswer::Save:
        return MenuItemSaveClick();
    case qs::MessageAnswer::Discard:
        return true;
    default:
        return false;
    }
}

void TFormMain::MenuItemNewClick() {
    if (!maybeSaveBook())
        return;
    ComboBoxBookMarkEdit->hide();
    FBook->setEntries({});
    setContentsOptions(qs::ContentsOptions());
    m_bookOutput.clear();
    m_properties = {};
    markSaved(QString());
    resetUndo();
    UpdateButtons();
}

void TFormMain::MenuItemOpenClick() {
    const QString folder = m_bookPath.isEmpty() ? FLastDir : qs::folderPart(m_bookPath);
    const QString path = m_prompts.openFile("Open Book", folder, kBookFilter);
    if (!path.isEmpty())
        openBookAsked(path);
}

void TFormMain::openBook(const QString &path) {
    openBookAsked(qs::absolutePathIn(QDir::currentPath(), path));
}

void TFormMain::openBookAsked(const QString &path) {
    if (maybeSaveBook())
        loadBook(path);
}

void TFormMain::loadBook(const QString &path) {
    qs::Book book;
    try {
        book = qs::readBookFile(path);
    } catch (const qs::Error &e) {
        m_prompts.message(e.message(), "Failed", qs::MessageIcon::Stop, qs::MessageButtons::Ok);
        return;
    }
    ComboBoxBookMarkEdit->hide();
    FEditRow = kNoRow;
    FBook->setEntries(book.entries);
    setBookOptions(book.options);
    m_bookOutput = book.options.output;
    FLastDir = qs::folderPart(path);
    markSaved(path);
    rememberRecentBook(path);
    resetUndo();
    UpdateButtons();
}

// The book's options become the Options menu's check marks; what it leaves open stays.
void TFormMain::setBookOptions(const qs::BookOptions &options) {
    if (options.assembler == qs::Assembler::Pdftk)
        MenuItemUsePdftk->setChecked(true);
    else if (options.assembler == qs::Assembler::MuPDFTool)
        MenuItemUseMuPDFTool->setChecked(true);
    if (options.pageMode != qs::PageMode::Default)
        MenuItemPageModeBookmark->setChecked(options.pageMode == qs::PageMode::Outlines);
    MenuItemOddStarts->setChecked(options.oddStarts);
    m_properties = options.properties;
    setContentsOptions(options.contents);
    UpdatePageModeCode();
    UpdateNote();
}

bool TFormMain::MenuItemSaveClick() {
    if (m_bookPath.isEmpty())
        return MenuItemSaveAsClick();
    return writeBook(m_bookPath);
}

bool TFormMain::MenuItemSaveAsClick() {
    const QString folder = m_bookPath.isEmpty() ? FLastDir : m_bookPath;
    const QString chosen =
        m_prompts.saveFile("Save Book As", folder, kBookFilter, qs::kBookFileSuffix);
    if (chosen.isEmpty())
        return false;
    return writeBook(qs::absolutePathIn(QDir::currentPath(), withBookSuffix(chosen)));
}

bool TFormMain::writeBook(const QString &path) {
    try {
        qs::writeBookFile(currentBook(), path);
    } catch (const qs::Error &e) {
        m_prompts.message(e.message(), "Failed", qs::MessageIcon::Stop, qs::MessageButtons::Ok);
        return false;
    }
    markSaved(path);
    rememberRecentBook(path);
    return true;
}

void TFormMain::markSaved(const QString &path) {
    m_bookPath = path;
    m_savedBook = currentBook();
    updateCaption();
}

void TFormMain::rememberRecentBook(const QString &path) {
    m_recentBooks.removeAll(path);
    m_recentBooks.prepend(path);
    while (m_recentBooks.size() > kRecentBooks)
        m_recentBooks.removeLast();
}

void TFormMain::MenuRecentShow() {
    MenuRecent->clear();
    for (const QString &path : std::as_const(m_recentBooks)) {
        QAction *action = MenuRecent->addAction(bookName(path));
        action->setToolTip(path);
        action->setStatusTip(path);
        connect(action, &QAction::triggered, this, [this, path] {
            qs::guarded(m_prompts, [&] {
                if (!QFileInfo::exists(path))
                    m_recentBooks.removeAll(path);
                openBookAsked(path);
            });
        });
    }
    if (m_recentBooks.isEmpty())
        MenuRecent->addAction("(none)")->setEnabled(false);
}

void TFormMain::rememberOutput(const QString &output) {
    m_bookOutput = output;
    bookChanged();
}

void TFormMain::changeEvent(QEvent *event) {
    // Files moved or deleted while the window was in the background show as missing.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FBook->recheckFiles();
        lookAtSources(true); // and files changed meanwhile are counted again
    }
    QMainWindow::changeEvent(event);
}

// A book or PDFs dropped anywhere on the window, not only on the list.
void TFormMain::dragEnterEvent(QDragEnterEvent *event) {
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TFormMain::dropEvent(QDropEvent *event) {
    if (runInProgress())
        return; // the list takes no changes while a Run works on it
    QStringList paths;
    for (const QUrl &url : event->mimeData()->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    if (paths.isEmpty())
        return;
    event->acceptProposedAction();
    qs::guarded(m_prompts, [&] { ListViewDragOver(paths); });
}

// The properties are the book's: a change is one step of the undo stack.
void TFormMain::MenuItemDocPropertiesClick() {
    DocPropertiesDlg dialog(m_properties, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const qs::DocumentProperties edited = dialog.properties();
    recordChange("Document Properties", [&] { m_properties = edited; });
    bookChanged();
}
