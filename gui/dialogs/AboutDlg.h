#pragma once

#include "core/platform/Prompts.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The About dialog: name, version, icon, copyright, home page, and the two text
// files beside the executable, read afresh each time their page is shown.
class TFormAboutDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int kReadMePage = 0;
    static constexpr int kLicensePage = 1;

    // appDir: the folder that holds ReadMe.txt and COPYING.txt, ending in a slash;
    // empty means the running executable's folder.
    explicit TFormAboutDlg(qs::Prompts &prompts, QWidget *parent = nullptr,
                           const QString &appDir = QString());

    // Set before showing: the dialog then opens on the licence page.
    void setShowLicense(bool show) { FShowLicense = show; }

    static QString homePage();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate(const QString &appDir);
    void FormShow();
    void TabSheetReadMeShow();
    void TabSheetLicenseShow();
    void LabelLinkClick();
    void showPage(int page);
    void loadInto(QPlainTextEdit *memo, const QString &fileName);

    qs::Prompts &m_prompts;
    QString FAppDir;
    bool FShowLicense = false;

    QLabel *ImageIcon = nullptr;
    QLabel *LabelAppName = nullptr;
    QLabel *LabelVersion = nullptr;
    QLabel *LabelCopyright = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *LabelHomePage = nullptr;
    QLabel *LabelLink = nullptr;
    QPushButton *Button1 = nullptr;
    QTabWidget *PageControl = nullptr;
    QPlainTextEdit *MemoReadMe = nullptr;
    QPlainTextEdit *MemoLicense = nullptr;
};
