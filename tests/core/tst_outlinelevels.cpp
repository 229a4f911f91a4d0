/*
 * Checks the rules that tie a book's rows to its merged outline: which levels the rows may have,
 * how they move in and out, how headings are kept apart from sources, and which tabs, page numbers
 * and JSON keys result. Levels count from 1, and a row may be at most one level deeper than the
 * row above it; settling, shifting and the errors for book files build on that rule. The qs
 * functions are called directly on small lists, and one test also writes a book file and reads it
 * back.
 */
#include "TestEnv.h"
#include "core/book/BookJson.h"
#include "core/book/Headings.h"
#include "core/book/Levels.h"
#include "core/pipeline/MergedOutline.h"
#include "core/pipeline/OutlineDepth.h"
#include "core/platform/Error.h"

#include <QJsonArray>
#include <QtTest>

using IntList = QList<int>;
using qs::Book;
using qs::BookEntry;

Q_DECLARE_METATYPE(qs::Book)

// Headings, levels and outline depths: the rule levels keep, what the merged outline
// makes of them and how a book file stores them.
class TestOutlineLevels : public QObject {
    Q_OBJECT

    TestEnv env;

    static BookEntry source(const QString &path, int level = 1, int depth = qs::kAllLevels) {
        BookEntry entry = qs::sourceEntry(path);
        entry.level = level;
        entry.depth = depth;
        return entry;
    }

private slots:
    // Settling must keep who is under whom. Capping each level at the previous one plus 1 would
    // turn {3, 3, 3} into {1, 2, 3}, but the rows are siblings and must become {1, 1, 1}.
    void levelsAreSettledWithTheirShapeKept_data() {
        QTest::addColumn<IntList>("levels");
        QTest::addColumn<IntList>("settled");
        QTest::newRow("valid stays") << IntList{1, 2, 3, 2, 1, 2} << IntList{1, 2, 3, 2, 1, 2};
        QTest::newRow("first row to the top") << IntList{2, 3, 3, 2} << IntList{1, 2, 2, 1};
        QTest::newRow("jump under its parent") << IntList{1, 3, 4, 3} << IntList{1, 2, 3, 2};
        QTest::newRow("siblings stay siblings") << IntList{3, 3, 3} << IntList{1, 1, 1};
        // The first 3 has no level 2 row above it since the last 1, so it moves to 2. The second 3
        // is its sibling and must move along, though 3 would be allowed there.
        QTest::newRow("a lost parent") << IntList{1, 2, 1, 3, 3} << IntList{1, 2, 1, 2, 2};
        QTest::newRow("empty") << IntList{} << IntList{};
    }
    void levelsAreSettledWithTheirShapeKept() {
        QFETCH(IntList, levels);
        QFETCH(IntList, settled);
        QCOMPARE(qs::settledLevels(levels), settled);
        // -1 stands for no bad level. With the next check this ties both functions together: a
        // list has no bad level exactly when settling leaves it unchanged, the empty list
        // included.
        QCOMPARE(qs::firstBadLevel(settled), -1);
        QCOMPARE(qs::firstBadLevel(levels) == -1, levels == settled);
    }

    // A moved row takes along the deeper rows that directly follow it. There is one mark per row;
    // step is 1 to indent and -1 to outdent.
    void indentAndOutdentCarryNestedRows_data() {
        QTest::addColumn<IntList>("levels");
        QTest::addColumn<QList<bool>>("marked");
        QTest::addColumn<int>("step");
        QTest::addColumn<IntList>("shifted");
        QTest::newRow("indent one")
            << IntList{1, 1, 1} << QList<bool>{false, true, false} << 1 << IntList{1, 2, 1};
        QTest::newRow("indent carries its children")
            << IntList{1, 1, 2, 1} << QList<bool>{false, true, false, false} << 1
            << IntList{1, 2, 3, 1};
        QTest::newRow("the first row cannot indent")
            << IntList{1, 2} << QList<bool>{true, false} << 1 << IntList{1, 2};
        QTest::newRow("no deeper than the row above allows")
            << IntList{1, 2} << QList<bool>{false, true} << 1 << IntList{1, 2};
        // The first row cannot move, but that does not hold back the others: they become its
        // children and stay siblings.
        QTest::newRow("a run indents under the row above it")
            << IntList{1, 1, 1} << QList<bool>{true, true, true} << 1 << IntList{1, 2, 2};
        // The last row is no child of the marked one, so it keeps level 2 and now hangs under it.
        QTest::newRow("outdent carries its children")
            << IntList{1, 2, 3, 2} << QList<bool>{false, true, false, false} << -1
            << IntList{1, 1, 2, 2};
        QTest::newRow("the top row cannot outdent")
            << IntList{1, 2} << QList<bool>{true, false} << -1 << IntList{1, 2};
        // The last row is marked and also carried by its parent, yet the step counts once: 3
        // becomes 2, not 1.
        QTest::newRow("a marked child moves once")
            << IntList{1, 2, 3} << QList<bool>{false, true, true} << -1 << IntList{1, 1, 2};
    }
    void indentAndOutdentCarryNestedRows() {
        QFETCH(IntList, levels);
        QFETCH(QList<bool>, marked);
        QFETCH(int, step);
        QFETCH(IntList, shifted);
        QCOMPARE(qs::shiftedLevels(levels, marked, step), shifted);
    }

    void headingsAreNoSources() {
        const QList<BookEntry> entries{qs::headingEntry("Part"), source("/b/zeta.pdf"),
                                       source("/b/alpha.pdf"),   qs::headingEntry("Next"),
                                       source("/b/m.pdf"),       source("/b/b.pdf")};
        Book book;
        book.entries = entries;
        QCOMPARE(qs::sourcePaths(book),
                 (QStringList{"/b/zeta.pdf", "/b/alpha.pdf", "/b/m.pdf", "/b/b.pdf"}));
        QVERIFY(qs::hasEnoughSources(book));
        // Three rows but one source: headings do not help to reach the number needed.
        book.entries = {qs::headingEntry("A"), qs::headingEntry("B"), source("/b/x.pdf")};
        QVERIFY(!qs::hasEnoughSources(book));
        QCOMPARE(qs::sourceEntries(entries).size(), 4);
        // Headings stay; the sources between them are sorted among themselves.
        QCOMPARE(qs::sortOrderWithinHeadings(entries, qs::SortKey::FileName, false),
                 (IntList{0, 2, 1, 3, 5, 4}));
        QCOMPARE(qs::sortOrderWithinHeadings(entries, qs::SortKey::Title, true),
                 (IntList{0, 1, 2, 3, 4, 5}));

        QCOMPARE(qs::headingWithoutSource(entries), -1);
        // The entries take indexes 0 to 5, so the added headings sit at 6 and 7. Neither has a
        // source after it, and the first is reported.
        QCOMPARE(qs::headingWithoutSource(
                     entries + QList<BookEntry>{qs::headingEntry("End"), qs::headingEntry("More")}),
                 6);
        QVERIFY(qs::headingWithoutSourceMessage(qs::headingEntry("End")).contains("\"End\""));
        // There is one list per source, holding the headings directly above it. alpha follows zeta
        // with no heading between them, so its list is empty.
        const QList<QList<BookEntry>> before = qs::headingsBeforeSources(entries);
        QCOMPARE(before.size(), 4);
        QCOMPARE(before.at(0).size(), 1);
        QCOMPARE(before.at(1).size(), 0);
        QCOMPARE(before.at(2).value(0).title(), QString("Next"));
    }

    void depthLimitsCutDeeperBookmarks_data() {
        QTest::addColumn<int>("levels");
        QTest::addColumn<QStringList>("kept");
        // Two tabs stand for one level, so A.1 is at level 2 and A.1.1 at level 3. The test
        // function repeats this list, and the two must stay the same.
        const QStringList lines{"[Outlines]", "p1 >A", "\t\tp2 >A.1", "\t\t\t\tp3 >A.1.1", "p4 >B"};
        QTest::newRow("all") << qs::kAllLevels << lines.mid(1);
        QTest::newRow("none") << 0 << QStringList{};
        QTest::newRow("top") << 1 << QStringList{"p1 >A", "p4 >B"};
        QTest::newRow("two") << 2 << QStringList{"p1 >A", "\t\tp2 >A.1", "p4 >B"};
        QTest::newRow("more than there are") << 9 << lines.mid(1);
    }
    void depthLimitsCutDeeperBookmarks() {
        QFETCH(int, levels);
        QFETCH(QStringList, kept);
        const QStringList lines{"[Outlines]", "p1 >A", "\t\tp2 >A.1", "\t\t\t\tp3 >A.1.1", "p4 >B"};
        QStringList result = qs::bookmarksToDepth(lines, levels);
        // Lines that are no bookmarks are the merge's to skip; only bookmarks are compared.
        result.removeAll("[Outlines]");
        QCOMPARE(result, kept);
    }

    // The merged outline's lines for rows at levels: 2*(level-1) tabs for the row, its own
    // bookmarks one level deeper, or at its level without a title.
    void levelsGiveTheTabDepth() {
        // At level 3 the title depth is 3 - 1 = 2, which means 4 tabs, and the bookmarks one level
        // deeper get 6. The untitled row at level 2 has no line of its own, so its bookmarks take
        // its place with 2 tabs.
        BookEntry titled = source("/b/x.pdf", 3);
        BookEntry untitled = qs::sourceEntry("/b/y.pdf", qs::TitleKind::None);
        untitled.level = 2;
        QCOMPARE(qs::outlinePlaceOf(titled).titleDepth, 2);
        QCOMPARE(qs::outlinePlaceOf(titled).ownBookmarksPrefix, QString(6, '\t'));
        QCOMPARE(qs::outlinePlaceOf(untitled).ownBookmarksPrefix, QString(2, '\t'));
        QCOMPARE(qs::outlinePlaceOf(qs::headingEntry("H", 2)).titleDepth, 1);

        qs::OutlineText outline;
        // With an offset of 4, page 1 of the source becomes p5 and page 2 becomes p6. The prefix
        // goes in front of the tabs a line already has, so the deeper bookmark ends up with 2 + 2
        // = 4.
        outline.addTitle("H", 4, 1);
        outline.addExported({"p1 >own", "\t\tp2 >deeper"}, 4,
                            qs::outlinePlaceOf(untitled).ownBookmarksPrefix);
        QCOMPARE(outline.lines(), (QStringList{"[Outlines]\r\n", "\t\tp5 x22 y0 >H\r\n",
                                               "\t\tp5 >own\r\n", "\t\t\t\tp6 >deeper\r\n"}));
    }

    void bookFilesKeepHeadingsLevelsAndDepths() {
        Book book;
        book.entries = {qs::headingEntry("Part One"), source(env.work() + "/a.pdf", 2, 0),
                        qs::headingEntry("Chapter", 2), source(env.work() + "/b.pdf", 3, 2),
                        source(env.work() + "/c.pdf")};
        book.entries[3].titleKind = qs::TitleKind::None;
        const QString file = env.work() + "/book.quire";
        qs::writeBookFile(book, file);
        QCOMPARE(qs::readBookFile(file), book);
        // Looks at the JSON itself, since a round trip cannot show which keys were written. Level
        // 1 is left out, but depth 0 must be stored, as it differs from having no limit. Paths are
        // relative to the folder given.
        const QJsonObject json = qs::bookToJson(book, env.work());
        const QJsonArray sources = json["sources"].toArray();
        QCOMPARE(sources.at(0).toObject(), (QJsonObject{{"heading", "Part One"}}));
        QCOMPARE(sources.at(1).toObject(),
                 (QJsonObject{{"path", "a.pdf"}, {"level", 2}, {"depth", 0}}));
        // Today's keys only, for a row with neither.
        QCOMPARE(sources.at(4).toObject(), (QJsonObject{{"path", "c.pdf"}}));
    }

    void blankTitles_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("blank");
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("blanks, tab, no-break space") << QString(" \t") + QChar(0xA0) << true;
        QTest::newRow("zero-width space, joiners, word joiner, BOM")
            << QString(" ") + QChar(0x200B) + QChar(0x200C) + QChar(0x200D) + QChar(0x2060) +
                   QChar(0xFEFF)
            << true;
        QTest::newRow("a letter among them") << QString(QChar(0x200B)) + "a" << false;
        // This character takes two UTF-16 units, so a check of single QChars would see only
        // surrogates.
        QTest::newRow("a letter outside the BMP")
            << QString(QChar(0x200B)) + QString::fromUtf8("\xF0\x9D\x84\x9E") << false;
        QTest::newRow("a dot") << QString(".") << false;
    }
    void blankTitles() {
        QFETCH(QString, title);
        QFETCH(bool, blank);
        QCOMPARE(qs::isBlankTitle(title), blank);
    }

    void badOutlineKeysSayWhatIsWrong_data() {
        // The complaint is a part of the message, not all of it. Messages count rows from 1, so
        // the second entry is sources[2].
        QTest::addColumn<QByteArray>("sources");
        QTest::addColumn<QString>("complaint");
        QTest::newRow("level 0") << QByteArray(R"([{"path":"a","level":0}])")
                                 << "sources[1].level must be a whole number of 1 or more";
        QTest::newRow("level a text")
            << QByteArray(R"([{"path":"a","level":"2"}])") << "sources[1].level must be";
        QTest::newRow("level too deep")
            << QByteArray(R"([{"path":"a"},{"path":"b","level":3}])") << "sources[2].level is 3";
        QTest::newRow("first row deeper")
            << QByteArray(R"([{"heading":"H","level":2}])") << "sources[1].level is 2";
        QTest::newRow("depth negative") << QByteArray(R"([{"path":"a","depth":-1}])")
                                        << "sources[1].depth must be a whole number of 0 or more";
        QTest::newRow("depth a fraction")
            << QByteArray(R"([{"path":"a","depth":1.5}])") << "sources[1].depth must be";
        QTest::newRow("heading and path")
            << QByteArray(R"([{"path":"a","heading":"H"}])") << "a heading and a source at once";
        QTest::newRow("empty heading")
            << QByteArray(R"([{"heading":" "}])") << "sources[1].heading is empty";
        QTest::newRow("heading of zero-width spaces")
            << QByteArray(R"([{"heading":"\u200B\u200C\u200D\u2060\uFEFF"}])")
            << "sources[1].heading is empty";
        QTest::newRow("heading a number")
            << QByteArray(R"([{"heading":3}])") << "sources[1].heading must be a text";
        QTest::newRow("heading with pages") << QByteArray(R"([{"heading":"H","pages":"1"}])")
                                            << "sources[1].pages: a heading has no pages";
    }
    void badOutlineKeysSayWhatIsWrong() {
        QFETCH(QByteArray, sources);
        QFETCH(QString, complaint);
        // Format and version are the same for every row, so the error must come from the row's own
        // sources.
        const QByteArray bytes =
            R"({"format":"quiresmith-book","version":1,"sources":)" + sources + "}";
        try {
            qs::bookFromJson(bytes, env.work());
            // Reached only if bookFromJson() returned without throwing.
            QFAIL("a bad book was read");
        } catch (const qs::Error &e) {
            QVERIFY2(e.message().contains(complaint), qPrintable(e.message()));
        }
    }
};

QTEST_GUILESS_MAIN(TestOutlineLevels)
#include "tst_outlinelevels.moc"
