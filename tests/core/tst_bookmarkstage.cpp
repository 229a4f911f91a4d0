/*
 * Runs qs::ApplyBookmarks against a fixture that plays BeCyPDFMetaEdit, and checks the calls the
 * tool receives, the outline text it is given to import, the message the user sees and the files
 * left behind. A test builds a Setup, scripts exports or faults on its tool, runs the stage and
 * then inspects the results, so the scripting has to come before the run. Ordinary failures come
 * back as false and reach the prompts through Setup::apply, while a cancel and an unreadable page
 * number leave the stage as exceptions. Tests that cancel call the stage directly, because they
 * need the RunContext in hand.
 */
#include "core/pipeline/BookmarkStage.h"
#include "core/pipeline/RunBind.h"
#include "core/platform/Error.h"
#include "core/platform/FileIdentity.h"
#include "core/platform/Folders.h"

#include "support/FixtureTools.h"
#include "support/FolderSnapshot.h"
#include "support/Hanging.h"
#include "support/ScriptedPrompts.h"

#include "support/Utf16Le.h"

#include <QtTest>

namespace {

// An export as the bookmark tool writes it: BOM, header, lines.
QByteArray exportOf(const QStringList &lines) {
    // The mark goes in as a character, so utf16le encodes it with the rest. An empty list still
    // adds a line break after the header, giving one blank line.
    return utf16le(QString(QChar(0xFEFF)) + "[Outlines]\r\n" + lines.join("\r\n") + "\r\n");
}

// The outline text the import is expected to receive. Unlike exportOf, an empty list gives the
// header line alone, with no blank line after it.
QByteArray mergedOf(const QStringList &lines) {
    return QByteArray("\xFF\xFE", 2) +
           utf16le("[Outlines]\r\n" + lines.join("\r\n") + (lines.isEmpty() ? "" : "\r\n"));
}

// A file that cannot be opened gives a marker text, so a comparison tells it apart from an empty
// file.
QByteArray contentOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// System and Hidden make dangling links and dot files count as leftovers too. Subfolders are not
// listed, and a folder that does not exist gives an empty list just as an empty one does. Sorting
// by name lets the result be compared with a literal list.
QStringList filesIn(const QString &folder) {
    return QDir(folder).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

// Expected messages are written as caption, bar, text, which is the form messages() returns.
const QString kReadFailure = "Failed|Failed in running BeCyPDFMetaEdit.\r\n"
                             "This was maybe caused by invalid bookmarks in the source documents.";

} // namespace

// QtTest runs the private slots as tests, and a slot ending in _data fills the table for the test
// it is named after. The class has no fields of its own, so whatever a test needs lives in its
// local Setup.
class TestBookmarkStage : public QObject {
    Q_OBJECT

    struct Setup {
        // Must stay declared before the tool, whose initializer uses it: members are built in this
        // order and destroyed in reverse.
        TestEnv env;
        FixtureTool tool{env, FixtureTool::Kind::BeCyPDFMetaEdit};
        qs::RunRequest request;
        QString output;
        // Pages per source, in row order. The stage adds up the counts of the earlier sources to
        // move each outline's page numbers.
        QList<qint32> counts;
        ScriptedPrompts prompts;

        // Rows "title:file" (empty title allowed); each source gets the given page count.
        Setup(const QStringList &rows, const QList<qint32> &pageCounts) : counts(pageCounts) {
            for (const QString &row : rows) {
                // The title is the part before the first colon and the name is all that follows,
                // so ":b.pdf" gives an empty title and the file b.pdf.
                const QString title = row.section(':', 0, 0), name = row.section(':', 1);
                // Four bytes are enough for a source, as the page counts come from the test and
                // the outlines from setExport.
                request.book.entries.append(qs::sourceEntry(env.writeFile("src/" + name, "%PDF"),
                                                            qs::TitleKind::Text, title));
            }
            request.beCyPDFMetaEditPath = tool.path();
            // This path ends in a separator: exportArgs appends file names straight to it, and
            // workFolderNotPrivate cuts the last character off.
            request.tempDir = qs::tempWorkDir();
            // Today's order, one tool at a time; the cases side by side ask for more.
            request.jobs = 1;
            output = env.writeFile("out/bound.pdf", "%PDF bound");
        }
        QString src() const { return env.work() + "/src"; }
        QString outlineFile() const { return qs::mergedOutlinePath(request.tempDir); }
        // The stage, its failure shown as the window shows it.
        bool apply(qs::Prompts &p) {
            // A new context for each call keeps the failure of one run out of the next. Only a
            // failure recorded here is shown; exceptions pass through to the test.
            qs::RunContext run;
            const bool ok = qs::ApplyBookmarks(request, output, counts, run);
            if (run.failure())
                qs::presentFailure(*run.failure(), p);
            return ok;
        }
        bool apply() { return apply(prompts); }
        // The tool is given a link to the source in the work folder, never the source.
        QStringList exportArgs(int row) const {
            // Rows count from 0 but link names from 1, so row 0 is source-1.pdf. The ">" is an
            // argument the tool itself receives, not a shell redirection.
            return {request.tempDir + QString("source-%1.pdf").arg(row + 1),
                    "-tf",
                    ">",
                    "-tm",
                    "o",
                    "-M",
                    "auto",
                    "-q"};
        }
        // The mode is the request's pageModeCode. Tests that leave that field alone expect '2'.
        QStringList importArgs(QChar mode) const {
            return {output, "-PM", QString(mode), "-tf", outlineFile(), "-tm", "o", "-q"};
        }
    };

private slots:
    // Page counts 3, 5 and 2; titles Intro, none, Annex.
    void mergesUnderTitlesWithMovedPages() {
        // The sources start after 0, 3 and 8 pages. So p5 of b.pdf becomes p8 and p2 of c.pdf
        // becomes p10. A title adds an entry on the source's first page, here p1 and p9, and
        // pushes the source's own lines two tabs deeper; b.pdf has no title and keeps its levels.
        Setup s({"Intro:a.pdf", ":b.pdf", "Annex:c.pdf"}, {3, 5, 2});
        s.tool.setExport("a.pdf", exportOf({"p1 x22 y0 >One", "\t\tp3 x22 y0 >One.1"}));
        s.tool.setExport("b.pdf", exportOf({"p1 x22 y0 >Loose", "\t\tp5 x22 y0 >Loose.1"}));
        s.tool.setExport("c.pdf", exportOf({"p2 x22 y0 >Last"}));
        QVERIFY(s.apply());

        // Comparing the whole list fixes the order as well: exports by row, then a single import.
        QCOMPARE(s.tool.calls(), (QList<QStringList>{s.exportArgs(0), s.exportArgs(1),
                                                     s.exportArgs(2), s.importArgs('2')}));
        QCOMPARE(s.tool.imported(),
                 mergedOf({"p1 x22 y0 >Intro", "\t\tp1 x22 y0 >One", "\t\t\t\tp3 x22 y0 >One.1",
                           "p4 x22 y0 >Loose", "\t\tp8 x22 y0 >Loose.1", "p9 x22 y0 >Annex",
                           "\t\tp10 x22 y0 >Last"}));
        QVERIFY(s.prompts.asked.isEmpty());
        QVERIFY(!QFile::exists(s.outlineFile()));
        QCOMPARE(filesIn(s.src()), (QStringList{"a.pdf", "b.pdf", "c.pdf"}));
        // These are the bytes Setup wrote, although the import succeeded. The stage's check that
        // the output was rewritten therefore cannot rest on changed content.
        QCOMPARE(contentOf(s.output), QByteArray("%PDF bound"));
    }

    // With no rows there is nothing to export, yet the import still runs, with an outline that
    // holds only the header.
    void pageModeZeroAndNoRows() {
        Setup s({}, {});
        s.request.pageModeCode = '0';
        QVERIFY(s.apply());
        QCOMPARE(s.tool.calls(), QList<QStringList>{s.importArgs('0')});
        // Two bytes of mark plus twelve characters, "[Outlines]" and its line break, at two bytes
        // each: 2 + 24 = 26.
        QCOMPARE(s.tool.imported().size(), 26);
    }

    // A source with no bookmarks exports a header alone; an 8-bit export yields nothing.
    void sourcesWithoutBookmarks() {
        Setup s({"A:a.pdf", "B:b.pdf"}, {1, 1});
        // Cuts off the blank line that exportOf adds for an empty list, leaving the mark and the
        // header line.
        s.tool.setExport("a.pdf", exportOf({}).left(2 + 24));
        s.tool.setExport("b.pdf", "[Outlines]\r\np1 x22 y0 >eight bit\r\n");
        QVERIFY(s.apply());
        QCOMPARE(s.tool.imported(), mergedOf({"p1 x22 y0 >A", "p2 x22 y0 >B"}));
    }

    // The user's files of the exports' names beside the sources are never touched, not
    // even moved aside and back.
    void usersFilesBesideTheSourcesStayPut() {
        Setup s({"A:a.pdf", "B:b.pdf"}, {1, 1});
        s.env.writeFile("src/a.pdf.ini", "mine");
        // The link's target does not exist, so a plain existence check, which follows links, would
        // report this name as free.
        QVERIFY(QFile::link(s.src() + "/nowhere", s.src() + "/b.pdf.ini"));
        // Taken before the run and compared after it, since equal content alone would not show
        // that the file stayed in place.
        const qs::FileIdentity mine = qs::fileIdentity(s.src() + "/a.pdf.ini");
        s.tool.setExport("a.pdf", exportOf({"p1 x22 y0 >from a"}));
        s.tool.setExport("b.pdf", exportOf({"p1 x22 y0 >from b"}));
        QVERIFY(s.apply());
        // The exports were read, not the user's files.
        QCOMPARE(s.tool.imported(), mergedOf({"p1 x22 y0 >A", "\t\tp1 x22 y0 >from a",
                                              "p2 x22 y0 >B", "\t\tp2 x22 y0 >from b"}));
        QCOMPARE(qs::fileIdentity(s.src() + "/a.pdf.ini"), mine);
        QCOMPARE(contentOf(s.src() + "/a.pdf.ini"), QByteArray("mine"));
        QCOMPARE(QFileInfo(s.src() + "/b.pdf.ini").symLinkTarget(), s.src() + "/nowhere");
        QCOMPARE(filesIn(s.src()), (QStringList{"a.pdf", "a.pdf.ini", "b.pdf", "b.pdf.ini"}));
        QVERIFY(filesIn(s.request.tempDir).isEmpty());
    }

    // Only files already in the work folder under an export's and its backup's names
    // still reach the conflict box, which keeps its text; nothing of them moves.
    void conflictLeavesTheFolderAlone() {
        Setup s({"A:a.pdf", "B:b.pdf", "C:c.pdf"}, {1, 1, 1});
        s.tool.setExport("a.pdf", exportOf({"p1 x"}));
        // The folder has to exist before the files are put in it, and it has to be private, or the
        // stage would refuse it before reaching the conflict.
        qs::createPrivateFolder(s.request.tempDir);
        // The name belongs to the second row, so with one job the first export has already run
        // when the conflict is met. That is why exactly one call is expected below.
        const QString exported = s.request.tempDir + "source-2.pdf.ini";
        const QString backup = qs::exportBackupName(s.request.tempDir + "source-2.pdf");
        for (const QString &path : {exported, backup}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write("older") == 5);
        }
        const auto sources = folderSnapshot(s.src());
        QVERIFY(!s.apply());
        QCOMPARE(s.prompts.messages(),
                 QStringList{"File conflicts|A file \"" + exported +
                             "\" already exists, and BeCyPDFMetaEdit must use the "
                             "same filename (and path) for a temporary file.\r\nThe conflict can "
                             "not be solved currently, and the current job will be stoped."});
        QCOMPARE(s.prompts.asked.first().icon, qs::MessageIcon::Stop);
        QCOMPARE(contentOf(exported), QByteArray("older"));
        QCOMPARE(contentOf(backup), QByteArray("older"));
        QCOMPARE(folderSnapshot(s.src()), sources);
        QCOMPARE(s.tool.calls(), QList<QStringList>{s.exportArgs(0)});
        QVERIFY(!QFile::exists(s.outlineFile()));
    }

    // An export step that fails is reported as such, not as a success; the users' files
    // beside the sources are back and the merged outline file is gone.
    void exportStepFails_data() {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message"); // %1: the first export's arguments
        // Calls the tool must have received: 0 when it cannot be started, 1 when the first export
        // fails, 2 when b.pdf's call takes place but leaves nothing to read. The third source is
        // not reached in any row.
        QTest::addColumn<int>("calls");
        QTest::newRow("tool path names nothing") << "no tool"
                                                 << "Failed|Failed to run BeCyPDFMetaEdit" << 0;
        QTest::newRow("tool ends badly")
            << "fails"
            << "Failed|BeCyPDFMetaEdit failed with exit status 3. It reported:\n\nboom %1" << 1;
        QTest::newRow("second export missing") << "no export" << kReadFailure << 2;
    }
    void exportStepFails() {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QFETCH(int, calls);
        Setup s({"A:a.pdf", "B:b.pdf", "C:c.pdf"}, {1, 1, 1});
        s.env.writeFile("src/a.pdf.ini", "mine a");
        s.env.writeFile("src/b.pdf.ini", "mine b");
        s.tool.setExport("a.pdf", exportOf({"p1 x"}));
        // Leaving b.pdf without a scripted export is itself the "no export" fault.
        if (fault != "no export")
            s.tool.setExport("b.pdf", exportOf({"p1 y"}));
        if (fault == "no tool")
            s.request.beCyPDFMetaEditPath = s.env.work() + "/no/such/tool";
        if (fault == "fails")
            s.tool.failOn("export");
        QVERIFY(!s.apply());
        // The tool's report names the source, not the link it was given.
        QStringList sourceArgs = s.exportArgs(0);
        sourceArgs[0] = s.request.book.entries.at(0).path;
        // Only the "fails" message holds a %1; for the others arg() warns and returns the text
        // unchanged.
        QCOMPARE(s.prompts.messages(), QStringList{message.arg(sourceArgs.join(' '))});
        QCOMPARE(s.tool.calls().size(), calls);
        QCOMPARE(filesIn(s.src()),
                 (QStringList{"a.pdf", "a.pdf.ini", "b.pdf", "b.pdf.ini", "c.pdf"}));
        QCOMPARE(contentOf(s.src() + "/a.pdf.ini"), QByteArray("mine a"));
        QCOMPARE(contentOf(s.src() + "/b.pdf.ini"), QByteArray("mine b"));
        QVERIFY(!QFile::exists(s.outlineFile()));
    }

    // The export has to succeed and the import then find no program. One source means exactly one
    // call comes before the import.
    void importCannotStart() {
        Setup s({"A:a.pdf"}, {4});
        s.tool.setExport("a.pdf", exportOf({"p2 x"}));
        // The tool goes missing after the export.
        QFile::rename(s.tool.path(), s.tool.path() + ".real");
        // The script runs the renamed tool with the same arguments and then deletes itself, so the
        // path works for one call only.
        s.request.beCyPDFMetaEditPath = s.env.writeScript(
            "tools-BeCyPDFMetaEdit/once",
            QString("\"%1.real\" \"$@\"; rm \"$0\"\n").arg(s.tool.path()).toUtf8());
        QVERIFY(!s.apply());
        QCOMPARE(s.prompts.messages(), QStringList{"Failed|Failed to run BeCyPDFMetaEdit"});
        QVERIFY(!QFile::exists(s.outlineFile()));
        QCOMPARE(filesIn(s.src()), QStringList{"a.pdf"});
    }

    // Both runs share one Setup, so anything the failed run left in the work folder would be in
    // the way of the second.
    void importEndsBadlyThenNextRunSucceeds() {
        Setup s({"A:a.pdf"}, {1});
        s.tool.setExport("a.pdf", exportOf({"p1 x"}));
        s.tool.failOn("import");
        QVERIFY(!s.apply());
        QCOMPARE(s.prompts.asked.size(), 1);
        QVERIFY(
            s.prompts.asked.first().text.startsWith("BeCyPDFMetaEdit failed with exit status 3"));
        QVERIFY(!QFile::exists(s.outlineFile()));

        // The scripted fault is a file in the tool's folder; removing it lets the import succeed.
        QFile::remove(s.tool.dir() + "/fail.import");
        QVERIFY(s.apply());
        QVERIFY(!QFile::exists(s.outlineFile()));
    }

    // A cancel while the tool works ends it and its child, and puts everything back.
    void cancelDuringAToolRun_data() {
        QTest::addColumn<QString>("verb");
        // When true, the hanging tool does not react to SIGTERM, so the stage passes only if it
        // goes on to something the tool cannot ignore.
        QTest::addColumn<bool>("ignoringTerm");
        QTest::newRow("export") << "export" << false;
        QTest::newRow("export, SIGTERM ignored") << "export" << true;
        QTest::newRow("import") << "import" << false;
    }
    void cancelDuringAToolRun() {
        QFETCH(QString, verb);
        QFETCH(bool, ignoringTerm);
        Setup s({"A:a.pdf", "B:b.pdf"}, {1, 1});
        s.env.writeFile("src/b.pdf.ini", "mine");
        s.tool.setExport("a.pdf", exportOf({"p1 x"}));
        s.tool.setExport("b.pdf", exportOf({"p1 y"}));
        s.tool.hangOn(verb, ignoringTerm);
        // Declared before the canceller, whose callback holds a reference to it and so must not
        // outlive it.
        qs::RunContext run;
        CancelWhenHanging canceller(s.tool, verb, [&run] { run.cancel(); });
        QVERIFY_THROWS_EXCEPTION(qs::RunCancelled,
                                 qs::ApplyBookmarks(s.request, s.output, s.counts, run));
        QVERIFY(processesEndWithinASecond(canceller.pids()));
        QCOMPARE(filesIn(s.src()), (QStringList{"a.pdf", "b.pdf", "b.pdf.ini"}));
        QCOMPARE(contentOf(s.src() + "/b.pdf.ini"), QByteArray("mine"));
        QVERIFY(filesIn(s.request.tempDir).isEmpty());
    }

    // Side by side, whatever order the exports end in, the merged outline is the one
    // that one export after the other gives.
    void exportsSideBySideMergeTheSame() {
        // Index 0 holds the result with one job, index 1 the result with three.
        QByteArray merged[2];
        for (int jobs : {1, 3}) {
            Setup s({"Intro:a.pdf", ":b.pdf", "Annex:c.pdf", "D:d.pdf"}, {3, 5, 2, 1});
            s.request.jobs = jobs;
            // The delay lets b.pdf and c.pdf finish before a.pdf when they run together. With four
            // sources and three jobs, one export also has to wait for a free place.
            s.tool.slowDown("0.3", "a.pdf");
            s.tool.setExport("a.pdf", exportOf({"p1 x22 y0 >One", "\t\tp3 x22 y0 >One.1"}));
            s.tool.setExport("b.pdf", exportOf({"p1 x22 y0 >Loose", "\t\tp5 x22 y0 >Loose.1"}));
            s.tool.setExport("c.pdf", exportOf({"p2 x22 y0 >Last"}));
            s.tool.setExport("d.pdf", exportOf({}));
            QVERIFY(s.apply());
            QCOMPARE(s.tool.calls().size(), 5);
            // Only the last call is compared, because the order of exports running together is not
            // fixed. The import must still follow all four.
            QCOMPARE(s.tool.calls().last(), s.importArgs('2'));
            QVERIFY(filesIn(s.request.tempDir).isEmpty());
            merged[jobs == 1 ? 0 : 1] = s.tool.imported();
        }
        QCOMPARE(merged[1], merged[0]);
        // Guards against two results that are equal only because both are nearly empty.
        QVERIFY(merged[0].size() > 100);
    }

    // a.pdf's export fails late, c.pdf's early: a.pdf is reported, and d.pdf's hanging
    // export is ended with its child; no link, export or outline file is left.
    void exportFailureInTheMiddle() {
        Setup s({"A:a.pdf", "B:b.pdf", "C:c.pdf", "D:d.pdf"}, {1, 1, 1, 1});
        // One job per source, so all four exports are running before the first one fails.
        s.request.jobs = 4;
        s.tool.slowDown("0.5", "a.pdf");
        s.tool.failOn("export.a.pdf");
        s.tool.slowDown("0.2", "c.pdf");
        s.tool.failOn("export.c.pdf");
        s.tool.hangOn("export.d.pdf");
        QVERIFY(!s.apply());
        // Two exports fail but the user gets one message, chosen by row and not by which failure
        // came first.
        QCOMPARE(s.prompts.asked.size(), 1);
        QVERIFY2(s.prompts.messages().first().contains("boom " + s.request.book.entries[0].path +
                                                       " -tf"),
                 qPrintable(s.prompts.messages().first()));
        // The four exports and no import.
        QCOMPARE(s.tool.calls().size(), 4);
        const QList<qint64> pids = s.tool.hangingPids("export.d.pdf");
        // The tool and its child.
        QCOMPARE(pids.size(), 2);
        QVERIFY(processesEndWithinASecond(pids));
        QVERIFY(filesIn(s.request.tempDir).isEmpty());
        QCOMPARE(filesIn(s.src()), (QStringList{"a.pdf", "b.pdf", "c.pdf", "d.pdf"}));
    }

    // Cancel while three exports hang: every tool's group is ended, nothing is left.
    void cancelWhileSeveralExportsRun() {
        Setup s({"A:a.pdf", "B:b.pdf", "C:c.pdf"}, {1, 1, 1});
        s.request.jobs = 3;
        const QStringList verbs{"export.a.pdf", "export.b.pdf", "export.c.pdf"};
        // Only b.pdf's tool ignores SIGTERM, so one run covers both ways of ending a tool.
        for (const QString &verb : verbs)
            s.tool.hangOn(verb, verb.endsWith("b.pdf"));
        qs::RunContext run;
        std::thread canceller([&] {
            // Waits until all three tools and their children are listed, at most about 1000 times
            // 5 ms. After that it cancels anyway, so a tool that never starts cannot leave the
            // test waiting for good.
            for (int tries = 0; tries < 1000; ++tries) {
                bool all = true;
                for (const QString &verb : verbs)
                    all = all && s.tool.hangingPids(verb).size() == 2;
                if (all)
                    break;
                QThread::msleep(5);
            }
            run.cancel();
        });
        // The outcome is kept in a flag because QVERIFY returns from the test when it fails.
        // Leaving before the join would destroy a running std::thread, which ends the whole
        // program. The catch-all serves the same purpose: any other exception still reaches the
        // join and then shows up as not cancelled.
        bool cancelled = false;
        try {
            qs::ApplyBookmarks(s.request, s.output, s.counts, run);
        } catch (const qs::RunCancelled &) {
            cancelled = true;
        } catch (...) {
        }
        canceller.join();
        QVERIFY(cancelled);
        QList<qint64> pids;
        for (const QString &verb : verbs)
            pids += s.tool.hangingPids(verb);
        QCOMPARE(pids.size(), 6);
        QVERIFY(processesEndWithinASecond(pids));
        QVERIFY(filesIn(s.request.tempDir).isEmpty());
        QCOMPARE(contentOf(s.output), QByteArray("%PDF bound"));
    }

    // The import must have rewritten the output, or the output has no outline.
    void importThatWritesNothing() {
        Setup s({"A:a.pdf"}, {1});
        s.tool.setExport("a.pdf", exportOf({"p1 x"}));
        // The expected message speaks of the missing write and not of an exit status, so a tool
        // that merely ends is not taken as proof of an import.
        s.tool.silentOn("import");
        QVERIFY(!s.apply());
        QCOMPARE(s.prompts.messages(),
                 QStringList{"Failed|Failed in running BeCyPDFMetaEdit.\r\nIt did not write the "
                             "bookmarks into \"" +
                             s.output + "\"."});
        QVERIFY(!QFile::exists(s.outlineFile()));
    }

    // The page is the text between the "p" and the next space, after any leading tabs. "p1 fine"
    // passes and "p2x bad" yields "2x". The error is thrown, not recorded in the run, and it names
    // the source instead of the link the tool was given.
    void pageFieldNotAnInteger() {
        Setup s({"A:a.pdf"}, {1});
        s.env.writeFile("src/a.pdf.ini", "mine");
        s.tool.setExport("a.pdf", exportOf({"p1 fine", "\t\tp2x bad"}));
        try {
            s.apply();
            QFAIL("no error");
        } catch (const qs::Error &e) {
            QCOMPARE(e.message(), "\"2x\" is an invalid integer (a page in the bookmark export "
                                  "that BeCyPDFMetaEdit wrote for \"" +
                                      s.src() + "/a.pdf\")");
        }
        QCOMPARE(filesIn(s.src()), (QStringList{"a.pdf", "a.pdf.ini"}));
        QCOMPARE(contentOf(s.src() + "/a.pdf.ini"), QByteArray("mine"));
    }

    void workFolderNotPrivate_data() {
        QTest::addColumn<bool>("symlink");
        QTest::newRow("symlink") << true;
        QTest::newRow("writable by others") << false;
    }
    void workFolderNotPrivate() {
        QFETCH(bool, symlink);
        Setup s({"A:a.pdf"}, {1});
        // Without the trailing separator the path names the folder entry itself, which is what
        // creating a link there needs.
        const QString folder = s.request.tempDir.chopped(1);
        const QString elsewhere = s.env.root() + "/elsewhere";
        QDir().mkpath(elsewhere);
        if (symlink) {
            QVERIFY(QFile::link(elsewhere, folder));
        } else {
            QDir().mkpath(folder);
            // Each hex digit is one of Qt's permission groups (owner, user, group, others), so
            // everyone may read, write and enter the folder.
            QVERIFY(QFile::setPermissions(folder, QFileDevice::Permissions(0x7777)));
        }
        QVERIFY(!s.apply());
        QCOMPARE(s.prompts.asked.size(), 1);
        QCOMPARE(s.prompts.asked.first().caption, QString("Failed"));
        QVERIFY(s.prompts.asked.first().text.contains('"' + folder + '"'));
        // The folder is refused before the tool is started even once.
        QVERIFY(s.tool.calls().isEmpty());
        QVERIFY(filesIn(folder).isEmpty());
        // In the symlink row this shows that nothing was written through the link.
        QVERIFY(filesIn(elsewhere).isEmpty());
    }
};

// Runs without a GUI application, so no display is needed. The include below is required because a
// class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(TestBookmarkStage)
#include "tst_bookmarkstage.moc"
