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
#include "gui/window/BookDocument.h"
#include "gui/window/BookRecovery.h"
#include "gui/window/CellEditors.h"
#include "gui/window/SourceWatch.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

namespace {
// The suffix is filled in from qs::kBookFileSuffix, the constant withBookSuffix also uses, so the
// dialogs' filter and the names given to saved books agree.
QString bookFilter() {
    return QCoreApplication::translate("TFormMain", "Quiresmith book (*.%1)")
        .arg(qs::kBookFileSuffix);
}

// Used for the caption, the questions and the recent menu, where the full path would be too long;
// two books of the same name in different folders look alike there.
QString bookName(const QString &path) {
    return qs::withoutExtension(qs::fileNamePart(path));
}

// The suffix is added, not swapped in: a name such as "report.v2" keeps its ".v2" and gets the
// book suffix after it. A name that already ends in the suffix, in whatever letter case, stays as
// typed.
QString withBookSuffix(const QString &path) {
    const QString suffix = QString(".") + qs::kBookFileSuffix;
    return path.endsWith(suffix, Qt::CaseInsensitive) ? path : path + suffix;
}
} // namespace

void TFormMain::buildFileMenu() {
    TopMenuItemFile = menuBar()->addMenu(tr("&File"));
    TopMenuItemFile->setObjectName("TopMenuItemFile");
    // The returned action is kept in a member by the caller, since MenuItemSaveAs gets its
    // shortcut checked below and the handlers are connected further down.
    auto item = [this](const char *name, const QString &caption, QKeySequence::StandardKey key) {
        QAction *action = TopMenuItemFile->addAction(caption);
        action->setObjectName(name);
        action->setShortcut(key);
        return action;
    };
    MenuItemNew = item("MenuItemNew", tr("New"), QKeySequence::New);
    MenuItemOpen = item("MenuItemOpen", tr("Open..."), QKeySequence::Open);
    MenuRecent = TopMenuItemFile->addMenu(tr("Open Recent"));
    MenuRecent->setObjectName("MenuRecent");
    TopMenuItemFile->addSeparator();
    MenuItemSave = item("MenuItemSave", tr("Save"), QKeySequence::Save);
    MenuItemSaveAs = item("MenuItemSaveAs", tr("Save As..."), QKeySequence::SaveAs);
    // Ctrl+Shift+S everywhere, also where the platform's Save As has no key of its own.
    if (MenuItemSaveAs->shortcut().isEmpty())
        MenuItemSaveAs->setShortcut(QKeySequence("Ctrl+Shift+S"));
    TopMenuItemFile->addSeparator();
    MenuItemDocProperties = TopMenuItemFile->addAction(tr("Document Properties..."));
    MenuItemDocProperties->setObjectName("MenuItemDocProperties");
    TopMenuItemFile->addSeparator();
    // Quitting is closing the window: the same questions about the book and a Run.
    MenuItemQuit = TopMenuItemFile->addAction(tr("Quit"));
    MenuItemQuit->setObjectName("MenuItemQuit");
    MenuItemQuit->setShortcut(QKeySequence("Ctrl+Q"));
    // On macOS this role lets Qt move the item into the application menu, where users look for
    // Quit.
    MenuItemQuit->setMenuRole(QAction::QuitRole);
    connect(MenuItemQuit, &QAction::triggered, this, [this] { close(); });

    // The handler's type is left open because the save commands return bool and the others return
    // nothing; the result is dropped here and matters only to callers such as maybeSaveBook. Each
    // handler runs inside qs::guarded with the window's prompts.
    auto handle = [this](QAction *action, auto handler) {
        connect(action, &QAction::triggered, this,
                [this, handler] { qs::guarded(m_prompts, [&] { (this->*handler)(); }); });
    };
    handle(MenuItemNew, &TFormMain::MenuItemNewClick);
    handle(MenuItemOpen, &TFormMain::MenuItemOpenClick);
    handle(MenuItemSave, &TFormMain::MenuItemSaveClick);
    handle(MenuItemSaveAs, &TFormMain::MenuItemSaveAsClick);
    handle(MenuItemDocProperties, &TFormMain::MenuItemDocPropertiesClick);
    // The submenu is filled just before it opens, so code that changes the recent list need not
    // touch the menu.
    connect(MenuRecent, &QMenu::aboutToShow, this, [this] { MenuRecentShow(); });
}

qs::Book TFormMain::currentBook() const {
    return m_document->book();
}

const QString &TFormMain::bookPath() const {
    return m_document->path();
}

bool TFormMain::isBookModified() const {
    return m_document->isModified();
}

// Call this again whenever the book's path or its modified state changes, as it reads both afresh.
// A window with no file and no changes shows just the program's name and version; an unsaved list
// with changes shows as "Untitled" with the mark.
void TFormMain::updateCaption() {
    const QString caption = qs::kAppName + " v" + qs::kAppVersion;
    if (bookPath().isEmpty() && !isBookModified()) {
        setWindowModified(false);
        setWindowTitle(caption);
        return;
    }
    // Qt replaces "[*]" with the modified mark or with nothing. The title is set before the
    // modified state because Qt warns when a window is marked modified while its title has no such
    // placeholder.
    setWindowTitle(shownBookName() + "[*] - " + caption);
    setWindowModified(isBookModified());
}

QString TFormMain::shownBookName() const {
    return bookPath().isEmpty() ? tr("Untitled") : bookName(bookPath());
}

// Anything that replaces or drops the open book asks here first and stops on false. It can lead
// through MenuItemSaveClick to the Save As dialog when the book has no file yet.
bool TFormMain::maybeSaveBook() {
    if (!isBookModified())
        return true;
    switch (m_prompts.message(tr("Save changes to \"%1\"?").arg(shownBookName()), qs::kAppName,
                              qs::MessageIcon::Question, qs::MessageButtons::SaveDiscardCancel)) {
    case qs::MessageAnswer::Save:
        // The save's own result is passed on, so a cancelled Save As dialog or a failed write also
        // stops the caller and the changes stay in the window.
        return MenuItemSaveClick();
    case qs::MessageAnswer::Discard:
        return true;
    default:
        return false;
    }
}

// Looks in FConfigDir, so that member must be set before the call. The open book is replaced
// without going through maybeSaveBook, which is why this belongs at start, before the user has
// done any work.
void TFormMain::offerRecovery() {
    const std::optional<BookRecovery::Found> found = BookRecovery::find(FConfigDir);
    if (!found)
        return;
    // Work that never had a file can't be named, so the question gives its number of entries
    // instead. In the other text both values go into one arg call, so a "%1" inside a book's name
    // is not taken for a placeholder.
    const QString text =
        found->bookPath.isEmpty()
            ? tr("%1 ended before the list of %2 sources was saved.\r\nRestore the list?")
                  .arg(qs::kAppName)
                  .arg(found->book.entries.size())
            : tr("%1 ended without saving the changes to \"%2\".\r\nRestore them?")
                  .arg(qs::kAppName, bookName(found->bookPath));
    // Whatever answer is not Yes discards the kept work, so the same question does not come back
    // for it.
    if (m_prompts.message(text, qs::kAppName, qs::MessageIcon::Question,
                          qs::MessageButtons::YesNo) != qs::MessageAnswer::Yes) {
        m_recovery->discard();
        return;
    }
    // The title editor belongs to a row of the old list, so it is closed before the rows are
    // replaced; MenuItemNewClick and loadBook keep the same order.
    m_editors->closeTitleEditor();
    m_document->restore(found->book, found->bookPath);
    if (!found->bookPath.isEmpty())
        FLastDir = qs::folderPart(found->bookPath);
}

void TFormMain::keepWorkForNextStart() {
    m_recovery->keepForNextStart();
}

// The question comes before the title editor is closed, so Cancel leaves the window as it was.
void TFormMain::MenuItemNewClick() {
    if (!maybeSaveBook())
        return;
    m_editors->closeTitleEditor();
    m_document->newBook();
}

void TFormMain::MenuItemOpenClick() {
    // The dialog starts beside the open book, or in the last used folder when the book has no
    // file.
    const QString folder = bookPath().isEmpty() ? FLastDir : qs::folderPart(bookPath());
    const QString path = m_prompts.openFile(tr("Open Book"), folder, bookFilter());
    if (!path.isEmpty())
        openBookAsked(path);
}

// A relative path is resolved against the current folder first, because the path is kept in the
// recent list and must still lead to the book when the program is later started elsewhere.
void TFormMain::openBook(const QString &path) {
    openBookAsked(qs::absolutePathIn(QDir::currentPath(), path));
}

void TFormMain::openBookAsked(const QString &path) {
    if (maybeSaveBook())
        loadBook(path);
}

// Replaces the book without asking; openBookAsked puts the question first. The last folder and the
// recent list change only after the load succeeded, so a file that can't be read doesn't enter the
// list. Errors other than qs::Error pass on to the caller.
void TFormMain::loadBook(const QString &path) {
    m_editors->closeTitleEditor();
    try {
        m_document->load(path);
    } catch (const qs::Error &e) {
        m_prompts.message(e.message(), tr("Failed"), qs::MessageIcon::Stop, qs::MessageButtons::Ok);
        return;
    }
    FLastDir = qs::folderPart(path);
    rememberRecentBook(path);
}

bool TFormMain::MenuItemSaveClick() {
    if (bookPath().isEmpty())
        return MenuItemSaveAsClick();
    return writeBook(bookPath());
}

// False means that nothing was saved, either because the dialog was cancelled or because writeBook
// failed. The suffix is completed before the path is made absolute, so the document and the recent
// list get the same final name.
bool TFormMain::MenuItemSaveAsClick() {
    const QString folder = bookPath().isEmpty() ? FLastDir : bookPath();
    const QString chosen =
        m_prompts.saveFile(tr("Save Book As"), folder, bookFilter(), qs::kBookFileSuffix);
    if (chosen.isEmpty())
        return false;
    return writeBook(qs::absolutePathIn(QDir::currentPath(), withBookSuffix(chosen)));
}

// A failure is shown to the user here and returned as false, so callers need no message of their
// own.
bool TFormMain::writeBook(const QString &path) {
    try {
        m_document->save(path);
    } catch (const qs::Error &e) {
        m_prompts.message(e.message(), tr("Failed"), qs::MessageIcon::Stop, qs::MessageButtons::Ok);
        return false;
    }
    rememberRecentBook(path);
    return true;
}

// Moves the path to the front without duplicates, comparing the exact text: with A, B, C in the
// list, remembering C gives C, A, B. With kRecentBooks at 8, a ninth path pushes out the oldest.
void TFormMain::rememberRecentBook(const QString &path) {
    m_settings.recentBooks.removeAll(path);
    m_settings.recentBooks.prepend(path);
    while (m_settings.recentBooks.size() > kRecentBooks)
        m_settings.recentBooks.removeLast();
}

void TFormMain::MenuRecentShow() {
    MenuRecent->clear();
    for (const QString &path : std::as_const(m_settings.recentBooks)) {
        QAction *action = MenuRecent->addAction(bookName(path));
        action->setToolTip(path);
        action->setStatusTip(path);
        // The path is captured by value, since the loop's reference would not outlive this call
        // and the click comes later.
        connect(action, &QAction::triggered, this, [this, path] {
            qs::guarded(m_prompts, [&] {
                // A book that is gone leaves the list, but opening it is still tried, so the click
                // does not pass without an answer.
                if (!QFileInfo::exists(path))
                    m_settings.recentBooks.removeAll(path);
                openBookAsked(path);
            });
        });
    }
    // A disabled entry keeps the submenu from opening empty.
    if (m_settings.recentBooks.isEmpty())
        MenuRecent->addAction(tr("(none)"))->setEnabled(false);
}

void TFormMain::changeEvent(QEvent *event) {
    // Files moved or deleted while the window was in the background show as missing.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        m_watch->recheck(); // and files changed meanwhile are counted again
    }
    QMainWindow::changeEvent(event);
}

// A book or PDFs dropped anywhere on the window, not only on the list.
void TFormMain::dragEnterEvent(QDragEnterEvent *event) {
    // Only the presence of URLs is checked while dragging; whether they are local files is sorted
    // out in dropEvent.
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TFormMain::dropEvent(QDropEvent *event) {
    if (runInProgress())
        return; // the list takes no changes while a Run works on it
    // Addresses that are not local files are skipped, and a drop with none left is not accepted.
    // In a mixed drop the local files still go on.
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
    DocPropertiesDlg dialog(m_document->options().properties, this);
    // A cancelled dialog returns before changeOptions, so it adds no step to the undo stack.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const qs::DocumentProperties edited = dialog.properties();
    changeOptions(tr("Document Properties"),
                  [&](qs::BookOptions &options) { options.properties = edited; });
}
