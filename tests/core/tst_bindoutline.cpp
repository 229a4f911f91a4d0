/*
 * Runs quiresmith-bind as a whole program on three small PDFs and compares the bookmarks it writes
 * with literal lists. Data rows hold arguments with placeholders; withSources writes the PDFs and
 * puts their paths in, then bind adds the tool arguments and starts the program. Rows that must
 * succeed are bound twice, from the arguments and from a saved book, while refusals are checked by
 * exit status, message and the absence of an output. Every test that writes files makes its own
 * TestEnv, so none depends on another having run.
 */
#include "support/MiniPdf.h"
#include "support/RunBind.h"
#include "support/TestEnv.h"

#include <QProcess>
#include <QtTest>

using minipdf::OutlineEntry;
using Outline = QList<OutlineEntry>;

// quiresmith-bind with headings, levels and outline depths, run with the real pdftk,
// quiresmith-mupdf and quiresmith-outline: the outline read back, title, depth and page
// of every item, the same from the command line and from the book it saves.
class TestBindOutline : public QObject {
    Q_OBJECT

    using Result = BindRun;
    static Result bind(const QStringList &args) {
        return runBind(ourToolArgs() + QStringList{"-q"} + args, 120000);
    }

    // a.pdf: five pages, a nested outline; b.pdf: three pages, two bookmarks; c.pdf: two
    // pages, a bookmark with a child. The arguments name them %a, %b and %c.
    static QStringList withSources(const TestEnv &env, QStringList args) {
        const QString a = env.work() + "/a.pdf", b = env.work() + "/b.pdf",
                      c = env.work() + "/c.pdf";
        minipdf::write(
            a, {101, 102, 103, 104, 105},
            {{"A1", 1, {{"A1.1", 2, {}}, {"A1.2", 3, {}}}}, {"A2", 4, {{"A2.1", 5, {}}}}});
        minipdf::write(b, {201, 202, 203}, {{"B1", 2, {}}, {"B2", 3, {}}});
        minipdf::write(c, {301, 302}, {{"C1", 1, {{"C1.1", 2, {}}}}});
        // The list came in by value, so the fetched row keeps its placeholders. The replacement
        // works inside strings too: a heading text holding %a, %b or %c would change with the
        // paths.
        args.replaceInStrings("%a", a);
        args.replaceInStrings("%b", b);
        args.replaceInStrings("%c", c);
        return args;
    }

private slots:
    // OutlineEntry counts depth from 0 while --level counts from 1, so --level 2 is expected at
    // depth 1. With whole sources a fills pages 1 to 5, b 6 to 8 and c 9 to 10: B1, on b's page 2,
    // is expected on page 5 + 2 = 7.
    void outlineFollowsHeadingsLevelsAndDepths_data() {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<Outline>("outline");
        // Both assemblers are held to the same expected outlines, so a difference between them
        // fails a row.
        for (const QString assembler : {"pdftk", "mupdf"}) {
            // A heading takes the page of the source that follows it, so Part Two points at page
            // 9, where c starts. With --no-title, c's own bookmarks move up into the title's
            // place: C1 stands at depth 1 instead of 2.
            QTest::addRow("%s: headings and levels", qPrintable(assembler))
                << assembler
                << QStringList{"--heading", "Part One",   "--level",   "2",         "%a",
                               "--level",   "2",          "--heading", "Interlude", "--level",
                               "3",         "%b",         "--heading", "Part Two",  "--level",
                               "2",         "--no-title", "%c"}
                << Outline{{0, "Part One", 1}, {1, "a", 1},    {2, "A1", 1},   {3, "A1.1", 2},
                           {3, "A1.2", 3},     {2, "A2", 4},   {3, "A2.1", 5}, {1, "Interlude", 6},
                           {2, "b", 6},        {3, "B1", 7},   {3, "B2", 8},   {0, "Part Two", 9},
                           {1, "C1", 9},       {2, "C1.1", 10}};
            // Both headings in the row point at page 1, the start of the first source below them.
            // An option holds for the next row only: --level 3 and --depth 1 shape a, b falls back
            // to level 1 and --depth 0 leaves just its title, and c keeps its full tree.
            QTest::addRow("%s: headings in a row and depth limits", qPrintable(assembler))
                << assembler
                << QStringList{"--heading", "Book",    "--level", "2",       "--heading",
                               "Front",     "--level", "3",       "--depth", "1",
                               "%a",        "--depth", "0",       "%b",      "%c"}
                << Outline{{0, "Book", 1}, {1, "Front", 1}, {2, "a", 1},
                           {3, "A1", 1},   {3, "A2", 4},    {0, "b", 6},
                           {0, "c", 9},    {1, "C1", 9},    {2, "C1.1", 10}};
            // The ranges move the bookmarks first (A1 and A2 onto their kept children's
            // pages), then the depth cuts the children.
            QTest::addRow("%s: depth after page ranges", qPrintable(assembler))
                << assembler << QStringList{"--pages", "2,5", "--depth", "1", "%a", "%b"}
                << Outline{{0, "a", 1}, {1, "A1", 1}, {1, "A2", 2},
                           {0, "b", 3}, {1, "B1", 4}, {1, "B2", 5}};
            // The depth limit counts a source's own bookmark levels, not the level in the output:
            // --depth 1 keeps A1 and A2 although they stand below H, and drops their children.
            QTest::addRow("%s: no titles at a deeper level", qPrintable(assembler))
                << assembler
                << QStringList{"--heading", "H",  "--level", "2", "--no-title", "--depth",
                               "1",         "%a", "--level", "2", "--no-title", "%b"}
                << Outline{{0, "H", 1}, {1, "A1", 1}, {1, "A2", 4}, {1, "B1", 7}, {1, "B2", 8}};
        }
    }
    void outlineFollowsHeadingsLevelsAndDepths() {
        QFETCH(QString, assembler);
        QFETCH(QStringList, args);
        QFETCH(Outline, outline);
        TestEnv env;
        const QStringList given = withSources(env, args);
        const QString out = env.work() + "/out.pdf";
        const Result r = bind(QStringList{"--assembler", assembler, "-o", out} + given);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(minipdf::outline(out), outline);

        // The book the same arguments describe binds the same.
        const QString book = env.work() + "/book.quire";
        // The saved book has to carry headings, levels and depths by itself, since the run from it
        // gets no more than the assembler, the book and the output path.
        const Result saved = bind(QStringList{"--save-project", book} + given);
        QVERIFY2(saved.status == 0, qPrintable(saved.err));
        const QString fromBook = env.work() + "/from-book.pdf";
        const Result again = bind({"--assembler", assembler, "--project", book, "-o", fromBook});
        QVERIFY2(again.status == 0, qPrintable(again.err));
        QCOMPARE(minipdf::outline(fromBook), outline);
        // Equal outlines would not show pages bound in another order, so the pages are compared as
        // well.
        QCOMPARE(minipdf::pageWidths(fromBook), minipdf::pageWidths(out));
    }

    // Each complaint is a part of the message, not the whole of it.
    void badOutlineArgumentsAreNamed_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("complaint");
        QTest::newRow("a heading last") << QStringList{"%a", "%b", "--heading", "End"}
                                        << "--heading \"End\" must come before a source";
        // A row may go one level deeper than the one above it: after a at level 1, level 2 would
        // do and 3 is refused. The expected text stops at the quote, leaving open how the source
        // is named.
        QTest::newRow("a level past the row above")
            << QStringList{"%a", "--level", "3", "%b"} << "--level 3 before \"";
        // The first row has nothing above it, so it can stand at level 1 only.
        QTest::newRow("a first row deeper")
            << QStringList{"--level", "2", "--heading", "H", "%a", "%b"}
            << "--level 2 before --heading \"H\"";
        QTest::newRow("level 0") << QStringList{"--level", "0", "%a", "%b"}
                                 << "--level wants a whole number of 1 or more, not \"0\"";
        // Unlike a level, a depth may be 0, which keeps a source's title without its bookmarks.
        QTest::newRow("depth below 0") << QStringList{"--depth", "-1", "%a", "%b"}
                                       << "--depth wants a whole number of 0 or more";
        QTest::newRow("a title for a heading")
            << QStringList{"--title", "T", "--heading", "H", "%a", "%b"} << "not before --heading";
        QTest::newRow("an empty heading")
            << QStringList{"--heading", "", "%a", "%b"} << "--heading needs a title";
        // Both characters are invisible but are not white space to QChar, so a check for an empty
        // or trimmed string would let this blank heading through.
        QTest::newRow("a heading of zero-width spaces")
            << QStringList{"--heading", QString(QChar(0x200B)) + QChar(0x2060), "%a", "%b"}
            << "--heading needs a title";
        QTest::newRow("a level last")
            << QStringList{"%a", "%b", "--level", "2"} << "must come before a source";
        // Of the two headings the complaint names the first, H.
        QTest::newRow("headings are no sources") << QStringList{"--heading", "H", "--heading", "I"}
                                                 << "--heading \"H\" must come before a source";
    }
    void badOutlineArgumentsAreNamed() {
        QFETCH(QStringList, args);
        QFETCH(QString, complaint);
        TestEnv env;
        const QString out = env.work() + "/out.pdf";
        const Result r = bind(QStringList{"-o", out} + withSources(env, args));
        // Bad arguments end with status 2; a book that loads but cannot be bound ends with 1, as
        // the next test expects.
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(complaint), qPrintable(r.err));
        QVERIFY(!QFile::exists(out));
    }

    // A book may end in a heading while it is being made; a Run of it says why it stops.
    void aBookEndingInAHeadingIsRefused() {
        TestEnv env;
        const QStringList files = withSources(env, {"%a", "%b"});
        // Written by hand because the command line refuses a heading in last place. The
        // two-argument arg() fills both paths in one pass, so a path that itself holds %2 stays
        // intact.
        const QString book = env.writeFile(
            "book.quire", QString(R"({"format":"quiresmith-book","version":1,"sources":[
                {"path":"%1"},{"path":"%2"},{"heading":"Appendix"}]})")
                              .arg(files.at(0), files.at(1))
                              .toUtf8());
        const QString out = env.work() + "/out.pdf";
        const Result r = bind({"--project", book, "-o", out});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("The heading \"Appendix\" has no source below it"),
                 qPrintable(r.err));
        QVERIFY(!QFile::exists(out));
    }

    void helpListsTheOutlineOptions() {
        const Result r = bind({"--help"});
        QCOMPARE(r.status, 0);
        // The options are looked for with their placeholders in standard output, not among the
        // errors.
        for (const char *option : {"--heading TEXT", "--level N", "--depth N"})
            QVERIFY2(r.out.contains(option), option);
    }
};

QTEST_GUILESS_MAIN(TestBindOutline)
#include "tst_bindoutline.moc"
