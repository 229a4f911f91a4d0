/*
 * Checks page stamps from the pattern the user types to the text on each page. A pattern is parsed
 * into fields and filled in from PageFacts, one per page, while skip rules decide which pages get
 * no text and do not move the counter. StampPlan carries the settings and the runs of pages as
 * text between programs, and planPages turns those runs, the labels and the contents pages back
 * into PageFacts. The cases build pages by hand or through a plan, compare the texts, and check
 * that bad patterns and bad plans are refused with the place of the error.
 */
#include "core/book/Book.h"
#include "core/book/PageStamp.h"

#include "Stamp.h"

#include <QtTest>

using namespace qs::stamp;

namespace {

// Builds pages from their kinds alone. A new source begins at a Source page that follows another
// kind or starts the list, so neighbouring Source pages share one source. Source, Blank, Contents,
// Source, Source gives the sources 0, 0, -1, 1, 1: a blank belongs to the source before it, and a
// contents page to none.
std::vector<PageFacts> pagesOf(const std::vector<PageKind> &kinds) {
    std::vector<PageFacts> pages;
    int source = -1;
    for (const PageKind kind : kinds) {
        if (kind == PageKind::Source && (pages.empty() || pages.back().kind != PageKind::Source))
            ++source;
        pages.push_back({kind, kind == PageKind::Contents ? -1 : std::max(source, 0),
                         "S" + std::to_string(source + 1), ""});
    }
    return pages;
}

// A page without a stamp shows as "-", which keeps it apart from a page whose text is empty and
// keeps the list as long as the pages.
QStringList textsOf(const StampSettings &settings, const std::vector<PageFacts> &pages) {
    QStringList texts;
    for (const auto &text : stampTexts(settings, pages))
        texts.append(text ? QString::fromStdString(*text) : QString("-"));
    return texts;
}

} // namespace

// The stamp's pattern, each page's text, and the plan the tools read.
class TestStampPattern : public QObject {
    Q_OBJECT

private slots:
    // Each row holds the texts of the three pages built in patternsGiveTheTexts(): two of one
    // source, the first labelled "i" and the second without a label, then a contents page labelled
    // "C-1".
    void patternsGiveTheTexts_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("page") << "{page}" << QStringList{"1", "2", "3"};
        QTest::newRow("page of total")
            << "Page {page} of {total}" << QStringList{"Page 1 of 3", "Page 2 of 3", "Page 3 of 3"};
        // The second page has an empty label, so {label} falls back to its page number, 2.
        QTest::newRow("label, else the number") << "{label}" << QStringList{"i", "2", "C-1"};
        QTest::newRow("source") << "{source}" << QStringList{"Ünïcode", "Ünïcode", "Contents"};
        // The 6 is the width in digits: 1 is filled up with zeros to 000001.
        QTest::newRow("bates") << "ACME-{n:6}"
                               << QStringList{"ACME-000001", "ACME-000002", "ACME-000003"};
        // A doubled brace prints as one brace. "{{{n}}}" is read as "{{", then the field "{n}",
        // then "}}", which gives "{1}" on the first page.
        QTest::newRow("braces") << "{{{n}}}" << QStringList{"{1}", "{2}", "{3}"};
        QTest::newRow("no field") << "Draft" << QStringList{"Draft", "Draft", "Draft"};
    }
    void patternsGiveTheTexts() {
        QFETCH(QString, pattern);
        QFETCH(QStringList, texts);
        const std::vector<PageFacts> pages{{PageKind::Source, 0, "Ünïcode", "i"},
                                           {PageKind::Source, 0, "Ünïcode", ""},
                                           {PageKind::Contents, -1, "Contents", "C-1"}};
        StampSettings settings;
        settings.pattern = pattern.toStdString();
        QCOMPARE(textsOf(settings, pages), texts);
    }

    // The blank that makes the contents an even count is a blank page to the stamp: blanks
    // skips it (and the counter with it), contents skips it as a contents page.
    void theContentsPaddingIsABlank_data() {
        QTest::addColumn<QString>("skip");
        QTest::addColumn<QStringList>("texts");
        // The five pages are the cover, the contents page, its padding blank and two body pages.
        // Skipping contents drops pages 2 and 3, so the body gets 2 and 3 from the counter.
        QTest::newRow("none") << "" << QStringList{"1", "2", "3", "4", "5"};
        QTest::newRow("blanks") << "blanks" << QStringList{"1", "2", "-", "3", "4"};
        QTest::newRow("contents") << "contents" << QStringList{"1", "-", "-", "2", "3"};
    }
    void theContentsPaddingIsABlank() {
        QFETCH(QString, skip);
        QFETCH(QStringList, texts);
        qs::PageStamp stamp;
        stamp.pattern = "{n}";
        // An empty return means the words were taken and the skips set in stamp; an empty list of
        // words is taken too and skips nothing.
        QVERIFY(qs::stampSkipNamed(skip, stamp).isEmpty());
        StampPlan plan;
        plan.settings = qs::stampSettings(stamp);
        // A run is a blank flag, a number of pages and a title. These two runs make three pages,
        // and planPages adds the two of the contents.
        plan.runs = {{false, 1, "Cover"}, {false, 2, "Body"}};
        // One contents page after the cover, and the blank that pads the contents.
        const std::vector<PageFacts> pages = planPages(plan, {}, 1, 2, "Contents", true);
        QCOMPARE(textsOf(plan.settings, pages), texts);
    }

    // What is printed holds no control characters (fonts draw boxes for them), and a label
    // longer than any page holds is cut before it is laid out, an ellipsis saying so.
    void textsArePrintable() {
        const std::string longLabel(100000, 'x');
        // Each control character becomes one space. "\xc2\x85" is a single one, U+0085 in two
        // bytes of UTF-8, so it gives one space, not two.
        const std::vector<PageFacts> pages{{PageKind::Source, 0, "Part\x01\x7f One", "i\tv"},
                                           {PageKind::Source, 0, "\xc2\x85Two", longLabel}};
        StampSettings settings;
        settings.pattern = "\x07{source}: {label}";
        const QStringList texts = textsOf(settings, pages);
        // The leading space is the pattern's own \x07. After "Part" come two replaced characters
        // and the real space, hence three in a row; the tab in the label is the space in "i v".
        QCOMPARE(texts.at(0), QString(" Part   One: i v"));
        // The limit holds for the whole text, prefix included: 1000 characters are kept and the
        // ellipsis is added after them.
        QCOMPARE(texts.at(1).size(), 1000 + 1);
        QVERIFY(texts.at(1).startsWith("  Two: xxx"));
        QVERIFY(texts.at(1).endsWith(QChar(0x2026)));
    }

    // Skipped pages carry none, and the counter counts only the stamped ones.
    void skipsAndTheCounter_data() {
        QTest::addColumn<QString>("skip");
        QTest::addColumn<QStringList>("texts");
        // Texts are "{n}/{page}" with the counter starting at 7. Skipped pages hold back the first
        // number but not the second, so with the cover skipped page 3 is the first one stamped and
        // reads 7/3.
        QTest::newRow("none") << "" << QStringList{"7/1", "8/2", "9/3", "10/4", "11/5", "12/6"};
        // The blank back of the cover goes with it, as it belongs to the same source, even though
        // blanks are not skipped here.
        QTest::newRow("cover") << "cover" << QStringList{"-", "-", "7/3", "8/4", "9/5", "10/6"};
        QTest::newRow("contents") << "contents"
                                  << QStringList{"7/1", "8/2", "-", "9/4", "10/5", "11/6"};
        QTest::newRow("blanks") << "blanks"
                                << QStringList{"7/1", "-", "8/3", "9/4", "10/5", "11/6"};
        QTest::newRow("all") << "cover,contents,blanks"
                             << QStringList{"-", "-", "-", "7/4", "8/5", "9/6"};
    }
    void skipsAndTheCounter() {
        QFETCH(QString, skip);
        QFETCH(QStringList, texts);
        // A cover with its blank back, a contents page, then two sources.
        const auto pages = pagesOf({PageKind::Source, PageKind::Blank, PageKind::Contents,
                                    PageKind::Source, PageKind::Source, PageKind::Source});
        qs::PageStamp stamp;
        stamp.pattern = "{n}/{page}";
        stamp.start = 7;
        QVERIFY(qs::stampSkipNamed(skip, stamp).isEmpty());
        QCOMPARE(textsOf(qs::stampSettings(stamp), pages), texts);
    }

    void badPatternsSayWhere_data() {
        QTest::addColumn<QByteArray>("pattern");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("character");
        // Positions start at 1, and an empty pattern reports 1 as well.
        QTest::newRow("empty") << QByteArray("") << "the pattern is empty" << 1;
        // The position counts characters, not bytes: "ä" takes two bytes in UTF-8, yet the brace
        // is character 7 and not 8.
        QTest::newRow("unknown field")
            << QByteArray("Säite {pag}") << "unknown field \"{pag}\" at character 7" << 7;
        QTest::newRow("empty field")
            << QByteArray("a{}") << "unknown field \"{}\" at character 2" << 2;
        QTest::newRow("open brace")
            << QByteArray("{page") << "the \"{\" at character 1 is not closed" << 1;
        // A "{" inside a field does not start a new one. The error points to the first brace,
        // which never got its close.
        QTest::newRow("brace in a field")
            << QByteArray("{pa{ge}") << "the \"{\" at character 1 is not closed" << 1;
        QTest::newRow("lone close")
            << QByteArray("x}y") << "a \"}\" at character 2 has no \"{\"" << 2;
        // A bad width is reported at the brace that opens the field, not at the number.
        QTest::newRow("width 0") << QByteArray("{n:0}") << "is not a number from 1 to 20" << 1;
        QTest::newRow("width 21") << QByteArray("{n:21}") << "is not a number from 1 to 20" << 1;
        QTest::newRow("width not a number") << QByteArray("{n:x}") << "is not a number" << 1;
        QTest::newRow("not UTF-8") << QByteArray("ab\xff") << "not valid UTF-8 at character 3" << 3;
    }
    void badPatternsSayWhere() {
        QFETCH(QByteArray, pattern);
        QFETCH(QString, message);
        QFETCH(int, character);
        try {
            // The parsed pattern is dropped, as a row passes by the throw alone; getting past this
            // call is the failure.
            parsePattern(pattern.toStdString());
            QFAIL("the pattern was taken");
        } catch (const PatternError &e) {
            QVERIFY2(QString::fromStdString(e.what()).contains(message), e.what());
            QCOMPARE(e.character(), character);
        }
    }

    void positionsByName() {
        // Every name on offer must be accepted and come back unchanged, so a position added to the
        // list has to be known to both functions.
        for (const QString &name : qs::stampPositionNames()) {
            qs::PageStamp stamp;
            QVERIFY(qs::stampPositionNamed(name, stamp));
            QCOMPARE(qs::stampPositionName(stamp), name);
        }
        qs::PageStamp stamp;
        // Capitals and the spelling "Centre" are taken as input, but the name given back is the
        // one from the list.
        QVERIFY(qs::stampPositionNamed("Top-Centre", stamp));
        QCOMPARE(qs::stampPositionName(stamp), QString("top-center"));
        // A name needs both a vertical and a horizontal part: "top" alone is refused, as is a word
        // that is neither.
        QVERIFY(!qs::stampPositionNamed("middle", stamp));
        QVERIFY(!qs::stampPositionNamed("top", stamp));
    }

    // The plan reads back as written; its runs and the contents pages give the pages.
    void planRoundTripAndPages() {
        StampPlan plan;
        plan.settings.pattern = "{source} {label}";
        plan.settings.vertical = Vertical::Top;
        plan.settings.horizontal = Horizontal::Outer;
        plan.settings.size = 8.5;
        plan.settings.start = 12;
        plan.settings.skipBlanks = true;
        plan.settings.labelsFollow = true;
        plan.painter = "/usr/lib/quiresmith/quiresmith-contents";
        // Tabs separate the fields of a plan line, so a tab inside a title cannot be written as it
        // is. It comes back as a space.
        plan.runs = {{false, 1, "Cover\tpage"}, {true, 1, {}}, {false, 2, "Zwei"}};
        const StampPlan back = parseStampPlan(stampPlanText(plan), "p");
        QCOMPARE(back.runs.at(0).title, std::string("Cover page"));
        // The title is set to its written form first, so that the comparison of the whole plan can
        // demand equality in everything else.
        plan.runs[0].title = "Cover page";
        QVERIFY(back == plan);

        const std::vector<PageFacts> pages =
            planPages(plan, {"a", "b", "C-1", "1", "2"}, 2, 1, "Contents");
        QCOMPARE(pages.size(), std::size_t(5));
        // The five pages are the cover, its blank, the contents page after these two, and the two
        // of "Zwei". The blank takes the title of the source before it, and the contents page does
        // not count as a source, so "Zwei" is source 1.
        QCOMPARE(int(pages[1].kind), int(PageKind::Blank));
        QCOMPARE(pages[1].title, std::string("Cover page"));
        QCOMPARE(int(pages[2].kind), int(PageKind::Contents));
        QCOMPARE(pages[3].source, 1);
        QCOMPARE(pages[4].label, std::string("2"));
        // An empty list means no labels, but a list that is there must fit the pages: one label
        // for four pages is refused. So is a contents position of 5, beyond the plan's four pages.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, planPages(plan, {"a"}, 0, 0));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, planPages(plan, {}, 5, 1));
    }

    void badPlansAreRefused_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        const QByteArray head = "quiresmith-stamp 1\npattern\t{page}\npainter\t/p\n";
        QTest::newRow("other version")
            << QByteArray("quiresmith-stamp 2\n") << "p:1: not a stamp plan";
        QTest::newRow("no pattern")
            << QByteArray("quiresmith-stamp 1\npainter\t/p\n") << "no pattern";
        QTest::newRow("bad pattern")
            << QByteArray("quiresmith-stamp 1\npattern\t{x}\n") << "p:2: unknown field";
        QTest::newRow("unknown line") << head + "frobnicate\n"
                                      << "p:4: an unknown line";
        QTest::newRow("negative pages") << head + "source\t-1\tA\n"
                                        << "p:4:";
        QTest::newRow("size too large") << head + "size\t1e9\n"
                                        << "p:4:";
        // Blanks count towards the limit too: 9999999 + 1 + 2 = 10000002.
        QTest::newRow("more pages than a book")
            << head + "source\t9999999\tA\nblank\nsource\t2\tB\n"
            << "more than 10000000 pages (10000002)";
        QTest::newRow("a source past any sum")
            << head + "source\t9223372036854775807\tA\nsource\t1\tB\n"
            << "p:4: more than 10000000 pages (9223372036854775807)";
        QTest::newRow("unknown skip") << head + "skip\tcover,index\n"
                                      << "\"index\"";
        QTest::newRow("unknown position") << head + "position\tleft-top\n"
                                          << "unknown position";
    }
    void badPlansAreRefused() {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        try {
            // An error in the pattern also arrives here as a std::runtime_error, with the plan's
            // name and line put before the message.
            parseStampPlan(text.toStdString(), "p");
            QFAIL("the plan was taken");
        } catch (const std::runtime_error &e) {
            QVERIFY2(QString::fromStdString(e.what()).contains(message), e.what());
        }
    }

    // The window's example: the book's first pages, {total} the whole book's.
    void exampleOfTheFirstPages() {
        qs::Book book;
        book.entries = {qs::sourceEntry("/s/Cover.pdf"), qs::headingEntry("Part"),
                        qs::sourceEntry("/s/Body.pdf")};
        book.options.oddStarts = true;
        book.options.stamp.pattern = "{source} {page}/{total}";
        // The numbers are the pages of each entry, 0 for the heading. Odd starts put a blank after
        // the one-page cover, so the total is 1 + 1 + 40 = 42 and the body begins on page 3.
        QCOMPARE(qs::exampleStamps(book, {1, 0, 40}),
                 (QStringList{"Cover 1/42", "Cover 2/42", "Body 3/42"}));
        book.options.stamp.skipCover = true;
        // Skipped pages show as empty texts in the example, and {page} and {total} stay as they
        // were.
        QCOMPARE(qs::exampleStamps(book, {1, 0, 40}), (QStringList{"", "", "Body 3/42"}));
        book.options.stamp.pattern = "{oops}";
        // A bad pattern gives an empty list here instead of an exception.
        QVERIFY(qs::exampleStamps(book, {1, 0, 40}).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStampPattern)
#include "tst_stamppattern.moc"
