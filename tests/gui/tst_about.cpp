/*
 * Drives the About dialog and the help window as a user would, with real widgets but with message
 * boxes and opened links replaced by ScriptedPrompts, which records them and gives prepared
 * answers. The dialog reads its two text files from a folder the tests fill, so a case can edit or
 * delete a file and see what the page shows. Other cases start from the main window's menu
 * actions, where the dialog is modal and has to be read from a timer. The last one follows links
 * in the guide's text browser.
 */
#include "ScriptedPrompts.h"
#include "TestEnv.h"
#include "gui/common/Application.h"
#include "gui/dialogs/AboutDlg.h"
#include "gui/dialogs/HelpWindow.h"
#include "gui/window/Main.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

class TestAbout : public QObject {
    Q_OBJECT
    TestEnv env;
    // The windows share this object with the test: answers are put in before an action, and what
    // was shown or opened is read from it afterwards.
    ScriptedPrompts prompts;

    // The closing slash is needed, as file names are added to this path directly.
    QString appDir() const { return env.work() + "/app/"; }
    // The widgets are found by object name, here and in the tests below, so a rename in the dialog
    // has to be made here too.
    static QString memoText(TFormAboutDlg &dialog, const char *memo) {
        return dialog.findChild<QPlainTextEdit *>(memo)->toPlainText();
    }
    static void showPage(TFormAboutDlg &dialog, int page) {
        dialog.findChild<QTabWidget *>("PageControl")->setCurrentIndex(page);
    }

private slots:
    // Qt Test calls this before each test function. Fresh prompts and a rewritten folder keep an
    // edited or deleted file, or an old message, from reaching the next test.
    void init() {
        prompts = ScriptedPrompts();
        QDir(appDir()).removeRecursively();
        env.writeFile("app/ReadMe.txt", "How to bind\nline two\n");
        env.writeFile("app/COPYING.txt", "MIT License\n");
    }

    void helpMenuOpensOnReadMePage() {
        TFormMain window(prompts);
        QString caption, name, version, readMe;
        // Starts at a value no page has, so the comparison fails if the timer's code never got to
        // read the dialog.
        int page = -1;
        QSize icon;
        // The menu action does not return while the modal dialog is open. The timer is therefore
        // set first and fires inside the dialog's own event loop, where it copies out the values
        // and closes the dialog.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<TFormAboutDlg *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            caption = dialog->windowTitle();
            name = dialog->findChild<QLabel *>("LabelAppName")->text();
            version = dialog->findChild<QLabel *>("LabelVersion")->text();
            icon = dialog->findChild<QLabel *>("ImageIcon")->pixmap().size();
            page = dialog->findChild<QTabWidget *>("PageControl")->currentIndex();
            readMe = memoText(*dialog, "MemoReadMe");
            // Closing the dialog is what lets trigger() below return; the comparisons run on the
            // copies after that.
            dialog->accept();
        });
        window.findChild<QAction *>("MenuItemAbout")->trigger();
        QCOMPARE(caption, QString("About - Quiresmith"));
        QCOMPARE(name, QString("Quiresmith"));
        QCOMPARE(version, QString("Version 0.1 Beta1"));
        QCOMPARE(icon, QSize(48, 48));
        QCOMPARE(page, int(TFormAboutDlg::kReadMePage));
        QVERIFY(readMe.startsWith("Quiresmith 0.1 Beta1")); // the ReadMe.txt beside the tests
    }

    void pagesReadTheirFileAtEveryShowing() {
        TFormAboutDlg dialog(prompts, nullptr, appDir());
        dialog.show();
        QCOMPARE(memoText(dialog, "MemoReadMe"), QString("How to bind\nline two\n"));
        // The file changes while the dialog stays open. Going to the licence page and back must
        // read it again, so a text kept from the first showing would fail.
        env.writeFile("app/ReadMe.txt", "edited\n");
        showPage(dialog, TFormAboutDlg::kLicensePage);
        QCOMPARE(memoText(dialog, "MemoLicense"), QString("MIT License\n"));
        showPage(dialog, TFormAboutDlg::kReadMePage);
        QCOMPARE(memoText(dialog, "MemoReadMe"), QString("edited\n"));
        QVERIFY(prompts.messages().isEmpty());
    }

    void licenceFlagOpensOnLicencePage() {
        TFormAboutDlg dialog(prompts, nullptr, appDir());
        // The flag is set before show(), as the first page is picked and its file read when the
        // dialog appears.
        dialog.setShowLicense(true);
        dialog.show();
        QCOMPARE(dialog.findChild<QTabWidget *>("PageControl")->currentIndex(),
                 int(TFormAboutDlg::kLicensePage));
        QCOMPARE(memoText(dialog, "MemoLicense"), QString("MIT License\n"));
    }

    void missingFileIsReportedAndTheProgramGoesOn() {
        QFile::remove(appDir() + "COPYING.txt");
        TFormAboutDlg dialog(prompts, nullptr, appDir());
        dialog.setShowLicense(true);
        dialog.show();
        // One box for one failed read. No answer is scripted for it, and the program goes on with
        // an empty page.
        QCOMPARE(prompts.of("message").size(), 1);
        const auto box = prompts.of("message").first();
        QCOMPARE(box.caption, QString("Error"));
        QCOMPARE(box.buttons, qs::MessageButtons::OkCancel);
        QVERIFY2(box.text.contains(appDir() + "COPYING.txt"), qPrintable(box.text));
        QCOMPARE(memoText(dialog, "MemoLicense"), QString());
        QVERIFY(!Application::wasTerminated());
        // The other page still works.
        showPage(dialog, TFormAboutDlg::kReadMePage);
        QVERIFY(memoText(dialog, "MemoReadMe").startsWith("How to bind"));
    }

    void cancelInTheErrorBoxEndsTheProgram() {
        QFile::remove(appDir() + "ReadMe.txt");
        // The answer has to be in place before show(), which reads the file and asks at once.
        prompts.messageAnswers = {qs::MessageAnswer::Cancel};
        TFormAboutDlg dialog(prompts, nullptr, appDir());
        dialog.show();
        QVERIFY(Application::wasTerminated());
        // The mark sits on the application object, which all tests here share, so it is taken off
        // before the next one runs.
        qApp->setProperty("qsTerminated", false);
    }

    void linkOpensTheHomePage() {
        TFormAboutDlg dialog(prompts, nullptr, appDir());
        dialog.show();
        // The click goes to the label itself, and the address is recorded by the prompts instead
        // of being opened in a browser.
        QTest::mouseClick(dialog.findChild<QLabel *>("LabelLink"), Qt::LeftButton);
        QCOMPARE(prompts.of("openExternally").size(), 1);
        QCOMPARE(prompts.of("openExternally").first().text, TFormAboutDlg::homePage());
    }
    // F1 opens the guide where it is installed; where it is not (beside these tests), the
    // window says where the guide is instead of doing nothing.
    void f1TellsWhereTheGuideIs() {
        TFormMain window(prompts);
        QAction *help = window.findChild<QAction *>("MenuItemHelp");
        QCOMPARE(help->shortcut(), QKeySequence(Qt::Key_F1));
        // This returns by itself, unlike the About action, because the message goes to the prompts
        // and no modal window opens.
        help->trigger();
        QCOMPARE(prompts.of("message").size(), 1);
        QVERIFY2(prompts.of("message").first().text.contains("docs/window.md"),
                 qPrintable(prompts.of("message").first().text));
    }

    // The guide shows its pages as text, follows its links between them, and leaves a link
    // to a page it does not ship alone rather than showing it empty.
    void guideFollowsItsOwnPages() {
        // The folder comes from a macro set for the build, and the guide's pages must be in its
        // help folder before this test runs.
        HelpWindow help(QS_BIN_DIR "/help/window.md");
        QTextBrowser *browser = help.browser();
        QVERIFY2(browser->toPlainText().contains("Everything the window does"),
                 qPrintable(browser->toPlainText().left(200)));
        // The signal is sent directly, so the test does not depend on where the link lies in the
        // laid-out text.
        emit browser->anchorClicked(QUrl("books.md"));
        QVERIFY(browser->source().toLocalFile().endsWith("/help/books.md"));
        QVERIFY(!browser->toPlainText().contains("Everything the window does"));
        // This link leads out of the guide's folder, so the browser must stay on books.md with its
        // text still there.
        emit browser->anchorClicked(QUrl("../README.md"));
        QVERIFY(browser->source().toLocalFile().endsWith("/help/books.md"));
        QVERIFY(!browser->toPlainText().isEmpty());
    }
};

// Widgets need a full QApplication, which this macro creates, unlike the guiless and appless ones
// that suit tests of plain functions.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
