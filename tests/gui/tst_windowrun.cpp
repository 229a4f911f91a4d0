#include "FixtureTools.h"
#include "MiniPdf.h"
#include "ScriptedPrompts.h"
#include "TestEnv.h"
#include "Utf16Le.h"
#include "core/platform/Folders.h"
#include "gui/window/Main.h"

#include <QAction>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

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
    static void pressRun(TFormMain &window) {
        window.findChild<QTreeWidget *>("ListView")->topLevelItem(0)->setSelected(true);
        auto *run = window.findChild<QPushButton *>("ButtonRun");
        QVERIFY(run->isEnabled());
        run->click();
    }

private slots:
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
        QCOMPARE(pdftk.calls().last(),
                 QStringList({a, b, "cat", "output", env.work() + "/out/bound.pdf"}));
        QCOMPARE(meta.calls().last().mid(1, 2), QStringList({"-PM", "0"}));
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
        window.findChild<QTreeWidget *>("ListView")->topLevelItem(1)->setText(1, "T\r\np1 >inj");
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
        QTest::newRow("bad page count") << "" << QByteArray("InfoBegin\nNumberOfPages: 12 \n")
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
        QCOMPARE(pdftk.calls().size(), pdftkCalls); // never a concatenation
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
        window.findChild<QTreeWidget *>("ListView")->topLevelItem(1)->setText(1, QString());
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
