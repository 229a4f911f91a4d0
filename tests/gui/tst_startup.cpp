#include "ListRows.h"
#include "ScriptedPrompts.h"
#include "TestEnv.h"
#include "core/platform/Folders.h"
#include "core/platform/SingleInstance.h"
#include "gui/app/Startup.h"
#include "gui/dialogs/AboutDlg.h"
#include "gui/window/Main.h"
#include "gui/window/SourceListView.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

// Watches the screen while the entry runs its dialogs and event loop: records which
// windows appear, in order, and closes each one the way a user would. When no window
// turns up in time it ends every loop, so the test fails instead of hanging.
class ScreenWatcher : public QObject {
public:
    QStringList seen;
    int licencePage = -1;
    QString licenceText;
    QStringList listed; // the paths in the main window's list when it showed
    QString book;       // the book open then
    bool timedOut = false;

    explicit ScreenWatcher() {
        connect(&m_timer, &QTimer::timeout, this, &ScreenWatcher::look);
        m_timer.start(20);
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this, &ScreenWatcher::giveUp);
        m_deadline.start(kDeadlineMs);
    }

    static constexpr int kDeadlineMs = 30000;

private:
    void giveUp() {
        timedOut = true;
        m_timer.stop();
        for (int i = 0; i < 10 && QApplication::activeModalWidget(); ++i)
            QApplication::activeModalWidget()->hide();
        QApplication::closeAllWindows();
        QCoreApplication::exit(1);
    }

    void look() {
        if (auto *about = qobject_cast<TFormAboutDlg *>(QApplication::activeModalWidget())) {
            seen.append("about");
            licencePage = about->findChild<QTabWidget *>("PageControl")->currentIndex();
            licenceText = about->findChild<QPlainTextEdit *>("MemoLicense")->toPlainText();
            about->findChild<QPushButton *>("Button1")->click();
            return;
        }
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *main = qobject_cast<TFormMain *>(w); main && main->isVisible()) {
                seen.append("main");
                listed =
                    columnTexts(main->findChild<QTreeView *>("ListView"), BookModel::PathColumn);
                book = main->bookPath();
                main->findChild<QPushButton *>("ButtonCancel")->click();
                return;
            }
    }
    QTimer m_timer;
    QTimer m_deadline;
};

// Starts a second quiresmith once the first one's window shows, and closes that window
// once the second one's files are listed in it and it has ended (or the deadline passes).
class SecondStartWatcher : public QObject {
public:
    QProcess second;
    QStringList listed;
    bool timedOut = false;

    explicit SecondStartWatcher(QStringList arguments) : m_arguments(std::move(arguments)) {
        connect(&m_timer, &QTimer::timeout, this, &SecondStartWatcher::look);
        m_timer.start(20);
        QTimer::singleShot(ScreenWatcher::kDeadlineMs, this, [this] {
            timedOut = true;
            QApplication::closeAllWindows();
        });
    }

private:
    void look() {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *main = qobject_cast<TFormMain *>(w); main && main->isVisible()) {
                if (!m_started) {
                    m_started = true;
                    second.start(QS_BIN_DIR "/quiresmith", m_arguments);
                }
                listed =
                    columnTexts(main->findChild<QTreeView *>("ListView"), BookModel::PathColumn);
                if (!listed.isEmpty() && second.state() == QProcess::NotRunning) {
                    m_timer.stop();
                    main->findChild<QPushButton *>("ButtonCancel")->click();
                }
            }
    }
    QStringList m_arguments;
    QTimer m_timer;
    bool m_started = false;
};

#define QVERIFY_NO_TIMEOUT(watcher)                                                                \
    QVERIFY2(!(watcher).timedOut, "no expected window appeared within the deadline")

class TestStartup : public QObject {
    Q_OBJECT
    TestEnv env;

    QString settingsFile() const {
        return env.configHome() + "/" + qs::programName() + "/" + qs::programName() + ".cfg";
    }

private slots:
    void secondStartShowsAlreadyRunningAndEnds() {
        qs::SingleInstanceGuard first(env.runtimeDir());
        ScriptedPrompts prompts;
        ScreenWatcher watcher;
        // Files named on its command line change nothing: the first instance is left alone.
        const StartArguments start = parseStartArguments({env.writeFile("a.pdf", "")}, "/");
        QCOMPARE(runQuiresmith(prompts, env.runtimeDir(), start), 0);
        QCOMPARE(prompts.messages(),
                 QStringList("Already Running.|A instance of Quiresmith is already running.\r\n"
                             "To avoid conflict, only one instance is allowed."));
        QCOMPARE(prompts.asked[0].icon, qs::MessageIcon::Information);
        QVERIFY(watcher.seen.isEmpty());
        QVERIFY2(!QDir(env.configHome() + "/" + qs::programName()).exists(),
                 "a second start touches no folder");
    }

    // "quiresmith c.pdf" while the window is open (Open With in a file manager): the file
    // joins the running window and the second start ends quietly.
    void secondStartHandsItsFilesToTheRunningWindow() {
        QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
        QFile settings(settingsFile()); // there already: no first-run welcome
        QVERIFY(settings.open(QIODevice::WriteOnly));
        settings.close();
        const QString c = env.writeFile("c d.pdf", "%PDF"), e = env.writeFile("e.pdf", "%PDF");
        ScriptedPrompts prompts;
        prompts.messageAnswers = {qs::MessageAnswer::Discard}; // the list, at the close
        SecondStartWatcher watcher({c, e});
        QCOMPARE(runQuiresmith(prompts, env.runtimeDir()), 0);
        QVERIFY2(!watcher.timedOut, "the second start's files never arrived");
        QCOMPARE(watcher.second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(watcher.second.exitCode(), 0);
        QCOMPARE(watcher.listed, QStringList({c, e}));
        QCOMPARE(prompts.messages().size(), 1); // "Save changes?", no "Already Running."
        QFile::remove(settingsFile());
    }

    void firstRunWelcomesWithLicenceBeforeTheWindow() {
        QVERIFY(!QFile::exists(settingsFile()));
        ScriptedPrompts prompts;
        ScreenWatcher watcher;
        const int status = runQuiresmith(prompts, env.runtimeDir());
        QVERIFY_NO_TIMEOUT(watcher);
        QCOMPARE(status, 0);
        QCOMPARE(watcher.seen, QStringList({"about", "main"}));
        QCOMPARE(watcher.licencePage, int(TFormAboutDlg::kLicensePage));
        QVERIFY(watcher.licenceText.contains("MIT License"));
        QVERIFY2(prompts.messages().isEmpty(), qPrintable(prompts.messages().join("\n")));
        QVERIFY(QDir(env.configHome() + "/" + qs::programName()).exists());
        QVERIFY(QDir(qs::tempWorkDir()).exists());
    }

    void laterRunGoesStraightToTheWindow() {
        QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
        QFile file(settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        ScriptedPrompts prompts;
        ScreenWatcher watcher;
        const int status = runQuiresmith(prompts, env.runtimeDir());
        QVERIFY_NO_TIMEOUT(watcher);
        QCOMPARE(status, 0);
        QCOMPARE(watcher.seen, QStringList({"main"}));
        QVERIFY(watcher.listed.isEmpty());
    }

    // "quiresmith b.pdf a.pdf", or Open With on PDFs in a file manager: listed in the
    // order given; a name that is no file is left out (and named on standard error).
    void filesOnTheCommandLineAreListedInOrder() {
        const QString b = env.writeFile("b.pdf", "%PDF"), a = env.writeFile("sub/a.pdf", "%PDF");
        const StartArguments start =
            parseStartArguments({"b.pdf", "missing.pdf", "sub", a, "./b.pdf"}, env.work());
        ScriptedPrompts prompts;
        prompts.messageAnswers = {qs::MessageAnswer::Discard}; // the untitled list, at the close
        ScreenWatcher watcher;
        const int status = runQuiresmith(prompts, env.runtimeDir(), start);
        QVERIFY_NO_TIMEOUT(watcher);
        QCOMPARE(status, 0);
        QCOMPARE(watcher.seen.last(), QString("main"));
        QCOMPARE(watcher.listed, QStringList({b, a}));
    }

    void aBookOnTheCommandLineOpens() {
        const QString a = env.writeFile("bk/a.pdf", "%PDF"), b = env.writeFile("bk/b.pdf", "%PDF");
        env.writeFile("bk/my.quire", R"({"format":"quiresmith-book","version":1,
                                         "sources":[{"path":"b.pdf"},{"path":"a.pdf"}]})");
        const StartArguments start = parseStartArguments({"bk/my.quire"}, env.work());
        ScriptedPrompts prompts;
        ScreenWatcher watcher;
        QCOMPARE(runQuiresmith(prompts, env.runtimeDir(), start), 0);
        QVERIFY_NO_TIMEOUT(watcher);
        QCOMPARE(watcher.book, env.work() + "/bk/my.quire");
        QCOMPARE(watcher.listed, QStringList({b, a}));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
