#include "support/MiniPdf.h"
#include "support/RunBind.h"
#include "support/TestEnv.h"

#include <QProcess>
#include <QtTest>

using minipdf::OutlineEntry;
using PageOf = QMap<QString, int>;

// quiresmith-bind with the real tools where a hostile tester found a wrong result
// reported as success.
class TestBindHardening : public QObject {
    Q_OBJECT

    using Result = BindRun;
    static Result bind(const QStringList &args) { return runBind(ourToolArgs() + args); }

    // A source of A4-high pages, high enough for a contents page beside it.
    static QString writeSource(const TestEnv &env, const QString &name, int pages) {
        QByteArray bytes = minipdf::document(QList<int>(pages, 300));
        bytes.replace(" 200]", " 842]");
        return env.writeFile(name, bytes);
    }

    // The page each top-level bookmark lands on, by title.
    static QMap<QString, int> topLevelPages(const QString &pdf) {
        QMap<QString, int> pages;
        for (const OutlineEntry &entry : minipdf::outline(pdf))
            if (entry.depth == 0)
                pages.insert(entry.title, entry.page);
        return pages;
    }

private slots:
    // With odd starts, the contents pages count as well: every source, and the contents
    // after a cover, start on an odd page, and the page count is as the blanks make it.
    void oddStartsCountTheContents_data() {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<PageOf>("starts");
        QTest::addColumn<int>("pageCount");
        for (const char *assembler : {"pdftk", "mupdf"}) {
            // Contents 1 (+ blank 2), a 3 (+ blank 4), b 5-7 (+ blank 8), c 9-10.
            QTest::addRow("contents first, %s", assembler)
                << assembler << QStringList{"--contents"}
                << PageOf{{"Contents", 1}, {"a", 3}, {"b", 5}, {"c", 9}} << 10;
            // a 1 (+ blank 2), contents 3 (+ blank 4), b 5-7 (+ blank 8), c 9-10.
            QTest::addRow("contents after a cover, %s", assembler)
                << assembler << QStringList{"--contents", "--contents-after-first"}
                << PageOf{{"a", 1}, {"Contents", 3}, {"b", 5}, {"c", 9}} << 10;
        }
    }
    void oddStartsCountTheContents() {
        QFETCH(QString, assembler);
        QFETCH(QStringList, options);
        QFETCH(PageOf, starts);
        QFETCH(int, pageCount);
        TestEnv env;
        const QString a = writeSource(env, "a.pdf", 1), b = writeSource(env, "b.pdf", 3),
                      c = writeSource(env, "c.pdf", 2);
        const QString out = env.work() + "/out.pdf";
        const Result r = bind(QStringList{"--assembler", assembler, "--odd-starts", "-o", out} +
                              options + QStringList{a, b, c});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(topLevelPages(out), starts);
        QCOMPARE(minipdf::qpdfPageCount(out), pageCount);
    }

    // A name or a value that starts with U+FEFF is valid UTF-8: it binds as given, the
    // file of exactly that name, with both assemblers. A value that is not UTF-8 is no
    // name to rename.
    void leadingByteOrderMarkBinds_data() {
        QTest::addColumn<QString>("assembler");
        QTest::newRow("pdftk") << "pdftk";
        QTest::newRow("mupdf") << "mupdf";
    }
    void leadingByteOrderMarkBinds() {
        QFETCH(QString, assembler);
        TestEnv env;
        const QString bom = QString(QChar(0xFEFF));
        const QString a = writeSource(env, bom + "bom.pdf", 1), b = writeSource(env, "b.pdf", 2);
        writeSource(env, "bom.pdf", 5); // the name without the mark: must not be taken
        const QString out = env.work() + "/out.pdf";
        const Result r =
            bind({"--assembler", assembler, "--doc-title", bom + "Title", "-o", out, a, b});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        // The file of one page with the mark, not the five pages of the one without it; the
        // title may lose the invisible mark.
        QCOMPARE(minipdf::qpdfPageCount(out), 3);
        const PageOf starts = topLevelPages(out);
        QCOMPARE(starts.value("b"), 2);
        QCOMPARE(starts.value(bom + "bom", starts.value("bom")), 1);

        QProcess process;
        process.start("/bin/sh", {"-c",
                                  "exec \"$@\" --doc-title \"$(printf 'T\\377')\" -o \"$0\" \"$1\" "
                                  "\"$2\"",
                                  env.work() + "/bad.pdf", QS_BIN_DIR "/quiresmith-bind", a, b});
        process.waitForFinished(60000);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitCode(), 1);
        QVERIFY2(err.contains("The argument \"T\\xff\" is not valid UTF-8"), qPrintable(err));
    }

    // A source replaced while its tools run (a LaTeX build renaming a new version into
    // place right after the join) would give the output the old pages and the new one's
    // bookmarks: the Run fails, saying so, and writes no output.
    void aSourceReplacedDuringTheRunFails_data() {
        QTest::addColumn<QString>("assembler");
        QTest::newRow("pdftk") << "pdftk";
        QTest::newRow("mupdf") << "mupdf";
    }
    void aSourceReplacedDuringTheRunFails() {
        QFETCH(QString, assembler);
        TestEnv env;
        const QString a = env.work() + "/a.pdf", b = writeSource(env, "b.pdf", 1);
        minipdf::write(a, {300, 300}, {{"Old", 1, {}}});
        minipdf::write(env.work() + "/new.pdf", {300, 300, 300}, {{"New", 3, {}}});
        // The assembler as it is, and then a new version of a.pdf renamed into place.
        const QString real =
            assembler == "pdftk" ? "/usr/bin/pdftk" : QS_BIN_DIR "/quiresmith-mupdf";
        const QString joiner = env.writeScript(
            "joiner", QString("\"%1\" \"$@\"; status=$?\n"
                              "case \" $* \" in *\" cat \"*|*\" copy \"*) mv \"%2\" \"%3\";; esac\n"
                              "exit $status\n")
                          .arg(real, env.work() + "/new.pdf", a)
                          .toUtf8());
        const QString out = env.work() + "/out.pdf";
        QProcess process;
        process.start(QS_BIN_DIR "/quiresmith-bind",
                      {"--assembler", assembler, assembler == "pdftk" ? "--pdftk" : "--mupdf",
                       joiner, "--outline", QS_BIN_DIR "/quiresmith-outline", "-o", out, a, b});
        process.waitForFinished(120000);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QCOMPARE(process.exitCode(), 1);
        QVERIFY2(err.contains("\"" + a + "\" changed while it was being bound; run again."),
                 qPrintable(err));
        QVERIFY(!QFileInfo::exists(out));
    }
};

QTEST_GUILESS_MAIN(TestBindHardening)
#include "tst_bindhardening.moc"
