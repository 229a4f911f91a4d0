/*
 * Tests the start arguments at two levels. First parseStartArguments is called directly with /cwd
 * as its base folder and the result is compared field by field, so no file has to exist. Then the
 * built program runs as a child process, and its exit status and both output streams must match in
 * full. Each test takes its rows from the function of the same name ending in _data.
 */
#include "TestEnv.h"
#include "core/platform/Identity.h"
#include "gui/app/StartArguments.h"

#include <QProcess>
#include <QtTest>

using Action = StartArguments::Action;
// Table cells are stored by meta type; declaring Action as one lets it be a column and be read
// back with QFETCH.
Q_DECLARE_METATYPE(Action)

// The window program's command line: read before any application object, so its
// answers need no display.
class TestStartArguments : public QObject {
    Q_OBJECT
    TestEnv env;

private slots:
    // Rows for help, version and refusal expect no sources even where a PDF was named first:
    // "a.pdf --help" gives ShowHelp and an empty list.
    void parsing_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QStringList>("sources"); // relative ones under /cwd
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("error");
        const QStringList none;
        QTest::newRow("nothing") << none << Action::OpenWindow << none << ""
                                 << "";
        QTest::newRow("--help") << QStringList{"a.pdf", "--help"} << Action::ShowHelp << none << ""
                                << "";
        QTest::newRow("-h") << QStringList{"-h"} << Action::ShowHelp << none << ""
                            << "";
        QTest::newRow("--version") << QStringList{"--version"} << Action::ShowVersion << none << ""
                                   << "";
        // Relative names are joined to /cwd and cleaned, so "sub/../c.pdf" becomes "/cwd/c.pdf",
        // while an absolute path stays as it is. The order given is kept, not sorted.
        QTest::newRow("PDFs in order")
            << QStringList{"b.pdf", "/abs/a.PDF", "sub/../c.pdf", "./d e.pdf"} << Action::OpenWindow
            << QStringList{"/cwd/b.pdf", "/abs/a.PDF", "/cwd/c.pdf", "/cwd/d e.pdf"} << ""
            << "";
        // Behind "--" a leading dash no longer makes an option: "--help" is listed as a file and
        // shows no help.
        QTest::newRow("after --") << QStringList{"--", "-x.pdf", "--help"} << Action::OpenWindow
                                  << QStringList{"/cwd/-x.pdf", "/cwd/--help"} << ""
                                  << "";
        QTest::newRow("a book") << QStringList{"Book.QUIRE"} << Action::OpenWindow << none
                                << "/cwd/Book.QUIRE"
                                << "";
        // "-platform" consumes the argument after it, so "offscreen" must not turn up among the
        // sources. "-style=fusion" carries its value itself and "-reverse" has none.
        QTest::newRow("Qt's options pass")
            << QStringList{"-platform", "offscreen", "-style=fusion", "-reverse", "a.pdf"}
            << Action::OpenWindow << QStringList{"/cwd/a.pdf"} << ""
            << "";
        QTest::newRow("unknown long option")
            << QStringList{"a.pdf", "--frobnicate"} << Action::Refuse << none << ""
            << "unknown option '--frobnicate'";
        // An unknown option outranks an earlier --version or --help, so the action cannot be
        // settled before the rest of the line is read.
        QTest::newRow("unknown option after --version")
            << QStringList{"--version", "--bogus"} << Action::Refuse << none << ""
            << "unknown option '--bogus'";
        QTest::newRow("unknown option after --help")
            << QStringList{"--help", "-x"} << Action::Refuse << none << ""
            << "unknown option '-x'";
        QTest::newRow("unknown short option") << QStringList{"-x"} << Action::Refuse << none << ""
                                              << "unknown option '-x'";
        QTest::newRow("value missing") << QStringList{"-platform"} << Action::Refuse << none << ""
                                       << "option '-platform' needs a value";
        QTest::newRow("two books")
            << QStringList{"a.quire", "b.quire"} << Action::Refuse << none << ""
            << "only one book";
        QTest::newRow("book and PDF")
            << QStringList{"a.quire", "b.pdf"} << Action::Refuse << none << ""
            << "without PDF files";
    }
    void parsing() {
        QFETCH(QStringList, args);
        QFETCH(Action, action);
        QFETCH(QStringList, sources);
        QFETCH(QString, book);
        QFETCH(QString, error);
        const StartArguments start = parseStartArguments(args, "/cwd");
        QCOMPARE(start.action, action);
        QCOMPARE(start.sources, sources);
        QCOMPARE(start.book, book);
        // The error column holds only a fragment of the message. An empty one needs its own
        // branch, since contains("") is true for every string and would let an unexpected error
        // pass.
        QVERIFY2(error.isEmpty() ? start.error.isEmpty() : start.error.contains(error),
                 qPrintable(start.error));
    }

    // The program itself with no display at all: it answers and never loads a platform.
    void answersWithoutDisplay_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("--version")
            << QStringList{"--version"} << 0 << "quiresmith " + qs::kAppVersion + "\n"
            << "";
        QTest::newRow("--help") << QStringList{"--help"} << 0 << startUsage() << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << startUsage() << "";
        QTest::newRow("unknown option")
            << QStringList{"a.pdf", "--frobnicate"} << 2 << ""
            << "quiresmith: unknown option '--frobnicate'\nTry 'quiresmith --help'.\n";
    }
    void answersWithoutDisplay() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
        // Without these variables, a program that created its GUI application before answering
        // would have no display to fall back on and would fail here, even when the tests run on a
        // desktop.
        for (const QString name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            bare.remove(name);
        QProcess process;
        process.setProcessEnvironment(bare);
        process.start(QS_BIN_DIR "/quiresmith", args);
        // The child sees end of input at once, so it cannot hang waiting for standard input.
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        // Standard error is compared before the exit code, so a run that went wrong shows its own
        // message in the test report.
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()), err);
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), out);
        QCOMPARE(process.exitCode(), status);
    }
};

// Uses a QCoreApplication, so this test program needs no display either.
QTEST_GUILESS_MAIN(TestStartArguments)
#include "tst_startarguments.moc"
