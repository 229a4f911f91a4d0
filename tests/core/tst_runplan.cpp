/*
 * Checks how a bind is planned by comparing plans with expected text and fields, without starting
 * a tool. A struct of switches describes a small book; planOf turns it into a request and inputs
 * for qs::planRun, and the table rows compare what qs::planText says of the result. Other tests
 * read fields of such plans, ask qs::finishNeeds what the finishing write has to do, or give page
 * counts to qs::placeSources and check the offsets. The tests share no state, so they can run in
 * any order.
 */
#include "core/book/Headings.h"
#include "core/pipeline/PageLayout.h"
#include "core/pipeline/RunPlan.h"

#include <QtTest>

// A book of three sources (a.pdf, b.pdf, c.pdf) and what the row turns on.
struct Book {
    // Table rows set these fields with designated initializers, which must follow the order of
    // declaration, so moving a field can break rows that name several. planOf compares this one
    // with "pdftk" alone; any other text plans for MuPDFTool.
    QString assembler = "mupdf";
    bool ours = true; // our own tools, which take many
    int jobs = 2;
    bool ranges = false;      // b.pdf binds pages 2-1
    bool image = false;       // b is a photo
    bool password = false;    // a.pdf is bound from an unencrypted copy
    bool attachments = false; // c.pdf carries attachments
    bool heading = false;     // a heading above b
    bool contents = false;
    bool stamp = false;
    bool compact = false;
    bool linearize = false;
    bool oddStarts = false;
    bool noLabels = false;
    bool labelsFollow = false;
    int rotate = 0;        // b.pdf's turn
    bool pair = false;     // b.pdf the fronts of a pair, its backs a TIFF scanned forward
    bool pageSize = false; // every page A4
};
Q_DECLARE_METATYPE(Book)

// The plan a Run carries out, for a table of books: every combination is a row, and no
// tool runs.
class TestRunPlan : public QObject {
    Q_OBJECT

    static qs::RunPlan planOf(const Book &b) {
        qs::RunRequest request;
        request.assembler =
            b.assembler == "pdftk" ? qs::Assembler::Pdftk : qs::Assembler::MuPDFTool;
        request.pdftkPath = "/usr/bin/pdftk";
        request.muPDFToolPath = b.ours ? "/q/quiresmith-mupdf" : "/u/MuPDFTool";
        request.beCyPDFMetaEditPath = b.ours ? "/q/quiresmith-outline" : "/u/BeCyPDFMetaEdit";
        // Set for a user's tools alone. Those rows expect "finish by quiresmith-outline"; with our
        // tools the path is empty and the text says "finish in the import".
        request.finishToolPath = b.ours ? QString() : "/q/quiresmith-outline";
        // The counts follow the assembler and the exports the outline tool: with pdftk and our
        // outline tool the text reads "counts: one a run; exports: several a run".
        request.muPDFToolTakesMany = request.outlineToolTakesMany = b.ours;
        request.jobs = b.jobs;
        request.keepPageLabels = !b.noLabels;
        request.tempDir = "/tmp/work/";
        QList<qs::BookEntry> &rows = request.book.entries;
        rows.append(qs::sourceEntry("/s/a.pdf"));
        if (b.heading)
            rows.append(qs::headingEntry("Part", 1));
        // From here until c is appended, rows.last() is b. The range, level, turn and backs must
        // be set before that append, or they would land on c.
        rows.append(qs::sourceEntry(b.image ? "/s/b.jpg" : "/s/b.pdf"));
        if (b.ranges)
            rows.last().pages = "2-1";
        if (b.heading)
            rows.last().level = 2;
        rows.last().rotate = b.rotate;
        if (b.pair) {
            rows.last().backs = "/s/backs.tif";
            rows.last().backsForward = true;
        }
        rows.append(qs::sourceEntry("/s/c.pdf", qs::TitleKind::Text, "Third"));
        if (b.pageSize)
            request.book.options.pageSize = {.size = "a4", .fit = qs::PageFit::Shrink};
        qs::BookOptions &options = request.book.options;
        options.contents.enabled = b.contents;
        if (b.stamp)
            options.stamp.pattern = "{page}";
        options.stamp.labelsFollow = b.labelsFollow;
        options.compact = b.compact;
        options.linearize = b.linearize;
        options.oddStarts = b.oddStarts;

        qs::PlanInputs inputs;
        inputs.outputName = "/o/book.pdf";
        inputs.output = "/o/.book.pdf-tmp";
        inputs.folder = "/tmp/work/run-1/";
        // Taken once the rows are complete, so that a, b and c are in it with their settings. The
        // first is a, whose path the password case below replaces with that of the unencrypted
        // copy.
        inputs.looked = qs::sourceEntries(rows);
        if (b.password) {
            inputs.looked[0].path = "/tmp/work/run-1/decrypted-1/a.pdf";
            inputs.copies.append({inputs.looked[0].path, "/s/a.pdf"});
        }
        // One flag for each source, without headings: with a heading above b the text calls c
        // "source 4", yet its flag is still the third here.
        inputs.attachments = {false, false, b.attachments};
        // Handed over as a function, so the planner can leave it uncalled. A book without contents
        // or stamp is expected to end with an empty ours.contents.
        inputs.findContentsTools = [] {
            return qs::ContentsTools{"/q/quiresmith-outline", "/q/quiresmith-contents"};
        };
        return qs::planRun(request, inputs);
    }

    // The parameter b is the whole text after "source 2: ", name included. Rows that change a's
    // line or add a heading write the source lines out instead, since those parts are fixed here.
    static QString sources(const QString &b = "/s/b.pdf, named \"b\"", bool attachments = false) {
        return "source 1: /s/a.pdf, named \"a\"\n"
               "source 2: " +
               b + "\nsource 3: /s/c.pdf, named \"Third\"" + (attachments ? ", attachments" : "") +
               "\n";
    }

private slots:
    // The + binds tighter than <<, so a chain of strings is one column value. It needs a QString
    // such as many or sources() near its start, since two literals can't be added.
    void plans_data() {
        QTest::addColumn<Book>("book");
        QTest::addColumn<QString>("plan");
        const QString many = "counts: several a run; exports: several a run";
        const QString plainFinish =
            "finish in the import: labels when a source has them, page check\n";
        QTest::newRow("mupdf, no options")
            << Book{}
            << "assembler mupdf, join beside the counts, 2 jobs\n" + many +
                   ", beside the join: yes, 1 jobs\n" + sources() + plainFinish + "contents: no\n";
        QTest::newRow("mupdf, one job")
            << Book{.jobs = 1}
            << "assembler mupdf, join one after another, 1 jobs\n" + many +
                   ", beside the join: no, 1 jobs\n" + sources() + plainFinish + "contents: no\n";
        // The work beside the join gets the jobs less the join's own: 4 leave 3 here and the
        // default 2 leave 1. With one job the number stays 1, but nothing runs beside the join.
        QTest::newRow("mupdf, ranges: the join waits for the counts")
            << Book{.jobs = 4, .ranges = true}
            << "assembler mupdf, join after the counts, 4 jobs\n" + many +
                   ", beside the join: yes, 3 jobs\n" +
                   sources("/s/b.pdf, pages 2-1, named \"b\"") + plainFinish + "contents: no\n";
        QTest::newRow("pdftk with our tools: the listing, and its page check")
            << Book{.assembler = "pdftk"}
            << "assembler pdftk, join counted from the listing, 2 jobs\n"
               "counts: one a run; exports: several a run, beside the join: yes, 1 jobs\n" +
                   sources() +
                   "finish in the import: labels when a source has them, page check\n"
                   "contents: no\n";
        QTest::newRow("pdftk, one job: the listing ends before the exports")
            << Book{.assembler = "pdftk", .jobs = 1}
            << "assembler pdftk, join counted from the listing, 1 jobs\n"
               "counts: one a run; exports: several a run, beside the join: no, 1 jobs\n" +
                   sources() +
                   "finish in the import: labels when a source has them, page check\n"
                   "contents: no\n";
        // Compared with pdftk and our tools, exports go one a run, the join runs beside the
        // counts, and the finishing write is done by another tool and has no page check.
        QTest::newRow("a user's tools: ours finishes after the import")
            << Book{.assembler = "pdftk", .ours = false, .oddStarts = true}
            << "assembler pdftk, join beside the counts, 2 jobs\n"
               "counts: one a run; exports: one a run, beside the join: yes, 1 jobs\n" +
                   sources() +
                   "finish by quiresmith-outline: labels when a source has them, blanks\n"
                   "contents: no\n";
        // Numbers count rows, the heading included: b is "source 3" and its converted file goes to
        // image-3, while the heading takes number 2 without showing it. The photo's PDF keeps the
        // base name b.
        QTest::newRow("image, password, attachments, heading")
            << Book{.image = true, .password = true, .attachments = true, .heading = true}
            << "assembler mupdf, join beside the counts, 2 jobs\n" + many +
                   ", beside the join: yes, 1 jobs\n"
                   "source 1: /tmp/work/run-1/decrypted-1/a.pdf, named \"a\"\n"
                   "heading \"Part\" at level 1\n"
                   "source 3: /tmp/work/run-1/image-3/b.pdf from /s/b.jpg, named \"b\"\n"
                   "source 4: /s/c.pdf, named \"Third\", attachments\n"
                   "finish in the import: labels when a source has them, attachments, page check\n"
                   "contents: no\n";
        QTest::newRow("a turned source: the finishing write turns it, before the blanks")
            << Book{.ranges = true, .oddStarts = true, .rotate = 270}
            << "assembler mupdf, join after the counts, 2 jobs\n" + many +
                   ", beside the join: yes, 1 jobs\n" +
                   sources("/s/b.pdf, pages 2-1, turned 270 degrees, named \"b\"") +
                   "finish in the import: labels when a source has them, turns, blanks, page "
                   "check\n"
                   "contents: no\n";
        QTest::newRow("one page size: the finishing write resizes, also without our import")
            << Book{.ours = false, .pageSize = true}
            << "assembler mupdf, join beside the counts, 2 jobs\n"
               "counts: one a run; exports: one a run, beside the join: yes, 1 jobs\n" +
                   sources("/s/b.pdf, named \"b\"") +
                   "finish by quiresmith-outline: labels when a source has them, page size\n"
                   "contents: no\n";
        // Both folders carry the pair's row number, 2. The backs are converted from the TIFF to
        // backs-2/backs.pdf and merged with the fronts into interleave-2/b.pdf, and that file
        // stands as source 2.
        QTest::newRow("a pair: interleaved into a stand-in with the fronts' name")
            << Book{.password = true, .pair = true}
            << "assembler mupdf, join beside the counts, 2 jobs\n" + many +
                   ", beside the join: yes, 1 jobs\n"
                   "source 1: /tmp/work/run-1/decrypted-1/a.pdf, named \"a\"\n"
                   "source 2: /tmp/work/run-1/interleave-2/b.pdf interleaved from /s/b.pdf and "
                   "/tmp/work/run-1/backs-2/backs.pdf forward from /s/backs.tif, named \"b\"\n"
                   "source 3: /s/c.pdf, named \"Third\"\n" +
                   plainFinish + "contents: no\n";
        QTest::newRow("stamp without contents: drawn in the finishing write")
            << Book{.stamp = true, .compact = true, .linearize = true, .noLabels = true}
            << "assembler mupdf, join beside the counts, 2 jobs\n" + many +
                   ", beside the join: yes, 1 jobs\n" + sources() +
                   "finish in the import: labels dropped, page check, stamp, compact, linearize\n"
                   "contents: no\n";
        QTest::newRow("labels follow the stamp in a book without labels: said")
            << Book{.stamp = true, .noLabels = true, .labelsFollow = true}
            << "assembler mupdf, join beside the counts, 2 jobs\n" + many +
                   ", beside the join: yes, 1 jobs\n" + sources() +
                   "finish in the import: labels dropped, page check, stamp\n"
                   "contents: no\n"
                   "note: The pages get labels although the book keeps none: with \"labels "
                   "follow the stamp\" each stamped page's label is its stamp.\n";
        // The contents are written after the finishing step, and linearizing has to come in the
        // last write because a later one would undo its layout. The stamp moves there too, while
        // blanks, page check and compact stay.
        QTest::newRow("contents: the stamp and linearizing go to its write")
            << Book{.contents = true,
                    .stamp = true,
                    .compact = true,
                    .linearize = true,
                    .oddStarts = true}
            << "assembler mupdf, join beside the counts, 2 jobs\n" + many +
                   ", beside the join: yes, 1 jobs\n" + sources() +
                   "finish in the import: labels when a source has them, blanks, page check, "
                   "compact\n"
                   "contents: yes, with stamp, linearize\n";
    }
    void plans() {
        QFETCH(Book, book);
        QFETCH(QString, plan);
        QCOMPARE(qs::planText(planOf(book)), plan);
    }

    // The paths the steps write are in the Run's folder, and the contents tools are looked
    // for only when the book needs them.
    void plansNameTheRunsFiles() {
        // Stamping without contents still needs the contents tools, so this one book checks both
        // the stamp's file and the tool that was looked up.
        qs::RunPlan plan = planOf(Book{.stamp = true});
        QCOMPARE(plan.finish.stampPlan, QString("/tmp/work/run-1/stamp.plan"));
        QCOMPARE(plan.finishPlanPath, QString("/tmp/work/run-1/finish.plan"));
        QCOMPARE(plan.output, QString("/o/.book.pdf-tmp"));
        QCOMPARE(plan.ours.contents, QString("/q/quiresmith-contents"));
        QVERIFY(planOf(Book{}).ours.contents.isEmpty());
        QCOMPARE(planOf(Book{.contents = true}).ours.outline, QString("/q/quiresmith-outline"));
        // With contents the stamp is drawn in the contents write, so the finishing write must have
        // no stamp plan.
        QCOMPARE(planOf(Book{.contents = true, .stamp = true}).finish.stampPlan, QString());
        // A message about a pair's stand-in or its converted backs names the user's files.
        const qs::RunPlan paired = planOf(Book{.pair = true});
        QVERIFY(paired.copies.contains(
            std::pair<QString, QString>("/tmp/work/run-1/interleave-2/b.pdf", "/s/b.pdf")));
        QVERIFY(paired.copies.contains(
            std::pair<QString, QString>("/tmp/work/run-1/backs-2/backs.pdf", "/s/backs.tif")));
        QCOMPARE(paired.interleaveTool, QString("/q/quiresmith-outline"));
    }

    // Our tool finishes in every import, if only to hold the output's pages against the
    // counts; after another tool's import, the finishing write runs only when something
    // asks for it. The labels are known only from the counts.
    void finishingOnlyWhenAsked() {
        // The list says for a, b and c in turn whether the source has page labels. With none of
        // them set, the page check is still due.
        QVERIFY(qs::finishNeeds(planOf(Book{}), {false, false, false}).pageCheck);
        const qs::RunPlan plain = planOf(Book{.ours = false});
        QVERIFY(!qs::finishNeeds(plain, {false, false, false}).any());
        QVERIFY(qs::finishNeeds(plain, {false, true, false}).any());
        // Dropping labels beats having them: three labelled sources ask for nothing once
        // keepPageLabels is off.
        QVERIFY(!qs::finishNeeds(planOf(Book{.ours = false, .noLabels = true}), {true, true, true})
                     .any());
        QVERIFY(qs::finishNeeds(planOf(Book{.attachments = true}), {false, false, false}).any());
        QVERIFY(qs::finishNeeds(planOf(Book{.assembler = "pdftk"}), {false, false, false}).any());
        QVERIFY(qs::finishNeeds(planOf(Book{.rotate = 90}), {false, false, false}).any());
    }

    // Where each source's pages go: offsets in the joined output (blanks come later, in
    // the finishing write), the blank after a source of an odd count but the last, and the
    // pages before a contents page that follows the cover, its blank back included.
    void placements_data() {
        QTest::addColumn<bool>("oddStarts");
        QTest::addColumn<QString>("ranges");
        QTest::addColumn<QList<qint32>>("counts");
        QTest::addColumn<QString>("placed"); // offset+count, "b" for a blank after
        // QTest checks the type of each value against its column at run time, hence the LL on the
        // numbers: a plain 3 is an int and would be refused for a qint64 column.
        QTest::addColumn<qint64>("beforeContents");
        QTest::newRow("plain") << false << "" << QList<qint32>{3, 2, 5} << "0+3 3+2 5+5" << 3LL;
        // a has 3 pages, so a blank follows and beforeContents is 3 + 1 = 4, yet b's offset stays
        // 3. c has 5 but is last and gets none.
        QTest::newRow("odd starts")
            << true << "" << QList<qint32>{3, 2, 5} << "0+3b 3+2 5+5" << 4LL;
        // "last,1" takes two of b's 4 pages, so c starts at 2 + 2 = 4. The counts placed are 2, 2
        // and 1, and no blank is due although oddStarts is on.
        QTest::newRow("ranges") << true << "last,1" << QList<qint32>{2, 4, 1} << "0+2 2+2 4+1"
                                << 2LL;
        // b has 4 pages, so page 9 selects none: it is placed with count 0 and an error, and c
        // moves up to offset 2.
        QTest::newRow("a range past the end")
            << false << "9" << QList<qint32>{2, 4, 1} << "0+2 2+0! 2+1" << 2LL;
    }
    void placements() {
        QFETCH(bool, oddStarts);
        QFETCH(QString, ranges);
        QFETCH(QList<qint32>, counts);
        QFETCH(QString, placed);
        QFETCH(qint64, beforeContents);
        qs::RunRequest request;
        for (const char *name : {"/s/a.pdf", "/s/b.pdf", "/s/c.pdf"})
            request.book.entries.append(qs::sourceEntry(name));
        request.book.entries[1].pages = ranges;
        request.book.options.oddStarts = oddStarts;
        request.book.options.contents.afterFirst = true;
        // No inputs are passed, so there are no counts from a look to compare with, and the row's
        // counts are taken as they are.
        const qs::RunPlan plan = qs::planRun(request);
        const QList<qs::SourcePlacement> placements = qs::placeSources(plan, counts);
        QStringList seen;
        // Writes each placement the way the rows do: 3 pages at 0 with a blank become "0+3b", an
        // empty selection with an error "2+0!".
        for (const qs::SourcePlacement &p : placements)
            seen.append(QString("%1+%2%3%4")
                            .arg(p.offset)
                            .arg(p.count)
                            .arg(p.blankAfter ? "b" : "")
                            .arg(p.selection.error.isEmpty() ? "" : "!"));
        QCOMPARE(seen.join(' '), placed);
        QCOMPARE(qs::placementError(placements).isEmpty(), !placed.contains('!'));
        QCOMPARE(qs::pagesBeforeContents(plan, placements), beforeContents);
    }

    // A source that the assembler counts otherwise than qpdf did at the look is never
    // placed: one of them makes up or drops pages. Where the look did not count, the
    // assembler's count stands.
    void countsMustAgreeWithTheLook() {
        qs::RunRequest request;
        request.assembler = qs::Assembler::Pdftk;
        for (const char *name : {"/s/a.pdf", "/s/b.pdf"})
            request.book.entries.append(qs::sourceEntry(name));
        qs::PlanInputs inputs;
        // -1 marks a source that the look did not count, so 7 is accepted for a. b's 3 is held
        // against the assembler's count: 3 passes, 5 gives the error.
        inputs.pages = {-1, 3};
        const qs::RunPlan plan = qs::planRun(request, inputs);
        QVERIFY(qs::placementError(qs::placeSources(plan, {7, 3})).isEmpty());
        QCOMPARE(qs::placementError(qs::placeSources(plan, {7, 5})),
                 QString("The tools read \"/s/b.pdf\" differently: pdftk finds 5 pages in it, qpdf "
                         "3. It is damaged in a way that neither could repair. Open it in a PDF "
                         "viewer, save or print it as a new PDF, and bind that."));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed. The moc file included after it
// is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestRunPlan)
#include "tst_runplan.moc"
