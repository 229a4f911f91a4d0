#include "support/MiniImages.h"
#include "support/MiniPdf.h"
#include "support/RunBind.h"
#include "support/SeenPage.h"
#include "support/TestEnv.h"

#include <QtTest>

using minipdf::Bookmark;
using minipdf::OutlineEntry;

// Whole runs of quiresmith-bind that shape the pages, with each assembler: a turned source
// keeps its bookmarks, links and stamps right, and its blank turns with it; two one-sided
// scans bind as one source in reading order, their bookmarks and links on their pages.
class TestBindShapes : public QObject {
    Q_OBJECT

    static BindRun bind(const QStringList &args) {
        return runBind(ourToolArgs() + QStringList{"-q"} + args);
    }

    // minipdf's document with extra keys on the page of each width, written anew by qpdf
    // so the cross-references fit again.
    static void writeSource(const TestEnv &env, const QString &path, const QList<int> &widths,
                            const QList<Bookmark> &outline, const QList<minipdf::Link> &links,
                            const QMap<int, QByteArray> &extra = {}) {
        QByteArray bytes = minipdf::document(widths, outline, links);
        for (auto it = extra.begin(); it != extra.end(); ++it)
            bytes.replace("/MediaBox [0 0 " + QByteArray::number(it.key()) + " 200]",
                          "/MediaBox [0 0 " + QByteArray::number(it.key()) + " 200] " + it.value());
        const QString raw = env.writeFile("raw-" + QFileInfo(path).fileName(), bytes);
        int status = -1;
        toolOutput("qpdf", {raw, path}, &status);
        QVERIFY2(status == 0 || status == 3, qPrintable(path));
    }

    // Each page's turn as mutool reads it (it leaves out a turn of 0).
    static QList<int> turns(const QString &pdf) {
        QList<int> degrees;
        const QStringList pages = toolOutput("mutool", {"pages", pdf}).split("<page ").mid(1);
        static const QRegularExpression rotate("<Rotate v=\"(-?\\d+)\"");
        for (const QString &page : pages)
            degrees.append(rotate.match(page).captured(1).toInt());
        return degrees;
    }

    static void checkClean(const QString &pdf) {
        int status = -1;
        const QString said = toolOutput("qpdf", {"--check", pdf}, &status);
        QVERIFY2(status == 0, qPrintable(said));
    }

private slots:
    // A one-page text, then plans of three pages (the second already turned 90) with
    // bookmarks and a link, then a last page; odd starts put a blank after each of the
    // first two. Every page of the plans and the blank after them turn by the source's
    // turn on top of their own.
    void aTurnedSourceKeepsItsOutlineLinksAndStamps_data() {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<int>("rotate");
        for (const char *assembler : {"pdftk", "mupdf"})
            for (int rotate : {90, 180, 270})
                QTest::addRow("%s, %d", assembler, rotate) << QString(assembler) << rotate;
    }
    void aTurnedSourceKeepsItsOutlineLinksAndStamps() {
        QFETCH(QString, assembler);
        QFETCH(int, rotate);
        TestEnv env;
        const QString text = env.work() + "/text.pdf", plans = env.work() + "/plans.pdf",
                      last = env.work() + "/last.pdf", out = env.work() + "/out.pdf";
        writeSource(env, text, {301}, {}, {});
        writeSource(env, plans, {401, 402, 403},
                    {{"Ground floor", 1, {{"Stairs", 3, {}}}}, {"Roof", 2, {}}}, {{1, 3}},
                    {{402, "/Rotate 90"}});
        writeSource(env, last, {303}, {}, {});
        const BindRun r = bind({"--assembler", assembler, "-o", out, "--odd-starts", "--stamp",
                                "P{page}", "--stamp-position", "top-outer", text, "--rotate",
                                QString::number(rotate), plans, last});
        QVERIFY2(r.status == 0, qPrintable(r.err));

        // text 1, blank 2, plans 3-5, blank 6, last 7
        const int own = (90 + rotate) % 360;
        QCOMPARE(turns(out), (QList<int>{0, 0, rotate, own, rotate, rotate, 0}));
        QCOMPARE(minipdf::pageWidths(out), (QList<int>{301, 301, 401, 402, 403, 403, 303}));
        const QList<OutlineEntry> expected{{0, "text", 1},         {0, "plans", 3},
                                           {1, "Ground floor", 3}, {2, "Stairs", 5},
                                           {1, "Roof", 4},         {0, "last", 7}};
        QCOMPARE(minipdf::outline(out), expected);
        QCOMPARE(minipdf::linkTargets(out).at(2), QList<int>{5});
        // Each stamp reads upright at the top of the page as the viewer turns it.
        for (int page = 1; page <= 7; ++page) {
            const SeenPage seen = seenPage(out, page);
            QVERIFY2(seen.text.contains(QString("P%1").arg(page)), qPrintable(seen.text));
            QVERIFY2(seen.lines.top() > 20 && seen.lines.top() < 32,
                     qPrintable(QString("page %1: top %2").arg(page).arg(seen.lines.top())));
            QVERIFY2(seen.lines.width() > seen.lines.height(), qPrintable(QString::number(page)));
        }
        const bool across = rotate != 180;
        QCOMPARE(seenPage(out, 3).page, across ? QSizeF(200, 401) : QSizeF(401, 200));
        QCOMPARE(seenPage(out, 4).page, across ? QSizeF(402, 200) : QSizeF(200, 402));
        checkClean(out);
    }

    // Fronts of three pages (bookmarks, a link from the first to the third) and backs of
    // three (a link from their first page to their last, which qpdf copies before the
    // page it points at), bound after a cover, the backs reversed or forward; with page
    // ranges and a turn the ranges take the interleaved pages.
    void twoScansBindAsOneSourceInReadingOrder_data() {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QList<OutlineEntry>>("outline");
        QTest::addColumn<QList<QList<int>>>("links"); // per output page
        // Each back as wide as its front, plus 100.
        const QList<int> paired{100, 301, 401, 302, 402, 303, 403};
        const QList<OutlineEntry> whole{
            {0, "cover", 1}, {0, "Letters", 2}, {1, "First", 2}, {2, "Third", 6}, {1, "Second", 4}};
        for (const char *assembler : {"pdftk", "mupdf"}) {
            QTest::addRow("%s, backs reversed", assembler)
                << QString(assembler) << false << QStringList() << paired << whole
                << QList<QList<int>>{{}, {6}, {7}, {}, {}, {}, {3}};
            QTest::addRow("%s, backs forward", assembler)
                << QString(assembler) << true << QStringList() << paired << whole
                << QList<QList<int>>{{}, {6}, {7}, {}, {}, {}, {3}};
        }
        // pages 2-6 of the interleaved six: back 1, front 2, back 2, front 3, back 3
        QTest::addRow("mupdf, ranges and a turn")
            << "mupdf" << false << QStringList{"--pages", "2-6", "--rotate", "90"}
            << QList<int>{100, 401, 302, 402, 303, 403}
            << QList<OutlineEntry>{{0, "cover", 1},
                                   {0, "Letters", 2},
                                   {1, "First", 5},
                                   {2, "Third", 5},
                                   {1, "Second", 3}}
            << QList<QList<int>>{{}, {6}, {}, {}, {}, {2}};
    }
    void twoScansBindAsOneSourceInReadingOrder() {
        QFETCH(QString, assembler);
        QFETCH(bool, forward);
        QFETCH(QStringList, options);
        QFETCH(QList<int>, widths);
        QFETCH(QList<OutlineEntry>, outline);
        QFETCH(QList<QList<int>>, links);
        TestEnv env;
        const QString cover = env.work() + "/cover.pdf", fronts = env.work() + "/fronts.pdf",
                      backs = env.work() + "/backs.pdf", out = env.work() + "/out.pdf";
        writeSource(env, cover, {100}, {}, {});
        writeSource(env, fronts, {301, 302, 303},
                    {{"First", 1, {{"Third", 3, {}}}}, {"Second", 2, {}}}, {{1, 3}});
        // Scanned last page first: the back of front 1 is the last page.
        const QList<int> backWidths =
            forward ? QList<int>{401, 402, 403} : QList<int>{403, 402, 401};
        writeSource(env, backs, backWidths, {}, {{1, 3}, {3, 1}});
        const BindRun r =
            bind(QStringList{"--assembler", assembler, "-o", out, cover, "--title", "Letters"} +
                 options +
                 QStringList{forward ? "--interleave-forward" : "--interleave", fronts, backs});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(minipdf::pageWidths(out), widths);
        QCOMPARE(minipdf::outline(out), outline);
        QCOMPARE(minipdf::linkTargets(out), links);
        checkClean(out);
    }

    // The shapes with the rest: a pair whose backs are a TIFF, turned, after a cover with
    // odd starts, a contents page and stamps; the pair's six pages stay in reading order,
    // turned, stamped, and its bookmark and contents entry land on front 1.
    void shapesCombineWithTheRest_data() {
        QTest::addColumn<QString>("assembler");
        QTest::newRow("pdftk") << "pdftk";
        QTest::newRow("mupdf") << "mupdf";
    }
    void shapesCombineWithTheRest() {
        QFETCH(QString, assembler);
        TestEnv env;
        const QString cover = env.work() + "/cover.pdf", fronts = env.work() + "/fronts.pdf",
                      out = env.work() + "/out.pdf";
        // Wide enough for the contents page's lines.
        writeSource(env, cover, {500}, {}, {});
        writeSource(env, fronts, {301, 302, 303}, {{"First", 1, {}}}, {{1, 3}});
        const QString backs = env.writeFile(
            "backs.tif", miniimages::tiff({QSize(403, 200), QSize(402, 200), QSize(401, 200)}, 72));
        const BindRun r = bind({"--assembler", assembler, "-o", out, "--odd-starts", "--contents",
                                "--stamp", "P{page}", cover, "--title", "Letters", "--rotate",
                                "180", "--interleave", fronts, backs});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        int letters = 0;
        for (const OutlineEntry &entry : minipdf::outline(out))
            if (entry.title == "Letters")
                letters = entry.page;
        QVERIFY(letters > 1);
        const QList<int> widths = minipdf::pageWidths(out);
        QCOMPARE(widths.mid(letters - 1), (QList<int>{301, 401, 302, 402, 303, 403}));
        QCOMPARE(turns(out).mid(letters - 1), QList<int>(6, 180));
        QCOMPARE(minipdf::linkTargets(out).at(letters - 1), QList<int>{letters + 4});
        for (int page = letters; page < letters + 6; ++page)
            QVERIFY2(seenPage(out, page).text.contains(QString("P%1").arg(page)),
                     qPrintable(QString::number(page)));
        // The contents page lists the pair at its first page.
        QVERIFY2(seenPage(out, 1).text.contains("Letters"), qPrintable(seenPage(out, 1).text));
        QVERIFY(minipdf::linkTargets(out).at(0).contains(letters));
        checkClean(out);
    }

    // A form field on a back page comes over with the page, listed in the output's form
    // at the page the back lands on, on the box it had; a link by name from another back
    // page still lands on it.
    void theBacksKeepTheirFormFields_data() { shapesCombineWithTheRest_data(); }
    void theBacksKeepTheirFormFields() {
        QFETCH(QString, assembler);
        TestEnv env;
        const QString fronts = env.work() + "/fronts.pdf", out = env.work() + "/out.pdf";
        writeSource(env, fronts, {301, 302}, {}, {});
        // Backs of two pages, the field on the second (the back of front 1).
        const QByteArray raw =
            "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [5 0 R] >> "
            "/Names << /Dests << /Names [(last) [4 0 R /Fit]] >> >> >> endobj\n"
            "2 0 obj << /Type /Pages /Kids [3 0 R 4 0 R] /Count 2 >> endobj\n"
            "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 402 200] /Annots [<< /Type "
            "/Annot /Subtype /Link /Rect [0 0 10 10] /Dest (last) >>] >> endobj\n"
            "4 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 401 200] /Annots [5 0 R] >> "
            "endobj\n5 0 obj << /Type /Annot /Subtype /Widget /FT /Tx /T (backfield) /V (x) "
            "/Rect [10 20 110 40] /P 4 0 R >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";
        const QString backs = env.work() + "/backs.pdf";
        int status = -1;
        toolOutput("qpdf", {env.writeFile("raw-backs.pdf", raw), backs}, &status);
        QVERIFY(status == 0 || status == 3);
        const BindRun r =
            bind({"--assembler", assembler, "-o", out, "--interleave", fronts, backs});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(minipdf::pageWidths(out), (QList<int>{301, 401, 302, 402}));
        QCOMPARE(minipdf::linkTargets(out).at(3), QList<int>{2});
        const QJsonObject form =
            QJsonDocument::fromJson(
                toolOutput("qpdf", {"--json=2", "--json-key=acroform", out}).toUtf8())
                .object()
                .value("acroform")
                .toObject();
        const QJsonArray fields = form.value("fields").toArray();
        QCOMPARE(fields.size(), 1);
        QCOMPARE(fields[0].toObject().value("fullname").toString(), QString("backfield"));
        QCOMPARE(fields[0].toObject().value("pageposfrom1").toInt(), 2);
        const QString widget = fields[0].toObject().value("object").toString();
        QVERIFY2(toolOutput("qpdf", {"--show-object=" + widget.section(' ', 0, 0), out})
                     .contains("/Rect [ 10 20 110 40 ]"),
                 qPrintable(widget));
        checkClean(out);
    }

    // Scans that do not pair up are refused before anything is joined, naming both files
    // and their counts (an image of backs too); so is a scan paired with itself.
    void scansThatDoNotPairUpAreRefused() {
        TestEnv env;
        const QString fronts = env.work() + "/fronts.pdf", backs = env.work() + "/backs.pdf",
                      tiff = env.work() + "/backs.tif", out = env.work() + "/out.pdf";
        writeSource(env, fronts, {301, 302, 303}, {}, {});
        writeSource(env, backs, {401, 402}, {}, {});
        env.writeFile("backs.tif", miniimages::tiff({QSize(40, 20), QSize(41, 20)}, 72));
        for (const QString &other : {backs, tiff}) {
            const BindRun r = bind({"-o", out, "--interleave", fronts, other});
            QCOMPARE(r.status, 1);
            QVERIFY2(r.err.contains(QString("\"%1\"").arg(other)) && r.err.contains(fronts) &&
                         r.err.contains("has 3 pages") && r.err.contains("have 2"),
                     qPrintable(r.err));
            QVERIFY(!QFile::exists(out));
        }
        const BindRun self = bind({"-o", out, "--interleave", fronts, fronts});
        QCOMPARE(self.status, 2);
        QVERIFY2(self.err.contains("cannot be the backs of itself"), qPrintable(self.err));
        // An output aimed at the backs is refused before it could replace them.
        QFile file(backs);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        const BindRun over = bind({"-o", backs, "--force", "--interleave", fronts, backs});
        QCOMPARE(over.status, 1);
        QVERIFY2(over.err.contains("is one of the sources"), qPrintable(over.err));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }
};

QTEST_GUILESS_MAIN(TestBindShapes)
#include "tst_bindshapes.moc"
