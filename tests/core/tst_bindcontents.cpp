#include "support/MiniPdf.h"
#include "support/RunBind.h"
#include "support/TestEnv.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

using minipdf::Bookmark;
using minipdf::OutlineEntry;

// quiresmith-bind with a contents page, run with the real pdftk, quiresmith-mupdf,
// quiresmith-outline and quiresmith-contents: the contents pages' text lists every
// bookmark down to the depth with the page it lands on, each line links to that page,
// and the outline, the contents' own bookmark first, stays right.
class TestBindContents : public QObject {
    Q_OBJECT

    using Result = BindRun;
    static Result bind(const QStringList &args) {
        return runBind(ourToolArgs() + QStringList{"-q"} + args);
    }

    // A source of A4-high pages (minipdf's are 200 points high, too low for a contents
    // page): the same bytes with the height's digits replaced, so every offset stays.
    static void writeSource(const QString &path, const QList<int> &widths,
                            const QList<Bookmark> &outline, const QByteArray &labels = {}) {
        QByteArray bytes = minipdf::document(widths, outline, {}, labels);
        bytes.replace(" 200]", " 842]");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    }

    // The text of pages first to last, dot leaders as " | ", blanks and line breaks as
    // single blanks.
    static QString pageText(const QString &pdf, int first, int last) {
        QProcess mutool;
        mutool.start("mutool",
                     {"draw", "-F", "txt", "-o", "-", pdf, QString("%1-%2").arg(first).arg(last)});
        mutool.waitForFinished(120000);
        QString text = QString::fromUtf8(mutool.readAllStandardOutput());
        text.replace(QRegularExpression("\\.{3,}"), " | ");
        return text.simplified();
    }

    // What the contents must say: the heading, then each entry's title, leaders and
    // page number.
    static QString expectedText(const QString &heading, const QList<OutlineEntry> &entries) {
        QString text = heading;
        for (const OutlineEntry &entry : entries)
            text += " " + entry.title + " | " + QString::number(entry.page);
        return text;
    }

    // The pages in order with runs of one page counted once: a wrapped entry has a link
    // on each of its lines.
    static QList<int> collapsed(const QList<int> &pages) {
        QList<int> result;
        for (int page : pages)
            if (result.isEmpty() || result.last() != page)
                result.append(page);
        return result;
    }

    // Checks everything the contents promise against the output's own outline: the
    // contents' bookmark first, on the first contents page; the entries down to the
    // depth in the text, with the pages their bookmarks land on; a link on each line
    // to that page; and nothing but the contents pages between.
    static void checkContents(const QString &out, const QString &heading, int depth, int at,
                              int contentsPages) {
        const QList<OutlineEntry> outline = minipdf::outline(out);
        QVERIFY(!outline.isEmpty());
        QCOMPARE(outline.first(), (OutlineEntry{0, heading, at + 1}));
        QList<OutlineEntry> listed;
        QList<int> pages;
        for (const OutlineEntry &entry : outline.mid(1))
            if (entry.depth < depth) {
                listed.append(entry);
                pages.append(entry.page);
            }
        QCOMPARE(pageText(out, at + 1, at + contentsPages), expectedText(heading, listed));
        const QList<QList<int>> links = minipdf::linkTargets(out);
        QList<int> targets;
        for (int p = at; p < at + contentsPages; ++p)
            targets += links.at(p);
        QVERIFY(targets.size() >= listed.size());
        QCOMPARE(collapsed(targets), collapsed(pages));
    }

    static QString longTitle() {
        QString title;
        for (int i = 1; title.size() < 300; ++i)
            title += QString("word%1 ").arg(i);
        return title.left(299) + "Z";
    }

private slots:
    void contentsListTheOutline_data() {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("titleA");
        QTest::addColumn<QString>("pagesB");
        QTest::addColumn<QList<OutlineEntry>>("outline");
        for (const QString assembler : {"pdftk", "mupdf"}) {
            QTest::addRow("%s: at the front, two levels", qPrintable(assembler))
                << assembler << QStringList{"--contents"} << "Contents" << 2 << 0 << "a"
                << "" << QList<OutlineEntry>{{0, "Contents", 1}, {0, "a", 2},    {1, "A1", 2},
                                             {2, "A1.1", 3},     {2, "A1.2", 4}, {1, "A2", 5},
                                             {2, "A2.1", 6},     {0, "b", 7},    {1, "B1", 8},
                                             {1, "B2", 9}};
            QTest::addRow("%s: after the first source, three levels, ranges", qPrintable(assembler))
                << assembler
                << QStringList{"--contents-after-first", "--contents-depth", "3",
                               "--contents-title", "Inhalt"}
                << "Inhalt" << 3 << 5 << "a"
                << "3,2" << QList<OutlineEntry>{{0, "Inhalt", 6}, {0, "a", 1},    {1, "A1", 1},
                                                {2, "A1.1", 2},   {2, "A1.2", 3}, {1, "A2", 4},
                                                {2, "A2.1", 5},   {0, "b", 7},    {1, "B1", 8},
                                                {1, "B2", 7}};
            QTest::addRow("%s: Greek title, top level only", qPrintable(assembler))
                << assembler << QStringList{"--contents", "--contents-depth", "1"} << "Contents"
                << 1 << 0 << "Αρχή της ιστορίας"
                << "" << QList<OutlineEntry>{{0, "Contents", 1}, {0, "Αρχή της ιστορίας", 2},
                                             {1, "A1", 2},       {2, "A1.1", 3},
                                             {2, "A1.2", 4},     {1, "A2", 5},
                                             {2, "A2.1", 6},     {0, "b", 7},
                                             {1, "B1", 8},       {1, "B2", 9}};
        }
    }
    void contentsListTheOutline() {
        QFETCH(QString, assembler);
        QFETCH(QStringList, options);
        QFETCH(QString, heading);
        QFETCH(int, depth);
        QFETCH(int, at);
        QFETCH(QString, titleA);
        QFETCH(QString, pagesB);
        QFETCH(QList<OutlineEntry>, outline);
        TestEnv env;
        const QString a = env.work() + "/a.pdf", b = env.work() + "/b.pdf";
        writeSource(a, {601, 602, 603, 604, 605},
                    {{"A1", 1, {{"A1.1", 2, {}}, {"A1.2", 3, {}}}}, {"A2", 4, {{"A2.1", 5, {}}}}});
        writeSource(b, {701, 702, 703}, {{"B1", 2, {}}, {"B2", 3, {}}});
        const QString out = env.work() + "/out.pdf";
        QStringList args = QStringList{"--assembler", assembler, "-o", out} + options;
        args << "--title" << titleA << a;
        if (!pagesB.isEmpty())
            args << "--pages" << pagesB;
        args << b;
        const Result r = bind(args);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(minipdf::outline(out), outline);
        QCOMPARE(minipdf::qpdfPageCount(out), 5 + (pagesB.isEmpty() ? 3 : 2) + 1);
        checkContents(out, heading, depth, at, 1);
    }

    // Titles in other scripts and one that wraps over several lines; 300 entries that
    // fill several pages, every page number shifted by all of them (the last ones into
    // three digits, so the pages' count and the numbers' widths must agree).
    void longListsAndTitles_data() {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<int>("bookmarks");
        for (const QString assembler : {"pdftk", "mupdf"}) {
            QTest::addRow("%s: a few, one of 300 characters", qPrintable(assembler))
                << assembler << 3;
            QTest::addRow("%s: 300", qPrintable(assembler)) << assembler << 300;
        }
    }
    void longListsAndTitles() {
        QFETCH(QString, assembler);
        QFETCH(int, bookmarks);
        TestEnv env;
        const QString a = env.work() + "/a.pdf", b = env.work() + "/b.pdf";
        QList<int> widths;
        for (int i = 0; i < 100; ++i)
            widths.append(600 + i);
        QList<Bookmark> outline{{"Кириллица: глава первая", 1, {}},
                                {longTitle(), 2, {}},
                                {"Ελληνικά: κεφάλαιο δεύτερο", 3, {}}};
        for (int i = 3; i < bookmarks; ++i)
            outline.append({QString("Entry %1").arg(i + 1), 1 + i % 100, {}});
        writeSource(a, widths, outline);
        writeSource(b, {801}, {});
        const QString out = env.work() + "/out.pdf";
        const Result r = bind({"--assembler", assembler, "--contents", "-o", out, a, b});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const int contentsPages = minipdf::qpdfPageCount(out) - 101;
        QVERIFY2(bookmarks < 100 ? contentsPages == 1 : contentsPages > 4,
                 qPrintable(QString::number(contentsPages)));
        checkContents(out, "Contents", 2, 0, contentsPages);
        // The long title wraps onto lines of its own, each a link to its page.
        if (bookmarks < 100)
            QVERIFY(minipdf::linkTargets(out).at(0).count(contentsPages + 2) >= 3);
    }

    // Where the labels the contents would print lead to one page each, they are printed;
    // where not (every source counting from 1), the page numbers of the output. The
    // pages keep their labels either way.
    void numbersOrLabels_data() {
        QTest::addColumn<QByteArray>("labelsA");
        QTest::addColumn<QByteArray>("labelsB");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QStringList>("printed"); // for a, A1, A2, b, B1
        const QStringList numbers{"2", "2", "4", "5", "6"};
        const QByteArray fromOne = "0 << /S /D >>";
        QTest::newRow("no labels") << QByteArray() << QByteArray() << QStringList() << numbers;
        QTest::newRow("no labels, labels asked for")
            << QByteArray() << QByteArray() << QStringList{"--contents-numbers", "labels"}
            << numbers;
        QTest::newRow("each source from 1") << fromOne << fromOne << QStringList() << numbers;
        QTest::newRow("each source from 1, labels asked for")
            << fromOne << fromOne << QStringList{"--contents-numbers", "labels"}
            << QStringList{"1", "1", "3", "1", "2"};
        const QByteArray front = "0 << /S /r >> 1 << /S /D >>"; // i, 1, 2
        // The contents page is labelled C-1, so a source's own i is no longer shared.
        QTest::newRow("a source's roman front matter")
            << front << QByteArray("0 << /S /D /St 3 >>") << QStringList()
            << QStringList{"i", "i", "2", "3", "4"};
        QTest::newRow("labels unique")
            << QByteArray("0 << /P (A-) /S /D >>") << QByteArray("0 << /S /D /St 4 >>")
            << QStringList() << QStringList{"A-1", "A-1", "A-3", "4", "5"};
        QTest::newRow("labels unique, pages asked for")
            << QByteArray("0 << /P (A-) /S /D >>") << QByteArray("0 << /S /D /St 4 >>")
            << QStringList{"--contents-numbers=pages"} << numbers;
        // The contents page is labelled C-1 itself.
        QTest::newRow("a label the contents page takes")
            << QByteArray("0 << /P (C-) /S /D >> 1 << /S /D >>")
            << QByteArray("0 << /S /D /St 3 >>") << QStringList() << numbers;
        // "2" is printed once but labels two pages: a reader could not tell which.
        QTest::newRow("a printed label shared with a page not listed")
            << QByteArray("0 << /S /D >>") << QByteArray("0 << /P (B-) /S /D >> 1 << /S /D >>")
            << QStringList() << numbers;
        QTest::newRow("unique labels, but not kept")
            << QByteArray("0 << /P (A-) /S /D >>") << QByteArray("0 << /S /D /St 4 >>")
            << QStringList{"--no-page-labels"} << numbers;
    }
    void numbersOrLabels() {
        QFETCH(QByteArray, labelsA);
        QFETCH(QByteArray, labelsB);
        QFETCH(QStringList, options);
        QFETCH(QStringList, printed);
        TestEnv env;
        const QString a = env.work() + "/a.pdf", b = env.work() + "/b.pdf";
        writeSource(a, {601, 602, 603}, {{"A1", 1, {}}, {"A2", 3, {}}}, labelsA);
        writeSource(b, {701, 702}, {{"B1", 2, {}}}, labelsB);
        const QString out = env.work() + "/out.pdf";
        const Result r = bind(QStringList{"--contents", "-o", out} + options + QStringList{a, b});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QStringList titles{"a", "A1", "A2", "b", "B1"};
        QString expected = "Contents";
        for (qsizetype i = 0; i < titles.size(); ++i)
            expected += " " + titles.at(i) + " | " + printed.at(i);
        QCOMPARE(pageText(out, 1, 1), expected);
        // The labels stay on the pages: the contents page counts C-1, the sources' follow.
        QProcess describe;
        describe.start(QS_BIN_DIR "/quiresmith-outline", {out, "--describe", "-q"});
        QVERIFY(describe.waitForFinished(60000));
        const QString description = QString::fromUtf8(describe.readAllStandardOutput());
        const bool kept = !labelsA.isEmpty() && !options.contains("--no-page-labels");
        QCOMPARE(description.contains("label\tC-1\n"), kept);
    }

    // A title longer than a line wraps within the margins, and the entries start below it.
    void aLongHeadingWraps() {
        TestEnv env;
        const QString a = env.work() + "/a.pdf";
        writeSource(a, {601, 602}, {{"A1", 2, {}}});
        const QString out = env.work() + "/out.pdf";
        const Result r = bind({"--contents", "--contents-title", longTitle(), "-o", out, a});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(pageText(out, 1, 1), longTitle() + " a | 2 A1 | 3");
        QProcess mutool;
        mutool.start("mutool", {"draw", "-F", "stext", "-o", "-", out, "1"});
        QVERIFY(mutool.waitForFinished(120000));
        const QString stext = QString::fromUtf8(mutool.readAllStandardOutput());
        const QRegularExpression charAt("<char quad=\"([-0-9.]+) [-0-9.]+ ([-0-9.]+) ");
        int chars = 0;
        for (const QRegularExpressionMatch &m : charAt.globalMatch(stext)) {
            ++chars;
            // The page is 601 points wide with margins of about an inch.
            QVERIFY2(m.captured(1).toDouble() >= 36 && m.captured(2).toDouble() <= 601 - 36,
                     qPrintable(m.captured(0)));
        }
        QVERIFY(chars > 300);
    }

    void aBookKeepsTheContentsSettings() {
        TestEnv env;
        const QString a = env.work() + "/a.pdf", b = env.work() + "/b.pdf";
        writeSource(a, {601, 602}, {{"A1", 2, {}}});
        writeSource(b, {701}, {});
        const QString book = env.work() + "/book.quire";
        Result r = bind({"--save-project", book, "--contents-after-first", "--contents-depth", "1",
                         "--contents-title", "Übersicht", a, b});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QString out = env.work() + "/out.pdf";
        r = bind({"--project", book, "-o", out});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        checkContents(out, "Übersicht", 1, 2, 1);
        // --no-contents goes over the book.
        const QString plain = env.work() + "/plain.pdf";
        r = bind({"--project", book, "--no-contents", "-o", plain});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(minipdf::qpdfPageCount(plain), 3);
    }
};

QTEST_GUILESS_MAIN(TestBindContents)
#include "tst_bindcontents.moc"
