/*
 * Checks how the paths of the outside tools are found, chosen and stored. The search runs on real
 * files: layOut() builds a tree for each row with a "beside" folder, passed as the program's own,
 * and a "path" folder that becomes the whole of PATH, so tools installed on the machine cannot
 * turn up. The choice between set and found paths is tried on literal paths that need not exist,
 * so the changed PATH does not matter there.
 */
#include "core/settings/FoundTools.h"

#include "support/TestEnv.h"

#include <QtTest>

// Where the executors are found: the program's folder for ours, then PATH.
class TestFoundTools : public QObject {
    Q_OBJECT
    TestEnv env;

    // Lays out "where/name" entries under a fresh folder: a plain name is an executable
    // script, "name-" a file that cannot be run, "name/" a folder.
    QString layOut(const QStringList &entries) {
        // The counter gives every row a root of its own, so files laid out for an earlier row
        // cannot be found.
        const QString root = env.work() + "/" + QString::number(++m_round);
        for (const char *where : {"beside", "path"})
            QDir().mkpath(root + "/" + where);
        for (const QString &entry : entries) {
            const QString path = root + "/" + entry;
            if (entry.endsWith('/')) {
                QDir().mkpath(path);
                continue;
            }
            const bool runnable = !entry.endsWith('-');
            // The mark is cut from the name: "path/pdftk-" makes a file called pdftk that lacks
            // the execute permission.
            const QString file = runnable ? path : path.chopped(1);
            QFile out(file);
            if (!out.open(QIODevice::WriteOnly) || out.write("#!/bin/sh\nexit 0\n") < 0)
                qFatal("cannot write %s", qPrintable(file));
            out.close();
            QFile::setPermissions(file, runnable ? QFile::permissions(file) | QFile::ExeOwner
                                                 : QFile::ReadOwner | QFile::WriteOwner);
        }
        return root;
    }
    int m_round = 0;

private slots:
    void foundBesideTheProgramThenOnPath_data() {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("expected"); // pdftk, mupdf, outline; relative or empty
        QTest::newRow("nothing anywhere") << QStringList{} << QStringList{"", "", ""};
        QTest::newRow("all on PATH")
            << QStringList{"path/pdftk", "path/quiresmith-mupdf", "path/quiresmith-outline"}
            << QStringList{"path/pdftk", "path/quiresmith-mupdf", "path/quiresmith-outline"};
        QTest::newRow("ours beside win over PATH")
            << QStringList{"beside/quiresmith-mupdf", "path/quiresmith-mupdf",
                           "beside/quiresmith-outline", "path/quiresmith-outline"}
            << QStringList{"", "beside/quiresmith-mupdf", "beside/quiresmith-outline"};
        // A pdftk beside the program is passed over, unlike the two tools of ours.
        QTest::newRow("pdftk only on PATH")
            << QStringList{"beside/pdftk"} << QStringList{"", "", ""};
        // A file that cannot be run does not end the search; the next place is tried.
        QTest::newRow("not runnable beside: PATH")
            << QStringList{"beside/quiresmith-outline-", "path/quiresmith-outline"}
            << QStringList{"", "", "path/quiresmith-outline"};
        QTest::newRow("folders and unrunnable files are no tools")
            << QStringList{"beside/quiresmith-outline/", "path/quiresmith-outline/", "path/pdftk-",
                           "path/quiresmith-mupdf/"}
            << QStringList{"", "", ""};
    }
    void foundBesideTheProgramThenOnPath() {
        QFETCH(QStringList, entries);
        QFETCH(QStringList, expected);
        const QString root = layOut(entries);
        qputenv("PATH", (root + "/path").toLocal8Bit());
        const qs::ToolPaths found = qs::foundTools(root + "/beside/");
        // An empty entry has to stay empty, or it would turn into the root folder and a slash.
        const auto full = [&](const QString &relative) {
            return relative.isEmpty() ? QString() : root + "/" + relative;
        };
        QCOMPARE(found.pdftk, full(expected[0]));
        QCOMPARE(found.muPdfTool, full(expected[1]));
        // The path of quiresmith-outline arrives in this member, third in the order of the
        // expected list.
        QCOMPARE(found.beCyPdfMetaEdit, full(expected[2]));
    }

    // Set paths win (even one that names nothing); confirmed paths equal to the found
    // ones are not stored.
    void setAndStoredPaths() {
        const qs::ToolPaths found{"/f/pdftk", "/f/mupdf", "", "/f/img2pdf"};
        const qs::ToolPaths set{"", "/gone/mupdf", "/s/outline", ""};
        // Chosen member by member: an empty set path lets the found one through, as for /f/pdftk,
        // while /gone/mupdf replaces /f/mupdf without a look at the disk.
        QCOMPARE(qs::toolsInUse(set, found),
                 (qs::ToolPaths{"/f/pdftk", "/gone/mupdf", "/s/outline", "/f/img2pdf"}));
        // /f/pdftk equals the found path and is stored as empty, so a later search may give
        // another one. /s/outline is kept, since nothing was found for it.
        QCOMPARE(qs::toolsToStore({"/f/pdftk", "/mine/mupdf", "/s/outline", "/f/img2pdf"}, found),
                 (qs::ToolPaths{"", "/mine/mupdf", "/s/outline", ""}));
    }
};

QTEST_MAIN(TestFoundTools)
#include "tst_foundtools.moc"
