/*
 * Tests what choosing some pages of a source does to its bookmarks and to its error messages.
 * selectBookmarks takes the bookmark lines and the selected pages, and gives each kept line the
 * place of its page within the selection. sourceSelection resolves the ranges of a book entry
 * against its page count and wraps an error in a sentence naming the file.
 */
#include "core/pipeline/PageSelection.h"
#include "core/platform/Error.h"

#include <QtTest>

// A source's bookmark lines moved onto its selected pages, nesting as deep as it goes.
class TestPageSelection : public QObject {
    Q_OBJECT

private slots:
    void bookmarksFollowTheSelection_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QList<qint64>>("pages");
        QTest::addColumn<QStringList>("kept");
        // Two tabs make one level: A holds B and D, B holds C, and E stands beside A. The heading
        // line is no bookmark and is missing from the results.
        const QStringList nested{"[Outlines]",       "p1 x0 >A",     "\t\tp2 x0 >B",
                                 "\t\t\t\tp3 x0 >C", "\t\tp4 x0 >D", "p5 x0 >E"};
        QTest::newRow("every page") << nested << QList<qint64>{1, 2, 3, 4, 5} << nested.mid(1);
        // A and B lose their pages; C, two levels down, keeps both.
        QTest::newRow("kept for a grandchild")
            << nested << QList<qint64>{3}
            << QStringList{"p1 x0 >A", "\t\tp1 x0 >B", "\t\t\t\tp1 x0 >C"};
        // Page 5 becomes 1 and page 4 becomes 2. A has lost its page and takes that of D, as B is
        // gone; the lines keep their old order.
        QTest::newRow("first kept child, not the first child")
            << nested << QList<qint64>{5, 4} << QStringList{"p2 x0 >A", "\t\tp2 x0 >D", "p1 x0 >E"};
        // Page 2 comes first at place 1 and page 1 at place 2; the repeats at 3 and 4 are ignored.
        QTest::newRow("first appearance of a page twice")
            << nested << QList<qint64>{2, 1, 2, 1} << QStringList{"p2 x0 >A", "\t\tp1 x0 >B"};
        QTest::newRow("nothing kept") << nested << QList<qint64>{6} << QStringList{};
        QTest::newRow("a page past the source")
            << QStringList{"p9 x0 >Z", "p0 x0 >Y"} << QList<qint64>{1} << QStringList{};
    }
    void bookmarksFollowTheSelection() {
        QFETCH(QStringList, lines);
        QFETCH(QList<qint64>, pages);
        QFETCH(QStringList, kept);
        QCOMPARE(qs::selectBookmarks(lines, pages), kept);
    }

    void aPageThatIsNoNumberIsAnError() {
        QVERIFY_THROWS_EXCEPTION(qs::Error, qs::selectBookmarks({"px x0 >A"}, {1}));
    }

    void aRangePastTheEndNamesTheFile() {
        qs::BookEntry entry = qs::sourceEntry("/d/b.pdf");
        entry.pages = "2, 4-6";
        const qs::ResolvedPages resolved = qs::sourceSelection(entry, 5);
        // Page 2 alone would fit, but one bad range refuses the whole selection.
        QVERIFY(resolved.ranges.isEmpty());
        QCOMPARE(resolved.error, QString("The pages \"2, 4-6\" of \"/d/b.pdf\" cannot be bound: "
                                         "the range 4-6 goes past the last page (the file has "
                                         "5 pages)."));
    }
};

QTEST_GUILESS_MAIN(TestPageSelection)
#include "tst_pageselection.moc"
