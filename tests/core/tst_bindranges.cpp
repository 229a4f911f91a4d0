#include "support/MiniPdf.h"
#include "support/RunBind.h"
#include "support/TestEnv.h"

#include <QProcess>
#include <QtTest>

using minipdf::Bookmark;
using minipdf::OutlineEntry;

// quiresmith-bind with page ranges, run with the real pdftk, quiresmith-mupdf and
// quiresmith-outline: the pages in the order asked for, and every bookmark and link on
// the page that shows what it pointed at, or gone.
class TestBindRanges : public QObject {
    Q_OBJECT

    using Result = BindRun;
    static Result bind(const QStringList &args) {
        return runBind(ourToolArgs() + QStringList{"-q"} + args, 120000);
    }

    // The links that have a target; a link left without one may stay or go.
    static QStringList linksText(const QList<QList<int>> &links) {
        QStringList text;
        for (const QList<int> &pages : links) {
            QStringList numbers;
            for (int page : pages)
                numbers.append(QString::number(page));
            text.append(numbers.join(' '));
        }
        return text;
    }
    static QList<QList<int>> targetedLinks(const QString &path) {
        QList<QList<int>> links = minipdf::linkTargets(path);
        for (QList<int> &onPage : links)
            onPage.removeAll(0);
        return links;
    }

    // a.pdf: five pages, a nested outline and links 1->4, 2->1, 3->5;
    // b.pdf: three pages, two bookmarks and a link 3->2.
    static QStringList sources(const TestEnv &env) {
        const QString a = env.work() + "/a.pdf", b = env.work() + "/b.pdf";
        minipdf::write(
            a, {101, 102, 103, 104, 105},
            {{"A1", 1, {{"A1.1", 2, {}}, {"A1.2", 3, {}}}}, {"A2", 4, {{"A2.1", 5, {}}}}},
            {{1, 4}, {2, 1}, {3, 5}});
        minipdf::write(b, {201, 202, 203}, {{"B1", 2, {}}, {"B2", 3, {}}}, {{3, 2}});
        return {a, b};
    }

private slots:
    void pagesOutlineAndLinksFollowTheRanges_data() {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<QString>("pagesA");
        QTest::addColumn<QString>("pagesB");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QList<OutlineEntry>>("outline");
        QTest::addColumn<QList<QList<int>>>("links");
        for (const QString assembler : {"pdftk", "mupdf"}) {
            QTest::addRow("%s: every page", qPrintable(assembler))
                << assembler << ""
                << "" << QList<int>{101, 102, 103, 104, 105, 201, 202, 203}
                << QList<OutlineEntry>{{0, "a", 1},    {1, "A1", 1}, {2, "A1.1", 2},
                                       {2, "A1.2", 3}, {1, "A2", 4}, {2, "A2.1", 5},
                                       {0, "b", 6},    {1, "B1", 7}, {1, "B2", 8}}
                << QList<QList<int>>{{4}, {1}, {5}, {}, {}, {}, {}, {7}};
            // A1 and A2 lose their pages and keep a child each: they go to its page.
            QTest::addRow("%s: dropped and kept with children", qPrintable(assembler))
                << assembler << "2, 5"
                << "" << QList<int>{102, 105, 201, 202, 203}
                << QList<OutlineEntry>{{0, "a", 1},    {1, "A1", 1}, {2, "A1.1", 1}, {1, "A2", 2},
                                       {2, "A2.1", 2}, {0, "b", 3},  {1, "B1", 4},   {1, "B2", 5}}
                << QList<QList<int>>{{}, {}, {}, {}, {4}};
            // Page 1 twice: bookmarks and links go to its first place.
            QTest::addRow("%s: reversed and duplicated", qPrintable(assembler))
                << assembler << "3-1,1"
                << "last" << QList<int>{103, 102, 101, 101, 203}
                << QList<OutlineEntry>{{0, "a", 1},    {1, "A1", 3}, {2, "A1.1", 2},
                                       {2, "A1.2", 1}, {0, "b", 5},  {1, "B2", 5}}
                << QList<QList<int>>{{}, {3}, {}, {}, {}};
            QTest::addRow("%s: to the end and from the start", qPrintable(assembler))
                << assembler << "4-"
                << "-2" << QList<int>{104, 105, 201, 202}
                << QList<OutlineEntry>{{0, "a", 1},
                                       {1, "A2", 1},
                                       {2, "A2.1", 2},
                                       {0, "b", 3},
                                       {1, "B1", 4}}
                << QList<QList<int>>{{}, {}, {}, {}};
        }
    }
    void pagesOutlineAndLinksFollowTheRanges() {
        QFETCH(QString, assembler);
        QFETCH(QString, pagesA);
        QFETCH(QString, pagesB);
        QFETCH(QList<int>, widths);
        QFETCH(QList<OutlineEntry>, outline);
        QFETCH(QList<QList<int>>, links);
        TestEnv env;
        const QStringList files = sources(env);
        const QString out = env.work() + "/out.pdf";
        QStringList args{"--assembler", assembler, "-o", out};
        if (!pagesA.isEmpty())
            args << "--pages" << pagesA;
        args << files.at(0);
        if (!pagesB.isEmpty())
            args << "--pages" << pagesB;
        args << files.at(1);
        const Result r = bind(args);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(minipdf::pageWidths(out), widths);
        QCOMPARE(minipdf::outline(out), outline);
        // Compared as text: Qt 6.4 compares two empty QList<int> with a memcmp on a null
        // pointer, which the sanitizer build rightly reports.
        QCOMPARE(linksText(targetedLinks(out)), linksText(links));
    }

    void aRangePastTheLastPageStopsTheRun_data() {
        QTest::addColumn<QString>("assembler");
        QTest::newRow("pdftk") << "pdftk";
        QTest::newRow("mupdf") << "mupdf";
    }
    void aRangePastTheLastPageStopsTheRun() {
        QFETCH(QString, assembler);
        TestEnv env;
        const QStringList files = sources(env);
        const QString out = env.work() + "/out.pdf";
        const Result r = bind(
            {"--assembler", assembler, "-o", out, files.at(0), "--pages", "1, 2-9", files.at(1)});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(files.at(1)) && r.err.contains("2-9") &&
                     r.err.contains("has 3 pages"),
                 qPrintable(r.err));
        QVERIFY(!QFile::exists(out));
    }
};

QTEST_GUILESS_MAIN(TestBindRanges)
#include "tst_bindranges.moc"
