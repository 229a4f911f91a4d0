/*
 * Tests the reader that turns pdftk's output into a list of page numbers for each source. Bytes go
 * in through feed() in pieces that may end in the middle of a line. current() tells during the
 * join which source was named last, and pages() gives the lists at the end, or no value when the
 * listing does not fit the given files.
 */
#include "core/pipeline/PdftkListing.h"

#include <QtTest>

using Pages = QList<QList<qint64>>;
// Lets the optional list be used as a column of test data.
Q_DECLARE_METATYPE(std::optional<Pages>)

// pdftk's "verbose" listing of a join, read line by line as it streams in: each
// "Adding page N ... from FILE" line belongs to the source given as FILE.
class TestPdftkListing : public QObject {
    Q_OBJECT

private slots:
    void pages_data() {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QByteArray>("listing");
        QTest::addColumn<std::optional<Pages>>("pages");
        const QStringList two{"/w/source-1.pdf", "/w/source-2.pdf"};
        const QByteArray plain = "Creating Output ...\n"
                                 "   Adding page 1 XNORTHX  from /w/source-1.pdf\n"
                                 "   Adding page 2 XNORTHX  from /w/source-1.pdf\n"
                                 "   Adding page 1 XNORTHX  from /w/source-2.pdf\n";
        QTest::newRow("two sources") << two << plain << std::optional(Pages{{1, 2}, {1}});
        // Chopping two bytes takes off the last CR LF, so the final line must count although
        // nothing ends it.
        QTest::newRow("CR LF, no line end at the end")
            << two << QByteArray(plain).replace("\n", "\r\n").chopped(2)
            << std::optional(Pages{{1, 2}, {1}});
        QTest::newRow("no page of the second") << two << plain.left(plain.lastIndexOf("   Adding"))
                                               << std::optional(Pages{{1, 2}, {}});
        // "b a.pdf" ends in "a.pdf", but not after " from ".
        QTest::newRow("one name ends another")
            << QStringList{"a.pdf", "b a.pdf"} << QByteArray("Adding page 1 X from b a.pdf\n")
            << std::optional(Pages{{}, {1}});
        // The text after the last " from " would be "b/2.pdf", which is no given file; the line
        // has to be matched against the known names.
        QTest::newRow("a name holding \" from \"")
            << QStringList{"/a from b/1.pdf", "/a from b/2.pdf"}
            << QByteArray("Adding page 1 X from /a from b/2.pdf\n")
            << std::optional(Pages{{}, {1}});

        // No value at all, unlike an empty list for one source: a listing with one bad line gives
        // no partial result.
        const std::optional<Pages> unreadable;
        // The pages of a source must come in one run; returning to the first after the second
        // makes the listing unreadable.
        QTest::newRow("back to a source before")
            << two << plain + "   Adding page 3 XNORTHX  from /w/source-1.pdf\n"
            << unreadable;
        QTest::newRow("a file not given")
            << two << QByteArray("Adding page 1 X from /w/other.pdf\n") << unreadable;
        QTest::newRow("a page that is not a number")
            << two << QByteArray("Adding page one X from /w/source-1.pdf\n") << unreadable;
        QTest::newRow("page 0") << two << QByteArray("Adding page 0 X from /w/source-1.pdf\n")
                                << unreadable;
    }
    // The listing fed in pieces of every size reads as the whole.
    void pages() {
        QFETCH(QStringList, files);
        QFETCH(QByteArray, listing);
        QFETCH(std::optional<Pages>, pages);
        // Pieces of one byte part each CR from its LF; pieces of seven cut lines at changing
        // places.
        for (const int piece : {1, 7, int(listing.size())}) {
            qs::PdftkListing reader(files);
            for (qsizetype at = 0; at < listing.size(); at += piece)
                reader.feed(listing.mid(at, piece));
            QCOMPARE(reader.pages(), pages);
        }
    }

    void currentSource() {
        qs::PdftkListing reader({"/w/source-1.pdf", "/w/source-2.pdf", "/w/source-3.pdf"});
        // No source has been named yet; otherwise this is an index into the given files.
        QCOMPARE(reader.current(), -1);
        reader.feed("Adding page 1 X from /w/source-1.pdf\nAdding page 1 X from /w/sou");
        // The second line is cut off inside the file name, so the first source stays current until
        // the rest arrives.
        QCOMPARE(reader.current(), 0);
        reader.feed("rce-3.pdf\n");
        // The second source is passed over, so the index comes from the name and not from counting
        // changes.
        QCOMPARE(reader.current(), 2);
    }
};

QTEST_GUILESS_MAIN(TestPdftkListing)
#include "tst_pdftklisting.moc"
