#include "core/names/FileNames.h"

#include <QtTest>

class TestFileNames : public QObject {
    Q_OBJECT
private slots:
    void names_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("bare");
        QTest::addColumn<QString>("folder");
        QTest::newRow("windows") << "C:\\Docs\\A.pdf"
                                 << "A.pdf"
                                 << "A"
                                 << "C:\\Docs";
        QTest::newRow("drive root") << "C:\\a.pdf"
                                    << "a.pdf"
                                    << "a"
                                    << "C:\\";
        QTest::newRow("two extensions") << "D:\\x\\report.final.pdf"
                                        << "report.final.pdf"
                                        << "report.final"
                                        << "D:\\x";
        QTest::newRow("posix") << "/home/u/b.pdf"
                               << "b.pdf"
                               << "b"
                               << "/home/u";
        QTest::newRow("posix root") << "/b.pdf"
                                    << "b.pdf"
                                    << "b"
                                    << "/";
        QTest::newRow("only extension") << "/d/.pdf"
                                        << ".pdf"
                                        << ""
                                        << "/d";
        QTest::newRow("no extension") << "/d/README"
                                      << "README"
                                      << "README"
                                      << "/d";
        QTest::newRow("no folder") << "x.pdf"
                                   << "x.pdf"
                                   << "x"
                                   << "";
        QTest::newRow("colon") << "C:x.pdf"
                               << "x.pdf"
                               << "x"
                               << "C:";
        QTest::newRow("double slash") << "//server/a.pdf"
                                      << "a.pdf"
                                      << "a"
                                      << "//server";
        QTest::newRow("trailing slash") << "/d/e/"
                                        << ""
                                        << ""
                                        << "/d/e";
    }
    void names() {
        QFETCH(QString, path);
        QFETCH(QString, fileName);
        QFETCH(QString, bare);
        QFETCH(QString, folder);
        QCOMPARE(qs::fileNamePart(path), fileName);
        QCOMPARE(qs::withoutExtension(qs::fileNamePart(path)), bare);
        QCOMPARE(qs::folderPart(path), folder);
    }
    void extensionScanStopsAtBackslashOnly() {
        QCOMPARE(qs::withoutExtension("a.b\\c"), QString("a.b\\c"));
        QCOMPARE(qs::withoutExtension("a.b/c"), QString("a"));
    }
};

QTEST_APPLESS_MAIN(TestFileNames)
#include "tst_filenames.moc"
