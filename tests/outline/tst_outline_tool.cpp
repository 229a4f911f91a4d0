/*
 * Tests an outline command-line tool from outside: they run it as a process and judge it by exit
 * code, error text and the files it leaves. Most tests build a PDF with PdfFixture, save it in the
 * work folder, export its bookmarks to the PDF's path plus ".ini" or import an outline file, then
 * read the result back with mutool, qpdf or a byte comparison. The test object holds one work
 * folder and a counter for PDF names that its tests share. The round-trip helper relies on an
 * export having run first, because it imports the ".ini" which that export left.
 */
#include "OutlineChecks.h"
#include "PdfFixture.h"
#include "support/MiniPdf.h"
#include "support/TestEnv.h"

#include <QtTest>

#include <functional>

#include <csignal>

#include <qpdf/QPDFPageLabelDocumentHelper.hh>

namespace {

using Build = std::function<void(PdfFixture &)>;

// A file that can't be opened reads as an empty array, so a before-and-after comparison also works
// for a PDF that was never there, as in pdfErrors. It can't tell a missing file from an empty one,
// which is why tests that need a file to be absent ask QFile::exists.
QByteArray readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An outline file as the binder writes it: UTF-16LE, byte-order mark, CR LF.
QByteArray outlineFile(const QStringList &lines) {
    const QString text =
        "[Outlines]\r\n" + (lines.isEmpty() ? QString() : lines.join("\r\n") + "\r\n");
    // utf16() gives code units in the machine's own byte order, which agrees with the FF FE mark
    // on a little-endian machine. size() counts 16-bit units, not characters, so doubling it gives
    // the right byte count for surrogate pairs too.
    return QByteArray("\xFF\xFE") +
           QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

// Wraps a destination as the extra keys that PdfFixture::add takes. Items that need /F, /C or /A
// as well spell out their map instead.
std::map<std::string, QPDFObjectHandle> dest(QPDFObjectHandle destination) {
    return {{"/Dest", destination}};
}

// The result goes under an item's /A key, the other way to give a bookmark a target. The
// destination may be an explicit array or a name, just as under /Dest.
QPDFObjectHandle goTo(QPDFObjectHandle destination) {
    QPDFObjectHandle action = QPDFObjectHandle::newDictionary();
    action.replaceKey("/S", pdfName("/GoTo"));
    action.replaceKey("/D", destination);
    return action;
}

// Exports pdf and checks the file's bytes; returns the bookmark lines.
QStringList exported(const QString &pdf, QString *problem) {
    // An empty result is ambiguous: it is returned for a failed run and is also right for a PDF
    // without bookmarks. Callers therefore look at problem as well as at the lines.
    const ToolRun run = exportOutline(pdf);
    if (run.exitCode != 0) {
        *problem = "export failed: " + run.err;
        // Returning here keeps a leftover or half-made ".ini" from being read as the result of a
        // failed run.
        return {};
    }
    return exportLines(pdf + ".ini", problem);
}

} // namespace

// Qt Test runs the private slots, and calls a slot once for each row that its partner ending in
// _data adds. All rows share this one object and so its work folder; a fixed name such as
// merged.ini is written afresh by each row that uses it.
class TestOutlineTool : public QObject {
    Q_OBJECT

    TestEnv env;
    // Raised before use, so the first path ends in doc1.pdf, and never set back. A number isn't
    // used twice, so an ".ini" left by an earlier row can't pass for the output of a later one.
    int serial = 0;

    // A fresh path in the work folder for one PDF.
    QString newPdf() { return env.work() + QString("/doc%1.pdf").arg(++serial); }

    // The export matches mutool's reading of the same file, and importing it into a copy
    // and exporting again gives the same bytes. mutool leaves some destinations unresolved
    // (names in an unsorted tree) and rejects a file with a page number beyond the last;
    // mutoolReadsSource false skips the first comparison, and the imported copy, which has
    // only explicit destinations, is always compared in full.
    void checkAgainstMutoolAndRoundTrip(const QString &pdf, const QStringList &lines,
                                        bool mutoolReadsSource = true) {
        // A failing QVERIFY2 or QCOMPARE returns from this helper and not from the test that
        // called it. The callers make this their last step, so nothing runs on after a failure
        // here.
        QString why;
        const QList<SeenItem> ours = itemsOfLines(lines);
        if (mutoolReadsSource) {
            QList<SeenItem> theirs = mutoolOutline(pdf);
            // A page of 0 on mutool's side takes our page number, so that item is still compared
            // by its other values but can't fail on its page. The bookmark with the unknown name
            // "nowhere" is such a case: the export writes p1 for it. The loop stops at the shorter
            // list so that neither index runs past its end.
            for (int i = 0; i < qMin(ours.size(), theirs.size()); ++i) {
                if (theirs[i].page == 0)
                    theirs[i].page = ours[i].page;
            }
            QVERIFY2(sameOutline(ours, theirs, &why), qPrintable(why));
        }
        const QString copy = pdf + ".copy.pdf";
        // QFile::copy refuses to overwrite, so an existing copy has to go first.
        QFile::remove(copy);
        QVERIFY(QFile::copy(pdf, copy));
        // The import works on the copy, which leaves the source and its ".ini" untouched for the
        // byte comparison at the end.
        const ToolRun run = importOutline(copy, pdf + ".ini");
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // No page is patched this time: the imported bookmarks must resolve in mutool to the very
        // pages that the lines name.
        QVERIFY2(sameOutline(mutoolOutline(copy), itemsOfLines(lines), &why), qPrintable(why));
        QVERIFY(exportOutline(copy).exitCode == 0);
        // Comparing bytes also covers what stands in the lines beyond title, depth and page:
        // coordinates, zoom, style and colour must all survive the trip through the PDF.
        QCOMPARE(readAll(copy + ".ini"), readAll(pdf + ".ini"));
    }

private slots:
    void exports_data() {
        QTest::addColumn<int>("pages");
        QTest::addColumn<Build>("build");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("mutoolReadsSource");

        // PDF measures y up from the bottom of the page and the lines measure it down from the
        // top. On these pages, 792 high, /XYZ 10 700 becomes x10 y92 and /FitH 500 becomes y292.
        // In /FitR both edges flip: bottom 2 gives b790 and top 400 gives y392.
        QTest::newRow("views, open state, style, colour")
            << 4 << Build([](PdfFixture &f) {
                   // The last argument, false, makes A a closed item, so its line has no "o"
                   // although it has five children. B is added without that argument and its line
                   // does carry the "o".
                   auto a = f.add(
                       {}, "A",
                       dest(pdfDest(f.page(1), "/XYZ", {pdfNumber(10), pdfNumber(700), pdfNull()})),
                       false);
                   f.add(a, "A1", dest(pdfDest(f.page(2), "/Fit")));
                   // In /F, bit value 1 is italic and 2 is bold. The 3 here gives "sbi", the 2 of
                   // A4 gives "sb" and the 1 of B1 gives "si".
                   f.add(a, "A2",
                         {{"/Dest", pdfDest(f.page(0), "/FitH", {pdfNumber(500)})},
                          {"/F", pdfNumber(3)},
                          {"/C", pdfArray({pdfNumber(1), pdfNumber(0), pdfNumber(0)})}});
                   f.add(
                       a, "A3",
                       dest(pdfDest(f.page(2), "/FitR",
                                    {pdfNumber(1), pdfNumber(2), pdfNumber(300), pdfNumber(400)})));
                   // Null coordinates mean "leave as is" and are left out of the line, so only the
                   // page and z1.5 remain.
                   f.add(a, "A4",
                         {{"/Dest",
                           pdfDest(f.page(3), "/XYZ", {pdfNull(), pdfNull(), pdfNumber(1.5)})},
                          {"/F", pdfNumber(2)}});
                   // Each colour part from 0 to 1 is scaled to 255 and written as two hex digits:
                   // 0 gives 00, 0.5 gives 127.5, rounded up to 128 or 80, and 1 gives ff.
                   f.add(a, "A5",
                         {{"/Dest", pdfDest(f.page(3), "/FitBV", {pdfNumber(72)})},
                          {"/C", pdfArray({pdfNumber(0), pdfNumber(0.5), pdfNumber(1)})}});
                   // A zoom of 0 means the same to a viewer as null, yet the line keeps it as z0,
                   // whereas the null zoom of A writes nothing. The export preserves what the PDF
                   // says instead of simplifying it.
                   auto b = f.add({}, "B",
                                  dest(pdfDest(f.page(0), "/XYZ",
                                               {pdfNumber(0), pdfNumber(792), pdfNumber(0)})));
                   f.add(b, "B1",
                         {{"/Dest", pdfDest(f.page(1), "/FitV", {pdfNumber(36)})},
                          {"/F", pdfNumber(1)}});
                   f.add(b, "B2", dest(pdfDest(f.page(1), "/FitBH", {pdfNumber(100)})));
                   f.add(b, "B3", dest(pdfDest(f.page(1), "/FitB")));
               })
            << QStringList{"p2 x10 y92 >A",
                           "\t\tp3 vFit >A1",
                           "\t\tp1 vFitH y292 sbi cff0000 >A2",
                           "\t\tp3 vFitR x1 y392 r300 b790 >A3",
                           "\t\tp4 z1.5 sb >A4",
                           "\t\tp4 vFitBV x72 c0080ff >A5",
                           "p1 x0 y0 z0 o >B",
                           "\t\tp2 vFitV x36 si >B1",
                           "\t\tp2 vFitBH y692 >B2",
                           "\t\tp2 vFitB >B3"}
            << true;

        // This row is still compared with mutool, although its name tree is out of order: a name
        // that mutool leaves at page 0 takes the export's page in the comparison. The expected
        // lines below are what pins those pages down.
        QTest::newRow("named destinations: unsorted tree, /D dictionaries, old /Dests")
            << 4 << Build([](PdfFixture &f) {
                   QPDF &pdf = f.pdf();
                   // A name may stand for a dictionary that holds the destination under /D instead
                   // of for the array itself; "alpha" tests that extra step.
                   auto withD = QPDFObjectHandle::newDictionary();
                   withD.replaceKey(
                       "/D", pdfDest(f.page(1), "/XYZ", {pdfNumber(0), pdfNumber(792), pdfNull()}));
                   auto kid1 = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
                   // "zeta" stands before "alpha" and the node has no /Limits, so a search that
                   // trusts the sort order can miss either name. Both must still be found.
                   kid1.replaceKey("/Names",
                                   pdfArray({pdfString("zeta"), pdfDest(f.page(2), "/Fit"),
                                             pdfString("alpha"), withD}));
                   auto kid2 = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
                   kid2.replaceKey(
                       "/Names",
                       pdfArray({pdfString("mid"), pdfDest(f.page(3), "/FitH", {pdfNumber(792)})}));
                   auto tree = QPDFObjectHandle::newDictionary();
                   tree.replaceKey("/Kids", pdfArray({kid1, kid2}));
                   auto names = QPDFObjectHandle::newDictionary();
                   names.replaceKey("/Dests", tree);
                   pdf.getRoot().replaceKey("/Names", names);
                   // The catalog's own /Dests dictionary is the older form of named destination.
                   // Its keys are name objects, so the bookmark below refers to it with /old and
                   // not with a string.
                   auto oldDests = QPDFObjectHandle::newDictionary();
                   oldDests.replaceKey("/old", pdfDest(f.page(0), "/Fit"));
                   pdf.getRoot().replaceKey("/Dests", oldDests);

                   f.add({}, "alpha", dest(pdfString("alpha")));
                   f.add({}, "zeta", dest(pdfString("zeta")));
                   f.add({}, "mid by GoTo", {{"/A", goTo(pdfString("mid"))}});
                   f.add({}, "old name", dest(pdfName("/old")));
                   // This name is in neither table. The bookmark isn't dropped: it is written as
                   // page 1 with no view.
                   f.add({}, "missing name", dest(pdfString("nowhere")));
               })
            << QStringList{"p2 x0 y0 >alpha", "p3 vFit >zeta", "p4 vFitH y0 >mid by GoTo",
                           "p1 vFit >old name", "p1 >missing name"}
            << true;

        QTest::newRow("GoTo actions, page numbers, items without a destination")
            << 3 << Build([](PdfFixture &f) {
                   f.add({}, "goto", {{"/A", goTo(pdfDest(f.page(2), "/Fit"))}});
                   // A page given as a number counts from 0, so 1 means the second page and the
                   // line says p2.
                   f.add({}, "page number", dest(pdfDest(pdfNumber(1), "/Fit")));
                   // With three pages, 9 points past the end. The line falls back to p1 and drops
                   // /Fit, as for a name that isn't found. This item is why the row skips mutool's
                   // reading of the source.
                   f.add({}, "page number out of range", dest(pdfDest(pdfNumber(9), "/Fit")));
                   auto uri = QPDFObjectHandle::newDictionary();
                   uri.replaceKey("/S", pdfName("/URI"));
                   uri.replaceKey("/URI", pdfString("https://example.org/"));
                   // A web link has no page in this document, so X borrows the page of the first
                   // item below it that has one. The search goes down before it goes across: X and
                   // Y both take p3 from Z, not p2 from Y2.
                   auto x = f.add({}, "X", {{"/A", uri}});
                   auto y = f.add(x, "Y");
                   f.add(y, "Z", dest(pdfDest(f.page(2), "/Fit")));
                   f.add(x, "Y2", dest(pdfDest(f.page(1), "/Fit")));
                   // With no target and no children to borrow from, W is written as p1.
                   f.add({}, "W");
                   // The array looks like a destination, but its first element is the catalog and
                   // not a page, so the item is treated as having no target.
                   f.add({}, "not a page", dest(pdfArray({f.pdf().getRoot(), pdfName("/Fit")})));
               })
            << QStringList{"p3 vFit >goto",
                           "p2 vFit >page number",
                           "p1 >page number out of range",
                           "p3 o >X",
                           "\t\tp3 o >Y",
                           "\t\t\t\tp3 vFit >Z",
                           "\t\tp2 vFit >Y2",
                           "p1 >W",
                           "p1 >not a page"}
            << false;

        QTest::newRow("titles: encodings and control characters")
            << 1 << Build([](PdfFixture &f) {
                   auto d = dest(pdfDest(f.page(0), "/Fit"));
                   // The length is passed because the bytes contain a zero, at which a plain C
                   // string would end. After the FE FF mark come 0124, 00E9 and the surrogate pair
                   // D83D DE00, which must join to the single character U+1F600.
                   f.add({}, std::string("\xFE\xFF\x01\x24\x00\xE9\xD8\x3D\xDE\x00", 10), d);
                   // The same kind of text with its bytes swapped and an FF FE mark: a reader that
                   // assumes big-endian would give other characters.
                   f.add({}, std::string("\xFF\xFE\xE9\x00\x3D\xD8\x00\xDE", 8), d);
                   f.add({}, "\xEF\xBB\xBF\xC3\xA9 utf8", d);
                   // Without a mark the title is in PDFDocEncoding, where 80 is a bullet and E9 is
                   // an e with an acute accent.
                   f.add({}, "\x80 bullet \xE9", d);
                   // A bookmark must stay on one line, so CR, LF and tab each become one space.
                   f.add({}, "a\rb\nc\td", d);
                   // The literal is split after the \x00 escapes because a following "a" or "b"
                   // would be read as another hex digit. The text is a, U+000B, b, U+2028; both
                   // the vertical tab and the line separator become spaces, which gives "a b "
                   // with a space at its end.
                   f.add({},
                         std::string("\xFE\xFF\x00"
                                     "a\x00\x0b\x00"
                                     "b\x20\x28",
                                     10),
                         d);
                   // The first ">" in a line ends the fields and begins the title. A title with
                   // its own ">" and trailing spaces must come through unchanged, so neither may
                   // be split on or trimmed.
                   f.add({}, "x > y  ", d);
               })
            << QStringList{"p1 vFit >\u0124\u00e9\U0001F600",
                           "p1 vFit >\u00e9\U0001F600",
                           "p1 vFit >\u00e9 utf8",
                           "p1 vFit >\u2022 bullet \u00e9",
                           "p1 vFit >a b c d",
                           "p1 vFit >a b ",
                           "p1 vFit >x > y  "}
            << true;

        // Having no bookmarks is not an error: the export must succeed and give no lines, and
        // importing that file must work too.
        QTest::newRow("no outline") << 2 << Build([](PdfFixture &) {}) << QStringList{} << true;
        QTest::newRow("outline without items")
            << 2 << Build([](PdfFixture &f) { f.outlines(); }) << QStringList{} << true;
    }
    void exports() {
        QFETCH(int, pages);
        QFETCH(Build, build);
        QFETCH(QStringList, lines);
        QFETCH(bool, mutoolReadsSource);
        PdfFixture fixture(pages);
        build(fixture);
        const QString pdf = newPdf();
        fixture.save(pdf.toStdString());
        QString problem;
        const QStringList got = exported(pdf, &problem);
        // Checked ahead of the lines, so that a failed export reports the tool's message and not
        // just a list that differs.
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(got, lines);
        checkAgainstMutoolAndRoundTrip(pdf, got, mutoolReadsSource);
    }

    // A /Next loop among children and a /First back to an ancestor end at the repeated
    // item, with a warning unless -q.
    void loopsEnd() {
        PdfFixture f(2);
        f.add({}, "A", dest(pdfDest(f.page(0), "/Fit")));
        auto p = f.add({}, "P", dest(pdfDest(f.page(1), "/Fit")));
        auto c1 = f.add(p, "c1", dest(pdfDest(f.page(1), "/Fit")));
        auto c2 = f.add(p, "c2", dest(pdfDest(f.page(0), "/Fit")));
        // Together these links make two loops: c1, c2, c1 through /Next, and P, c1, P through
        // /First. The walk writes A, P and c1, stops at the repeated P, goes on to c2 and stops at
        // the repeated c1, so each item appears once.
        c2.replaceKey("/Next", c1);
        c1.replaceKey("/First", p);
        c1.replaceKey("/Last", p);
        const QString pdf = newPdf();
        f.save(pdf.toStdString());

        // The arguments are spelled out to leave -q off; with it the warning would not be printed.
        const ToolRun loud = runOutlineTool({pdf, "-tf", ">", "-tm", "o", "-M", "auto"});
        QCOMPARE(loud.exitCode, 0);
        QVERIFY2(loud.err.contains("warning") && loud.err.contains(pdf), qPrintable(loud.err));
        const ToolRun quiet = exportOutline(pdf);
        QCOMPARE(quiet.exitCode, 0);
        QCOMPARE(quiet.err, QString());
        QString problem;
        // c1 has no "o" in its line although it has a /First: its only child was the repeated P,
        // so it ends up without children.
        QCOMPARE(exportLines(pdf + ".ini", &problem),
                 (QStringList{"p1 vFit >A", "p2 vFit o >P", "\t\tp2 vFit >c1", "\t\tp1 vFit >c2"}));
    }

    void largeOutlines_data() {
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("nested");
        // Past the deepest level the export writes, and a long chain of siblings; the
        // larger sizes (10,000 levels, 100,000 items) are timed by bench_outline.
        QTest::newRow("1,050 levels deep") << 1050 << true;
        // Siblings are a different strain from depth: here the items form one long /Next chain at
        // the top level.
        QTest::newRow("2,000 items") << 2000 << false;
    }
    void largeOutlines() {
        QFETCH(int, items);
        QFETCH(bool, nested);
        PdfFixture f(3);
        QPDFObjectHandle parent;
        for (int i = 0; i < items; ++i) {
            // Built with append: GCC 12 warns falsely (-Wrestrict) on "T" + std::to_string(i).
            std::string title = "T";
            title.append(std::to_string(i));
            auto item = f.add(nested ? parent : QPDFObjectHandle(), title,
                              dest(pdfDest(f.page(i % 3), "/Fit")));
            // Kept in both modes but passed to add only when nested, where each item becomes the
            // child of the one before it. Otherwise the empty handle puts the item at the top
            // level.
            parent = item;
        }
        const QString pdf = newPdf();
        f.save(pdf.toStdString());
        QString problem;
        const QStringList lines = exported(pdf, &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(lines.size(), items);
        // The last item is the deepest (or the last sibling): a leaf on page items % 3.
        // Items deeper than level 1000 are written at level 1000, so the file grows with
        // the outline, not with the square of its depth.
        const int last = items - 1;
        // A level is two tabs. For 1,050 nested items the last is T1049 with 2000 tabs on page
        // 1049 % 3 + 1 = 3; for 2,000 siblings it is T1999 with no tabs on page 2.
        const QString tabs = nested ? QString(2 * qMin(last, 1000), '\t') : QString();
        QCOMPARE(lines.last(), tabs + QString("p%1 vFit >T%2").arg(last % 3 + 1).arg(last));
        if (nested) {
            QCOMPARE(lines[1], QString("\t\tp2 vFit o >T1"));
            // T1000 has no "o" although it has a child in the PDF: the items below it are written
            // at its own level, so in the file it is a leaf. T1001 follows with the same 2000
            // tabs.
            QCOMPARE(lines[1000], QString(2000, '\t') + "p2 vFit >T1000");
            QCOMPARE(lines[1001], QString(2000, '\t') + "p3 vFit >T1001");
            // A line at level 1000 has 2000 tabs, which take 4000 bytes in UTF-16. The other 100
            // bytes per item leave room for the page, view, title and line end.
            QVERIFY(QFileInfo(pdf + ".ini").size() < qint64(items) * 4100);
            const ToolRun loud = runOutlineTool({pdf, "-tf", ">", "-tm", "o", "-M", "auto"});
            QCOMPARE(loud.exitCode, 0);
            // Levels count from 0, so T1000 is the deepest item kept at its own level. T1001 to
            // T1049 lie beyond it: 1050 - 1001 = 49 bookmarks.
            QVERIFY2(loud.err.contains("warning: " + pdf + ": " + QString::number(items - 1001) +
                                       " bookmarks nest deeper than level 1000"),
                     qPrintable(loud.err));
        }
        // mutool sees the source's full depth; the round trip keeps the bounded one.
        checkAgainstMutoolAndRoundTrip(pdf, lines, !nested);
    }

    // The binder's merged file replaces the whole outline of pdftk's output: old items go,
    // the tree follows the depths, /Count follows open states, everything else stays.
    void importReplacesTheOutline() {
        PdfFixture f(12);
        QPDF &pdf = f.pdf();
        // Old items that must be gone afterwards. Their titles occur nowhere in the merged file,
        // so any that survived would show in mutool's list.
        f.add({}, "old flat 1", dest(pdfDest(f.page(0), "/Fit")));
        f.add({}, "old flat 2", dest(pdfDest(f.page(5), "/Fit")));
        auto names = QPDFObjectHandle::newDictionary();
        auto tree = QPDFObjectHandle::newDictionary();
        tree.replaceKey("/Names", pdfArray({pdfString("kept"), pdfDest(f.page(3), "/Fit")}));
        names.replaceKey("/Dests", tree);
        pdf.getRoot().replaceKey("/Names", names);
        auto labels = QPDFObjectHandle::newDictionary();
        auto roman = QPDFObjectHandle::newDictionary();
        roman.replaceKey("/S", pdfName("/r"));
        labels.replaceKey("/Nums", pdfArray({pdfNumber(0), roman}));
        pdf.getRoot().replaceKey("/PageLabels", labels);
        auto link = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        link.replaceKey("/Type", pdfName("/Annot"));
        link.replaceKey("/Subtype", pdfName("/Link"));
        link.replaceKey("/Rect",
                        pdfArray({pdfNumber(0), pdfNumber(0), pdfNumber(10), pdfNumber(10)}));
        // The link refers to its target by name, so it works after the import only if the name
        // tree in the catalog survives as well.
        link.replaceKey("/Dest", pdfString("kept"));
        f.page(1).replaceKey("/Annots", pdfArray({link}));
        auto info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        info.replaceKey("/Title", pdfString("Kept title"));
        pdf.getTrailer().replaceKey("/Info", info);
        const QString out = newPdf();
        // Object streams need a cross-reference stream, so this is not the plain-table file that
        // importAppendsToAPlainFile covers. The end of the test checks that they are still there.
        f.save(out.toStdString(), PdfFixture::Encryption::None, qpdf_o_generate);

        // Depth comes from the tabs and the open state from "o". The last line jumps from depth 0
        // to depth 2, which no tree can hold, so the item becomes a direct child of Introduction
        // at depth 1.
        const QString merged =
            env.writeFile("merged.ini", outlineFile({
                                            "p1 x22 y0 o >A",
                                            "\t\tp2 x90 y72 o >A1",
                                            "\t\t\t\tp3 >A11",
                                            "\t\t\t\tp4 vFit >A12",
                                            "\t\tp5 >A2",
                                            "p6 x22 y0 >B",
                                            "\t\tp7 >B1",
                                            "\t\tp8 o >B2",
                                            "\t\t\t\tp9 >B21",
                                            "p12 x22 y0 >Introduction",
                                            "\t\t\t\tp10 >jump from depth 0 to 2 makes a child",
                                        }));
        // The "2" is the page-mode code, which sets /PageMode to /UseOutlines.
        const ToolRun run = importOutline(out, merged, "2");
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));

        QString why;
        // The fourth value is '-' for an open parent, '+' for a closed one and '|' for an item
        // without children. B and Introduction have children but no "o", hence '+'.
        QVERIFY2(sameOutline(mutoolOutline(out),
                             {{0, "A", 1, '-'},
                              {1, "A1", 2, '-'},
                              {2, "A11", 3, '|'},
                              {2, "A12", 4, '|'},
                              {1, "A2", 5, '|'},
                              {0, "B", 6, '+'},
                              {1, "B1", 7, '|'},
                              {1, "B2", 8, '-'},
                              {2, "B21", 9, '|'},
                              {0, "Introduction", 12, '+'},
                              {1, "jump from depth 0 to 2 makes a child", 10, '|'}},
                             &why),
                 qPrintable(why));

        QPDF result;
        result.processFile(out.toLocal8Bit().constData());
        QPDFObjectHandle root = result.getRoot();
        QPDFObjectHandle outlines = root.getKey("/Outlines");
        // The root counts the items visible when the file is opened. B and Introduction are
        // closed, so they count themselves but not what lies under them.
        QCOMPARE(outlines.getKey("/Count").getIntValue(),
                 7LL); // A, A1, A11, A12, A2, B, Introduction
        QPDFObjectHandle a = outlines.getKey("/First");
        // A is open and so is A1, so A's count takes in its grandchildren: A1, A11, A12 and A2.
        QCOMPARE(a.getKey("/Count").getIntValue(), 4LL);
        QPDFObjectHandle b = a.getKey("/Next");
        // A closed item stores a negative count, whose size is the number of items that opening it
        // would show. B2 below it is open, so B1, B2 and B21 make 3.
        QCOMPARE(b.getKey("/Count").getIntValue(), -3LL);
        // Object numbers are compared because a link must lead to the very same object, not to one
        // with equal contents.
        QCOMPARE(b.getKey("/Prev").getObjGen(), a.getObjGen());
        QCOMPARE(b.getKey("/Parent").getObjGen(), outlines.getObjGen());
        QCOMPARE(b.getKey("/Last").getKey("/Count").getIntValue(), 1LL);
        QPDFObjectHandle intro = outlines.getKey("/Last");
        QCOMPARE(intro.getKey("/Count").getIntValue(), -1LL);
        QPDFObjectHandle introDest = intro.getKey("/Dest");
        // Page 12 is index 11. The line's y0 is the top edge, so it turns back into 792 - 0 = 792,
        // and the zoom missing from the line becomes null.
        QCOMPARE(introDest.unparse(), pdfDest(result.getAllPages()[11], "/XYZ",
                                              {pdfNumber(22), pdfNumber(792), pdfNull()})
                                          .unparse());
        QCOMPARE(root.getKey("/PageMode").getName(), std::string("/UseOutlines"));
        QVERIFY(root.getKey("/PageLabels").isDictionary());
        QVERIFY(root.getKey("/Names").getKey("/Dests").isDictionary());
        QPDFObjectHandle page2 = result.getAllPages()[1];
        QCOMPARE(page2.getKey("/Annots").getArrayItem(0).getKey("/Dest").getStringValue(),
                 std::string("kept"));
        QCOMPARE(result.getTrailer().getKey("/Info").getKey("/Title").getStringValue(),
                 std::string("Kept title"));
        // The dictionary of an object stream is written uncompressed even when its contents are
        // packed, so searching the raw bytes finds it.
        QVERIFY2(readAll(out).contains("/ObjStm"), "object streams kept");
    }

    // A file with a plain cross-reference table keeps every byte: the new outline is
    // appended as an update, and a second import appends another. Readers take the
    // newest outline and find nothing to repair; no old item is reachable.
    void importAppendsToAPlainFile() {
        PdfFixture f(3);
        f.add({}, "old", dest(pdfDest(f.page(0), "/Fit")));
        const QString out = newPdf();
        f.save(out.toStdString());
        // The exact bytes serve as the prefix that the updated file must begin with.
        const QByteArray original = readAll(out);

        ToolRun run =
            importOutline(out, env.writeFile("first.ini", outlineFile({"p2 >First"})), "2");
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        const QByteArray once = readAll(out);
        // Since the old bytes stay in front, their offsets in the old cross-reference table remain
        // right.
        QVERIFY(once.startsWith(original));
        run = importOutline(
            out, env.writeFile("second.ini", outlineFile({"p3 >Second", "\t\tp1 >Child"})), "0");
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // The second update goes after the first, so the file must begin with the first result and
        // not merely with the original.
        QVERIFY(readAll(out).startsWith(once));

        QString why;
        QVERIFY2(
            sameOutline(mutoolOutline(out), {{0, "Second", 3, '+'}, {1, "Child", 1, '|'}}, &why),
            qPrintable(why));
        QPDF result;
        result.processFile(out.toLocal8Bit().constData());
        // qpdf notes a warning when it has to rebuild or patch a file, so having none shows that
        // the appended table and its offsets are right.
        QVERIFY(!result.anyWarnings());
        // The second import passed "0" after the first had passed "2"; the later value wins.
        QCOMPARE(result.getRoot().getKey("/PageMode").getName(), std::string("/UseNone"));
        QCOMPARE(result.getAllPages().size(), std::size_t(3));
        QProcess check;
        check.start("qpdf", {"--check", out});
        // The -1 means waiting without a time limit, so a slow check can't be cut short before its
        // exit code is read.
        check.waitForFinished(-1);
        QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());
    }

    void importPageModeAndEmptyOutline_data() {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("pageMode");
        QTest::newRow("2") << "2"
                           << "/UseOutlines";
        QTest::newRow("0") << "0"
                           << "/UseNone";
    }
    void importPageModeAndEmptyOutline() {
        QFETCH(QString, code);
        QFETCH(QString, pageMode);
        PdfFixture f(2);
        f.add({}, "old", dest(pdfDest(f.page(0), "/Fit")));
        const QString out = newPdf();
        f.save(out.toStdString());
        // The outline file holds its heading and no bookmarks, which is valid input and not an
        // error. The old outline goes and nothing replaces it.
        const ToolRun run = importOutline(out, env.writeFile("empty.ini", outlineFile({})), code);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QPDF result;
        result.processFile(out.toLocal8Bit().constData());
        QCOMPARE(QString::fromStdString(result.getRoot().getKey("/PageMode").getName()), pageMode);
        // The key itself is gone, not left pointing at an empty outline, while /PageMode is still
        // set to what the code asks for.
        QVERIFY(!result.getRoot().hasKey("/Outlines"));
    }

    // Every failure exits 1 with one line naming the file and the reason, and the PDF
    // keeps every byte.
    void importErrorsKeepThePdf_data() {
        QTest::addColumn<QByteArray>("outline");
        QTest::addColumn<QString>("message");
        QTest::newRow("page beyond the last")
            << outlineFile({"p1 >a", "p4 >b"})
            << "merged.ini: bookmark 2 (\"b\") points at page 4, but the document has 3 pages";
        QTest::newRow("odd tabs") << outlineFile({"p1 >a", "\tp2 >b"})
                                  << "merged.ini: line 3: an odd number of tabs";
        QTest::newRow("page not a number")
            << outlineFile({"px >a"}) << "merged.ini: line 2: page \"x\" is not a page number";
        // A null array tells the test to write no file and to pass the path of one that doesn't
        // exist.
        QTest::newRow("no outline file") << QByteArray() << "missing.ini: not found";
        QTest::newRow("empty outline file") << QByteArray("") << "merged.ini: not an outline file";
    }
    void importErrorsKeepThePdf() {
        QFETCH(QByteArray, outline);
        QFETCH(QString, message);
        PdfFixture f(3);
        f.add({}, "old", dest(pdfDest(f.page(0), "/Fit")));
        const QString out = newPdf();
        f.save(out.toStdString());
        const QByteArray before = readAll(out);
        const QString file =
            outline.isNull() ? env.work() + "/missing.ini" : env.writeFile("merged.ini", outline);
        const ToolRun run = importOutline(out, file);
        QCOMPARE(run.exitCode, 1);
        // One line feed in all means that the message is a single line with its end, with no
        // second line of warnings or usage.
        QVERIFY2(run.err.contains(message) && run.err.count('\n') == 1, qPrintable(run.err));
        QCOMPARE(readAll(out), before);
    }

    // qpdf makes objects of its own while it reads these page trees (a copy of the page
    // listed twice, the page written in /Kids); the outline never takes their numbers and
    // every page stays. A tree whose /Count is not the pages qpdf finds is refused, the
    // file kept: readers that trust the count would show the bookmarks on other pages.
    void importOnOddPageTrees_data() {
        using minipdf::OddTree;
        QTest::addColumn<QByteArray>("pdf");
        // mutool's page widths tell the pages apart, so the list shows their order and identity as
        // well as their number. In the first row the third page has width 201 again because it is
        // the first page listed a second time.
        QTest::addColumn<QList<int>>("widths"); // read back by mutool; none: refused
        QTest::addColumn<QString>("refusal");
        QTest::newRow("page listed twice")
            << minipdf::oddTree(OddTree::SharedPage) << QList<int>{201, 202, 201} << QString();
        QTest::newRow("page written in /Kids")
            << minipdf::oddTree(OddTree::DirectPage) << QList<int>{201, 202, 203} << QString();
        QTest::newRow("page with kids")
            << minipdf::oddTree(OddTree::PageWithKids) << QList<int>{201, 203, 204} << QString();
        QTest::newRow("page with empty kids")
            << minipdf::oddTree(OddTree::PageWithEmptyKids) << QList<int>{}
            << "its page tree claims 3 pages and holds 2; readers would not agree on its pages";
        // The second argument sets the /Count that the tree claims, here 2 for a tree with three
        // pages. A count that is too low is refused just like one that is too high.
        QTest::newRow("/Count below the pages")
            << minipdf::oddTree(OddTree::PageWithKids, 2) << QList<int>{}
            << "its page tree claims 2 pages and holds 3";
    }
    void importOnOddPageTrees() {
        QFETCH(QByteArray, pdf);
        QFETCH(QList<int>, widths);
        QFETCH(QString, refusal);
        const QString out = newPdf();
        // writeFile takes a name within the work folder, so the folder is cut off the path that
        // newPdf gave.
        env.writeFile(QFileInfo(out).fileName(), pdf);
        const QString merged =
            env.writeFile("odd.ini", outlineFile({"p1 o >A", "\t\tp2 >A1", "p3 >C"}));
        const ToolRun run = importOutline(out, merged);
        // A row with a refusal must fail and leave the bytes alone; the others must succeed and
        // keep three pages in the expected order.
        if (!refusal.isEmpty()) {
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.err.startsWith("quiresmith-outline: " + out + ": " + refusal) &&
                         run.err.count('\n') == 1,
                     qPrintable(run.err));
            QCOMPARE(readAll(out), pdf);
        } else {
            QVERIFY2(run.exitCode == 0, qPrintable(run.err));
            QCOMPARE(minipdf::pageWidths(out), widths);
            QCOMPARE(minipdf::qpdfPageCount(out), 3);
            QString why;
            QVERIFY2(sameOutline(mutoolOutline(out),
                                 {{0, "A", 1, '-'}, {1, "A1", 2, '|'}, {0, "C", 3, '|'}}, &why),
                     qPrintable(why));
        }
        // Checked after success and refusal alike: no temporary file may stay behind. Its name
        // begins with a dot, so the listing has to ask for hidden files.
        QCOMPARE(QDir(env.work())
                     .entryList(QStringList{".quiresmith-outline-*"}, QDir::Hidden | QDir::Files),
                 QStringList());
    }

    // Failures of the PDF itself, for both command lines.
    void pdfErrors_data() {
        QTest::addColumn<QByteArray>("content"); // null: no file
        QTest::addColumn<int>("encryption");
        QTest::addColumn<QString>("reason");
        QTest::newRow("not found") << QByteArray() << 0 << "not found";
        QTest::newRow("not a PDF") << QByteArray("hello\n") << 0 << "not a PDF";
        QTest::newRow("empty") << QByteArray("") << 0 << "not a PDF";
        QTest::newRow("damaged beyond repair")
            << QByteArray("%PDF-1.4\ngarbage\n") << 0 << "damaged beyond repair";
        // A nonzero encryption makes the test build its own PDF, so the "-" is never written to a
        // file.
        QTest::newRow("user password")
            << QByteArray("-") << int(PdfFixture::Encryption::UserPassword) << "needs a password";
    }
    void pdfErrors() {
        QFETCH(QByteArray, content);
        QFETCH(int, encryption);
        QFETCH(QString, reason);
        const QString pdf = newPdf();
        if (encryption) {
            PdfFixture f(1);
            f.add({}, "x", dest(pdfDest(f.page(0), "/Fit")));
            f.save(pdf.toStdString(), PdfFixture::Encryption(encryption));
        } else if (!content.isNull()) {
            env.writeFile(QFileInfo(pdf).fileName(), content);
        }
        // For the "not found" row this is empty and must still be empty at the end.
        const QByteArray before = readAll(pdf);
        // One line: the file, the reason, and for damage qpdf's words in parentheses.
        const QString expected = "quiresmith-outline: " + pdf + ": " + reason;
        // The export runs first and must fail without leaving an ".ini" beside the PDF.
        const ToolRun exportRun = exportOutline(pdf);
        QCOMPARE(exportRun.exitCode, 1);
        QVERIFY2(exportRun.err.startsWith(expected) && exportRun.err.count('\n') == 1,
                 qPrintable(exportRun.err));
        QVERIFY(!QFile::exists(pdf + ".ini"));
        // The outline file is a valid one, so a failure here can come only from the PDF, and both
        // commands must report it with the same beginning.
        const ToolRun importRun =
            importOutline(pdf, env.writeFile("one.ini", outlineFile({"p1 >x"})));
        QCOMPARE(importRun.exitCode, 1);
        QVERIFY2(importRun.err.startsWith(expected) && importRun.err.count('\n') == 1,
                 qPrintable(importRun.err));
        QCOMPARE(readAll(pdf), before);
    }

    // One run exports several sources, each to the bytes a run of its own writes; the
    // first source that fails ends it, named, and the sources after it get no export.
    void severalExportsInOneRun() {
        QStringList pdfs;
        for (int i = 0; i < 3; ++i) {
            PdfFixture f(2);
            auto top =
                f.add({}, QString("Top %1").arg(i).toStdString(), dest(pdfDest(f.page(1), "/Fit")));
            f.add(top, "Child", dest(pdfDest(f.page(0), "/FitH", {pdfNumber(100)})));
            pdfs.append(newPdf());
            f.save(pdfs.last().toStdString());
        }
        // Holds what separate runs write, as the measure for the combined run. Each ".ini" is
        // deleted once it is read, so the combined run has to produce all of them anew.
        QList<QByteArray> alone;
        for (const QString &pdf : pdfs) {
            QCOMPARE(exportOutline(pdf).exitCode, 0);
            alone.append(readAll(pdf + ".ini"));
            QFile::remove(pdf + ".ini");
        }
        ToolRun run =
            runOutlineTool(pdfs + QStringList{"-tf", ">", "-tm", "o", "-M", "auto", "-q"});
        QCOMPARE(run.exitCode, 0);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(readAll(pdfs[i] + ".ini"), alone[i]);
            // Clears the outputs again, so that any ".ini" found after the next run was written by
            // that run.
            QFile::remove(pdfs[i] + ".ini");
        }

        const QString broken = env.writeFile("broken.pdf", "%PDF-1.4\ngarbage\n");
        // The broken file stands in the middle on purpose: the source before it must have its full
        // export and the one after it must have none.
        run = runOutlineTool({pdfs[0], broken, pdfs[1], "-tf", ">", "-q"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.startsWith("quiresmith-outline: " + broken + ": "), qPrintable(run.err));
        QCOMPARE(readAll(pdfs[0] + ".ini"), alone[0]);
        QVERIFY(!QFile::exists(broken + ".ini"));
        QVERIFY(!QFile::exists(pdfs[1] + ".ini"));
    }

    // Damage that qpdf repairs: the tool works, with qpdf's warnings unless -q.
    void repairedDamage() {
        PdfFixture f(2);
        f.add({}, "x", dest(pdfDest(f.page(1), "/Fit")));
        const QString pdf = newPdf();
        f.save(pdf.toStdString());
        QByteArray bytes = readAll(pdf);
        // Twelve bytes cover "startxref", its line feed and the first two digits of the offset.
        // Putting a 9 in place of those digits makes the offset wrong, 1234 turning into 934 for
        // instance, while the table itself stays whole for qpdf to find.
        bytes.replace(bytes.lastIndexOf("startxref"), 12, "startxref\n9");
        env.writeFile(QFileInfo(pdf).fileName(), bytes);
        // Run without -q, so that qpdf's warning about the repair reaches the error output.
        const ToolRun loud = runOutlineTool({pdf, "-tf", ">"});
        QCOMPARE(loud.exitCode, 0);
        QVERIFY2(loud.err.contains("WARNING"), qPrintable(loud.err));
        const ToolRun quiet = exportOutline(pdf);
        QCOMPARE(quiet.exitCode, 0);
        QCOMPARE(quiet.err, QString());
        QString problem;
        QCOMPARE(exportLines(pdf + ".ini", &problem), QStringList{"p2 vFit >x"});
        // The import has to work on the damaged file too, and takes the outline that was just
        // exported from it.
        const ToolRun import = importOutline(pdf, pdf + ".ini");
        QVERIFY2(import.exitCode == 0, qPrintable(import.err));
        QCOMPARE(mutoolOutline(pdf).size(), 1);
    }

    // An owner password alone opens the file; the result keeps its encryption.
    void encryptionKept() {
        PdfFixture f(2);
        f.add({}, "x", dest(pdfDest(f.page(1), "/Fit")));
        const QString pdf = newPdf();
        f.save(pdf.toStdString(), PdfFixture::Encryption::OwnerPasswordOnly);
        QString problem;
        const QStringList lines = exported(pdf, &problem);
        QCOMPARE(lines, QStringList{"p2 vFit >x"});
        const ToolRun run = importOutline(pdf, env.writeFile("enc.ini", outlineFile({"p1 >new"})));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QPDF result;
        result.processFile(pdf.toLocal8Bit().constData());
        // No password is given when the file is read back, so this also shows that it still opens
        // without one.
        QVERIFY(result.isEncrypted());
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(mutoolOutline(pdf), (QList<SeenItem>{{0, "new", 1, '|'}}));
    }

    // A write that fails (here: past a file-size limit) leaves the file as it was.
    void failedWriteKeepsTheFile() {
        PdfFixture f(1);
        f.add({}, "x", dest(pdfDest(f.page(0), "/Fit")));
        std::string noise(300000, '\0');
        // A fixed start gives the same bytes on every run. The multiplication wraps around, which
        // is well defined for unsigned, and the top byte is taken because the low bits of such a
        // generator repeat after a short while.
        unsigned state = 1;
        for (char &c : noise) // incompressible, so the file stays large
            c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
        f.page(0).replaceKey("/Contents", f.pdf().newStream(noise));
        const QString out = newPdf();
        f.save(out.toStdString());
        const QByteArray before = readAll(out);
        // Makes sure that the PDF is longer than the limit of 100 blocks of 512 bytes passed to
        // runOutlineTool below. With a smaller file the write might succeed and the test would
        // prove nothing.
        QVERIFY(before.size() > 100 * 512);
        const QString merged = env.writeFile("limit.ini", outlineFile({"p1 >new"}));
        const QStringList args{out, "-PM", "2", "-tf", merged, "-tm", "o", "-q"};
        const ToolRun run = runOutlineTool(args, 100);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(
            run.err.startsWith("quiresmith-outline: " + out + ": cannot write: File too large"),
            qPrintable(run.err));
        QCOMPARE(readAll(out), before);

        // An export is far smaller than the PDF, so its limit is 0, where even the first byte
        // fails. The limit applies to writing, so the tool can still read the large PDF.
        const ToolRun exportRun =
            runOutlineTool({out, "-tf", ">", "-tm", "o", "-M", "auto", "-q"}, 0);
        QCOMPARE(exportRun.exitCode, 1);
        QVERIFY2(exportRun.err.startsWith("quiresmith-outline: " + out +
                                          ".ini: cannot write: File too large"),
                 qPrintable(exportRun.err));
        // Neither a partial export nor a temporary file may remain from either failure.
        QVERIFY(!QFile::exists(out + ".ini"));
        QVERIFY(QDir(env.work())
                    .entryList(QStringList{".quiresmith-outline-*"}, QDir::Hidden | QDir::Files)
                    .isEmpty());
    }

    // A tool stopped halfway (a Cancel in the binder, Ctrl-C) removes its temporary file:
    // the folder beside the source or the output is as it was.
    void stoppedWhileWritingLeavesNoTemporaryFile_data() {
        QTest::addColumn<int>("signo");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
    }
    void stoppedWhileWritingLeavesNoTemporaryFile() {
        QFETCH(int, signo);
        PdfFixture f(1);
        // The many items lengthen the export, and with it the time in which a signal can land.
        for (int i = 0; i < 10000; ++i)
            f.add({}, "a long enough title to take its time", dest(pdfDest(f.page(0), "/Fit")));
        // A folder of its own, so that files from other tests don't appear in the listings. It is
        // deleted with its contents when the object goes out of scope.
        QTemporaryDir folder(env.work() + "/stop-XXXXXX");
        const QString pdf = folder.path() + "/big.pdf";
        f.save(pdf.toStdString());
        // Taken after the PDF is saved, so the list holds just that file. Each attempt must bring
        // the folder back to this state.
        const QStringList before = QDir(folder.path()).entryList(QDir::Hidden | QDir::Files);
        // The window in which the file exists is short; try until a signal lands in it.
        bool caught = false;
        for (int attempt = 0; attempt < 20 && !caught; ++attempt) {
            QProcess tool;
            // Started through QProcess here and not through runOutlineTool, because the test needs
            // the process number while the tool is still running.
            tool.start(QS_BIN_DIR "/quiresmith-outline", {pdf, "-tf", ">", "-q"});
            QStringList temporary;
            // Looks at the folder again and again until the temporary file shows up or the tool
            // ends.
            while (tool.state() != QProcess::NotRunning && temporary.isEmpty()) {
                temporary = QDir(folder.path())
                                .entryList({".quiresmith-outline-*"}, QDir::Hidden | QDir::Files);
                // Without an event loop, QProcess notices the end of the tool only inside a call
                // such as this one. It returns at once, but lets state() change so that the loop
                // can stop.
                tool.waitForFinished(0);
            }
            if (!temporary.isEmpty()) {
                ::kill(pid_t(tool.processId()), signo);
                caught = true;
            }
            QVERIFY(tool.waitForFinished(10000));
            // CrashExit means that the process was ended by a signal. The tool must clean up and
            // still die of the signal, so that its caller can tell a stop from a normal end.
            if (caught)
                QCOMPARE(tool.exitStatus(), QProcess::CrashExit);
            // An attempt that missed the window ends with a finished export, which has to go
            // before the folder is compared and the next attempt starts.
            QFile::remove(pdf + ".ini");
            QCOMPARE(QDir(folder.path()).entryList(QDir::Hidden | QDir::Files), before);
        }
        // Fails if all 20 attempts missed, so the test can't pass without having sent a signal.
        QVERIFY2(caught, "no signal reached the tool while it wrote");
    }

    // A symlinked OUT: its target gets the new file, the link stays, the mode is kept.
    void symlinkAndModeKept() {
        PdfFixture f(1);
        f.add({}, "x", dest(pdfDest(f.page(0), "/Fit")));
        const QString target = newPdf();
        f.save(target.toStdString());
        // Owner may read and write, group may read, others may do nothing. That differs from the
        // usual mode of a new file, so a replacement that forgot to copy the mode would show.
        QVERIFY(
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        const QString link = env.work() + "/link.pdf";
        QVERIFY(QFile::link(target, link));
        const ToolRun run = importOutline(link, env.writeFile("sym.ini", outlineFile({"p1 >new"})));
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // If the tool had put its new file in place of the link itself, this would be a regular
        // file and the target would still hold the old outline.
        QVERIFY(QFileInfo(link).isSymLink());
        // Qt also reports the current user's rights in the 0x0700 digit. The mask leaves that out
        // and keeps owner, group and other, the parts that were set above.
        const auto ownerGroupOther = QFile::permissions(target) & QFileDevice::Permissions(0x7077);
        QCOMPARE(ownerGroupOther, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QCOMPARE(mutoolOutline(target), (QList<SeenItem>{{0, "new", 1, '|'}}));
    }

    // Exit code 2 stands for a wrong command line, unlike the 1 of a file that can't be handled.
    // The rows name files such as a.pdf without creating them, since the arguments have to be
    // refused for their form alone.
    void commandLine_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage:"
                              << "";
        QTest::newRow("version") << QStringList{"--version"} << 0
                                 << "quiresmith-outline 0.1 Beta1 (libqpdf 11."
                                 << "";
        QTest::newRow("nothing") << QStringList{} << 2 << ""
                                 << "no PDF file named";
        QTest::newRow("no -tf") << QStringList{"a.pdf", "-q"} << 2 << ""
                                << "-tf is missing";
        QTest::newRow("unknown option") << QStringList{"a.pdf", "-tf", ">", "-x"} << 2 << ""
                                        << "unknown option -x";
        QTest::newRow("-PM 3") << QStringList{"a.pdf", "-PM", "3", "-tf", "f.ini"} << 2 << ""
                               << "-PM takes 2";
        QTest::newRow("-PM on export") << QStringList{"a.pdf", "-PM", "2", "-tf", ">"} << 2 << ""
                                       << "-PM belongs to an import";
        QTest::newRow("-tm other") << QStringList{"a.pdf", "-tf", ">", "-tm", "x"} << 2 << ""
                                   << "-tm takes only";
        QTest::newRow("two PDFs to import")
            << QStringList{"a.pdf", "b.pdf", "-tf", "f.ini"} << 2 << ""
            << "more than one PDF";
        QTest::newRow("value missing") << QStringList{"a.pdf", "-tf"} << 2 << ""
                                       << "-tf needs a value";
        QTest::newRow("--finish with an export")
            << QStringList{"a.pdf", "-tf", ">", "--finish", "p.plan"} << 2 << ""
            << "--finish goes alone or with an import";
        QTest::newRow("--finish with -PM alone")
            << QStringList{"a.pdf", "-PM", "2", "--finish", "p.plan"} << 2 << ""
            << "--finish goes alone or with an import";
        QTest::newRow("--stamp without a plan")
            << QStringList{"a.pdf", "--contents", "c.pdf", "--links", "l", "--at",
                           "0",     "--title",    "T",     "--stamp", ""}
            << 2 << ""
            << "--stamp needs the stamp plan's path";
        QTest::newRow("--stamp with --describe")
            << QStringList{"a.pdf", "--describe", "--stamp", "p.plan"} << 2 << ""
            << "--describe takes no other option";
    }
    void commandLine() {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const ToolRun run = runOutlineTool(args);
        QCOMPARE(run.exitCode, exitCode);
        QVERIFY2(run.out.contains(out), qPrintable(run.out));
        QVERIFY2(run.err.contains(err), qPrintable(run.err));
        // A usage error must print the usage text after its reason, and a successful --help or
        // --version must leave the error output empty.
        if (exitCode == 2)
            QVERIFY2(run.err.contains("Usage:"), qPrintable(run.err));
        else
            QCOMPARE(run.err, QString());
    }

    // Two small documentation PDFs that Debian ships, as real producers wrote them.
    void realDocuments_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("libtasn1-doc") << "/usr/share/doc/libtasn1-doc/libtasn1.pdf";
        QTest::newRow("shared-mime-info")
            << "/usr/share/doc/shared-mime-info/shared-mime-info-spec.pdf";
    }
    void realDocuments() {
        QFETCH(QString, path);
        // A missing document fails the test instead of skipping it, so a machine without the
        // package is noticed.
        QVERIFY2(QFile::exists(path),
                 qPrintable(path + " is missing: scripts/install-deps installs it"));
        const QString pdf = newPdf();
        // Works on a copy, since an export is written beside its PDF and the system folder is no
        // place for it.
        QVERIFY(QFile::copy(path, pdf));
        QString problem;
        const QStringList lines = exported(pdf, &problem);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        // Guards against passing on nothing: an export that lost most of the bookmarks stops here
        // with a plain count.
        QVERIFY(lines.size() > 10);
        checkAgainstMutoolAndRoundTrip(pdf, lines);
    }
};

// Starts the tests with a QCoreApplication, so no display is needed. The include after it is
// needed because a Q_OBJECT class declared in a .cpp file has its generated code compiled in that
// same file.
QTEST_GUILESS_MAIN(TestOutlineTool)
#include "tst_outline_tool.moc"
