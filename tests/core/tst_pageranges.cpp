/*
 * Tests how page ranges typed as text become page numbers, in two steps: parsePageRanges reads the
 * text without knowing the file, and resolvePageRanges then fits the parsed ranges to a page
 * count. Open ends and the words for the last page get their numbers in the second step. Both
 * steps report trouble as an error text beside an empty list of ranges. Qt Test runs a test
 * function once per row of the function named like it with _data at the end.
 */
#include "core/book/PageRanges.h"

#include <QtTest>

using qs::PageBound;
using qs::PageRange;
using qs::ResolvedRange;

// The page ranges as typed: what each form selects from a source of a given size,
// and what is wrong with a text that does not parse or goes past the last page.
class TestPageRanges : public QObject {
    Q_OBJECT

private slots:
    void goodRangesSelectThePages_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("pageCount");
        QTest::addColumn<QList<qint64>>("pages");
        // The resolved ranges written back as text, with open ends and words replaced by numbers:
        // "4-" of 5 pages becomes "4-5".
        QTest::addColumn<QString>("forTools");
        QTest::newRow("empty: all") << "" << qint64(3) << QList<qint64>{1, 2, 3} << "1-3";
        QTest::newRow("blanks: all") << "  " << qint64(2) << QList<qint64>{1, 2} << "1-2";
        QTest::newRow("one page") << "2" << qint64(3) << QList<qint64>{2} << "2";
        QTest::newRow("range") << "2-4" << qint64(5) << QList<qint64>{2, 3, 4} << "2-4";
        QTest::newRow("to the end") << "4-" << qint64(5) << QList<qint64>{4, 5} << "4-5";
        QTest::newRow("from the start") << "-2" << qint64(5) << QList<qint64>{1, 2} << "1-2";
        // A falling range is no mistake: it selects its pages backwards, and stays one range in
        // the text for the tools.
        QTest::newRow("reversed") << "3-1" << qint64(5) << QList<qint64>{3, 2, 1} << "3-1";
        // Upper and lower case are the same, and both words stand for page 3 here, which is
        // therefore selected twice.
        QTest::newRow("last and end")
            << "last, 1-END" << qint64(3) << QList<qint64>{3, 1, 2, 3} << "3,1-3";
        // Whether such a range rises or falls depends on the page count: with 5 pages it runs 5,
        // 4.
        QTest::newRow("reversed from the end")
            << "last-4" << qint64(5) << QList<qint64>{5, 4} << "5-4";
        QTest::newRow("blanks around commas and dashes")
            << " 1 ,3 - 4 , 2 " << qint64(4) << QList<qint64>{1, 3, 4, 2} << "1,3-4,2";
        // Repeated pages are kept, so the selection can be longer than the source: two pages out
        // of one.
        QTest::newRow("a page twice") << "1,1" << qint64(1) << QList<qint64>{1, 1} << "1,1";
    }
    void goodRangesSelectThePages() {
        QFETCH(QString, text);
        QFETCH(qint64, pageCount);
        QFETCH(QList<qint64>, pages);
        QFETCH(QString, forTools);
        const qs::PageRangesParse parsed = qs::parsePageRanges(text);
        QVERIFY2(parsed.error.isEmpty(), qPrintable(parsed.error));
        const qs::ResolvedPages resolved = qs::resolvePageRanges(parsed.ranges, pageCount);
        QVERIFY2(resolved.error.isEmpty(), qPrintable(resolved.error));
        QCOMPARE(qs::selectedPages(resolved.ranges), pages);
        QCOMPARE(qs::selectedCount(resolved.ranges), qint64(pages.size()));
        QCOMPARE(qs::rangesText(resolved.ranges), forTools);
    }

    void badTextsSayWhatIsWrong_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("complaint");
        QTest::newRow("letters") << "a"
                                 << "\"a\" is not a page number";
        QTest::newRow("zero") << "0-3"
                              << "pages are counted from 1";
        // Not read as a minus sign: a leading dash means "from the start", as in "-2".
        QTest::newRow("negative") << "--3"
                                  << "more than one dash";
        QTest::newRow("dash alone") << "1, -"
                                    << "a dash alone";
        // An empty field is an error, although a wholly empty text selects the whole source.
        QTest::newRow("empty field") << "1,,2"
                                     << "between two commas is empty";
        QTest::newRow("trailing comma") << "1,"
                                        << "between two commas is empty";
        // Twenty digits do not fit a qint64, whose largest value has nineteen, so the overflow has
        // to be noticed.
        QTest::newRow("too large") << "99999999999999999999"
                                   << "too large a page number";
        QTest::newRow("decimal") << "1.5"
                                 << "\"1.5\" is not a page number";
        QTest::newRow("blank inside") << "1 2"
                                      << "\"1 2\" is not a page number";
        // An Arabic-Indic three. QChar::isDigit accepts it, so the parser must hold to the digits
        // 0 to 9.
        QTest::newRow("other digits") << QString::fromUtf8("\u0663") << "is not a page number";
    }
    void badTextsSayWhatIsWrong() {
        QFETCH(QString, text);
        QFETCH(QString, complaint);
        const qs::PageRangesParse parsed = qs::parsePageRanges(text);
        QVERIFY2(parsed.error.contains(complaint), qPrintable(parsed.error));
        // One bad field discards the good ones too: "1, -" does not leave the range 1 behind.
        QVERIFY(parsed.ranges.isEmpty());
    }

    void rangesPastTheLastPageNameTheRange_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("pageCount");
        QTest::addColumn<QString>("complaint");
        // The message names the one range at fault: 1-2 fits into 3 pages, 4 does not.
        QTest::newRow("one page past")
            << "1-2, 4" << qint64(3)
            << "the range 4 goes past the last page (the file has 3 pages)";
        QTest::newRow("end of a range")
            << "2-9" << qint64(1) << "the range 2-9 goes past the last page (the file has 1 page)";
        // Here the first bound is too high while the second resolves to 5, so checking the end of
        // a range is not enough. The message keeps "last" as typed.
        QTest::newRow("reversed") << "9-last" << qint64(5) << "the range 9-last goes past";
    }
    void rangesPastTheLastPageNameTheRange() {
        QFETCH(QString, text);
        QFETCH(qint64, pageCount);
        QFETCH(QString, complaint);
        const qs::ResolvedPages resolved =
            qs::resolvePageRanges(qs::parsePageRanges(text).ranges, pageCount);
        QVERIFY2(resolved.error.contains(complaint), qPrintable(resolved.error));
        QVERIFY(resolved.ranges.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPageRanges)
#include "tst_pageranges.moc"
