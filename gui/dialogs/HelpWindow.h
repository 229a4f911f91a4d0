#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QTextBrowser;

// The window's guide (docs/window.md and the pages it links to), shown as it is installed
// beside the programs. Links between the guide's pages stay in this window; addresses on the
// web go to the desktop's browser.
class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(const QString &page, QWidget *parent = nullptr);

    // Where the guide's first page is: beside the programs in a build, under share/ when
    // installed; empty when neither holds it.
    static QString installedGuide();
    // The folders looked in, in order, for what a message can name.
    static QStringList guideFolders();

    QTextBrowser *browser() const { return m_browser; }

private:
    void follow(const QUrl &link);

    QTextBrowser *m_browser = nullptr;
};
