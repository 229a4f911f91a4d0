/*
 * Builds the About dialog in code and fills its text pages from files only when they are shown.
 * The constructor makes the widgets, wires the tab change signal and stores the folder through
 * FormCreate; showEvent then runs FormShow, which sets the names and picks the first page. From
 * there a page change leads through showPage to loadInto, which throws when a file can't be
 * opened, so both callers of showPage wrap it in qs::guarded. The home page label is a plain
 * QLabel that eventFilter makes act as a link.
 */
#include "gui/dialogs/AboutDlg.h"

#include "core/platform/Error.h"
#include "core/platform/Folders.h"
#include "core/platform/Identity.h"
#include "gui/common/ErrorReport.h"
#include "gui/common/ProgramIcon.h"

#include <QApplication>
#include <QFile>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
// The parent owns the box. Lines are not wrapped, so the files keep their own line breaks and long
// lines scroll sideways.
QPlainTextEdit *makeMemo(const char *name, QWidget *parent) {
    auto *memo = new QPlainTextEdit(parent);
    memo->setObjectName(name);
    memo->setReadOnly(true);
    memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    return memo;
}
} // namespace

QString TFormAboutDlg::homePage() {
    return "https://quiresmith.example.org/";
}

TFormAboutDlg::TFormAboutDlg(qs::Prompts &prompts, QWidget *parent, const QString &appDir)
    : QDialog(parent), m_prompts(prompts) {
    setObjectName("FormAboutDlg");
    setWindowTitle(tr("About"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    ImageIcon = new QLabel(this);
    ImageIcon->setObjectName("ImageIcon");
    ImageIcon->setFixedSize(50, 50);
    ImageIcon->setAlignment(Qt::AlignCenter);
    LabelAppName = new QLabel(this);
    LabelAppName->setObjectName("LabelAppName");
    QFont nameFont = LabelAppName->font();
    nameFont.setBold(true);
    // Scales the style's own font size, so a 10 pt label font gives a 13 pt name.
    nameFont.setPointSizeF(nameFont.pointSizeF() * 1.3);
    LabelAppName->setFont(nameFont);
    LabelVersion = new QLabel(tr("Version %1").arg(qs::kAppVersion), this);
    LabelVersion->setObjectName("LabelVersion");
    LabelCopyright = new QLabel(tr("Copyright (c) 2026"), this);
    LabelCopyright->setObjectName("LabelCopyright");
    Label1 = new QLabel(tr("The Quiresmith developers"), this);
    Label1->setObjectName("Label1");
    LabelHomePage = new QLabel(tr("Home Page:"), this);
    LabelHomePage->setObjectName("LabelHomePage");
    LabelLink = new QLabel(homePage(), this);
    LabelLink->setObjectName("LabelLink");
    LabelLink->setCursor(Qt::PointingHandCursor);
    QFont linkFont = LabelLink->font();
    linkFont.setUnderline(true);
    LabelLink->setFont(linkFont);
    QPalette linkPalette = LabelLink->palette();
    // A label paints its text in the WindowText colour, so the palette's link colour is copied
    // into that role.
    linkPalette.setColor(QPalette::WindowText, linkPalette.color(QPalette::Link));
    LabelLink->setPalette(linkPalette);
    // QLabel has no clicked signal for plain text; eventFilter sees the label's mouse and key
    // events instead.
    LabelLink->installEventFilter(this);
    // Reached with Tab and opened with Enter or Space, as a link in a browser is.
    LabelLink->setFocusPolicy(Qt::StrongFocus);
    LabelLink->setAccessibleName(tr("Home Page"));
    LabelLink->setAccessibleDescription(homePage());
    Button1 = new QPushButton(tr("OK"), this);
    Button1->setObjectName("Button1");
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName("PageControl");
    MemoReadMe = makeMemo("MemoReadMe", PageControl);
    MemoReadMe->setAccessibleName("ReadMe.txt");
    MemoLicense = makeMemo("MemoLicense", PageControl);
    MemoLicense->setAccessibleName("COPYING.txt");
    // The order of these two calls must match kReadMePage (0) and kLicensePage (1), by which
    // showPage and FormShow tell the pages apart.
    PageControl->addTab(MemoReadMe, "ReadMe.txt");
    PageControl->addTab(MemoLicense, "COPYING.txt");
    MemoReadMe->setProperty("tabSheet", "TabSheetReadMe");
    MemoLicense->setProperty("tabSheet", "TabSheetLicense");
    // Connected after the tabs are added: the first addTab moves the current index from -1 to 0
    // and emits this signal, which would try to load a file while FAppDir is still empty.
    connect(PageControl, &QTabWidget::currentChanged, this,
            [this](int page) { qs::guarded(m_prompts, [&] { showPage(page); }); });

    auto *header = new QGridLayout;
    // The icon spans all four text rows; column 1 takes the spare width, which pushes the link and
    // the OK button to the right.
    header->addWidget(ImageIcon, 0, 0, 4, 1, Qt::AlignTop);
    header->addWidget(LabelAppName, 0, 1);
    header->addWidget(LabelVersion, 1, 1);
    header->addWidget(LabelCopyright, 2, 1);
    header->addWidget(Label1, 3, 1);
    header->addWidget(LabelHomePage, 1, 2);
    header->addWidget(LabelLink, 2, 2);
    header->addWidget(Button1, 0, 3, Qt::AlignTop | Qt::AlignRight);
    header->setColumnStretch(1, 1);
    header->setHorizontalSpacing(12);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addWidget(PageControl, 1);

    FormCreate(appDir);
    setFixedSize(577, 354);
}

void TFormAboutDlg::FormCreate(const QString &appDir) {
    // loadInto joins folder and file name without a separator, so the folder must end in a slash:
    // "/opt/app/" gives "/opt/app/ReadMe.txt".
    FAppDir = appDir.isEmpty() ? qs::appDir() : appDir;
}

bool TFormAboutDlg::eventFilter(QObject *watched, QEvent *event) {
    // The release is not consumed: it goes on to QDialog's filter and then to the label.
    if (watched == LabelLink && event->type() == QEvent::MouseButtonRelease)
        LabelLinkClick();
    if (watched == LabelLink && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            LabelLinkClick();
            // Consumes the key. Passed on, Enter would travel from the label up to the dialog and
            // press the default OK button, closing the window.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFormAboutDlg::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored.
    // Skipping them keeps the page the user has chosen.
    if (!event->spontaneous())
        FormShow();
}

// Runs each time the program shows the dialog. On a new dialog the current page is 0, so the
// ReadMe is loaded by the direct call, while the licence page is loaded by the signal that the
// change from 0 to 1 sends. Either way the file is read once.
void TFormAboutDlg::FormShow() {
    ImageIcon->setPixmap(qs::programIcon().pixmap(48, 48));
    setWindowTitle(tr("About - %1").arg(qs::kAppName));
    LabelAppName->setText(qs::kAppName);
    LabelVersion->setText(tr("Version %1").arg(qs::kAppVersion));
    const int page = FShowLicense ? kLicensePage : kReadMePage;
    if (PageControl->currentIndex() == page)
        qs::guarded(m_prompts, [&] { showPage(page); }); // no change signal for the same page
    else
        PageControl->setCurrentIndex(page);
}

void TFormAboutDlg::showPage(int page) {
    if (page == kReadMePage)
        TabSheetReadMeShow();
    else if (page == kLicensePage)
        TabSheetLicenseShow();
}

void TFormAboutDlg::TabSheetReadMeShow() {
    loadInto(MemoReadMe, "ReadMe.txt");
}

void TFormAboutDlg::TabSheetLicenseShow() {
    loadInto(MemoLicense, "COPYING.txt");
}

void TFormAboutDlg::loadInto(QPlainTextEdit *memo, const QString &fileName) {
    // Cleared before the file is opened, so a failure leaves an empty page instead of the text
    // from an earlier visit.
    memo->clear();
    const QString path = FAppDir + fileName;
    QFile file(path);
    // The Text flag turns CR LF line ends into LF while reading. The exception carries the full
    // path and the system's reason.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw qs::Error(tr("Unable to open file \"%1\": %2").arg(path, file.errorString()));
    memo->setPlainText(QString::fromUtf8(file.readAll()));
}

void TFormAboutDlg::LabelLinkClick() {
    m_prompts.openExternally(LabelLink->text());
}
