/*
 * Checks the text form of an outline in memory: lines parsed into entries and written back, titles
 * made fit for one line, and files encoded, decoded and refused. Single lines go through
 * parseLine() and formatLine(), raw bytes through decodeLines() and encodeFile(), and whole files
 * through parseFile(). A bad line is a std::invalid_argument from parseLine(), but a ToolError
 * with path and line number from parseFile(). Nothing is read from disk; the paths serve only for
 * messages.
 */
#include "OutlineText.h"
#include "ToolError.h"
#include "Utf16.h"

#include <QtTest>

using namespace qs::outline;

namespace {

// The size is passed along because UTF-16 text is full of zero bytes, and a plain C string would
// end at the first one. str() does the same the other way.
QByteArray bytes(const std::string &s) {
    return QByteArray(s.data(), static_cast<qsizetype>(s.size()));
}
std::string str(const QByteArray &b) {
    return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

} // namespace

// Holds no state, so the tests do not depend on each other and can run alone or in any order.
class TestOutlineText : public QObject {
    Q_OBJECT
private slots:
    // A line read and written again comes back as the canonical form.
    void lines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("canonical");
        QTest::newRow("binder's title line")
            << "p12 x22 y0 >Introduction" << 0 << 12 << "Introduction"
            << "p12 x22 y0 >Introduction";
        // Two tabs make one level of depth. The parsed title keeps its trailing tab; only writing
        // turns it into a space, so the canonical form ends in three spaces.
        QTest::newRow("title keeps everything after the first >")
            << "\t\tp3 >a > b  \t" << 1 << 3 << "a > b  \t"
            << "\t\tp3 >a > b   ";
        QTest::newRow("every field")
            << "\t\t\t\tp7 vFitR x1.5 y2 r3 b4 o sbi c0a0bff >T" << 2 << 7 << "T"
            << "\t\t\t\tp7 vFitR x1.5 y2 r3 b4 o sbi c0a0bff >T";
        // Writing puts the fields in a fixed order with single blanks, whatever order they came
        // in: x, y, z, then the style.
        QTest::newRow("fields in any order, extra blanks")
            << "p2  z2 y10  x-3 si >z" << 0 << 2 << "z"
            << "p2 x-3 y10 z2 si >z";
        // A vFit view has no position or zoom, so x, y and z are read without complaint but not
        // written back.
        QTest::newRow("values the view has no place for go")
            << "p1 vFit x5 y6 z2 >T" << 0 << 1 << "T"
            << "p1 vFit >T";
        QTest::newRow("leading zeros") << "p007 >x" << 0 << 7 << "x"
                                       << "p7 >x";
        QTest::newRow("page only") << "p5" << 0 << 5 << ""
                                   << "p5 >";
        QTest::newRow("no >: no title") << "p5 x1" << 0 << 5 << ""
                                        << "p5 x1 >";
        // 135.08301 rounds to 135.0830 and loses its last zero. -0.00001 becomes a plain 0 without
        // a minus sign, and a million is written out, not as an exponent.
        QTest::newRow("numbers rounded to four places")
            << "p1 x135.08301 y-0.00001 z1000000 >n" << 0 << 1 << "n"
            << "p1 x135.083 y0 z1000000 >n";
    }
    void lines() {
        QFETCH(QString, line);
        QFETCH(int, depth);
        QFETCH(int, page);
        QFETCH(QString, title);
        QFETCH(QString, canonical);
        const Entry entry = parseLine(line.toStdString(), {});
        QCOMPARE(entry.depth, depth);
        QCOMPARE(entry.page, page);
        QCOMPARE(QString::fromStdString(entry.title), title);
        QCOMPARE(QString::fromStdString(formatLine(entry)), canonical);
        QCOMPARE(parseLine(formatLine(entry), {}).view,
                 parseLine(canonical.toStdString(), {}).view);
    }

    void fieldValues() {
        // In a FitR view x and y are the left and top edges, r and b the right and bottom ones.
        // The colour is three pairs of hex digits, so c102030 is 0x10, 0x20, 0x30.
        const Entry e = parseLine("p4 vFitR x1 y2 r3 b4 o sb c102030 >T", {});
        QCOMPARE(e.view.kind, ViewKind::FitR);
        QCOMPARE(e.view.left, 1.0);
        QCOMPARE(e.view.top, 2.0);
        QCOMPARE(e.view.right, 3.0);
        QCOMPARE(e.view.bottom, 4.0);
        QVERIFY(e.open && e.bold && !e.italic);
        QCOMPARE(e.colour, (std::array<std::uint8_t, 3>{0x10, 0x20, 0x30}));
        // A line without v gives an XYZ view, and zoom and open stay unset because no z or o is
        // given.
        const Entry binder = parseLine("p12 x22 y0 >Introduction", {});
        QCOMPARE(binder.view.kind, ViewKind::XYZ);
        QVERIFY(!binder.view.zoom && !binder.open);
    }

    void badLines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("reason");
        QTest::newRow("one tab") << "\tp1 >x"
                                 << "odd number of tabs";
        QTest::newRow("three tabs") << "\t\t\tp1 >x"
                                    << "odd number of tabs";
        QTest::newRow("no p") << "q1 >x"
                              << "starts with \"p\"";
        QTest::newRow("empty page") << "p >x"
                                    << "is not a page number";
        // Zero is a well-formed number but out of range, so it gets a message of its own.
        QTest::newRow("page 0") << "p0 >x"
                                << "pages count from 1";
        QTest::newRow("letters") << "p1a >x"
                                 << "is not a page number";
        // Too big for a 32-bit int: it must be refused, not wrapped round to some other page.
        QTest::newRow("too large") << "p99999999999 >x"
                                   << "is not a page number";
        QTest::newRow("bad number") << "p1 xq >x"
                                    << "needs a number";
        // The usual C and C++ number parsers accept "nan", so it has to be turned down explicitly.
        QTest::newRow("nan") << "p1 ynan >x"
                             << "needs a number";
        QTest::newRow("bad view") << "p1 vFoo >x"
                                  << "names no view";
        QTest::newRow("bad style") << "p1 su >x"
                                   << "only b and i";
        QTest::newRow("bad colour") << "p1 c12 >x"
                                    << "six hex digits";
    }
    void badLines() {
        QFETCH(QString, line);
        QFETCH(QString, reason);
        try {
            parseLine(line.toStdString(), {});
            // Reached only when the line parses. An exception of another type is not caught here
            // and fails the test as well.
            QFAIL("accepted");
        } catch (const std::invalid_argument &e) {
            QVERIFY2(QString(e.what()).contains(reason), e.what());
        }
    }

    void unknownFieldWarnsAndIsSkipped() {
        QStringList warnings;
        // The x2 after the unknown field must still be read, which shows that parsing goes on
        // behind it.
        const Entry e = parseLine(
            "p1 k9 x2 >T", [&](const std::string &m) { warnings << QString::fromStdString(m); });
        QCOMPARE(e.view.left, 2.0);
        QCOMPARE(warnings.size(), 1);
        QVERIFY(warnings[0].contains("k9"));
    }

    // Nothing a PDF title holds can break the line grammar.
    void titlesStayOnOneLine_data() {
        QTest::addColumn<QByteArray>("title");
        QTest::addColumn<QByteArray>("written");
        // Each control character becomes one space. The literal is split after \x01 because the e
        // that follows is a hex digit and would be read as part of the escape.
        QTest::newRow("C0 and DEL") << QByteArray("a\rb\nc\td\x01"
                                                  "e\x7f",
                                                  10)
                                    << QByteArray("a b c d e ");
        QTest::newRow("NUL") << QByteArray("a\0b", 3) << QByteArray("a b");
        // U+0085 takes two bytes in UTF-8 but gives one space, so replacement goes by character
        // and not by byte.
        QTest::newRow("C1 (NEL)") << QByteArray("a\xC2\x85"
                                                "b")
                                  << QByteArray("a b");
        QTest::newRow("line and paragraph separators") << QByteArray("a\xE2\x80\xA8"
                                                                     "b\xE2\x80\xA9")
                                                       << QByteArray("a b ");
        // A > may stay in a title, since the first > on a line has already ended the fields.
        QTest::newRow("other text stays") << QByteArray("\xC3\xA9\xF0\x9F\x98\x80 >x")
                                          << QByteArray("\xC3\xA9\xF0\x9F\x98\x80 >x");
    }
    void titlesStayOnOneLine() {
        QFETCH(QByteArray, title);
        QFETCH(QByteArray, written);
        QCOMPARE(bytes(singleLineTitle(str(title))), written);
        Entry entry;
        entry.title = str(title);
        // A default Entry is page 1 at depth 0 with no view fields to write, hence the bare "p1 >"
        // in front.
        QCOMPARE(bytes(formatLine(entry)), "p1 >" + written);
    }

    void fileBytes() {
        // An empty outline still has its mark and header: 2 bytes, ten characters of 2 bytes each,
        // and 4 for CR LF, 26 in all.
        QCOMPARE(bytes(encodeFile({})),
                 QByteArray("\xFF\xFE[\0O\0u\0t\0l\0i\0n\0e\0s\0]\0\r\0\n\0", 26));
        Entry deep;
        deep.depth = 1;
        deep.page = 2;
        deep.title = "\xF0\x9F\x98\x80"; // outside the BMP: a surrogate pair
        const QByteArray file = bytes(encodeFile({Entry{}, deep}));
        // U+1F600 becomes the pair D83D DE00, low byte first: 3D D8 00 DE. The literal is split
        // before the 2 because \02 would be read as one octal escape.
        QVERIFY(file.endsWith(QByteArray("\t\0\t\0p\0"
                                         "2\0 \0>\0\x3D\xD8\x00\xDE\r\0\n\0",
                                         20)));
    }

    void decoding_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("lines");
        const QStringList two{"[Outlines]", "p1 >\u00e9"};
        // encodeFile({}) supplies mark, header and line end. The bookmark after it has no line end
        // and must still count as a line.
        QTest::newRow("UTF-16LE with BOM")
            << QByteArray::fromStdString(encodeFile({})) + QByteArray("p\0"
                                                                      "1\0 \0>\0\xE9\0",
                                                                      10)
            << two;
        QTest::newRow("UTF-16BE with BOM")
            << QByteArray("\xFE\xFF\0[\0O\0u\0t\0l\0i\0n\0e\0s\0]\0\n\0p\0"
                          "1\0 \0>\0\xE9",
                          34)
            << two;
        QTest::newRow("UTF-8 with BOM, lone CR")
            << QByteArray("\xEF\xBB\xBF[Outlines]\rp1 >\xC3\xA9") << two;
        // A blank line stays in the list as an empty string, which keeps line numbers in messages
        // right. The final LF adds no further line.
        QTest::newRow("UTF-8, LF, blank line") << QByteArray("[Outlines]\n\np1 >\xC3\xA9\n")
                                               << QStringList{"[Outlines]", "", "p1 >\u00e9"};
        QTest::newRow("UTF-16LE without BOM")
            << QByteArray("[\0]\0\r\0\n\0p\0", 10) << QStringList{"[]", "p"};
        // The p after the zero character is on a line of its own, yet it is not returned: the zero
        // ends the whole text, not just its line.
        QTest::newRow("text ends at a zero character") << QByteArray("\xFF\xFEp\0"
                                                                     "1\0\0\0\r\0\n\0p\0",
                                                                     14)
                                                       << QStringList{"p1"};
        // The 1 is half a UTF-16 unit, so it is left out instead of being paired with a byte that
        // is not there.
        QTest::newRow("odd last byte dropped") << QByteArray("\xFF\xFEp\0"
                                                             "1",
                                                             5)
                                               << QStringList{"p"};
        QTest::newRow("invalid UTF-8 replaced")
            << QByteArray("p1 >\xFF") << QStringList{"p1 >\ufffd"};
    }
    void decoding() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, lines);
        QStringList decoded;
        for (const std::string &line : decodeLines(str(file)))
            decoded << QString::fromStdString(line);
        QCOMPARE(decoded, lines);
    }

    void fileSkipsHeadersAndNamesTheBadLine() {
        const std::string text = "[Outlines]\r\n; note\r\n\r\np1 >a\r\n\t\tp2 >b\r\np3 x? >c\r\n";
        try {
            parseFile("\xFF\xFE" + utf8ToUtf16Le(text), "/d/o.ini", {});
            QFAIL("accepted");
        } catch (const ToolError &e) {
            QCOMPARE(QString(e.what()), QString("/d/o.ini: line 6: field \"x?\" needs a number"));
        }
        // Cutting the text before "p3" leaves the two good bookmarks, passed this time as UTF-8
        // without a mark. The two tabs make the second one a child at depth 1.
        const auto entries = parseFile(text.substr(0, text.find("p3")), "/d/o.ini", {});
        QCOMPARE(entries.size(), std::size_t(2));
        QCOMPARE(entries[1].depth, 1);
    }

    // An import replaces the whole outline, so a file that is not an outline file must
    // not pass for an empty outline.
    void fileNeedsItsHeader_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray() << "f: not an outline file: no \"[Outlines]\" line";
        QTest::newRow("mark alone")
            << QByteArray("\xFF\xFE") << "f: not an outline file: no \"[Outlines]\" line";
        // The header is present but comes too late, so the message also names the line that stood
        // before it.
        QTest::newRow("bookmark before it")
            << QByteArray("p1 >a\n[Outlines]\n")
            << "f: not an outline file: no \"[Outlines]\" line before line 1";
    }
    void fileNeedsItsHeader() {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        try {
            parseFile(str(file), "f", {});
            QFAIL("accepted");
        } catch (const ToolError &e) {
            QCOMPARE(QString(e.what()), message);
        }
        // A header with nothing below it is a valid, empty outline; this is the one way to ask for
        // no bookmarks.
        QVERIFY(parseFile("\xFF\xFE" + utf8ToUtf16Le("[Outlines]\r\n"), "f", {}).empty());
    }
};

// Runs without an application object, which is enough because no test here needs an event loop or
// a child process.
QTEST_APPLESS_MAIN(TestOutlineText)
#include "tst_outline_text.moc"
