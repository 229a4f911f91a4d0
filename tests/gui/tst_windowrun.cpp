#include "FixtureTools.h"
#include "FolderSnapshot.h"
#include "Hanging.h"
#include "MiniPdf.h"
#include "ScriptedPrompts.h"
#include "TestEnv.h"
#include "Utf16Le.h"
#include "core/platform/Folders.h"
#include "core/platform/Identity.h"
#include "gui/app/Startup.h"
#include "gui/window/Main.h"

#include "ListRows.h"
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

using Kind = FixtureTool::Kind;
using minipdf::Bookmark;
using minipdf::OutlineEntry;

// Run through the real window: the options and the list reach the tools, and what
// the user is asked and told comes through the window's prompts.
class TestWindowRun : public QObject {
    Q_OBJECT

    static QString settingsFile() { return qs::settingsFile(qs::programName()); }
    static void writeSettings(const QString &options, const QString &pdftk,
                              const QString &muPDFTool, const QString &outline) {
        QDir().mkpath(qs::configDir(qs::programName()));
        QFile file(settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QString("[Options]\r\n%1[Paths]\r\npdftk=%2\r\nMuPDFTool=%3\r\n"
                           "BeCyPDFMetaEdit=%4\r\n")
                       .arg(options, pdftk, muPDFTool, outline)
                       .toUtf8());
    }
    // Presses Run and, unless told otherwise, waits until the Run is over.
    static void pressRun(TFormMain &window, bool wait = true) {
        selectRow(window.findChild<QTreeView *>("ListView"), 0);
        auto *run = window.findChild<QPushButton *>("ButtonRun");
        QVERIFY(run->isEnabled());
        run->click();
        if (wait)
            QTRY_VERIFY_WITH_TIMEOUT(!window.runInProgress(), 60000);
    }
    static QString progressText(const TFormMain &window) {
        return window.findChild<QLabel *>("LabelRunProgress")->text();
    }

    // A window with two sources and stand-in tools, the user's bookmark file beside the
    // first source and an older output in place.
    struct Bench {
        TestEnv env;
        FixtureTool pdftk{env, Kind::Pdftk}, mutool{env, Kind::MuPDFTool},
            meta{env, Kind::BeCyPDFMetaEdit};
        ScriptedPrompts prompts;
        std::unique_ptr<TFormMain> window;
        QString output;

        explicit Bench(const QString &assembler = "1") {
            writeSettings("Assembler=" + assembler + "\r\n", pdftk.path(), mutool.path(),
                          meta.path());
            for (const QString name : {"a.pdf", "b.pdf"})
                meta.setExport(name, QByteArray("\xFF\xFE", 2));
            env.writeFile("src/a.pdf.ini", "mine");
            output = env.writeFile("out/bound.pdf", "older");
            prompts.saveAnswers = {output};
            window = std::make_unique<TFormMain>(prompts);
            window->AddSourceFile(env.writeFile("src/a.pdf", "%PDF"));
            window->AddSourceFile(env.writeFile("src/b.pdf", "%PDF"));
        }
        FixtureTool &tool(const QString &name) {
            return name == "pdftk" ? pdftk : name == "MuPDFTool" ? mutool : meta;
        }
        QMap<QString, QByteArray> folders() const {
            QMap<QString, QByteArray> all = folderSnapshot(env.work() + "/src");
            all.insert(folderSnapshot(env.work() + "/out"));
            all.insert("<work folder>",
                       QByteArray::number(folderSnapshot(qs::tempWorkDir()).size()));
            return all;
        }
        QWidget *widget(const char *name) const { return window->findChild<QWidget *>(name); }
    };

private slots:
    // Slow tools: the window shows each stage and source in order, keeps processing
    // events, and takes no changes to the list meanwhile.
    void progressShownWhileTheWindowWorks() {
        Bench b;
        for (FixtureTool *tool : {&b.pdftk, &b.meta})
            tool->slowDown("0.3");
        int ticks = 0;
        QStringList seen;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            ++ticks;
            const QString text = progressText(*b.window);
            if (b.window->runInProgress() && !text.isEmpty() &&
                (seen.isEmpty() || seen.last() != text))
                seen.append(text);
        });
        watch.start(5);
        pressRun(*b.window, false);
        QVERIFY(b.window->runInProgress());
        QVERIFY(!b.widget("ListView")->isEnabled());
        for (const char *name : {"ButtonAdd", "ButtonRemoveAll", "ButtonSort", "ButtonRun"})
            QVERIFY2(!b.widget(name)->isEnabled(), name);
        // Neither keys nor undo change the list under the Run.
        const QList<QAction *> editMenu =
            b.window->findChild<QMenu *>("TopMenuItemEdit")->actions();
        for (QAction *action : editMenu)
            QVERIFY2(action->isSeparator() || !action->isEnabled(),
                     qPrintable(action->objectName()));
        QTRY_VERIFY_WITH_TIMEOUT(!b.window->runInProgress(), 20000);
        QVERIFY(b.window->findChild<QAction *>("MenuItemAdd")->isEnabled());
        QVERIFY(b.window->findChild<QAction *>("MenuItemRemoveAll")->isEnabled());
        QVERIFY2(ticks > 50, "the window went on processing events");
        // Tools may run side by side, so a source's line can pass unseen; the stages come
        // in order, and within a stage "i of n" only ever counts up.
        QStringList stages;
        int lastDone = 0;
        for (const QString &text : seen) {
            const QString stage = text.section(',', 0, 0);
            if (stages.isEmpty() || stages.last() != stage) {
                stages.append(stage);
                lastDone = 0;
            }
            static const QRegularExpression counted("source (\\d+) of 2: [ab]\\.pdf$");
            if (const auto match = counted.match(text); match.hasMatch()) {
                QVERIFY2(match.captured(1).toInt() >= lastDone, qPrintable(seen.join(" | ")));
                lastDone = match.captured(1).toInt();
            }
        }
        // With more than one job the join runs beside the reading of the bookmarks, so
        // its own line may be replaced at once.
        if (!stages.contains("Joining"))
            stages.insert(1, "Joining");
        QCOMPARE(stages, (QStringList{"Counting pages", "Joining", "Reading bookmarks",
                                      "Writing bookmarks"}));
        QCOMPARE(b.prompts.messages(), QStringList("Completed|Succeed!\r\nView the result?"));
        QVERIFY(b.widget("ListView")->isEnabled());
        QVERIFY(b.widget("ButtonRun")->isEnabled());
        QVERIFY(b.widget("RunProgressPanel")->isHidden());
    }

    // Cancel in each stage ends the tool and its child within a second and leaves
    // everything as it was before the Run, with no box and a "Cancelled" status.
    void cancelInEachStage_data() {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("verb");
        QTest::addColumn<bool>("ignoringTerm");
        QTest::newRow("counting pages") << "1"
                                        << "pdftk"
                                        << "query" << false;
        QTest::newRow("joining") << "2"
                                 << "MuPDFTool"
                                 << "concat" << false;
        QTest::newRow("joining, SIGTERM ignored") << "1"
                                                  << "pdftk"
                                                  << "concat" << true;
        QTest::newRow("reading bookmarks") << "1"
                                           << "meta"
                                           << "export" << false;
        QTest::newRow("writing bookmarks") << "1"
                                           << "meta"
                                           << "import" << false;
    }
    void cancelInEachStage() {
        QFETCH(QString, assembler);
        QFETCH(QString, tool);
        QFETCH(QString, verb);
        QFETCH(bool, ignoringTerm);
        Bench b(assembler);
        b.tool(tool).hangOn(verb, ignoringTerm);
        const auto before = b.folders();
        pressRun(*b.window, false);
        QTRY_COMPARE_WITH_TIMEOUT(b.tool(tool).hangingPids(verb).size(), 2, 20000);
        const QList<qint64> pids = b.tool(tool).hangingPids(verb);
        QVERIFY(b.window->runInProgress());
        auto *cancel = b.window->findChild<QPushButton *>("ButtonRunCancel");
        QVERIFY(cancel->isEnabled());
        cancel->click();
        QVERIFY(processesEndWithinASecond(pids));
        QTRY_VERIFY_WITH_TIMEOUT(!b.window->runInProgress(), 5000);
        QCOMPARE(progressText(*b.window), QString("Cancelled"));
        QVERIFY(b.prompts.messages().isEmpty());
        QCOMPARE(b.folders(), before);
        QVERIFY(b.widget("ListView")->isEnabled());
        QVERIFY(b.widget("ButtonRun")->isEnabled());

        // Ready for the next Run, which goes through.
        QFile::remove(b.tool(tool).dir() + (ignoringTerm ? "/stubborn." : "/hang.") + verb);
        b.prompts.saveAnswers = {b.output};
        pressRun(*b.window);
        QCOMPARE(b.prompts.messages(), QStringList("Completed|Succeed!\r\nView the result?"));
    }

    // The boxes a Run may show still come, with their texts, after the Run has
    // cleaned up.
    void conflictAndFailedBoxes_data() {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("message");
        QTest::newRow("a FIFO among the sources")
            << "fifo"
            << "Failed|The source \"%1/odd/f.pdf\" is a named pipe (FIFO), not a file the "
               "tools can read; only regular files can be bound.";
        // The file dialog and a drop hand over the name with U+FFFD for the bad byte.
        QTest::newRow("a name that is not UTF-8")
            << "not UTF-8"
            << "Failed|The name \"%1/odd/b\\xe9d\\xff.pdf\" is not valid UTF-8 (each \\xNN "
               "stands for a byte that is not), so it cannot be handed to the tools. Rename the "
               "file.";
        QTest::newRow("tool fails") << "concat"
                                    << "Failed|pdftk failed with exit status 3. It reported:\n\n"
                                       "boom %1/src/a.pdf %1/src/b.pdf cat output %1/out/bound.pdf";
        QTest::newRow("export missing")
            << "export"
            << "Failed|Failed in running BeCyPDFMetaEdit.\r\nThis was maybe caused by invalid "
               "bookmarks in the source documents.";
    }
    void conflictAndFailedBoxes() {
        QFETCH(QString, failure);
        QFETCH(QString, message);
        Bench b;
        if (failure == "fifo") {
            // Outside the folders compared: reading a FIFO would block.
            QVERIFY(QDir().mkpath(b.env.work() + "/odd"));
            QCOMPARE(::mkfifo(QFile::encodeName(b.env.work() + "/odd/f.pdf").constData(), 0600), 0);
            b.window->AddSourceFile(b.env.work() + "/odd/f.pdf");
        } else if (failure == "not UTF-8") {
            const QByteArray name = QFile::encodeName(b.env.work()) + "/odd/b\xe9"
                                                                      "d\xff.pdf";
            b.env.writeFile("odd/plain.pdf", "%PDF");
            QCOMPARE(::rename(QFile::encodeName(b.env.work() + "/odd/plain.pdf").constData(),
                              name.constData()),
                     0);
            b.window->AddSourceFile(QFile::decodeName(name));
        } else if (failure == "concat")
            b.pdftk.failOn("concat");
        else
            QFile::remove(b.meta.dir() + "/export.a.pdf");
        const auto before = b.folders();
        pressRun(*b.window);
        QCOMPARE(b.prompts.messages(), QStringList(message.arg(b.env.work())));
        QCOMPARE(b.prompts.asked.last().icon, qs::MessageIcon::Stop);
        QCOMPARE(b.folders(), before);
        QVERIFY(b.widget("RunProgressPanel")->isHidden());
    }

    // SIGTERM and SIGHUP during a Run end it as Cancel does, asking nothing, before the
    // window's event loop ends with the signal's status.
    void stopSignalEndsTheRunFirst_data() {
        QTest::addColumn<int>("signo");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void stopSignalEndsTheRunFirst() {
        QFETCH(int, signo);
        Bench b;
        b.meta.hangOn("export");
        const auto before = b.folders();
        pressRun(*b.window, false);
        QTRY_COMPARE_WITH_TIMEOUT(b.meta.hangingPids("export").size(), 2, 20000);
        const QList<qint64> pids = b.meta.hangingPids("export");
        QTimer::singleShot(0, [signo] { ::kill(::getpid(), signo); });
        QCOMPARE(runWindowLoop(*b.window), 128 + signo);
        QVERIFY(!b.window->runInProgress());
        QVERIFY(processesEndWithinASecond(pids));
        QCOMPARE(b.folders(), before);
        QVERIFY(b.prompts.messages().isEmpty());
    }

    // Closing the window during a Run, or File > Quit, asks first; stopping cleans up
    // before it goes.
    void closingDuringARun_data() {
        QTest::addColumn<bool>("quit");
        QTest::newRow("the window closed") << false;
        QTest::newRow("File > Quit") << true;
    }
    void closingDuringARun() {
        QFETCH(bool, quit);
        Bench b;
        b.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(b.window.get()));
        // True when the window went.
        const auto close = [&] {
            if (!quit)
                return b.window->close();
            QAction *item = b.window->findChild<QAction *>("MenuItemQuit");
            if (!item->isEnabled())
                return false;
            item->trigger();
            return !b.window->isVisible();
        };
        b.meta.hangOn("export");
        const auto before = b.folders();
        pressRun(*b.window, false);
        QTRY_COMPARE_WITH_TIMEOUT(b.meta.hangingPids("export").size(), 2, 20000);
        const QList<qint64> pids = b.meta.hangingPids("export");

        b.prompts.messageAnswers = {qs::MessageAnswer::No};
        QVERIFY(!close());
        QVERIFY(b.window->runInProgress());
        QVERIFY(!processGone(pids.first()));

        // The Run is asked about first, then the untitled list.
        b.prompts.messageAnswers = {qs::MessageAnswer::Yes, qs::MessageAnswer::Discard};
        QVERIFY(close());
        QVERIFY(!b.window->runInProgress());
        QVERIFY(processesEndWithinASecond(pids));
        QCOMPARE(b.folders(), before);
        const QString question =
            qs::kAppName + "|A Run is still working.\r\nStop it and close the window?";
        QCOMPARE(
            b.prompts.messages(),
            QStringList({question, question, qs::kAppName + "|Save changes to \"Untitled\"?"}));
        QCOMPARE(b.prompts.asked.at(1).buttons, qs::MessageButtons::YesNo);
    }

    void runHandsTheListAndOptionsToTheTools() {
        TestEnv env;
        FixtureTool pdftk(env, Kind::Pdftk), mutool(env, Kind::MuPDFTool),
            meta(env, Kind::BeCyPDFMetaEdit);
        writeSettings("PageModeAsBookmark=0\r\n", pdftk.path(), mutool.path(), meta.path());
        pdftk.setAnswer("b.pdf", "InfoBegin\nNumberOfPages: 4\n");
        for (const QString name : {"a.pdf", "b.pdf"})
            meta.setExport(name, QByteArray("\xFF\xFE", 2));
        ScriptedPrompts prompts;
        prompts.saveAnswers = {env.work() + "/out/bound"};
        prompts.messageAnswers = {qs::MessageAnswer::Yes};
        QDir().mkpath(env.work() + "/out");
        TFormMain window(prompts);
        const QString a = env.writeFile("src/a.pdf", "%PDF"),
                      b = env.writeFile("src/b.pdf", "%PDF");
        window.AddSourceFile(a);
        window.AddSourceFile(b);
        pressRun(window);

        QCOMPARE(prompts.of("saveFile").size(), 1);
        QCOMPARE(prompts.of("saveFile")[0].folder, env.work() + "/src");
        QCOMPARE(window.pageCounts(), (QList<qint32>{1, 4}));
        // The output is made beside its final name, which it takes at the end.
        // The join needs no count here, so it may start before the counts end.
        const QStringList cat = pdftk.lastCallWith("cat");
        QCOMPARE(cat.mid(0, 4), QStringList({a, b, "cat", "output"}));
        QCOMPARE(QFileInfo(cat.at(4)).absolutePath(), env.work() + "/out");
        QCOMPARE(QDir(env.work() + "/out").entryList(QDir::Files | QDir::Hidden),
                 QStringList{"bound.pdf"});
        QCOMPARE(meta.lastCallWith("-PM").mid(1, 2), QStringList({"-PM", "0"}));
        // A new book's output is compact: the finishing write comes last.
        QCOMPARE(meta.calls().last().mid(1, 1), QStringList("--finish"));
        const QString merged = "[Outlines]\r\np1 x22 y0 >a\r\np2 x22 y0 >b\r\n";
        QCOMPARE(meta.imported(), QByteArray("\xFF\xFE", 2) + utf16le(merged));
        QCOMPARE(prompts.messages(), QStringList("Completed|Succeed!\r\nView the result?"));
        QCOMPARE(prompts.of("openExternally").size(), 1);
        QCOMPARE(prompts.of("openExternally")[0].text, env.work() + "/out/bound.pdf");
        QVERIFY(mutool.calls().isEmpty());
    }

    // A title never starts a line of the merged outline: a file name with a line break
    // and a tab, and a typed title holding a line that looks like a bookmark.
    void titlesStayOnTheirLine() {
        TestEnv env;
        FixtureTool pdftk(env, Kind::Pdftk), meta(env, Kind::BeCyPDFMetaEdit);
        writeSettings("", pdftk.path(), "", meta.path());
        const QString a = env.writeFile("src/a\tb\nc.pdf", "%PDF"),
                      b = env.writeFile("src/b.pdf", "%PDF");
        for (const QString name : {"a\tb\nc.pdf", "b.pdf"})
            meta.setExport(name, QByteArray("\xFF\xFE", 2));
        ScriptedPrompts prompts;
        prompts.saveAnswers = {env.work() + "/out.pdf"};
        prompts.messageAnswers = {qs::MessageAnswer::No};
        TFormMain window(prompts);
        window.AddSourceFile(a);
        window.AddSourceFile(b);
        setTitleText(window.findChild<QTreeView *>("ListView"), 1, "T\r\np1 >inj");
        pressRun(window);

        const QString merged = "[Outlines]\r\np1 x22 y0 >a b c\r\np2 x22 y0 >T  p1 >inj\r\n";
        QCOMPARE(meta.imported(), QByteArray("\xFF\xFE", 2) + utf16le(merged));
        QCOMPARE(prompts.messages(), QStringList("Completed|Succeed!\r\nView the result?"));
    }

    // Runs that stop before the bookmark tool: a page count that is not a number reaches
    // the error box and the window goes on; with no assembler chosen nothing runs at all.
    void runsThatStopEarly_data() {
        QTest::addColumn<QString>("options");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<int>("pdftkCalls");
        QTest::newRow("bad page count")
            << "" << QByteArray("InfoBegin\nNumberOfPages: 12 \n")
            << QStringList("Error|\"12 \" is an invalid integer (the page count that pdftk "
                           "gave for \"{work}/a.pdf\")")
            << 1;
        QTest::newRow("no assembler chosen")
            << "Assembler=3\r\n"
            << QByteArray("NumberOfPages: 1\n") << QStringList() << 0;
    }
    void runsThatStopEarly() {
        QFETCH(QString, options);
        QFETCH(QByteArray, answer);
        QFETCH(QStringList, messages);
        QFETCH(int, pdftkCalls);
        TestEnv env;
        FixtureTool pdftk(env, Kind::Pdftk), meta(env, Kind::BeCyPDFMetaEdit);
        writeSettings(options, pdftk.path(), "", meta.path());
        pdftk.setAnswer("a.pdf", answer);
        ScriptedPrompts prompts;
        prompts.saveAnswers = {env.work() + "/out.pdf"};
        TFormMain window(prompts);
        window.AddSourceFile(env.writeFile("a.pdf", "%PDF"));
        window.AddSourceFile(env.writeFile("b.pdf", "%PDF"));
        pressRun(window);
        QCOMPARE(prompts.of("saveFile").size(), 1);
        messages.replaceInStrings("{work}", env.work());
        QCOMPARE(prompts.messages(), messages);
        // Queries may run side by side, and the join beside them (it needs no count); what
        // it began is gone with the failure.
        QVERIFY(pdftk.calls().size() <= qMax(pdftkCalls, 3));
        QVERIFY(!QFile::exists(env.work() + "/out.pdf"));
        QCOMPARE(QDir(env.work()).entryList({".quiresmith-*"}, QDir::Files | QDir::Hidden),
                 QStringList());
        QVERIFY(meta.calls().isEmpty());
        QVERIFY(window.findChild<QPushButton *>("ButtonRun")->isEnabled());
    }

    // The real tools, end to end: pages in order, and the outline read back with its
    // titles, depths and target pages.
    void bindsRealFiles_data() {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<QString>("pageMode");
        QTest::newRow("pdftk, bookmark pane") << "1"
                                              << "1";
        QTest::newRow("MuPDFTool, no pane") << "2"
                                            << "0";
    }
    void bindsRealFiles() {
        QFETCH(QString, assembler);
        QFETCH(QString, pageMode);
        TestEnv env;
        writeSettings(QString("Assembler=%1\r\nPageModeAsBookmark=%2\r\n").arg(assembler, pageMode),
                      "/usr/bin/pdftk", QS_BIN_DIR "/quiresmith-mupdf",
                      QS_BIN_DIR "/quiresmith-outline");
        const QString first = env.work() + "/src/-first \"one\" ü.pdf";
        const QString second = env.work() + "/src/second.pdf";
        const QString third = env.work() + "/src/third.pdf";
        QDir().mkpath(env.work() + "/src");
        minipdf::write(first, {101, 102}, {{"One", 1, {{"One.a", 2, {}}}}});
        minipdf::write(second, {201, 202, 203}, {{"Two", 2, {}}, {"Two.b", 3, {}}});
        minipdf::write(third, {301}, {});
        ScriptedPrompts prompts;
        prompts.saveAnswers = {env.work() + "/bound"};
        TFormMain window(prompts);
        QVERIFY2(window.toolsReady(), "the shipped tools are set up");
        for (const QString &path : {first, second, third})
            window.AddSourceFile(path);
        // The second source gets no title of its own: its bookmarks stand at the top.
        setTitleText(window.findChild<QTreeView *>("ListView"), 1, QString());
        pressRun(window);

        QCOMPARE(prompts.messages(), QStringList("Completed|Succeed!\r\nView the result?"));
        const QString output = env.work() + "/bound.pdf";
        QCOMPARE(minipdf::pageWidths(output), (QList<int>{101, 102, 201, 202, 203, 301}));
        QCOMPARE(minipdf::outline(output),
                 (QList<OutlineEntry>{{0, QString::fromUtf8("-first \"one\" ü"), 1},
                                      {1, "One", 1},
                                      {2, "One.a", 2},
                                      {0, "Two", 4},
                                      {0, "Two.b", 5},
                                      {0, "third", 6}}));
        QCOMPARE(minipdf::pageMode(output), pageMode == "1" ? "/UseOutlines" : "/UseNone");
        QVERIFY2(!QFile::exists(first + ".ini"), "no export left beside a source");
        QVERIFY(!QFile::exists(qs::tempWorkDir() + "/outline.txt.ini"));
    }
};

QTEST_MAIN(TestWindowRun)
#include "tst_windowrun.moc"
