/*
 * Shows the Markdown guide in a text browser and decides itself where each clicked link leads. A
 * caller can take the first page's path from installedGuide() and pass it to the constructor;
 * after that follow() handles the clicks, measuring relative links from the page on display.
 */
#include "gui/dialogs/HelpWindow.h"

#include "core/platform/Folders.h"
#include "gui/common/DesktopOpener.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace {
constexpr auto kFirstPage = "window.md";
}

// cleanPath resolves the ".." parts, so the folders read well in a message.
QStringList HelpWindow::guideFolders() {
    return {QDir::cleanPath(qs::appDir() + "help"),
            QDir::cleanPath(qs::appDir() + "../../share/quiresmith/help")};
}

QString HelpWindow::installedGuide() {
    for (const QString &folder : guideFolders())
        if (QFileInfo(folder + '/' + kFirstPage).isFile())
            return folder + '/' + kFirstPage;
    // An empty string tells the caller that no folder holds the first page.
    return {};
}

HelpWindow::HelpWindow(const QString &page, QWidget *parent) : QDialog(parent) {
    setObjectName("HelpWindow");
    setWindowTitle(tr("Quiresmith Help"));
    setSizeGripEnabled(true);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName("HelpBrowser");
    m_browser->setAccessibleName(tr("Help"));
    // Otherwise the browser would load a clicked link by itself; with this off it just emits
    // anchorClicked, and follow() decides.
    m_browser->setOpenLinks(false);
    connect(m_browser, &QTextBrowser::anchorClicked, this, &HelpWindow::follow);
    m_browser->setSource(QUrl::fromLocalFile(page), QTextDocument::MarkdownResource);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // Close has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_browser);
    layout->addWidget(buttons);
    resize(fontMetrics().averageCharWidth() * 100, fontMetrics().height() * 40);
}

void HelpWindow::follow(const QUrl &link) {
    // A bare "#keys" resolves to the current file with a fragment, which the scroll branch below
    // picks up.
    const QUrl target = m_browser->source().resolved(link);
    if (!target.isLocalFile()) {
        openWithDesktop(target.toString(), this);
        return;
    }
    // A page of the guide (or a place in it) is shown here; a page the guide does not
    // ship (the README, the source) is left alone rather than shown empty.
    if (target.toLocalFile() == m_browser->source().toLocalFile() && target.hasFragment())
        m_browser->scrollToAnchor(target.fragment());
    else if (QFileInfo(target.toLocalFile()).isFile() && target.toLocalFile().endsWith(".md"))
        m_browser->setSource(target, QTextDocument::MarkdownResource);
}
