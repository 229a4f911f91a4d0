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
        QTest::newRow("line start beats earlier remark")
            << "x\r\nRemark NumberOfPages: 9\r\nNumberOfPages: 4\r\n"
            << "4";
        QTest::newRow("remark alone counts") << "x\r\nRemark NumberOfPages: 9\r\n"
                                             << "9";
        QTest::newRow("first of two lines") << "x\r\nNumberOfPages: 2\r\nNumberOfPages: 5\r\n"
                                            << "2";
        QTest::newRow("later line beats first line") << "NumberOfPages: 3\r\nNumberOfPages: 8\r\n"
                                                     << "8";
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

    void muPDFTool_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("value");
        QTest::newRow("later line") << "a.pdf:\r\n\r\nPages: 7\r\n"
                                    << "7";
        QTest::newRow("first line does not count") << "Pages: 7\r\nx\r\n"
                                                   << "";
        QTest::newRow("key must begin a line") << "x\r\nNumberOfPages: 5\r\n"
                                               << "";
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
        QTest::newRow("leading blanks and tabs") << " \t 5" << true << 5;
        QTest::newRow("plus") << "+5" << true << 5;
        QTest::newRow("zero") << "0" << true << 0;
        QTest::newRow("negative") << "-3" << true << -3;
        QTest::newRow("leading zeros") << "007" << true << 7;
        QTest::newRow("largest") << "2147483647" << true << 2147483647;
        QTest::newRow("smallest") << "-2147483648" << true << int(-2147483648LL);
        QTest::newRow("too large") << "2147483648" << false << 0;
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

QTEST_APPLESS_MAIN(TestPageCountAnswer)
#include "tst_pagecountanswer.moc"
