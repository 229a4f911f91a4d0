/*
 * Checks how the bookmarks of several sources become one outline text. OutlineText collects title
 * lines and exported lines, moves their page numbers on by the pages that come before the source,
 * and puts tabs in front to set the depth; toUtf16() then gives the bytes. decodeExport() works
 * the other way, from the bytes of an export to the lines that addExported() takes. A bookmark
 * line is made of two tabs per level, "p", the page number, a blank and a rest that is carried
 * over as it is.
 */
#include "core/pipeline/MergedOutline.h"
#include "core/platform/Error.h"

#include "support/Utf16Le.h"

#include <QtTest>

namespace {

// The little-endian byte order mark. It is added by hand in the expected bytes because it comes
// from outlineFileStart() and not from toUtf16().
const QByteArray kBom("\xFF\xFE", 2);

} // namespace

class TestMergedOutline : public QObject {
    Q_OBJECT
private slots:
    // Two bytes of byte order mark and twelve characters of two bytes each, "[Outlines]" with CR
    // LF, make 26.
    void emptyOutlineIs26Bytes() {
        const QByteArray file = qs::outlineFileStart() + qs::OutlineText().toUtf16();
        QCOMPARE(file.size(), 26);
        QCOMPARE(file, kBom + utf16le("[Outlines]\r\n"));
    }

    // Page counts 3, 5 and 2; titles Intro, none, Annex.
    void workedExample() {
        // The offsets are the pages before each source: 0, then 3, then 3 + 5 = 8. So p2 of the
        // second source becomes p5, and p1 of the third becomes p9. Sources with a title pass two
        // tabs as prefix, which puts their bookmarks one level below it; the second has no title
        // and keeps its own depths.
        qs::OutlineText outline;
        outline.addTitle("Intro", 0);
        outline.addExported({"p1 a", "\t\tp2 b"}, 0, "\t\t");
        outline.addExported({"p1 c x22", "\t\tp2 d"}, 3, "");
        outline.addTitle("Annex", 8);
        outline.addExported({"p1 e", "\t\tp2 f"}, 8, "\t\t");
        QCOMPARE(outline.lines(),
                 (QStringList{"[Outlines]\r\n", "p1 x22 y0 >Intro\r\n", "\t\tp1 a\r\n",
                              "\t\t\t\tp2 b\r\n", "p4 c x22\r\n", "\t\tp5 d\r\n",
                              "p9 x22 y0 >Annex\r\n", "\t\tp9 e\r\n", "\t\t\t\tp10 f\r\n"}));
        QCOMPARE(outline.toUtf16(), utf16le(outline.lines().join(QString())));
    }

    void titles_data() {
        // The rows write qint64(0) and not 0, because QtTest wants the type of each value to match
        // its column exactly.
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<QString>("line");
        QTest::newRow("first row") << "Introduction" << qint64(0) << "p1 x22 y0 >Introduction\r\n";
        QTest::newRow("page 12") << "Introduction" << qint64(11) << "p12 x22 y0 >Introduction\r\n";
        QTest::newRow("blanks are a title") << "  " << qint64(0) << "p1 x22 y0 >  \r\n";
        QTest::newRow("non-BMP") << QString::fromUtf8("Kap. \xF0\x9D\x84\x9E \xC3\xA9") << qint64(4)
                                 << QString::fromUtf8(
                                        "p5 x22 y0 >Kap. \xF0\x9D\x84\x9E \xC3\xA9\r\n");
        // A title never starts a line nor changes a depth; the bookmark tool's reader
        // stops at a zero (found by fuzz_merged_outline).
        QTest::newRow("line breaks and tabs")
            << "T\np1 >inj\r\n\t\tp2 >x\ty" << qint64(0) << "p1 x22 y0 >T p1 >inj    p2 >x y\r\n";
        // The zero is joined on as a QChar, since a plain string literal would end at it.
        QTest::newRow("zero") << QString("a") + QChar(0) + "b" << qint64(0) << "p1 x22 y0 >a b\r\n";
        // Every control character and line separator, not only the line ends.
        QTest::newRow("BEL, ESC and DEL")
            << QString("a\ab\x1B[31mc\x7F") << qint64(0) << "p1 x22 y0 >a b [31mc \r\n";
        QTest::newRow("C1 (NEL, CSI)")
            << QString("a") + QChar(0x85) + "b" + QChar(0x9B) << qint64(0) << "p1 x22 y0 >a b \r\n";
        QTest::newRow("line and paragraph separators")
            << QString("a") + QChar(0x2028) + "b" + QChar(0x2029) << qint64(0)
            << "p1 x22 y0 >a b \r\n";
        // These stand right beside the replaced ranges: "~" before DEL, U+00A0 after the C1
        // controls, U+2027 and U+202A on either side of the two separators. A range one too wide
        // would fail here.
        QTest::newRow("visible neighbours stay")
            << QString("~") + QChar(0xA0) + QChar(0x2027) + QChar(0x202A) << qint64(0)
            << QString("p1 x22 y0 >~") + QChar(0xA0) + QChar(0x2027) + QChar(0x202A) + "\r\n";
    }
    void titles() {
        QFETCH(QString, title);
        QFETCH(qint64, offset);
        QFETCH(QString, line);
        qs::OutlineText outline;
        // A replaced character gives one blank, and runs are not merged: in the row with line
        // breaks and tabs, CR LF and two tabs leave four blanks.
        outline.addTitle(title, offset);
        QCOMPARE(outline.lines().last(), line);
        // The first 24 bytes are the header line, twelve characters of two bytes, so the
        // comparison starts at the title's line.
        QCOMPARE(outline.toUtf16().mid(24), utf16le(line));
    }

    void nonBmpIsASurrogatePair() {
        qs::OutlineText outline;
        outline.addTitle(QString::fromUtf8("\xF0\x9D\x84\x9E"), 0);
        // U+1D11E is the pair D834 DD1E, stored low byte first. The length 8 is given because the
        // literal holds zero bytes, at which it would otherwise end.
        QVERIFY(outline.toUtf16().endsWith(QByteArray("\x34\xD8\x1E\xDD\r\0\n\0", 8)));
    }

    // Lines are added with an offset of 10, so p2 becomes p12. A level is two tabs, and a line
    // with an odd number of them is dropped.
    void exportedLines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("result"); // empty: the line is dropped
        QTest::newRow("depth 0") << "p2 x"
                                 << ""
                                 << "p12 x";
        QTest::newRow("depth 0 under title") << "p2 x"
                                             << "\t\t"
                                             << "\t\tp12 x";
        QTest::newRow("1 tab") << "\tp2 x"
                               << ""
                               << "";
        // The prefix goes in front of the line's own tabs: two and two make four.
        QTest::newRow("2 tabs") << "\t\tp2 x"
                                << "\t\t"
                                << "\t\t\t\tp12 x";
        QTest::newRow("3 tabs") << "\t\t\tp2 x"
                                << ""
                                << "";
        QTest::newRow("4 tabs") << "\t\t\t\tp2 x"
                                << ""
                                << "\t\t\t\tp12 x";
        // The tabs are judged at the start of the line; four tabs and a "p" further on do not
        // rescue it.
        QTest::newRow("3 tabs with later 4-tab p") << "\t\t\tp2 \t\t\t\tp3"
                                                   << ""
                                                   << "";
        QTest::newRow("not p") << "\t\tq2 x"
                               << ""
                               << "";
        QTest::newRow("capital P") << "P2 x"
                                   << ""
                                   << "";
        QTest::newRow("header") << "[Outlines]"
                                << ""
                                << "";
        QTest::newRow("blank line") << ""
                                    << ""
                                    << "";
        // decodeExport() leaves the byte order mark on the first line, so a line that starts with
        // it is no bookmark even if "p2" follows.
        QTest::newRow("BOM line") << QString(QChar(0xFEFF)) + "p2 x"
                                  << ""
                                  << "";
        // The number is read and written anew, 7 + 10 = 17, so the leading zeros go.
        QTest::newRow("leading zeros") << "p007 x"
                                       << ""
                                       << "p17 x";
        // Just the digits after the first "p" are replaced; the same digit later in the line must
        // not change with them.
        QTest::newRow("rest keeps the same digits") << "p2 x2 y2 >2 p2"
                                                    << ""
                                                    << "p12 x2 y2 >2 p2";
        QTest::newRow("rest is untouched") << "p1 x22 y0 >  A\tb "
                                           << ""
                                           << "p11 x22 y0 >  A\tb ";
    }
    // Every level costs two tabs on each line below it: lines deeper than the deepest
    // level stand at that level, and they are counted.
    void depthIsBounded() {
        const QString deepest(2 * qs::OutlineText::kDeepestLevel, '\t');
        qs::OutlineText outline;
        // The prefix adds two tabs to each line. That puts p2 exactly on the deepest level, while
        // p3 and p4 would lie two and four tabs past it and are cut back. These three make up the
        // count; p1 stays far above.
        const qsizetype counted = outline.addExported(
            {"\t\tp1 a", deepest.chopped(2) + "p2 b", deepest + "p3 c", deepest + "\t\tp4 d"}, 0,
            "\t\t");
        QCOMPARE(counted, 3);
        QCOMPARE(outline.lines().mid(1), (QStringList{"\t\t\t\tp1 a\r\n", deepest + "p2 b\r\n",
                                                      deepest + "p3 c\r\n", deepest + "p4 d\r\n"}));
        // The line that p2 had above, now without a prefix, ends one level short of the limit and
        // is not counted: the depth is measured with the prefix included.
        QCOMPARE(qs::OutlineText().addExported({deepest.chopped(2) + "p1 a"}, 0, ""), 0);
    }

    void exportedLines() {
        QFETCH(QString, line);
        QFETCH(QString, prefix);
        QFETCH(QString, result);
        qs::OutlineText outline;
        outline.addExported({line}, 10, prefix);
        // The header is there from the start, so a size of 1 means that the line was dropped.
        // Without this check, last() would just return the header.
        QCOMPARE(outline.lines().size(), result.isEmpty() ? 1 : 2);
        if (!result.isEmpty())
            QCOMPARE(outline.lines().last(), result + "\r\n");
    }

    // A line that starts like a bookmark but has no usable number is an error, whereas other lines
    // are dropped silently. The field is the text between "p" and the first blank, and it is empty
    // when there is no blank at all.
    void badPageFieldThrows_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("field");
        QTest::newRow("no blank") << "p5"
                                  << "";
        QTest::newRow("blank right after p") << "p 5"
                                             << "";
        QTest::newRow("letters") << "\t\tp5a x"
                                 << "5a";
    }
    void badPageFieldThrows() {
        QFETCH(QString, line);
        QFETCH(QString, field);
        qs::OutlineText outline;
        try {
            // The good line in front shows that the error comes from the second one, after a
            // bookmark has already been accepted.
            outline.addExported({"p1 fine", line}, 0, "");
            QFAIL("no error");
        } catch (const qs::Error &e) {
            QCOMPARE(e.message(), '"' + field + "\" is an invalid integer");
        }
    }

    void decode_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("BOM stays on the first line")
            << kBom + utf16le("[Outlines]\r\np1 a\r\n")
            << QStringList{QString(QChar(0xFEFF)) + "[Outlines]", "p1 a"};
        QTest::newRow("CR, LF and CR LF")
            << utf16le("a\rb\nc\r\nd") << QStringList{"a", "b", "c", "d"};
        // The break at the very end closes "b" and does not add an empty line after it.
        QTest::newRow("blank lines kept") << utf16le("a\r\n\r\nb\n") << QStringList{"a", "", "b"};
        QTest::newRow("stops at U+0000")
            << utf16le("p1 a\r\n") + QByteArray(2, '\0') + utf16le("p2 b\r\n")
            << QStringList{"p1 a"};
        // Four characters take eight bytes; the ninth is half a character and is left out.
        QTest::newRow("odd last byte ignored") << utf16le("p1 a") + "p" << QStringList{"p1 a"};
        QTest::newRow("non-BMP") << utf16le(QString::fromUtf8("p1 \xF0\x9D\x84\x9E"))
                                 << QStringList{QString::fromUtf8("p1 \xF0\x9D\x84\x9E")};
        QTest::newRow("empty") << QByteArray() << QStringList{};
        QTest::newRow("one byte") << QByteArray("p") << QStringList{};
    }
    void decode() {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(qs::decodeExport(bytes), lines);
    }

    // An 8-bit export decodes to characters above U+00FF only: no line is taken.
    void eightBitExportGivesNoBookmarks() {
        // Two bytes are read as one character, so "[O" becomes U+4F5B. No line break and no "p" at
        // the start of a line can come out of it, and the header stays alone.
        const QStringList lines = qs::decodeExport("[Outlines]\r\np1 x22 y0 >A\r\n\t\tp2 B\r\n");
        qs::OutlineText outline;
        outline.addExported(lines, 0, "\t\t");
        QCOMPARE(outline.lines(), QStringList{"[Outlines]\r\n"});
    }

    // Decoding then rewriting carries every character of a line over.
    void roundTrip() {
        const QString line = QString::fromUtf8("\t\tp3 x22 y0 >\xC3\xA9t\xC3\xA9 \xF0\x9F\x93\x96");
        qs::OutlineText outline;
        // The offset of 1 turns p3 into p4, and the two tabs stay as they are with an empty
        // prefix. The header line of the export, with its byte order mark, is dropped on the way.
        outline.addExported(qs::decodeExport(kBom + utf16le("[Outlines]\r\n" + line + "\r\n")), 1,
                            "");
        QCOMPARE(outline.lines().last(),
                 QString::fromUtf8("\t\tp4 x22 y0 >\xC3\xA9t\xC3\xA9 \xF0\x9F\x93\x96\r\n"));
    }
};

QTEST_APPLESS_MAIN(TestMergedOutline)
#include "tst_mergedoutline.moc"
