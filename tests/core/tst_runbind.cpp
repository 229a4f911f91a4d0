#include "core/pipeline/BindSources.h"
#include "core/pipeline/BookmarkStage.h"
#include "core/pipeline/RunBind.h"
#include "core/platform/Folders.h"

#include "support/FixtureTools.h"
#include "support/FolderSnapshot.h"
#include "support/Hanging.h"
#include "support/ScriptedPrompts.h"

#include <QtTest>

#include <unistd.h>

using Kind = FixtureTool::Kind;
using qs::RunProgress;
using qs::RunStage;

Q_DECLARE_METATYPE(RunStage)

class TestRunBind : public QObject {
    Q_OBJECT

    struct Setup {
        // Comes first because the tools below are built from it; members are destroyed in reverse
        // order, so it also outlives them.
        TestEnv env;
        FixtureTool pdftk{env, Kind::Pdftk};
        FixtureTool muPDFTool{env, Kind::MuPDFTool};
        FixtureTool meta{env, Kind::BeCyPDFMetaEdit};
        qs::RunRequest request;
        // Values that no Run here produces, so a test can tell whether the counts were replaced or
        // left alone.
        QList<qint32> counts{7, 8, 9};
        ScriptedPrompts prompts;
        QList<RunProgress> progress;
        // The callback holds a pointer to this Setup, so a Setup must stay where it was built: a
        // copy would report into the first one's list.
        qs::RunContext context{[this](const RunProgress &p) {
            progress.append(p);
        }};

        Setup() {
            for (const QString name : {"a.pdf", "b.pdf"}) {
                request.book.entries.append(qs::sourceEntry(env.writeFile("src/" + name, "%PDF"),
                                                            qs::TitleKind::Text, name.left(1)));
                // Just the byte order mark of UTF-16 little-endian, so the exports bring no
                // bookmark lines. The length is passed because these bytes are data and not text.
                meta.setExport(name, QByteArray("\xFF\xFE", 2));
            }
            request.assembler = qs::Assembler::Pdftk;
            request.pdftkPath = pdftk.path();
            request.muPDFToolPath = muPDFTool.path();
            request.beCyPDFMetaEditPath = meta.path();
            request.tempDir = qs::tempWorkDir();
            request.lastDir = env.work() + "/src";
            // Today's order, one tool at a time: the steps and calls are compared. The
            // stand-in tools do no finishing: the output is not compact.
            request.jobs = 1;
            request.book.options.compact = false;
            QDir().mkpath(env.work() + "/out");
        }
        QString output() const { return env.work() + "/out/bound.pdf"; }
        // The window's Run, done in one go: ask, work, tell.
        qs::RunOutcome run() {
            // An empty name means the dialog was cancelled. The Run then ends before binding, so
            // the counts stay untouched and no outcome is presented.
            const QString output = qs::askOutputName(request, prompts);
            if (output.isEmpty())
                return qs::RunOutcome::Cancelled;
            const qs::RunResult result = qs::bindSources(request, output, context);
            // Taken over whatever the outcome: a failed Run replaces the old counts too.
            counts = result.pageCounts;
            qs::presentOutcome(result, request, output, prompts);
            return result.outcome;
        }
        int toolCalls() const {
            return int(pdftk.calls().size() + muPDFTool.calls().size() + meta.calls().size());
        }
        FixtureTool &tool(const QString &name) {
            // A name other than the first two gives the bookmark tool, so a misspelt name in a
            // table would not be noticed here.
            return name == "pdftk" ? pdftk : name == "MuPDFTool" ? muPDFTool : meta;
        }
    };

private slots:
    void outputName_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("settled");
        QTest::newRow("kept") << "/d/bound.pdf"
                              << "/d/bound.pdf";
        // The extension is recognised in upper and lower case and left as typed; ".PDF" gets no
        // second ".pdf".
        QTest::newRow("upper case extension") << "/d/Bound.PDF"
                                              << "/d/Bound.PDF";
        QTest::newRow("mixed case extension") << "/d/Bound.Pdf"
                                              << "/d/Bound.Pdf";
        // The window never writes over a file of another kind.
        QTest::newRow("another extension") << "/d/notes.txt"
                                           << "/d/notes.txt.pdf";
        QTest::newRow("no extension") << "/d/bound"
                                      << "/d/bound.pdf";
        // The end of the file name decides, not the first ".pdf" in the path.
        QTest::newRow(".pdf in the folder") << "/a.pdf.d/out.pdf"
                                            << "/a.pdf.d/out.pdf";
        // Blanks at the end go before the extension is looked for; otherwise this would become
        // "/x/out.pdf  .pdf".
        QTest::newRow("trailing blanks") << "/x/out.pdf  "
                                         << "/x/out.pdf";
        QTest::newRow("trailing controls") << "/x/out\t\r\n\x01"
                                           << "/x/out.pdf";
        // Trimming both ends would be wrong: a name may begin with blanks, and removing them would
        // point to another file.
        QTest::newRow("leading blanks stay") << "  /x/out.pdf"
                                             << "  /x/out.pdf";
        // QString::trimmed() would remove this character as well, so the trimming has to be
        // narrower than that.
        QTest::newRow("no-break space stays")
            << QString("/x/out") + QChar(0xA0) << QString("/x/out") + QChar(0xA0) + ".pdf";
    }
    void outputName() {
        QFETCH(QString, chosen);
        QFETCH(QString, settled);
        QCOMPARE(qs::settledOutputName(chosen), settled);
    }

    void successThenOpen_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("openResult");
        QTest::addColumn<qs::MessageAnswer>("answer");
        QTest::newRow("pdftk, open, yes") << Kind::Pdftk << true << qs::MessageAnswer::Yes;
        QTest::newRow("MuPDFTool, open, no") << Kind::MuPDFTool << true << qs::MessageAnswer::No;
        QTest::newRow("pdftk, not asked") << Kind::Pdftk << false << qs::MessageAnswer::Yes;
    }
    void successThenOpen() {
        QFETCH(Kind, kind);
        QFETCH(bool, openResult);
        QFETCH(qs::MessageAnswer, answer);
        Setup s;
        s.request.assembler = kind == Kind::Pdftk ? qs::Assembler::Pdftk : qs::Assembler::MuPDFTool;
        s.request.openResult = openResult;
        // Given without an extension, so the checks on the output below also show that the settled
        // name is the one used.
        s.prompts.saveAnswers = {s.env.work() + "/out/bound"};
        s.prompts.messageAnswers = {answer};
        QCOMPARE(s.run(), qs::RunOutcome::Succeeded);

        const QString output = s.output();
        const auto save = s.prompts.of("saveFile");
        QCOMPARE(save.size(), 1);
        QCOMPARE(save.first().caption, QString("Save file as"));
        QCOMPARE(save.first().folder, s.request.lastDir);
        QCOMPARE(save.first().text, QString("PDF (*.pdf)"));
        QCOMPARE(s.counts, (QList<qint32>{1, 1}));
        // Two page counts and one join, made by the chosen assembler; the other one must not be
        // called.
        QCOMPARE(s.pdftk.calls().size(), kind == Kind::Pdftk ? 3 : 0);
        QCOMPARE(s.muPDFTool.calls().size(), kind == Kind::MuPDFTool ? 3 : 0);
        // One export for each of the two sources, then one import into the joined file.
        QCOMPARE(s.meta.calls().size(), 3);
        // Without the wish to open the result, a success is not announced at all.
        QCOMPARE(s.prompts.messages(), openResult
                                           ? QStringList{"Completed|Succeed!\r\nView the result?"}
                                           : QStringList{});
        if (openResult) {
            // Prompt 0 was the save dialog, so the question is number 1.
            QCOMPARE(s.prompts.asked.at(1).icon, qs::MessageIcon::Question);
            QCOMPARE(s.prompts.asked.at(1).buttons, qs::MessageButtons::YesNo);
        }
        const bool opened = openResult && answer == qs::MessageAnswer::Yes;
        QCOMPARE(s.prompts.of("openExternally").size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(s.prompts.of("openExternally").first().text, output);
        // The tools wrote a file beside the output, which then took the output's name.
        const QString written = s.meta.calls().last().first();
        // The first argument of the import, the last call, is the file being written. It lies in
        // the output's folder but under another name.
        QCOMPARE(QFileInfo(written).absolutePath(), s.env.work() + "/out");
        QVERIFY(written != output);
        // The temporary file is gone as well: the output is the sole file in its folder.
        QCOMPARE(folderSnapshot(s.env.work() + "/out").keys(), QStringList{"/bound.pdf"});
    }

    // Every stage and every source, in order, before the step's tool runs.
    void progressInOrder() {
        Setup s;
        s.prompts.saveAnswers = {s.output()};
        QCOMPARE(s.run(), qs::RunOutcome::Succeeded);
        // Joining and writing bookmarks concern the book as a whole, so they carry source number 0
        // and no name.
        QCOMPARE(s.progress, (QList<RunProgress>{{RunStage::CountingPages, 1, 2, "a.pdf"},
                                                 {RunStage::CountingPages, 2, 2, "b.pdf"},
                                                 {RunStage::Joining, 0, 2, ""},
                                                 {RunStage::ReadingBookmarks, 1, 2, "a.pdf"},
                                                 {RunStage::ReadingBookmarks, 2, 2, "b.pdf"},
                                                 {RunStage::WritingBookmarks, 0, 2, ""}}));
        QList<int> steps;
        for (const RunProgress &p : s.progress)
            steps.append(qs::progressStep(p));
        QCOMPARE(steps, (QList<int>{0, 1, 2, 3, 4, 5}));
        // With two sources, counting and reading take two steps each, joining and writing one
        // each: 2 + 1 + 2 + 1 = 6. The steps above are numbered from 0, so the last is 5.
        QCOMPARE(qs::progressSteps(2), 6);
        QCOMPARE(qs::progressText(s.progress.at(1)),
                 QString("Counting pages, source 2 of 2: b.pdf"));
        // With source number 0 the text leaves out the part about the source.
        QCOMPARE(qs::progressText(s.progress.at(2)), QString("Joining"));
    }

    void cancelledDialogChangesNothing() {
        Setup s;
        // No answer was scripted for the save dialog, which here amounts to cancelling it.
        QCOMPARE(s.run(), qs::RunOutcome::Cancelled);
        QCOMPARE(s.counts, (QList<qint32>{7, 8, 9}));
        QCOMPARE(s.toolCalls(), 0);
        // The save dialog was the sole prompt: cancelling is not followed by a message.
        QCOMPARE(s.prompts.asked.size(), 1);
    }

    void noAssemblerChosen() {
        Setup s;
        s.request.assembler = qs::Assembler::None;
        s.request.openResult = true;
        s.prompts.saveAnswers = {s.output()};
        QCOMPARE(s.run(), qs::RunOutcome::Failed);
        // The starting values 7, 8, 9 are gone: the Run did begin, and its result holds no counts.
        QVERIFY(s.counts.isEmpty());
        QCOMPARE(s.toolCalls(), 0);
        QCOMPARE(s.prompts.asked.size(), 1);
    }

    // A failed Run leaves nothing behind, and a file of the output's name as it was.
    void failedRunLeavesNothing_data() {
        QTest::addColumn<QString>("failing"); // which stand-in fails
        // The step at which the tool fails. The prefix "silent." means that it writes nothing
        // there instead of failing.
        QTest::addColumn<QString>("verb");
        QTest::addColumn<int>("metaCalls");
        QTest::addColumn<bool>("outputExists");
        // Pages are counted before bookmarks are read, so the bookmark tool has not been called
        // yet.
        QTest::newRow("page count") << "pdftk"
                                    << "query" << 0 << false;
        QTest::newRow("join") << "pdftk"
                              << "concat" << 0 << true;
        QTest::newRow("join writes nothing") << "pdftk"
                                             << "silent.concat" << 0 << false;
        // The failure at the first source ends the Run; the second is not exported.
        QTest::newRow("export") << "meta"
                                << "export" << 1 << true;
        // Both exports have succeeded by then, so the import is the third call.
        QTest::newRow("import") << "meta"
                                << "import" << 3 << false;
        QTest::newRow("import writes nothing") << "meta"
                                               << "silent.import" << 3 << true;
    }
    void failedRunLeavesNothing() {
        QFETCH(QString, failing);
        QFETCH(QString, verb);
        QFETCH(int, metaCalls);
        QFETCH(bool, outputExists);
        Setup s;
        s.request.openResult = true;
        if (outputExists)
            s.env.writeFile("out/bound.pdf", "older");
        // The prefix has seven characters, so mid(7) leaves the bare verb.
        if (verb.startsWith("silent."))
            s.tool(failing).silentOn(verb.mid(7));
        else
            s.tool(failing).failOn(verb);
        // Taken once the older file is in place. Depending on the row it holds that file or
        // nothing, and the folder must match it afterwards.
        const auto before = folderSnapshot(s.env.work() + "/out");
        s.prompts.saveAnswers = {s.output()};
        QCOMPARE(s.run(), qs::RunOutcome::Failed);
        QCOMPARE(s.meta.calls().size(), metaCalls);
        // Just the failure is told; the question about viewing the result is not asked, although
        // opening was requested.
        QCOMPARE(s.prompts.of("message").size(), 1);
        QCOMPARE(s.prompts.of("message").first().caption, QString("Failed"));
        // Messages name the output, never the temporary file the tools wrote.
        QVERIFY2(!s.prompts.asked.last().text.contains(".quiresmith-"),
                 qPrintable(s.prompts.asked.last().text));
        QCOMPARE(folderSnapshot(s.env.work() + "/out"), before);
        QCOMPARE(folderSnapshot(s.request.tempDir), (QMap<QString, QByteArray>{}));
    }

    // A later Run replaces the output only once it has succeeded.
    void existingOutputReplacedOnSuccess() {
        Setup s;
        s.env.writeFile("out/bound.pdf", "older");
        // Narrower than a new file usually gets, so the last check shows that the new output keeps
        // the older file's permissions. The mask there drops Qt's Owner bits, 0x7000, and compares
        // User, Group and Other.
        QFile::setPermissions(s.output(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        s.prompts.saveAnswers = {s.output()};
        QCOMPARE(s.run(), qs::RunOutcome::Succeeded);
        QCOMPARE(folderSnapshot(s.env.work() + "/out"),
                 (QMap<QString, QByteArray>{{"/bound.pdf", "assembled by pdftk"}}));
        // Group and others: still nothing.
        QCOMPARE(QFile::permissions(s.output()) & 0x0FFF,
                 QFileDevice::ReadUser | QFileDevice::WriteUser);
    }

    // Cancel at each stage: the tool and its child end within a second, and the
    // sources' folder, the work folder, the user's bookmark file and the output's
    // folder are exactly as before.
    void cancelInEachStage_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("verb");
        QTest::newRow("counting pages, pdftk") << "pdftk"
                                               << "query";
        QTest::newRow("joining, MuPDFTool") << "MuPDFTool"
                                            << "concat";
        QTest::newRow("reading bookmarks") << "meta"
                                           << "export";
        QTest::newRow("writing bookmarks") << "meta"
                                           << "import";
    }
    void cancelInEachStage() {
        QFETCH(QString, tool);
        QFETCH(QString, verb);
        Setup s;
        if (tool == "MuPDFTool")
            s.request.assembler = qs::Assembler::MuPDFTool;
        // Named like the source with ".ini" added. Reading the bookmarks must neither change nor
        // remove it.
        s.env.writeFile("src/a.pdf.ini", "mine");
        s.env.writeFile("out/bound.pdf", "older");
        // Made before the Run, which therefore finds its work folder already there and has to
        // empty it of its own files.
        qs::createPrivateFolder(s.request.tempDir);
        const auto sources = folderSnapshot(s.env.work() + "/src");
        const auto outputs = folderSnapshot(s.env.work() + "/out");
        s.tool(tool).hangOn(verb);
        // bindSources returns once the Run has ended, so whatever cancels it must be set up before
        // the call. It waits for the tool to hang, so the cancel falls within the wanted stage.
        CancelWhenHanging canceller(s.tool(tool), verb, [&s] { s.context.cancel(); });
        const qs::RunResult result = qs::bindSources(s.request, s.output(), s.context);
        QCOMPARE(result.outcome, qs::RunOutcome::Cancelled);
        // A cancelled Run is not a failed one, so there is no failure to show.
        QVERIFY(!result.failure);
        QVERIFY(processesEndWithinASecond(canceller.pids()));
        QCOMPARE(folderSnapshot(s.env.work() + "/src"), sources);
        QCOMPARE(folderSnapshot(s.env.work() + "/out"), outputs);
        QCOMPARE(folderSnapshot(s.request.tempDir), (QMap<QString, QByteArray>{}));
    }

    // However the output's path is spelled, it must not be one of the sources.
    void outputThatIsASource_data() {
        QTest::addColumn<QString>("spelling"); // relative to the work folder
        QTest::newRow("same path") << "src/b.pdf";
        QTest::newRow("dots and slashes") << "out/../src/.//b.pdf";
        // This becomes a source once ".pdf" is added, so the comparison must use the settled name
        // and not the typed one.
        QTest::newRow("without extension") << "src/b";
        // The test makes "link" point to the folder "src", so comparing the texts of the paths
        // would miss this one.
        QTest::newRow("through a symlinked folder") << "link/b.pdf";
        // A second name for the same file in another folder. Resolving the path does not reveal
        // it; the file itself has to be compared.
        QTest::newRow("hard link") << "out/hard.pdf";
    }
    void outputThatIsASource() {
        QFETCH(QString, spelling);
        Setup s;
        const QString work = s.env.work();
        QVERIFY(QFile::link(work + "/src", work + "/link"));
        QCOMPARE(::link(qPrintable(work + "/src/b.pdf"), qPrintable(work + "/out/hard.pdf")), 0);
        s.prompts.saveAnswers = {work + "/" + spelling};
        QCOMPARE(s.run(), qs::RunOutcome::Failed);
        const QString settled = qs::settledOutputName(work + "/" + spelling);
        QCOMPARE(s.prompts.messages(),
                 QStringList{"Failed|The output file \"" + settled +
                             "\" is one of the sources. Choose another name for the output."});
        QCOMPARE(s.prompts.asked.last().icon, qs::MessageIcon::Stop);
        // The refusal comes before the first tool call, so nothing can have been written into the
        // source.
        QCOMPARE(s.toolCalls(), 0);
        QFile source(work + "/src/b.pdf");
        QVERIFY(source.open(QIODevice::ReadOnly));
        QCOMPARE(source.readAll(), QByteArray("%PDF"));
    }

    // Checked before any tool runs.
    void workFolderNotPrivate() {
        Setup s;
        // The path without its last character, which is how the expected message names the folder.
        const QString folder = s.request.tempDir.chopped(1);
        QDir().mkpath(folder);
        // Set separately because mkpath is subject to the umask, which usually denies writing to
        // others. 0x7777 grants reading, writing and entering to everyone.
        QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
        s.prompts.saveAnswers = {s.output()};
        QCOMPARE(s.run(), qs::RunOutcome::Failed);
        QCOMPARE(s.prompts.messages(),
                 QStringList{"Failed|The folder \"" + folder +
                             "\" can be written by other users; it is not used."});
        QCOMPARE(s.toolCalls(), 0);
        QVERIFY(folderSnapshot(s.env.work() + "/out").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestRunBind)
#include "tst_runbind.moc"
