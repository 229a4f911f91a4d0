#include "core/pipeline/BindSources.h"
#include "core/platform/Folders.h"

#include "support/FixtureTools.h"
#include "support/FolderSnapshot.h"
#include "support/Hanging.h"
#include "support/MiniPdf.h"
#include "support/TestEnv.h"

#include <QProcess>
#include <QtTest>

#include <csignal>

using minipdf::OutlineEntry;

namespace {

// pdftk as the Run meets it: the real one behind a script that logs each call and, on a
// join with "verbose", passes its listing through filter (a shell command) or, with
// filter "refuse", fails as a pdftk that does not know the keyword. With readsFor, the
// join first holds each source open in turn for that long, in a child, as pdftk reads them
// all (silently) before it adds the first page.
QString pdftkBehind(const TestEnv &env, const QByteArray &filter,
                    const QByteArray &readsFor = QByteArray()) {
    QByteArray body = "printf '%s\\n' \"$*\" >> \"$(dirname \"$0\")/calls.log\"\n";
    if (!readsFor.isEmpty())
        body += "case \"$*\" in *\" verbose\") for f in \"$@\"; do [ \"$f\" = cat ] && break\n"
                "  (exec 3<\"$f\"; sleep " +
                readsFor + "); done;; esac\n";
    if (filter == "refuse")
        body += "case \"$*\" in *\" verbose\") echo \"Error: Unexpected data in output section: "
                "'verbose'\" >&2; exit 1;; esac\n";
    else if (!filter.isEmpty())
        body += "case \"$*\" in *\" verbose\") listing=$(/usr/bin/pdftk \"$@\") || exit $?\n"
                "  printf '%s\\n' \"$listing\" | " +
                filter + "; exit 0;; esac\n";
    return env.writeScript("pdftk/pdftk", body + "exec /usr/bin/pdftk \"$@\"\n");
}

QStringList pdftkCalls(const TestEnv &env) {
    QFile log(env.work() + "/pdftk/calls.log");
    if (!log.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts);
}

struct Run {
    int status = -1;
    QString err;
};

Run bind(const QString &pdftk, const QStringList &args) {
    QProcess process;
    process.start(QS_BIN_DIR "/quiresmith-bind",
                  QStringList{"--assembler", "pdftk", "--pdftk", pdftk, "--outline",
                              QS_BIN_DIR "/quiresmith-outline", "-q"} +
                      args);
    process.closeWriteChannel();
    if (!process.waitForFinished(300000))
        qFatal("quiresmith-bind did not end");
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

// a: 2 pages, b: 3, c: 1, each with bookmarks of its own.
void writeSources(const QString &folder) {
    QDir().mkpath(folder);
    minipdf::write(folder + "/a.pdf", {101, 102}, {{"A1", 2, {}}});
    minipdf::write(folder + "/b.pdf", {201, 202, 203}, {{"B1", 1, {{"B1.1", 3, {}}}}});
    minipdf::write(folder + "/c.pdf", {301}, {{"C1", 1, {}}});
}

const QList<OutlineEntry> kABC{{0, "a", 1},    {1, "A1", 2}, {0, "b", 3}, {1, "B1", 3},
                               {2, "B1.1", 5}, {0, "c", 6},  {1, "C1", 6}};

} // namespace

Q_DECLARE_METATYPE(QList<OutlineEntry>)

// The pdftk path with our bookmark tool: one pdftk run joins the sources and lists the
// pages it adds, and the counts come from that listing. A listing that cannot be read
// binds as before (one dump_data per source, then the join); one that disagrees with
// the output fails; neither ever binds wrong.
class TestBindListing : public QObject {
    Q_OBJECT

private slots:
    void listing_data() {
        QTest::addColumn<QByteArray>("filter");
        QTest::addColumn<QStringList>("args"); // %1: the sources' folder
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<OutlineEntry>>("outline");
        // How pdftk ran: "join" with the listing, "count" for a dump_data, "cat" for the
        // join as before.
        QTest::addColumn<QStringList>("runs");
        QTest::addColumn<QString>("says");

        const QStringList abc{"%1/a.pdf", "%1/b.pdf", "%1/c.pdf"};
        QTest::newRow("plain sources")
            << QByteArray() << abc << 0 << kABC << QStringList{"join"} << "";
        QTest::newRow("one tool at a time") << QByteArray() << QStringList{"--jobs", "1"} + abc << 0
                                            << kABC << QStringList{"join"} << "";
        QTest::newRow("one file listed twice")
            << QByteArray() << QStringList{"%1/a.pdf", "%1/b.pdf", "%1/a.pdf"} << 0
            << QList<OutlineEntry>{{0, "a", 1},    {1, "A1", 2}, {0, "b", 3}, {1, "B1", 3},
                                   {2, "B1.1", 5}, {0, "a", 6},  {1, "A1", 7}}
            << QStringList{"join"} << "";
        const QString accented = QString::fromUtf8("\xC3\xA9t\xC3\xA9");
        QTest::newRow("names with spaces, \" from \", non-ASCII")
            << QByteArray()
            << QStringList{"%1/with space.pdf", "%1/x from y.pdf", "%1/" + accented + ".pdf"} << 0
            << QList<OutlineEntry>{{0, "with space", 1}, {1, "A1", 2},   {0, "x from y", 3},
                                   {1, "B1", 3},         {2, "B1.1", 5}, {0, accented, 6},
                                   {1, "C1", 6}}
            << QStringList{"join"} << "";
        QTest::newRow("page ranges on some sources")
            << QByteArray()
            << QStringList{"%1/a.pdf", "--pages", "3-2", "%1/b.pdf", "--pages", "last", "%1/a.pdf"}
            << 0 << QList<OutlineEntry>{{0, "a", 1},    {1, "A1", 2}, {0, "b", 3}, {1, "B1", 3},
                                        {2, "B1.1", 3}, {0, "a", 5},  {1, "A1", 5}}
            << QStringList{"count", "count", "join"} << "";
        // pdftk would drop the page written in /Kids: the source is bound from a repaired
        // copy with a flat tree, all three of its pages in place.
        QTest::newRow("a page tree pdftk drops a page of")
            << QByteArray() << QStringList{"%1/a.pdf", "%1/odd.pdf", "%1/c.pdf"} << 0
            << QList<OutlineEntry>{{0, "a", 1},
                                   {1, "A1", 2},
                                   {0, "odd", 3},
                                   {0, "c", 6},
                                   {1, "C1", 6}}
            << QStringList{"join"} << "was damaged; it was bound from a repaired copy.";

        const QStringList before{"join", "count", "count", "count", "cat"};
        QTest::newRow("a pdftk that does not know verbose")
            << QByteArray("refuse") << abc << 0 << kABC << before << "";
        QTest::newRow("no listing")
            << QByteArray("grep -v 'Adding page'") << abc << 0 << kABC << before << "";
        QTest::newRow("a listing in another form")
            << QByteArray("sed 's/Adding page/Added page/'") << abc << 0 << kABC << before << "";
        // c's only line is missing.
        QTest::newRow("a listing cut short")
            << QByteArray("sed '$d'") << abc << 0 << kABC << before << "";
        // a's first page twice: not pdftk's numbering.
        QTest::newRow("a line listed twice")
            << QByteArray("sed '0,/Adding page/s/^\\(.*Adding page.*\\)$/\\1\\n\\1/'") << abc << 0
            << kABC << before << "";
        // A second page of c, which the output does not hold: our bookmark tool refuses
        // the counts, and nothing is bound.
        QTest::newRow("a page too many")
            << QByteArray("awk '{ print } END { sub(/page 1 /, \"page 2 \"); print }'") << abc << 1
            << QList<OutlineEntry>{} << QStringList{"join"}
            << "has 6 pages, but its sources give 7";
    }
    void listing() {
        QFETCH(QByteArray, filter);
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QList<OutlineEntry>, outline);
        QFETCH(QStringList, runs);
        QFETCH(QString, says);
        TestEnv env;
        const QString src = env.work() + "/src";
        writeSources(src);
        QFile::copy(src + "/a.pdf", src + "/with space.pdf");
        QFile::copy(src + "/b.pdf", src + "/x from y.pdf");
        QFile::copy(src + "/c.pdf", src + QString::fromUtf8("/\xC3\xA9t\xC3\xA9.pdf"));
        QFile odd(src + "/odd.pdf");
        QVERIFY(odd.open(QIODevice::WriteOnly) &&
                odd.write(minipdf::oddTree(minipdf::OddTree::DirectPage)) > 0);
        odd.close();
        const QMap<QString, QByteArray> sources = folderSnapshot(src);
        const QString output = env.work() + "/out.pdf";
        for (QString &arg : args)
            arg.replace("%1", src);

        const Run r = bind(pdftkBehind(env, filter), QStringList{"-o", output} + args);
        QVERIFY2(r.status == status, qPrintable(r.err));
        QVERIFY2(r.err.contains(says), qPrintable(r.err));
        if (status == 0) {
            QCOMPARE(minipdf::outline(output), outline);
            QCOMPARE(minipdf::qpdfPageCount(output), outline.last().page);
        } else {
            QVERIFY(!QFile::exists(output));
        }
        QStringList seen;
        for (const QString &call : pdftkCalls(env))
            seen.append(call.endsWith(" verbose")      ? "join"
                        : call.contains(" dump_data ") ? "count"
                                                       : "cat");
        QCOMPARE(seen, runs);
        // The join as before names the sources themselves, as it always did.
        if (runs.last() == "cat")
            QVERIFY(pdftkCalls(env).last().startsWith(
                QString("%1/a.pdf %1/b.pdf %1/c.pdf cat output ").arg(src)));
        QCOMPARE(folderSnapshot(src), sources);
        QCOMPARE(folderSnapshot(env.tmpDir() + "/{4C7A20D5-61E9-4b2f-9D13-A85F0E6B27C4}"),
                 (QMap<QString, QByteArray>{}));
    }

    // The join's progress comes source by source: as pdftk reads the sources (which file
    // it holds open), then as it lists the pages it adds.
    void progressFromTheListing() {
        TestEnv env;
        const QString src = env.work() + "/src";
        writeSources(src);
        // Each source read, and each line of the listing, a moment after the one before.
        const QString pdftk = pdftkBehind(env,
                                          "while IFS= read -r line; do printf '%s\\n' \"$line\"; "
                                          "case $line in *Adding*) sleep 0.2;; esac; done",
                                          "0.6");
        qs::RunRequest request;
        for (const QString name : {"a.pdf", "b.pdf", "c.pdf"})
            request.book.entries.append(
                qs::sourceEntry(src + "/" + name, qs::TitleKind::Text, name.left(1)));
        request.assembler = qs::Assembler::Pdftk;
        request.pdftkPath = pdftk;
        request.beCyPDFMetaEditPath = QS_BIN_DIR "/quiresmith-outline";
        request.outlineToolTakesMany = true;
        request.tempDir = qs::tempWorkDir();
        // One job: the Run waits for the join alone and looks at it all the while (beside the
        // exports it looks as each export ends).
        request.jobs = 1;
        QStringList seen;
        QList<int> steps;
        qs::RunContext run([&](const qs::RunProgress &p) {
            if (p.stage != qs::RunStage::CountingPages && p.stage != qs::RunStage::Joining)
                return;
            if (seen.isEmpty() || seen.last() != qs::progressText(p)) {
                seen.append(qs::progressText(p));
                steps.append(qs::progressStep(p));
            }
        });
        const qs::RunResult result = qs::bindSources(request, env.work() + "/out.pdf", run);
        QCOMPARE(result.outcome, qs::RunOutcome::Succeeded);
        QCOMPARE(result.pageCounts, (QList<qint32>{2, 3, 1}));
        QCOMPARE(seen,
                 (QStringList{
                     "Counting pages, source 1 of 3: a.pdf", "Counting pages, source 2 of 3: b.pdf",
                     "Counting pages, source 3 of 3: c.pdf", "Joining, source 1 of 3: a.pdf",
                     "Joining, source 2 of 3: b.pdf", "Joining, source 3 of 3: c.pdf"}));
        // The bar never goes back: the reading takes the counts' steps, the listing the join's.
        QCOMPARE(steps, (QList<int>{0, 1, 2, 3, 3, 3}));
    }

    // Cancel while pdftk joins: pdftk and its child end, and nothing of the Run is left.
    void cancelDuringTheJoin() {
        TestEnv env;
        const QString src = env.work() + "/src";
        writeSources(src);
        FixtureTool pdftk(env, FixtureTool::Kind::Pdftk);
        pdftk.hangOn("concat");
        const QMap<QString, QByteArray> sources = folderSnapshot(src);
        QProcess process;
        process.start(QS_BIN_DIR "/quiresmith-bind",
                      {"--assembler", "pdftk", "--pdftk", pdftk.path(), "--outline",
                       QS_BIN_DIR "/quiresmith-outline", "-o", env.work() + "/out.pdf",
                       src + "/a.pdf", src + "/b.pdf", src + "/c.pdf"});
        process.closeWriteChannel();
        QTRY_COMPARE_WITH_TIMEOUT(pdftk.hangingPids("concat").size(), 2, 20000);
        QCOMPARE(pdftk.calls().first().last(), QString("verbose"));
        QCOMPARE(::kill(pid_t(process.processId()), SIGTERM), 0);
        QVERIFY(processesEndWithinASecond(pdftk.hangingPids("concat")));
        QVERIFY(process.waitForFinished(5000));
        QCOMPARE(process.exitCode(), 143);
        QCOMPARE(pdftk.calls().size(), 1);
        QCOMPARE(folderSnapshot(src), sources);
        QVERIFY(!QFile::exists(env.work() + "/out.pdf"));
        QCOMPARE(folderSnapshot(env.tmpDir() + "/{4C7A20D5-61E9-4b2f-9D13-A85F0E6B27C4}"),
                 (QMap<QString, QByteArray>{}));
    }
};

QTEST_GUILESS_MAIN(TestBindListing)
#include "tst_bindlisting.moc"
