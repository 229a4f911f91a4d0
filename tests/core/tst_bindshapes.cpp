#include "support/MiniPdf.h"
#include "support/RunBind.h"
#include "support/SeenPage.h"
#include "support/TestEnv.h"

#include <QtTest>

using minipdf::Bookmark;
using minipdf::OutlineEntry;

// Whole runs of quiresmith-bind that shape the pages, with each assembler: a turned source
// keeps its bookmarks, links and stamps right, and its blank turns with it.
class TestBindShapes : public QObject {
    Q_OBJECT

    static BindRun bind(const QStringList &args) {
        return runBind(ourToolArgs() + QStringList{"-q"} + args);
    }

    static QString run(const QString &program, const QStringList &args, int *status = nullptr) {
        QProcess process;
        process.start(program, args);
        process.waitForFinished(120000);
        if (status)
            *status = process.exitCode();
        return QString::fromUtf8(process.readAllStandardOutput());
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
        run("qpdf", {raw, path}, &status);
        QVERIFY2(status == 0 || status == 3, qPrintable(path));
    }

    // Each page's turn as mutool reads it (it leaves out a turn of 0).
    static QList<int> turns(const QString &pdf) {
        QList<int> degrees;
        const QStringList pages = run("mutool", {"pages", pdf}).split("<page ").mid(1);
        static const QRegularExpression rotate("<Rotate v=\"(-?\\d+)\"");
        for (const QString &page : pages)
            degrees.append(rotate.match(page).captured(1).toInt());
        return degrees;
    }

    static void checkClean(const QString &pdf) {
        int status = -1;
        const QString said = run("qpdf", {"--check", pdf}, &status);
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
};

QTEST_GUILESS_MAIN(TestBindShapes)
#include "tst_bindshapes.moc"
