/*
 * Checks the path helpers against tables of literal paths: joining a name to a folder, and cutting
 * a path into its file name, its name without extension and its folder. A slot ending in _data
 * fills the rows, and QtTest then runs the slot of the same name once per row, which fetches the
 * columns and compares them with what the helpers return. The expected values follow Unix rules:
 * "/" parts the folders, while a colon or a backslash is an ordinary character of a name. The last
 * slot has no table and tries the extension cut on whole paths.
 */
#include "core/names/FileNames.h"

#include <QtTest>

class TestFileNames : public QObject {
    Q_OBJECT
private slots:
    // A relative name is read against the folder; a leading ":" is no Qt resource.
    void absolutePathIn_data() {
        // Column names and types must agree with the QFETCH calls in absolutePathIn(); a mismatch
        // shows up when the test runs, not when it is built.
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("absolute");
        QTest::newRow("relative") << "/b"
                                  << "ch/a.pdf"
                                  << "/b/ch/a.pdf";
        // The folder plays no part for an absolute path, but the path is still cleaned: the double
        // slash shrinks to one and "y/.." cancels out.
        QTest::newRow("absolute") << "/b"
                                  << "/x//y/../a.pdf"
                                  << "/x/a.pdf";
        QTest::newRow("colon") << "/b"
                               << ":a.pdf"
                               << "/b/:a.pdf";
        // Split at the slash, the first part is ":.", which is not the part "." and so must
        // survive the cleaning.
        QTest::newRow("colon dot") << "/b"
                                   << ":./c.pdf"
                                   << "/b/:./c.pdf";
        QTest::newRow("up") << "/b/c"
                            << "../a.pdf"
                            << "/b/a.pdf";
        // The root already ends in a slash, so joining must not give "//a.pdf".
        QTest::newRow("root folder") << "/"
                                     << "a.pdf"
                                     << "/a.pdf";
        // With no folder the path stays relative, and its leading ".." parts stay too, since
        // nothing before them can cancel out.
        QTest::newRow("no folder, up") << ""
                                       << "../../etc/passwd"
                                       << "../../etc/passwd";
        QTest::newRow("no folder, absolute") << ""
                                             << "/x/./a.pdf"
                                             << "/x/a.pdf";
    }
    void absolutePathIn() {
        QFETCH(QString, folder);
        QFETCH(QString, path);
        QFETCH(QString, absolute);
        QCOMPARE(qs::absolutePathIn(folder, path), absolute);
    }

    void names_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("bare");
        QTest::addColumn<QString>("folder");
        QTest::newRow("plain") << "/home/u/b.pdf"
                               << "b.pdf"
                               << "b"
                               << "/home/u";
        // A file in the root has the folder "/"; the empty folder is kept for paths without a
        // slash, as in the "no folder" row.
        QTest::newRow("root") << "/b.pdf"
                              << "b.pdf"
                              << "b"
                              << "/";
        // The cut is made at the last dot, so ".final" stays.
        QTest::newRow("two extensions") << "/x/report.final.pdf"
                                        << "report.final.pdf"
                                        << "report.final"
                                        << "/x";
        // A dot in first place also starts an extension, which leaves an empty bare name.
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
        QTest::newRow("colon in the name") << "/books/Ch 1: Intro.pdf"
                                           << "Ch 1: Intro.pdf"
                                           << "Ch 1: Intro"
                                           << "/books";
        QTest::newRow("colon in a folder") << "/a:b/c.pdf"
                                           << "c.pdf"
                                           << "c"
                                           << "/a:b";
        QTest::newRow("colon first") << "C:x.pdf"
                                     << "C:x.pdf"
                                     << "C:x"
                                     << "";
        QTest::newRow("backslash in the name") << "/d/a\\b.pdf"
                                               << "a\\b.pdf"
                                               << "a\\b"
                                               << "/d";
        // The backslash does not end the scan for the dot: in "a.b\c" everything from the dot on
        // goes, and "a" is left.
        QTest::newRow("backslash after the dot") << "/d/a.b\\c"
                                                 << "a.b\\c"
                                                 << "a"
                                                 << "/d";
        QTest::newRow("windows-looking path") << "C:\\Docs\\A.pdf"
                                              << "C:\\Docs\\A.pdf"
                                              << "C:\\Docs\\A"
                                              << "";
        // The doubled slash at the start is kept in the folder, not cleaned away.
        QTest::newRow("double slash") << "//server/a.pdf"
                                      << "a.pdf"
                                      << "a"
                                      << "//server";
        // Nothing follows the last slash, so the file name is empty and the folder is the path
        // without that slash.
        QTest::newRow("trailing slash") << "/d/e/"
                                        << ""
                                        << ""
                                        << "/d/e";
        QTest::newRow("dot in a folder") << "/d.x/README"
                                         << "README"
                                         << "README"
                                         << "/d.x";
    }
    void names() {
        QFETCH(QString, path);
        QFETCH(QString, fileName);
        QFETCH(QString, bare);
        QFETCH(QString, folder);
        QCOMPARE(qs::fileNamePart(path), fileName);
        // The extension is cut from the file name alone, so a dot in a folder's name cannot reach
        // withoutExtension() here; extensionScanStopsAtTheFolder() covers that case.
        QCOMPARE(qs::withoutExtension(qs::fileNamePart(path)), bare);
        QCOMPARE(qs::folderPart(path), folder);
    }
    void extensionScanStopsAtTheFolder() {
        // The last dot stands before the slash and belongs to the folder's name, so nothing is
        // cut. A backslash is no such border, and the next line loses ".b\c".
        QCOMPARE(qs::withoutExtension("a.b/c"), QString("a.b/c"));
        QCOMPARE(qs::withoutExtension("a.b\\c"), QString("a"));
    }
};

QTEST_APPLESS_MAIN(TestFileNames)
#include "tst_filenames.moc"
