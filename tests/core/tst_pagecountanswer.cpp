/*
 * Checks how a page count is read from the text that pdftk and mutool print, and which texts pass
 * as a 32-bit number. The functions are called on plain strings, with no process or file involved.
 * The value functions cut out what follows the key, and toInt32 decides whether a text is a
 * number. Since an answer also carries the document's own texts, which may hold lines that look
 * like a count, the tests fix when such a line is passed over and when the answer is refused as
 * ambiguous.
 */
#include "core/pipeline/PageCountAnswer.h"
#include "core/platform/Error.h"

#include <QtTest>

class TestPageCountAnswer : public QObject {
    Q_OBJECT
private slots:
    void pdftk_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("value");
        QTest::newRow("later line") << "InfoBegin\r\nNumberOfPages: 7\r\n"
                                    << "7";
        QTest::newRow("first line only") << "NumberOfPages: 3\r\nInfoBegin\r\n"
                                         << "3";
        // A line that begins with the key wins over an earlier one that has it further on, so the
        // value is 4. The next row shows the fallback: with no such line, the remark's 9 is taken.
        QTest::newRow("line start beats earlier remark")
            << "x\r\nRemark NumberOfPages: 9\r\nNumberOfPages: 4\r\n"
            << "4";
        QTest::newRow("remark alone counts") << "x\r\nRemark NumberOfPages: 9\r\n"
                                             << "9";
        // The value is the rest of the line, untrimmed. toInt32 refuses such a trailing blank, as
        // integers_data shows.
        QTest::newRow("trailing blank kept") << "x\r\nNumberOfPages: 12 \r\n"
                                             << "12 ";
        QTest::newRow("absent") << "InfoBegin\r\nPages: 3\r\n"
                                << "";
        QTest::newRow("empty answer") << ""
                                      << "";
        QTest::newRow("no line end") << "x\r\nNumberOfPages: 6"
                                     << "6";
    }
    void pdftk() {
        QFETCH(QString, answer);
        QFETCH(QString, value);
        QCOMPARE(qs::pdftkPageCountValue(answer), value);
    }

    // pdftk prints information values, bookmark titles and page label prefixes with their
    // raw line breaks; only the line where pdftk puts its own count counts.
    void pdftkDocumentTextsCannotSupplyTheCount_data() {
        // These three texts go into the answer as information value, bookmark title and page label
        // prefix. The document has 2 pages, so a row must give 2 or be refused.
        QTest::addColumn<QString>("info");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("value"); // empty: the answer is ambiguous
        QTest::newRow("plain") << "R"
                               << "B"
                               << "p"
                               << "2";
        QTest::newRow("count in the title") << "R\nNumberOfPages: 1"
                                            << "B"
                                            << "p"
                                            << "2";
        // The forged count is followed by a matching page entry, as in a one-page document. The
        // true count must still win, since the answer goes on with more information entries and
        // its own count.
        QTest::newRow("count and a page in the title")
            << "R\nNumberOfPages: 1\nPageMediaBegin\nPageMediaNumber: 1\nPageMediaRotation: 0\n"
               "PageMediaRect: 0 0 1 1\nPageMediaDimensions: 1 1"
            << "B"
            << "p"
            << "2";
        QTest::newRow("whole entries in the title")
            << "R\nInfoBegin\nInfoKey: X\nInfoValue: Y\nNumberOfPages: 1"
            << "B"
            << "p"
            << "2";
        QTest::newRow("count in a bookmark") << "R"
                                             << "B\nNumberOfPages: 9"
                                             << "p"
                                             << "2";
        QTest::newRow("count in a page label") << "R"
                                               << "B"
                                               << "p\rNumberOfPages: 7"
                                               << "2";
        QTest::newRow("all three") << "R\rNumberOfPages: 1"
                                   << "B\nNumberOfPages: 9\nPageMediaBegin"
                                   << "p\nNumberOfPages: 7"
                                   << "2";
        // A title that forges a page and a page label which swallows pdftk's own lines
        // up to the document's real label: both readings fit, so nothing is guessed.
        QTest::newRow("two readings fit")
            << "R\nNumberOfPages: 1\nPageMediaBegin\nPageMediaNumber: 1\nPageMediaRotation: 0\n"
               "PageMediaRect: 0 0 1 1\nPageMediaDimensions: 1 1\nPageLabelBegin\n"
               "PageLabelNewIndex: 1\nPageLabelStart: 1\nPageLabelPrefix: x"
            << "B"
            << "p"
            << "";
    }
    void pdftkDocumentTextsCannotSupplyTheCount() {
        QFETCH(QString, info);
        QFETCH(QString, title);
        QFETCH(QString, prefix);
        QFETCH(QString, value);
        // The layout of Debian's pdftk-java 3.3 for a two-page document.
        QString answer = "InfoBegin\nInfoKey: Title\nInfoValue: " + info +
                         "\nInfoBegin\nInfoKey: Subj\nect\nInfoValue: S&lt;\nPdfID0: aabb\n"
                         "PdfID1: ccdd\nNumberOfPages: 2\nBookmarkBegin\nBookmarkTitle: " +
                         title + "\nBookmarkLevel: 1\nBookmarkPageNumber: 2\n";
        for (int page = 1; page <= 2; ++page)
            answer += QString("PageMediaBegin\nPageMediaNumber: %1\nPageMediaRotation: 0\n"
                              "PageMediaRect: 0 0 100 100\nPageMediaCropRect: 0 0 90 90\n"
                              "PageMediaDimensions: 100 100\n")
                          .arg(page);
        answer +=
            "PageLabelBegin\nPageLabelNewIndex: 1\nPageLabelStart: 1\nPageLabelPrefix: " + prefix +
            "\nPageLabelNumStyle: DecimalArabicNumerals\n";
        // The order matters: carriage returns become line feeds first, then each line feed becomes
        // CRLF. The other way round, the carriage returns just added would become line feeds and
        // double every line end.
        answer.replace("\r", "\n").replace("\n", "\r\n");
        if (value.isEmpty()) {
            // An empty value means an exception here, whereas in pdftk_data it means that an empty
            // text is returned.
            QVERIFY_THROWS_EXCEPTION(qs::AmbiguousPageCount, qs::pdftkPageCountValue(answer));
            try {
                // This function also takes the path, because its message has to name the file.
                qs::pdftkPageCount(answer, "/d/a.pdf");
            } catch (const qs::Error &e) {
                QVERIFY2(e.message().contains("\"/d/a.pdf\" holds more than one page count") &&
                             e.message().contains("The MuPDF assembler can bind it."),
                         qPrintable(e.message()));
            }
        } else {
            QCOMPARE(qs::pdftkPageCountValue(answer), value);
        }
    }

    // Several lines begin with the key, but the answer is not laid out as pdftk's is.
    void pdftkSeveralCountsOutOfPlace() {
        // Both lines begin with the key, so a line start cannot decide between them, and neither
        // the first nor the last is preferred.
        for (const QString answer : {"x\r\nNumberOfPages: 2\r\nNumberOfPages: 5\r\n",
                                     "NumberOfPages: 3\r\nNumberOfPages: 8\r\n"})
            QVERIFY_THROWS_EXCEPTION(qs::AmbiguousPageCount, qs::pdftkPageCountValue(answer));
    }

    // mutool's first line is the file's name: a name with line breaks is still one line.
    void muPDFToolNameWithLineBreaks() {
        // The name holds a line that reads as a count of 1. In the answer its lone \n and \r have
        // both become CRLF, so the parser must allow for that to recognise the name and skip all
        // of it.
        const QString source = "/d/x\nPages: 1\r.pdf";
        const QString answer = "/d/x\r\nPages: 1\r\n.pdf:\r\n\r\nPDF-1.4\r\nPages: 2\r\n";
        QCOMPARE(qs::muPDFToolPageCountValue(answer, source), QString("2"));
        QCOMPARE(qs::muPDFToolPageCount(answer, source), 2);
        // Without the name the first line alone is skipped, as before.
        QCOMPARE(qs::muPDFToolPageCountValue(answer), QString("1"));
    }

    void muPDFTool_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("value");
        QTest::newRow("later line") << "a.pdf:\r\n\r\nPages: 7\r\n"
                                    << "7";
        QTest::newRow("first line does not count") << "Pages: 7\r\nx\r\n"
                                                   << "";
        // Unlike the pdftk parser, this one does not fall back to a key in the middle of a line.
        QTest::newRow("key must begin a line") << "x\r\nNumberOfPages: 5\r\n"
                                               << "";
        // Two counts are not ambiguous here: the first is taken, where the pdftk parser would
        // throw.
        QTest::newRow("earlier of two wins") << "x\r\nPages: 2\r\nPages: 9\r\n"
                                             << "2";
        QTest::newRow("rest of the line") << "x\r\nPages: 3 of 4\r\n"
                                          << "3 of 4";
        QTest::newRow("empty answer") << ""
                                      << "";
    }
    void muPDFTool() {
        QFETCH(QString, answer);
        QFETCH(QString, value);
        QCOMPARE(qs::muPDFToolPageCountValue(answer), value);
    }

    void integers_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("number");
        QTest::newRow("plain") << "12" << true << 12;
        // Blanks are allowed only before the number; after it or after the sign they make the text
        // invalid.
        QTest::newRow("leading blanks and tabs") << " \t 5" << true << 5;
        QTest::newRow("plus") << "+5" << true << 5;
        QTest::newRow("zero") << "0" << true << 0;
        QTest::newRow("negative") << "-3" << true << -3;
        QTest::newRow("leading zeros") << "007" << true << 7;
        QTest::newRow("largest") << "2147483647" << true << 2147483647;
        // 2147483648 does not fit an int, so the value is formed as a long long and then narrowed.
        QTest::newRow("smallest") << "-2147483648" << true << int(-2147483648LL);
        QTest::newRow("too large") << "2147483648" << false << 0;
        // Twenty digits exceed 64 bits as well, so a range check after adding up in a wider
        // integer would come too late.
        QTest::newRow("far too large") << "99999999999999999999" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("sign alone") << "-" << false << 0;
        QTest::newRow("trailing blank") << "12 " << false << 0;
        QTest::newRow("letters") << "12a" << false << 0;
        QTest::newRow("sign after blank") << "- 1" << false << 0;
        QTest::newRow("non-ASCII digit") << QString::fromUtf8("\xd9\xa3") << false << 0;
    }
    void integers() {
        QFETCH(QString, value);
        QFETCH(bool, valid);
        QFETCH(int, number);
        // The expected number matters for valid rows only. Returning on an invalid row fails at
        // QVERIFY(valid), and throwing on a valid one fails at QVERIFY(!valid).
        try {
            const qint32 result = qs::toInt32(value);
            QVERIFY(valid);
            QCOMPARE(result, number);
        } catch (const qs::Error &e) {
            QVERIFY(!valid);
            QCOMPARE(e.message(), '"' + value + "\" is an invalid integer");
        }
    }
};

// The tests only pass strings to functions, so they run without an application object.
QTEST_APPLESS_MAIN(TestPageCountAnswer)
#include "tst_pagecountanswer.moc"
