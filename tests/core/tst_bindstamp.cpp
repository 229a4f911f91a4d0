#include "support/MiniPdf.h"
#include "support/RunBind.h"
#include "support/SeenPage.h"
#include "support/TestEnv.h"

#include <QtTest>

using minipdf::Bookmark;

// Whole runs of quiresmith-bind with a page stamp, with each assembler: every page holds
// its stamp once, in its corner as the reader sees the page (also rotated, landscape and
// cropped), skipped pages none; links still land; the contents page prints what the
// stamp prints on each entry's page.
class TestBindStamp : public QObject {
    Q_OBJECT

    using Result = BindRun;
    static Result bind(const QStringList &args) {
        return runBind(ourToolArgs() + QStringList{"-q"} + args);
    }

    // minipdf's pages with extra keys on the page of each width (every width is the page's
    // own), then written anew by qpdf so the cross-references fit again.
    static void writeSource(const TestEnv &env, const QString &path, const QList<int> &widths,
                            const QMap<int, QByteArray> &extra, const QByteArray &height = "842",
                            const QList<minipdf::Link> &links = {}, const QByteArray &labels = {}) {
        QByteArray bytes = minipdf::document(widths, {{"Start", 1, {}}}, links, labels);
        bytes.replace(" 200]", " " + height + "]");
        for (auto it = extra.begin(); it != extra.end(); ++it)
            bytes.replace("/MediaBox [0 0 " + QByteArray::number(it.key()) + " " + height + "]",
                          "/MediaBox [0 0 " + QByteArray::number(it.key()) + " " + height + "] " +
                              it.value());
        const QString raw = env.writeFile("raw-" + QFileInfo(path).fileName(), bytes);
        int status = -1;
        toolOutput("qpdf", {raw, path}, &status);
        QVERIFY2(status == 0 || status == 3, qPrintable(path));
    }

private slots:
    // The compact and the linearized outputs are written whole, not appended to.
    void everyPageItsStampInItsCorner_data() {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<QStringList>("options");
        QTest::newRow("pdftk") << "pdftk" << QStringList();
        QTest::newRow("mupdf") << "mupdf" << QStringList();
        QTest::newRow("mupdf, compact") << "mupdf" << QStringList{"--compact"};
        QTest::newRow("pdftk, linearized") << "pdftk" << QStringList{"--linearize"};
    }
    void everyPageItsStampInItsCorner() {
        QFETCH(QString, assembler);
        QFETCH(QStringList, options);
        TestEnv env;
        // A cover of two pages (a link from its first to its second), then portrait,
        // landscape, turned and cropped pages, then one page after a blank.
        const QString cover = env.work() + "/cover.pdf", body = env.work() + "/body.pdf",
                      last = env.work() + "/last.pdf";
        writeSource(env, cover, {301, 302}, {}, "842", {{1, 2}});
        writeSource(env, body, {595, 900, 596, 597},
                    {{596, "/Rotate 90"}, {597, "/CropBox [50 100 500 700]"}});
        writeSource(env, last, {303}, {});
        const QString out = env.work() + "/out.pdf";
        const Result r =
            bind(QStringList{"--assembler", assembler, "-o", out, "--odd-starts", "--stamp",
                             "S-{n:3} {page}/{total}", "--stamp-position", "top-outer",
                             "--stamp-skip", "cover,blanks", "--stamp-start", "7", cover, "--title",
                             "Body", body, last} +
                 options);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        // cover 1-2, body 3-6, last 7 (no blank: the body has an even count)
        const QStringList expected{"",          "",          "S-007 3/7", "S-008 4/7",
                                   "S-009 5/7", "S-010 6/7", "S-011 7/7"};
        QCOMPARE(minipdf::qpdfPageCount(out), int(expected.size()));
        for (int page = 1; page <= expected.size(); ++page) {
            const SeenPage seen = seenPage(out, page);
            const QString stamp = expected.at(page - 1);
            if (stamp.isEmpty()) {
                QVERIFY2(!seen.text.contains("S-"), qPrintable(seen.text));
                continue;
            }
            QCOMPARE(seen.text.count(stamp), 1);
            // The outer edge: right on odd pages, left on even ones; at the top.
            const bool right = page % 2 == 1;
            const double edge = right ? seen.page.width() - seen.lines.right() : seen.lines.left();
            QVERIFY2(edge > 20 && edge < 30,
                     qPrintable(QString("page %1: %2 from the edge").arg(page).arg(edge)));
            QVERIFY2(seen.lines.top() > 20 && seen.lines.top() < 32,
                     qPrintable(QString("page %1: top %2").arg(page).arg(seen.lines.top())));
        }
        // The turned page reads upright: as wide as the source page is high.
        QCOMPARE(seenPage(out, 5).page, QSizeF(842, 596));
        QCOMPARE(seenPage(out, 6).page, QSizeF(450, 600));
        QCOMPARE(minipdf::linkTargets(out).at(0), QList<int>{2});
        int status = -1;
        toolOutput("qpdf", {"--check", out}, &status);
        QCOMPARE(status, 0);
    }

    // With {label}, each contents entry prints the stamp of the page it links to, and
    // with the labels following the stamp the viewer shows it too.
    void theContentsPrintTheStamps_data() {
        QTest::addColumn<QString>("assembler");
        QTest::newRow("pdftk") << "pdftk";
        QTest::newRow("mupdf") << "mupdf";
    }
    void theContentsPrintTheStamps() {
        QFETCH(QString, assembler);
        TestEnv env;
        const QString a = env.work() + "/a.pdf", b = env.work() + "/b.pdf";
        writeSource(env, a, {301, 302, 303}, {}, "842", {}, "0 << /S /r >> 1 << /S /D >>");
        writeSource(env, b, {311, 312}, {}, "842", {}, "0 << /S /A /P (B-) >>");
        const QString out = env.work() + "/out.pdf";
        const Result r =
            bind({"--assembler", assembler, "-o", out, "--contents", "--stamp", "[{label}]",
                  "--stamp-skip", "contents", "--labels-follow-stamp", a, b});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QString contents = seenPage(out, 1).text;
        qsizetype from = 0;
        const QList<QList<int>> links = minipdf::linkTargets(out);
        QVERIFY(!links.at(0).isEmpty());
        for (const int target : links.at(0)) {
            const QString stamp =
                seenPage(out, target).text.section('\n', -1).trimmed(); // the last line
            QVERIFY2(stamp.startsWith('[') && stamp.endsWith(']'), qPrintable(stamp));
            from = contents.indexOf(stamp, from);
            QVERIFY2(from >= 0, qPrintable(stamp + " not in " + contents));
        }
        QVERIFY(contents.contains("[i]"));
        QVERIFY(contents.contains("[B-A]"));
        // The labels as a viewer shows them: the contents page's own, then the stamps.
        const QString labels = toolOutput("mutool", {"show", out, "Root/PageLabels"});
        QVERIFY2(labels.contains("[B-A]"), qPrintable(labels));
    }

    // With odd starts a one-page contents gets a blank after it, so that the sources start
    // on odd pages: --stamp-skip blanks leaves it without a stamp, as the blanks of odd
    // starts, and the counter goes on after it.
    void theContentsBlankIsABlank_data() { theContentsPrintTheStamps_data(); }
    void theContentsBlankIsABlank() {
        QFETCH(QString, assembler);
        TestEnv env;
        const QString a = env.work() + "/a.pdf", b = env.work() + "/b.pdf";
        writeSource(env, a, {301}, {});
        writeSource(env, b, {311, 312}, {});
        const QString out = env.work() + "/out.pdf";
        const Result r = bind({"--assembler", assembler, "-o", out, "--contents", "--odd-starts",
                               "--stamp", "#{n}", "--stamp-skip", "blanks", a, b});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        // The contents, its blank, a and its blank, then b's two pages.
        QCOMPARE(minipdf::pageWidths(out).size(), 6);
        QStringList stamps;
        for (int page = 1; page <= 6; ++page) {
            const QString text = seenPage(out, page).text;
            stamps << (text.contains('#') ? text.section('\n', -1).trimmed() : QString("-"));
        }
        QCOMPARE(stamps, (QStringList{"#1", "-", "#2", "-", "#3", "#4"}));
    }
};

QTEST_GUILESS_MAIN(TestBindStamp)
#include "tst_bindstamp.moc"
