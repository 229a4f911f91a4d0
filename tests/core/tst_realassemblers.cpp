/*
 * Tests the joining of sources with the real tools, which must be present for it to pass. Small
 * PDF files are written, joined by one assembler or the other, and the result is read back from
 * the disk. Both stages take the same request, output path, list of counts and run context, so one
 * table of assemblers serves both tests.
 */
#include "core/pipeline/Assemblers.h"

#include "support/MiniPdf.h"
#include "support/TestEnv.h"

#include <QtTest>

// Both assembler stages with the real pdftk and quiresmith-mupdf (onto mutool), on
// sources whose names hold blanks, quotes, a leading dash and non-ASCII letters.
class TestRealAssemblers : public QObject {
    Q_OBJECT

private slots:
    void bindsEveryPageInOrder_data() {
        QTest::addColumn<qs::Assembler>("assembler");
        QTest::newRow("pdftk") << qs::Assembler::Pdftk;
        QTest::newRow("MuPDFTool") << qs::Assembler::MuPDFTool;
    }
    void bindsEveryPageInOrder() {
        QFETCH(qs::Assembler, assembler);
        TestEnv env;
        qs::RunRequest request;
        request.pdftkPath = "/usr/bin/pdftk";
        request.muPDFToolPath = QS_BIN_DIR "/quiresmith-mupdf";
        // The numbers are page widths. No two pages share one, so the widths read from the output
        // show which page of which source landed where.
        const QList<QPair<QString, QList<int>>> sources{
            {QString::fromUtf8("-Grüße \"Ä\" $HOME 'x'.pdf"), {101, 102, 103}},
            {"plain.pdf", {201}},
            {QString::fromUtf8("d ir/-1-2 ü.pdf"), {301, 302}}};
        for (const auto &[name, widths] : sources) {
            // writeFile gives the path of an empty file, which minipdf::write then fills with one
            // page per width.
            const QString path = env.writeFile("src/" + name, "");
            minipdf::write(path, widths);
            request.book.entries.append(qs::sourceEntry(path, qs::TitleKind::Text, name));
        }
        // The output name has a blank, a dollar sign and a leading dash, and its folder has
        // quotes, so it is tested like the source names.
        const QString output = env.work() + QString::fromUtf8("/out \"ö\"/-bound $x.pdf");
        QDir().mkpath(QFileInfo(output).path());

        qs::RunContext run;
        QList<qint32> counts;
        const bool done = assembler == qs::Assembler::Pdftk
                              ? qs::AssembleWithPdftk(request, output, counts, run)
                              : qs::AssembleWithMuPDFTool(request, output, counts, run);
        QVERIFY2(done, qPrintable(run.failure() ? run.failure()->message() : QString()));
        // One count per source in the order of the book, which tells where each source begins in
        // the output: at pages 1, 4 and 5.
        QCOMPARE(counts, (QList<qint32>{3, 1, 2}));
        QCOMPARE(minipdf::pageWidths(output), (QList<int>{101, 102, 103, 201, 301, 302}));
    }

    void damagedSourceFailsTheStage_data() { bindsEveryPageInOrder_data(); }
    void damagedSourceFailsTheStage() {
        QFETCH(qs::Assembler, assembler);
        TestEnv env;
        qs::RunRequest request;
        request.pdftkPath = "/usr/bin/pdftk";
        request.muPDFToolPath = QS_BIN_DIR "/quiresmith-mupdf";
        const QString good = env.work() + "/good.pdf";
        minipdf::write(good, {101});
        // The good source comes first, so the stage has already counted it when it meets the
        // damaged one.
        request.book.entries = {
            qs::sourceEntry(good, qs::TitleKind::None),
            qs::sourceEntry(env.writeFile("bad.pdf", "junk"), qs::TitleKind::None)};
        qs::RunContext run;
        QList<qint32> counts;
        const QString output = env.work() + "/out.pdf";
        const bool done = assembler == qs::Assembler::Pdftk
                              ? qs::AssembleWithPdftk(request, output, counts, run)
                              : qs::AssembleWithMuPDFTool(request, output, counts, run);
        QVERIFY(!done);
        // The count made before the failure is kept; the damaged source adds none, not even a
        // zero.
        QCOMPARE(counts, QList<qint32>{1});
        QVERIFY(run.failure());
        QCOMPARE(run.failure()->caption, QString("Failed"));
        // A failed stage must not leave a partly written file under the output's name.
        QVERIFY(!QFile::exists(output));
    }
};

QTEST_GUILESS_MAIN(TestRealAssemblers)
#include "tst_realassemblers.moc"
