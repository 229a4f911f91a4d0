/*
 * Builds small PDFs in the test's work folder, runs the outline tool on them through
 * runOutlineTool, and checks what it prints, what it complains about or the PDF it rewrote. The
 * three tests start from the same labelled four-page document, which is written afresh to one
 * fixed path before the tool runs. The contents pages come from a second PDF and their links from
 * a tab-separated text file. Results are read back with minipdf for bookmarks and link targets and
 * with libqpdf for page labels.
 */
#include "OutlineChecks.h"
#include "PdfFixture.h"
#include "support/MiniPdf.h"
#include "support/TestEnv.h"

#include <QtTest>

#include <qpdf/QPDFPageLabelDocumentHelper.hh>

using minipdf::OutlineEntry;

// The bookmark tool's contents forms on their own: what --describe tells, and --contents
// putting pages in with their links and bookmark, the page labels kept on their pages,
// and bad link files refused with the file left as it was.
class TestContentsTool : public QObject {
    Q_OBJECT

    TestEnv env;

    // Four pages labelled i, ii, A-1, A-2, with bookmarks on pages 1 and 3 (one nested).
    QString labelledPdf() {
        PdfFixture fixture(4);
        QPDFObjectHandle roman = QPDFObjectHandle::newDictionary();
        roman.replaceKey("/S", pdfName("/r"));
        QPDFObjectHandle body = QPDFObjectHandle::newDictionary();
        body.replaceKey("/S", pdfName("/D"));
        body.replaceKey("/P", QPDFObjectHandle::newUnicodeString("A-"));
        QPDFObjectHandle labels = QPDFObjectHandle::newDictionary();
        // /Nums pairs a page index counted from 0 with the style that runs until the next index,
        // so 0 covers pages 1 and 2, and 2 covers pages 3 and 4.
        labels.replaceKey("/Nums", pdfArray({QPDFObjectHandle::newInteger(0), roman,
                                             QPDFObjectHandle::newInteger(2), body}));
        fixture.pdf().getRoot().replaceKey("/PageLabels", labels);
        fixture.add({}, "Preface", {{"/Dest", pdfDest(fixture.page(0), "/Fit")}});
        QPDFObjectHandle part =
            fixture.add({}, "Part", {{"/Dest", pdfDest(fixture.page(2), "/Fit")}});
        // The tab would split a field in the tab-separated output of --describe, which has to
        // print it as a space; the bookmark in the file keeps the tab.
        fixture.add(part, "Chapter\tone", {{"/Dest", pdfDest(fixture.page(3), "/Fit")}});
        const QString path = env.work() + "/labelled.pdf";
        QDir().mkpath(env.work());
        fixture.save(path.toStdString());
        return path;
    }

    // One page to put in, as quiresmith-contents would make it.
    QString contentsPages(int count) {
        // Leaves making the work folder to labelledPdf, which both callers run first.
        PdfFixture fixture(count);
        const QString path = env.work() + "/contents.pdf";
        fixture.save(path.toStdString());
        return path;
    }

    // Writes a label as prefix, style name and number, so page 4 of the labelled document gives
    // "A-/D2". A missing style shows as "-" and a missing /St counts as 1.
    static std::vector<std::string> labelsOf(const QString &path) {
        QPDF pdf;
        pdf.processFile(path.toStdString().c_str());
        QPDFPageLabelDocumentHelper helper(pdf);
        std::vector<std::string> labels;
        for (std::size_t i = 0; i < pdf.getAllPages().size(); ++i) {
            QPDFObjectHandle label = helper.getLabelForPage(static_cast<long long>(i));
            std::string text =
                label.getKey("/P").isString() ? label.getKey("/P").getUTF8Value() : std::string();
            text += label.getKey("/S").isName() ? label.getKey("/S").getName() : "-";
            text += std::to_string(
                label.getKey("/St").isInteger() ? label.getKey("/St").getIntValue() : 1);
            labels.push_back(text);
        }
        return labels;
    }

private slots:
    void describeTellsPagesSizeLabelsAndBookmarks() {
        const ToolRun run = runOutlineTool({labelledPdf(), "--describe"});
        QCOMPARE(run.exitCode, 0);
        // An entry line holds the depth, the page counted from 1, and the title.
        QCOMPARE(run.out, QString("pages\t4\nsize\t612\t792\n"
                                  "label\ti\nlabel\tii\nlabel\tA-1\nlabel\tA-2\n"
                                  "entry\t0\t1\tPreface\nentry\t0\t3\tPart\n"
                                  "entry\t1\t4\tChapter one\n"));
    }

    void contentsGoInWithLinksBookmarkAndLabels() {
        const QString pdf = labelledPdf();
        // A link line starts with the contents page, counted from 0, and ends with the target
        // page, counted from 1 as the document stood before the contents went in.
        const QString links = env.writeFile(
            "links.txt", "pages\t2\nlink\t0\t10\t10\t100\t20\t1\nlink\t1\t10\t10\t100\t20\t4\n");
        const ToolRun run = runOutlineTool({pdf, "--contents", contentsPages(2), "--links", links,
                                            "--at", "2", "--title", "Übersicht", "-q"});
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        // Two pages go in after page 2, so Preface stays on 1 while Part moves from 3 to 5 and the
        // chapter from 4 to 6.
        QCOMPARE(
            minipdf::outline(pdf),
            (QList<OutlineEntry>{
                {0, "Übersicht", 3}, {0, "Preface", 1}, {0, "Part", 5}, {1, "Chapter\tone", 6}}));
        // The list counts pages from 0, so 2 and 3 are the contents pages; the link written with
        // target 4 must now lead to 6.
        QCOMPARE(minipdf::linkTargets(pdf).at(2), QList<int>{1});
        QCOMPARE(minipdf::linkTargets(pdf).at(3), QList<int>{6});
        // The pages before and after keep their labels; the contents count C-1, C-2, which
        // no roman page before them shares.
        QCOMPARE(labelsOf(pdf),
                 (std::vector<std::string>{"/r1", "/r2", "C-/D1", "C-/D2", "A-/D1", "A-/D2"}));
    }

    void badLinksLeaveTheFileAsItWas_data() {
        QTest::addColumn<QByteArray>("links");
        QTest::addColumn<QString>("at");
        QTest::addColumn<QString>("complaint");
        QTest::newRow("a target beyond the end")
            << QByteArray("pages\t1\nlink\t0\t1\t1\t2\t2\t5\n") << "0"
            << "not in the document";
        // The contents PDF has a single page, whose index is 0, so index 1 is already out of
        // range.
        QTest::newRow("a contents page that is not there")
            << QByteArray("pages\t1\nlink\t1\t1\t1\t2\t2\t1\n") << "0"
            << "only 1 pages";
        QTest::newRow("a page count other than the PDF's") << QByteArray("pages\t3\n") << "0"
                                                           << "page count";
        QTest::newRow("not a number") << QByteArray("pages\t1\nlink\t0\tx\t1\t2\t2\t1\n") << "0"
                                      << "not a coordinate";
        QTest::newRow("after a page beyond the end") << QByteArray("pages\t1\n") << "9"
                                                     << "the document has 4 pages";
    }
    void badLinksLeaveTheFileAsItWas() {
        QFETCH(QByteArray, links);
        QFETCH(QString, at);
        QFETCH(QString, complaint);
        const QString pdf = labelledPdf();
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        const ToolRun run =
            runOutlineTool({pdf, "--contents", contentsPages(1), "--links",
                            env.writeFile("links.txt", links), "--at", at, "--title", "C"});
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(complaint), qPrintable(run.err));
        // Opened anew so that the bytes come from the file as it stands after the run, not from
        // the earlier read.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }
};

QTEST_GUILESS_MAIN(TestContentsTool)
#include "tst_contents_tool.moc"
