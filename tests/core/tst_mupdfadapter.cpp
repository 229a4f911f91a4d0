/*
 * Runs the quiresmith-mupdf script as a child process on PDF files written for the tests and
 * judges it by exit status, standard error and the pages of the output file. The tests share one
 * work folder: a test writes its sources there, calls run(), which blocks until the script ends,
 * and reads the result back. Page widths serve as page identities, so a list of widths states
 * which pages were copied and in what order. Expected statuses are 0 for success, 1 for a file or
 * range that cannot be handled and 2 for a wrong command line.
 */
#include "core/pipeline/PageCountAnswer.h"
#include "core/pipeline/RunTool.h"

#include "support/MiniPdf.h"
#include "support/TestEnv.h"

#include <QtTest>

// quiresmith-mupdf against the real mutool.
class TestMuPDFAdapter : public QObject {
    Q_OBJECT
    TestEnv env;
    const QString adapter = QS_BIN_DIR "/quiresmith-mupdf";

    struct Run {
        int status = -1;
        QByteArray out;
        QByteArray err;
    };
    // Relative names in args resolve against the work folder unless another is given. The wait has
    // no time limit, so a script that hangs hangs the test. A crash leaves no usable exit code and
    // is reported as -1.
    Run run(const QStringList &args, const QString &folder = QString()) {
        QProcess process;
        process.setWorkingDirectory(folder.isEmpty() ? env.work() : folder);
        process.start(adapter, args);
        process.waitForFinished(-1);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                process.readAllStandardOutput(), process.readAllStandardError()};
    }
    // The file gets one page per width. Where several sources are bound, each has its own hundred,
    // such as 101 and 201, so a width in the output tells source and page.
    QString pdf(const QString &name, const QList<int> &widths) {
        const QString path = env.work() + "/" + name;
        minipdf::write(path, widths);
        return path;
    }

private slots:
    // QtTest runs no other test when this one fails, so a missing script shows up once, here.
    void initTestCase() { QVERIFY(QFileInfo(adapter).isExecutable()); }

    void info() {
        // A name that a shell would split or expand if it were left unquoted.
        const QString path = pdf(QString::fromUtf8("in fo \"q\" $x 'é'.pdf"), {101, 102, 103});
        const Run r = run({"info", "-m", path});
        QCOMPARE(r.status, 0);
        const QString answer = qs::withCrLfLineEnds(r.out);
        // The parser skips the first line as the file's name, so a count printed there would be
        // missed.
        QVERIFY(!answer.startsWith("Pages: "));
        QCOMPARE(qs::muPDFToolPageCountValue(answer), QString("3"));
    }

    // "1-" is every page, names are taken as names, not as options or ranges.
    void copyEveryPageInOrder() {
        const QString a = pdf("a.pdf", {101, 102, 103});
        // These two are passed as bare names, found through the working directory: one is shaped
        // like an option, the other like a page range.
        pdf("-b.pdf", {201});
        pdf("1-2", {301, 302});
        const QString d = pdf(QString::fromUtf8("d \"q\" $x 'é'.pdf"), {401, 402});
        const Run r =
            run({"edit", "-o", "-out.pdf", "copy", a, "1-", "-b.pdf", "1-", "1-2", "1-", d, "1-"});
        QCOMPARE(r.status, 0);
        QCOMPARE(minipdf::pageWidths(env.work() + "/-out.pdf"),
                 (QList<int>{101, 102, 103, 201, 301, 302, 401, 402}));
    }

    // The count is what the page tree holds, whatever /Count says, also in a file whose
    // cross-reference table mutool must rebuild; copy writes exactly those pages.
    void pagesOfTheTree_data() {
        // Each row swaps one text for another in a three-page document. The /Count rows change a
        // single digit and keep every offset; the /Kids row adds six bytes and so moves whatever
        // follows it.
        QTest::addColumn<QByteArray>("from");
        QTest::addColumn<QByteArray>("to");
        QTest::newRow("sound") << QByteArray() << QByteArray();
        QTest::newRow("/Count too large") << QByteArray("/Count 3") << QByteArray("/Count 9");
        QTest::newRow("/Count too small") << QByteArray("/Count 3") << QByteArray("/Count 1");
        QTest::newRow("/Count zero") << QByteArray("/Count 3") << QByteArray("/Count 0");
        QTest::newRow("tree holds itself")
            << QByteArray("/Kids [3 0 R") << QByteArray("/Kids [2 0 R 3 0 R");
        // Every offset in the cross-reference table now misses its object.
        QTest::newRow("xref offsets wrong")
            << QByteArray("%PDF-1.4\n") << QByteArray("%PDF-1.4\n%shifted\n");
    }
    void pagesOfTheTree() {
        QFETCH(QByteArray, from);
        QFETCH(QByteArray, to);
        QByteArray bytes = minipdf::document({101, 102, 103});
        // The text has to occur in the document exactly as written: replace() changes nothing
        // without a match, and the row would only repeat the sound case.
        if (!from.isEmpty())
            bytes.replace(from, to);
        const QString path = env.writeFile("tree.pdf", bytes);
        const Run info = run({"info", "-m", path});
        QCOMPARE(info.status, 0);
        QCOMPARE(qs::muPDFToolPageCountValue(qs::withCrLfLineEnds(info.out)), QString("3"));
        const QString out = env.work() + "/tree-out.pdf";
        QCOMPARE(run({"edit", "-o", out, "copy", path, "1-", path, "1-"}).status, 0);
        QCOMPARE(minipdf::pageWidths(out), (QList<int>{101, 102, 103, 101, 102, 103}));
    }

    // A tree whose top agrees with itself while a deeper /Count lies (3 claimed, 2
    // held) cannot be bound without putting bookmarks on wrong pages: copy refuses it.
    void deeperCountLies() {
        // Object 2 claims 3 pages and its one kid, object 3, claims 3 as well, so the top level
        // adds up. Only going down to objects 4 and 5 shows that there are 2.
        const QString path = env.writeFile(
            "deep.pdf",
            "%PDF-1.4\n"
            "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
            "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 3 >> endobj\n"
            "3 0 obj << /Type /Pages /Parent 2 0 R /Kids [4 0 R 5 0 R] /Count 3 >> endobj\n"
            "4 0 obj << /Type /Page /Parent 3 0 R /MediaBox [0 0 101 200] >> endobj\n"
            "5 0 obj << /Type /Page /Parent 3 0 R /MediaBox [0 0 102 200] >> endobj\n"
            "trailer << /Root 1 0 R >>\n%%EOF\n");
        const QString out = env.work() + "/deep-out.pdf";
        const Run r = run({"edit", "-o", out, "copy", path, "1-"});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(path.toUtf8() + ": its page tree claims 3 pages and holds 2"),
                 r.err.constData());
        QVERIFY(!QFile::exists(out));
    }

    // Pages are told from nodes of the tree as mutool's own page lookup tells them, and
    // every page copied is a page to every reader of the output. A page with pages of
    // its own (qpdf and pdftk take it for a node, mutool for a page) is refused.
    void oddPageTrees_data() {
        using minipdf::OddTree;
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QList<int>>("widths"); // none: refused
        const QByteArray withKids = minipdf::oddTree(OddTree::PageWithKids);
        // The text of object 4 as oddTree writes it. It must match byte for byte, because rows
        // below replace it to vary /Type and /MediaBox. Width 209 is the object's own and stands
        // in no expected list: where the object counts as a page, the file is refused.
        const QByteArray node = "/Type /Page /Parent 2 0 R /MediaBox [0 0 209 200] /Kids";
        QTest::newRow("page listed twice")
            << minipdf::oddTree(OddTree::SharedPage) << QList<int>{201, 202, 201};
        QTest::newRow("page written in /Kids")
            << minipdf::oddTree(OddTree::DirectPage) << QList<int>{201, 202, 203};
        QTest::newRow("page with empty kids")
            << minipdf::oddTree(OddTree::PageWithEmptyKids) << QList<int>{201, 202, 203};
        QTest::newRow("untyped node without /MediaBox")
            << QByteArray(withKids).replace(node, "/Parent 2 0 R /Kids")
            << QList<int>{201, 203, 204};
        QTest::newRow("page with kids") << withKids << QList<int>{};
        // The first level bears out this /Count: the walk must still look.
        QTest::newRow("page with kids, /Count of the first level")
            << minipdf::oddTree(OddTree::PageWithKids, 2) << QList<int>{};
        QTest::newRow("untyped, with /MediaBox and kids")
            << QByteArray(withKids).replace(node, "/Parent 2 0 R /MediaBox [0 0 209 200] /Kids")
            << QList<int>{};
        // An unknown /Type does not make the object a node, even without a /MediaBox; leaving
        // /Type out does, as the untyped row above shows.
        QTest::newRow("typed otherwise, with kids")
            << QByteArray(withKids).replace(node, "/Type /Leaf /Parent 2 0 R /Kids")
            << QList<int>{};
    }
    void oddPageTrees() {
        QFETCH(QByteArray, bytes);
        QFETCH(QList<int>, widths);
        const QString path = env.writeFile("odd.pdf", bytes);
        const QString out = env.work() + "/odd-out.pdf";
        // All rows share this path, so a file left by an earlier row would spoil the check that a
        // refused copy writes nothing.
        QFile::remove(out);
        const Run info = run({"info", "-m", path});
        const Run copy = run({"edit", "-o", out, "copy", path, "1-", path, "1-"});
        // Neither verb may repair its source in place, whether it accepts or refuses the file, so
        // the bytes are compared before the two cases part.
        QFile source(path);
        QVERIFY(source.open(QIODevice::ReadOnly));
        QCOMPARE(source.readAll(), bytes);
        if (widths.isEmpty()) {
            for (const Run &r : {info, copy}) {
                QCOMPARE(r.status, 1);
                QVERIFY2(r.err.contains("cannot read the PDF file " + path.toUtf8() +
                                        ": object 4 is a page with pages of its own (/Kids)"),
                         r.err.constData());
            }
            QVERIFY(!QFile::exists(out));
            return;
        }
        QCOMPARE(info.status, 0);
        QCOMPARE(qs::muPDFToolPageCountValue(qs::withCrLfLineEnds(info.out)),
                 QString::number(widths.size()));
        QVERIFY2(copy.status == 0, copy.err.constData());
        // The source is named twice, so {201, 202, 201} must come out as those three widths and
        // then the same three again. qpdf and pdftk must then count 6 pages too.
        QCOMPARE(minipdf::pageWidths(out), widths + widths);
        QCOMPARE(minipdf::qpdfPageCount(out), int(widths.size()) * 2);
        QProcess pdftk;
        pdftk.start("pdftk", {out, "dump_data"});
        pdftk.waitForFinished(-1);
        QVERIFY(pdftk.readAllStandardOutput().contains(
            "NumberOfPages: " + QByteArray::number(widths.size() * 2) + "\n"));
    }

    // An installed link to the script finds the JavaScript file beside the script.
    void throughASymlink() {
        // The link lies in a folder without the JavaScript file, so the script must follow it to
        // its real place. run() is no use here because it starts adapter itself.
        const QString link = env.work() + "/link-dir/quiresmith-mupdf";
        QDir().mkpath(env.work() + "/link-dir");
        QVERIFY(QFile::link(adapter, link));
        const QString a = pdf("linked.pdf", {101, 102});
        QProcess process;
        process.start(link, {"info", "-m", a});
        process.waitForFinished(-1);
        QCOMPARE(process.exitCode(), 0);
        QCOMPARE(qs::muPDFToolPageCountValue(qs::withCrLfLineEnds(process.readAllStandardOutput())),
                 QString("2"));
    }

    // An output the tool cannot write is named in the message, not a source.
    void unwritableOutput() {
        const QString a = pdf("w.pdf", {101});
        const QString out = env.work() + "/no such folder/out.pdf";
        const Run r = run({"edit", "-o", out, "copy", a, "1-"});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("output file " + out.toUtf8()), r.err.constData());
    }

    // The bad file comes second: the message must name it, and the pages of the good source must
    // not remain as a partial output.
    void unreadableSource() {
        const QString a = pdf("ok.pdf", {101});
        const QString bad = env.writeFile("bad.pdf", "not a pdf");
        const QString out = env.work() + "/bad-out.pdf";
        const Run r = run({"edit", "-o", out, "copy", a, "1-", bad, "1-"});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains(bad.toUtf8()));
        QVERIFY(!QFile::exists(out));

        QVERIFY(run({"info", "-m", bad}).status != 0);
    }

    // Ranges the binder did not resolve, or that miss the source, end the copy.
    void rangesOutsideTheSourceFail_data() {
        QTest::addColumn<QString>("ranges");
        // The source has 2 pages. These ranges hold only digits, dashes and commas, so they pass
        // the command line check and fail later with status 1, whereas a word or an empty range
        // gives 2 in usage(). "2-" fails although "1-" is accepted.
        QTest::newRow("past the end") << "1,3";
        QTest::newRow("open") << "2-";
        QTest::newRow("zero") << "0-1";
        QTest::newRow("two dashes") << "1-1-1";
    }
    void rangesOutsideTheSourceFail() {
        QFETCH(QString, ranges);
        const QString a = pdf("a.pdf", {101, 102});
        const QString out = env.work() + "/x.pdf";
        const Run r = run({"edit", "-o", out, "copy", a, ranges});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("are not in") && r.err.contains(a.toUtf8()), r.err.constData());
        QVERIFY(!QFile::exists(out));
    }

    void usage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("unknown verb") << QStringList{"merge", "-o", "x.pdf", "a.pdf"};
        QTest::newRow("info without -m") << QStringList{"info", "a.pdf"};
        QTest::newRow("info, no file") << QStringList{"info", "-m"};
        QTest::newRow("edit, no source") << QStringList{"edit", "-o", "x.pdf", "copy"};
        // Ranges come resolved: numbers, dashes and commas only.
        QTest::newRow("edit, range in words")
            << QStringList{"edit", "-o", "x.pdf", "copy", "a.pdf", "last"};
        QTest::newRow("edit, empty range")
            << QStringList{"edit", "-o", "x.pdf", "copy", "a.pdf", ""};
        QTest::newRow("edit, range missing")
            << QStringList{"edit", "-o", "x.pdf", "copy", "a.pdf", "1-", "a.pdf"};
        QTest::newRow("edit, not copy")
            << QStringList{"edit", "-o", "x.pdf", "move", "a.pdf", "1-"};
    }
    void usage() {
        QFETCH(QStringList, args);
        // With a.pdf in place, status 2 must come from the arguments and not from a missing
        // source.
        pdf("a.pdf", {101});
        const Run r = run(args);
        QCOMPARE(r.status, 2);
        QVERIFY(r.err.startsWith("usage: quiresmith-mupdf"));
        QVERIFY(!QFile::exists(env.work() + "/x.pdf"));
    }
};

QTEST_GUILESS_MAIN(TestMuPDFAdapter)
#include "tst_mupdfadapter.moc"
