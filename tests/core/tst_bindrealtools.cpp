/*
 * Generates small PDFs, binds them in-process through qs::bindSources or qs::ApplyBookmarks, and
 * reads the result back to compare pages, bookmarks and page mode. Page widths act as page
 * identities: every source page has its own width, so a list of widths shows which pages arrived
 * and in what order. The first test checks the PDF writer and readers against each other, since
 * the bind test relies on them. The other two take their rows from the matching _data slots, fill
 * a RunRequest inside their own TestEnv, and also check what is left on disk.
 */
#include "core/pipeline/BindSources.h"
#include "core/pipeline/BookmarkStage.h"
#include "core/platform/Folders.h"

#include "support/MiniPdf.h"
#include "support/TestEnv.h"

#include <QtTest>

using minipdf::Bookmark;
using minipdf::OutlineEntry;

// A whole Run with the real pdftk, quiresmith-mupdf and quiresmith-outline, on sources
// with nested outlines, one without a title and one without an outline.
class TestBindRealTools : public QObject {
    Q_OBJECT
    const QString outlineTool = QS_BIN_DIR "/quiresmith-outline";

private slots:
    // The instruments of this test read back what they generate.
    void generatedSourcesReadBack() {
        TestEnv env;
        const QString path = env.work() + "/s.pdf";
        // The parent points at page 2 and its child at page 1, so the read-back cannot pass by
        // numbering bookmarks in page order. The child's title is a non-ASCII letter, which covers
        // title encoding too.
        minipdf::write(path, {101, 102}, {{"A", 2, {{QString::fromUtf8("\xC3\x9C"), 1, {}}}}});
        QCOMPARE(minipdf::pageWidths(path), (QList<int>{101, 102}));
        QCOMPARE(minipdf::outline(path),
                 (QList<OutlineEntry>{{0, "A", 2}, {1, QString::fromUtf8("\xC3\x9C"), 1}}));
        // A generated file has no page mode, so a mode found after a bind was put there by the
        // run.
        QCOMPARE(minipdf::pageMode(path), QString());
    }

    // Page mode code '2' must end up as /UseOutlines and '0' as /UseNone. The last row repeats the
    // second with both take-many flags on, and the expected result stays the same.
    void bindsPagesAndOutline_data() {
        QTest::addColumn<qs::Assembler>("assembler");
        QTest::addColumn<QChar>("pageMode");
        QTest::addColumn<QString>("pageModeName");
        QTest::addColumn<bool>("many");
        QTest::newRow("pdftk, pane shown")
            << qs::Assembler::Pdftk << QChar('2') << "/UseOutlines" << false;
        QTest::newRow("MuPDFTool, no pane")
            << qs::Assembler::MuPDFTool << QChar('0') << "/UseNone" << false;
        QTest::newRow("MuPDFTool, our tools taking many files")
            << qs::Assembler::MuPDFTool << QChar('0') << "/UseNone" << true;
    }
    void bindsPagesAndOutline() {
        QFETCH(qs::Assembler, assembler);
        QFETCH(QChar, pageMode);
        QFETCH(QString, pageModeName);
        QFETCH(bool, many);
        if (!QFileInfo(outlineTool).isExecutable())
            QSKIP("quiresmith-outline is not built");
        TestEnv env;
        // The second character lies outside the Basic Multilingual Plane: four bytes in UTF-8 and
        // a surrogate pair in a QString, so a title handled one 16-bit unit at a time would be
        // damaged.
        const QString nonBmp = QString::fromUtf8("\xC3\x9C \xF0\x9D\x84\x9E");
        struct Source {
            QString name, title;
            QList<int> widths;
            QList<Bookmark> outline;
        };
        // The first name holds quotes, a dollar sign, spaces and an accented letter, so it must
        // reach each tool unaltered. The empty title of b.pdf and the empty outline of c.pdf are
        // the two special cases in the expected outline below.
        const QList<Source> sources{
            {QString::fromUtf8("-a \"q\" $x 'é'.pdf"),
             "Alpha",
             {101, 102, 103},
             {{"A1", 1, {{"A1.1", 2, {{"A1.1.1", 3, {}}}}}}, {"A2", 3, {}}}},
            {"b.pdf", "", {201, 202}, {{"B1", 2, {{nonBmp, 1, {}}}}}},
            {"c.pdf", QString::fromUtf8("C\xC3\xA9"), {301}, {}}};
        qs::RunRequest request;
        for (const Source &s : sources) {
            // writeFile is used for the path it returns; minipdf::write then puts the real content
            // there.
            const QString path = env.writeFile("src dir/" + s.name, "");
            minipdf::write(path, s.widths, s.outline);
            request.book.entries.append(qs::sourceEntry(path, qs::TitleKind::Text, s.title));
        }
        request.assembler = assembler;
        request.pdftkPath = "/usr/bin/pdftk";
        request.muPDFToolPath = QS_BIN_DIR "/quiresmith-mupdf";
        request.beCyPDFMetaEditPath = outlineTool;
        request.pageModeCode = pageMode;
        request.tempDir = qs::tempWorkDir();
        request.muPDFToolTakesMany = request.outlineToolTakesMany = many;
        const QString output = env.work() + QString::fromUtf8("/out/bound ö");
        QDir().mkpath(env.work() + "/out");
        qs::RunContext run;

        const qs::RunResult result = qs::bindSources(request, output + ".pdf", run);
        // The failure is tested again inside the message because the macro may evaluate that
        // argument even when the check passes.
        QVERIFY2(!result.failure, qPrintable(result.failure ? result.failure->message() : ""));
        QCOMPARE(result.outcome, qs::RunOutcome::Succeeded);
        QCOMPARE(result.pageCounts, (QList<qint32>{3, 2, 1}));
        QCOMPARE(minipdf::pageWidths(output + ".pdf"), (QList<int>{101, 102, 103, 201, 202, 301}));
        // Targets move by the pages bound before: 3 for b.pdf and 5 for c.pdf, so B1 goes from 2
        // to 5 and its child from 1 to 4. A titled source gets an entry at depth 0 with its own
        // bookmarks one level deeper; the untitled b.pdf keeps B1 at depth 0.
        QCOMPARE(minipdf::outline(output + ".pdf"),
                 (QList<OutlineEntry>{{0, "Alpha", 1},
                                      {1, "A1", 1},
                                      {2, "A1.1", 2},
                                      {3, "A1.1.1", 3},
                                      {1, "A2", 3},
                                      {0, "B1", 5},
                                      {1, nonBmp, 4},
                                      {0, QString::fromUtf8("C\xC3\xA9"), 6}}));
        QCOMPARE(minipdf::pageMode(output + ".pdf"), pageModeName);
        QCOMPARE(QDir(env.work() + "/src dir").entryList(QDir::Files).size(), 3);
        QVERIFY(!QFile::exists(qs::mergedOutlinePath(request.tempDir)));
        // Hidden files are listed as well, so a leftover under a dot name would fail the
        // comparison.
        QCOMPARE(QDir(env.work() + "/out").entryList(QDir::Files | QDir::Hidden),
                 QStringList{QString::fromUtf8("bound ö.pdf")});
    }

    // Our tools given many files at once: a source that cannot be read in the middle is
    // the one reported, in the words of a run about it alone, and nothing is left.
    void manyFilesInOneRunNameTheFailingSource_data() {
        QTest::addColumn<QString>("stage");
        QTest::newRow("page counts") << "counts";
        QTest::newRow("exports") << "exports";
    }
    void manyFilesInOneRunNameTheFailingSource() {
        QFETCH(QString, stage);
        TestEnv env;
        qs::RunRequest request;
        QList<qint32> counts;
        // Only index 7 is damaged, with a PDF header and then garbage, so good sources stand on
        // both sides of it. The folder is made in the first pass, before anything is written
        // there.
        for (int i = 0; i < 12; ++i) {
            const QString path = env.work() + QString("/src/s%1.pdf").arg(i);
            if (i == 0)
                QDir().mkpath(env.work() + "/src");
            if (i == 7)
                env.writeFile("src/s7.pdf", "%PDF-1.4\ngarbage\n");
            else
                minipdf::write(path, {100 + i}, {{"B", 1, {}}});
            request.book.entries.append(qs::sourceEntry(path, qs::TitleKind::Text, "T"));
            // The damaged source is counted as one page too, since the export stage is handed its
            // counts instead of finding them itself.
            counts.append(1);
        }
        request.assembler = qs::Assembler::MuPDFTool;
        request.muPDFToolPath = QS_BIN_DIR "/quiresmith-mupdf";
        request.beCyPDFMetaEditPath = outlineTool;
        request.tempDir = qs::tempWorkDir();
        request.muPDFToolTakesMany = request.outlineToolTakesMany = true;
        request.jobs = 2;
        const QString bad = request.book.entries.at(7).path;
        qs::RunContext run;
        QDir().mkpath(env.work() + "/out");
        const QString output = env.work() + "/out/bound.pdf";
        if (stage == "counts") {
            const qs::RunResult result = qs::bindSources(request, output, run);
            QCOMPARE(result.outcome, qs::RunOutcome::Failed);
            QVERIFY(result.failure);
            // The look refuses it before MuPDF counts, naming it and saying why.
            QVERIFY2(result.failure->text.startsWith("\"" + bad +
                                                     "\" is damaged and could not be repaired: "),
                     qPrintable(result.failure->message()));
            // NoDotAndDotDot is needed because "." and ".." would otherwise count as entries and
            // the folder would never look empty.
            QVERIFY(QDir(env.work() + "/out")
                        .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
            return;
        }
        // The export stage is called directly, because a whole run stops at the damaged source
        // earlier, as the other row shows. No assembler has run here, so a one-page output is
        // written first.
        minipdf::write(output, {1});
        QVERIFY(!qs::ApplyBookmarks(request, output, counts, run));
        QVERIFY(run.failure());
        // The text gives just the tool and its exit status; the source is named in the error tail,
        // where only the start is compared and the reason after the path is left open.
        QCOMPARE(run.failure()->text, QString("quiresmith-outline failed with exit status 1."));
        QVERIFY2(run.failure()->errorTail.startsWith("quiresmith-outline: " + bad + ": "),
                 qPrintable(run.failure()->errorTail));
        QCOMPARE(QDir(env.work() + "/src").entryList(QDir::Files).size(), 12);
    }
};

QTEST_GUILESS_MAIN(TestBindRealTools)
#include "tst_bindrealtools.moc"
