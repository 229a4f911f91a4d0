/*
 * The tests build small PDFs, run the two command-line tools on them as child processes, and read
 * the results back with qpdf and the page-reading helpers. A stamp test makes a fixture from page
 * cases, writes a stamp plan, names that plan in a finish plan or on the command line, and lets
 * the outline tool rewrite the PDF in place. Other tests call the painter directly with a
 * tab-separated request, and the nesting tests call the content scanner in-process. Streams and
 * bytes that must survive are therefore read before the tool runs. One environment object serves
 * the whole test class, so files go under names chosen by each test.
 */
#include "ContentNesting.h"
#include "PdfFixture.h"
#include "Stamp.h"
#include "support/MiniPdf.h"
#include "support/SeenPage.h"
#include "support/TestEnv.h"

#include <QtTest>

#include <qpdf/QPDFPageLabelDocumentHelper.hh>

#include <optional>

// The page stamps the bookmark tool draws with the contents tool's painter, in the
// finishing write and in the contents insertion: each page's text once, in its corner
// as the reader sees the page, whatever the page's rotation, crop box and content do;
// the page's own content streams and links as they were; the font embedded once.
namespace {

// The build supplies QS_BIN_DIR, so the tests run the tools from that folder and not ones found on
// the search path.
const QString kOutlineTool = QStringLiteral(QS_BIN_DIR "/quiresmith-outline");
const QString kPainter = QStringLiteral(QS_BIN_DIR "/quiresmith-contents");
// In points. Plans take their margin from here and the position checks measure against it, but the
// painter requests below spell out 24 in their text, so the two must change together.
constexpr double kMargin = 24;

// What a finished process left behind. An exitCode of -1 stands for a crash, which keeps it apart
// from the tools' own codes 0, 1 and 2 that the tests expect.
struct Ran {
    int exitCode = -1;
    QString out;
    QString err;
};

Ran run(const QString &program, const QStringList &args) {
    QProcess process;
    process.start(program, args);
    // -1 means no time limit. QProcess collects both output channels while it waits, so a
    // talkative child does not stall on a full pipe, and the reads below get the complete text.
    process.waitForFinished(-1);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

using Seen = SeenPage;

// The raw bytes of each of the page's content streams, in order.
QList<QByteArray> contentStreams(QPDFObjectHandle page) {
    // Streams are kept apart and not joined, so a test can tell the page's own streams from the
    // ones placed around them.
    QList<QByteArray> streams;
    QPDFObjectHandle contents = page.getKey("/Contents");
    // /Contents may be one stream or an array of streams; a single one is wrapped so the loop
    // handles both forms.
    const std::vector<QPDFObjectHandle> items =
        contents.isArray() ? contents.getArrayAsVector() : std::vector<QPDFObjectHandle>{contents};
    for (QPDFObjectHandle item : items) {
        // Raw data is compared as stored, before any filter is undone, so a stream that was merely
        // recompressed would also count as changed. A stream without a buffer becomes an empty
        // entry and is not dropped, which keeps the positions in the list right.
        const std::string data =
            item.getRawStreamData()->getBuffer() == nullptr
                ? std::string()
                : std::string(reinterpret_cast<const char *>(item.getRawStreamData()->getBuffer()),
                              item.getRawStreamData()->getSize());
        streams.append(QByteArray::fromStdString(data));
    }
    return streams;
}

// The outer index is the page index from 0, matching the index of the case the page was made from.
QList<QList<QByteArray>> allContentStreams(const QString &path) {
    QPDF pdf;
    pdf.processFile(path.toStdString().c_str());
    QList<QList<QByteArray>> pages;
    for (QPDFObjectHandle page : pdf.getAllPages())
        pages.append(contentStreams(page));
    return pages;
}

// The embedded font programs of a file.
int embeddedFonts(const QString &path) {
    // Counts the indirect dictionaries that refer to a font program, whichever of the three keys
    // they use. Two such dictionaries sharing one program count as two; one dictionary counts once
    // however many of the keys it has.
    QPDF pdf;
    pdf.processFile(path.toStdString().c_str());
    int fonts = 0;
    for (QPDFObjectHandle object : pdf.getAllObjects())
        if (object.isDictionary() && (object.hasKey("/FontFile2") || object.hasKey("/FontFile") ||
                                      object.hasKey("/FontFile3")))
            ++fonts;
    return fonts;
}

// Flattens each page's label into one string: the prefix, then the style name with its slash, then
// the number. A decimal label numbered 2 without a prefix gives "/D2", and a label that is only
// the prefix "ACME-000001" gives just that.
std::vector<std::string> labelTexts(const QString &path) {
    QPDF pdf;
    pdf.processFile(path.toStdString().c_str());
    QPDFPageLabelDocumentHelper helper(pdf);
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < pdf.getAllPages().size(); ++i) {
        QPDFObjectHandle label = helper.getLabelForPage(static_cast<long long>(i));
        std::string text = label.getKey("/P").isString() ? label.getKey("/P").getUTF8Value() : "";
        // Without a style a label shows no number, so nothing is added to the prefix. A style
        // without /St starts at 1.
        if (label.getKey("/S").isName())
            text += label.getKey("/S").getName() +
                    std::to_string(
                        label.getKey("/St").isInteger() ? label.getKey("/St").getIntValue() : 1);
        labels.push_back(text);
    }
    return labels;
}

QPDFObjectHandle box(double llx, double lly, double urx, double ury) {
    return pdfArray({pdfNumber(llx), pdfNumber(lly), pdfNumber(urx), pdfNumber(ury)});
}

// How a page of the fixture is made, and where its stamp must show.
struct PageCase {
    const char *name;
    double width, height; // the media box
    // Lower left x and y, then upper right x and y, in the page's unrotated coordinates. When
    // empty, the fixture writes no /CropBox.
    std::optional<std::array<double, 4>> crop;
    // Degrees clockwise as /Rotate has it; 0 writes no key.
    int rotate;
    const char *content; // its own content: stray q, Q and cm must not move the stamp
    Qt::Corner corner;   // where the stamp is, as the reader sees the page
};

} // namespace

// Qt Test runs the private slots and feeds each one the rows of the slot of the same name ending
// in _data, if there is one. The helpers stay outside the slots section so that they are not run
// as tests.
class TestStamp : public QObject {
    Q_OBJECT

    TestEnv env;

    // The pages of the cases, one after the other, a link on the first to the last.
    QString fixture(const std::vector<PageCase> &cases, const QString &name) {
        // Needs at least one case, because the link is put on page 0 and points at the last page.
        PdfFixture fixture(static_cast<int>(cases.size()));
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const PageCase &c = cases[i];
            QPDFObjectHandle page = fixture.page(static_cast<int>(i));
            page.replaceKey("/MediaBox", box(0, 0, c.width, c.height));
            if (c.crop)
                page.replaceKey("/CropBox",
                                box((*c.crop)[0], (*c.crop)[1], (*c.crop)[2], (*c.crop)[3]));
            if (c.rotate)
                page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(c.rotate));
            // Replaces the page's content with the case's bytes exactly as given, unbalanced
            // operators included.
            page.replaceKey("/Contents", fixture.pdf().newStream(c.content));
        }
        QPDFObjectHandle link = QPDFObjectHandle::newDictionary();
        link.replaceKey("/Type", pdfName("/Annot"));
        link.replaceKey("/Subtype", pdfName("/Link"));
        link.replaceKey("/Rect", box(100, 100, 200, 120));
        // Aimed at the last page so that a test can see whether links still reach the right page
        // after the tool has rewritten the file.
        link.replaceKey("/Dest", pdfDest(fixture.page(static_cast<int>(cases.size()) - 1), "/Fit"));
        fixture.page(0).replaceKey("/Annots", pdfArray({fixture.pdf().makeIndirectObject(link)}));
        QDir().mkpath(env.work());
        const QString path = env.work() + "/" + name;
        fixture.save(path.toStdString());
        return path;
    }

    // Returns the path of the written plan. Tests give the plan a folder of its own, such as
    // "run/", so that they can afterwards look there for folders left behind.
    QString writePlan(const qs::stamp::StampPlan &plan, const QString &name) {
        return env.writeFile(name, QByteArray::fromStdString(qs::stamp::stampPlanText(plan)));
    }

    // Sets a plan at the bottom of the page with the real painter. The number in each run is how
    // many pages it covers, so the runs add up to the stamped document's pages: 1 and 10 for the
    // eleven cases. A run's title is what {source} prints.
    static qs::stamp::StampPlan planFor(const std::string &pattern, qs::stamp::Horizontal across,
                                        std::vector<qs::stamp::PlanRun> runs) {
        qs::stamp::StampPlan plan;
        plan.settings.pattern = pattern;
        plan.settings.vertical = qs::stamp::Vertical::Bottom;
        plan.settings.horizontal = across;
        plan.settings.margin = kMargin;
        plan.painter = kPainter.toStdString();
        plan.runs = std::move(runs);
        return plan;
    }

    // The stamp lies margin points in from the corner's two edges (its line box a little
    // taller than the glyphs), within the visible area.
    static bool inCorner(const Seen &seen, Qt::Corner corner, QString *why) {
        // Distances are taken from the page as seen, with y growing downwards, so rotation and
        // crop are already accounted for. On a 612 by 792 page a bottom right stamp must end
        // between x 586 and 590 and between y 765 and 771. The cropped case shows 300 by 350
        // points, so there the target is 276 and 326.
        const QRectF &r = seen.lines;
        const bool left = corner == Qt::TopLeftCorner || corner == Qt::BottomLeftCorner;
        const bool top = corner == Qt::TopLeftCorner || corner == Qt::TopRightCorner;
        const double across = left ? r.left() : seen.page.width() - r.right();
        const double down = top ? r.top() : seen.page.height() - r.bottom();
        *why = QString("lines %1,%2 %3x%4 on a page %5x%6")
                   .arg(r.x())
                   .arg(r.y())
                   .arg(r.width())
                   .arg(r.height())
                   .arg(seen.page.width())
                   .arg(seen.page.height());
        // Empty lines are refused outright, so a page without a visible stamp cannot pass by its
        // coordinates.
        return !r.isEmpty() && std::abs(across - kMargin) < 2 && std::abs(down - kMargin) < 3;
    }

private slots:
    // The page number is the case's position plus one, and the corner follows from it: the third
    // case is page 3, odd, so right; the fourth is page 4, even, so left. Inserting a case in the
    // middle flips the expected corner of those after it. The count also appears as 1-11 in the
    // finish plan and as the run lengths 1 and 10.
    void finishingStampsEachPageInItsCorner() {
        // Bottom, outer: right on odd pages, left on even ones. The first page is the
        // cover, which carries none.
        const std::vector<PageCase> cases{
            {"cover", 612, 792, {}, 0, "BT ET\n", Qt::BottomRightCorner},
            {"portrait", 612, 792, {}, 0, "q 0.5 0 0 0.5 0 0 cm\n", Qt::BottomLeftCorner},
            {"landscape", 792, 612, {}, 0, "Q 2 0 0 2 0 0 cm\n", Qt::BottomRightCorner},
            {"rotate 90", 612, 792, {}, 90, "q q 1 0 0 1 50 50 cm BT\n", Qt::BottomLeftCorner},
            {"cropped", 612, 792, std::array<double, 4>{100, 150, 400, 500}, 0, "BT ET\n",
             Qt::BottomRightCorner},
            {"rotate 270, cropped", 612, 792, std::array<double, 4>{50, 60, 500, 700}, 270,
             "BT ET\n", Qt::BottomLeftCorner},
            {"rotate 180", 612, 792, {}, 180, "BT ET\n", Qt::BottomRightCorner},
            // A turn between quarter turns: readers show the nearest one.
            {"rotate 100", 612, 792, {}, 100, "BT ET\n", Qt::BottomLeftCorner},
            // Content that readers show although it ends inside a string or image data:
            // what is appended must not become part of it.
            {"an open string", 612, 792, {}, 0, "BT /F1 9 Tf (open (nested", Qt::BottomRightCorner},
            {"an open hex string", 612, 792, {}, 0, "BT /F1 9 Tf <4142", Qt::BottomLeftCorner},
            {"image data without EI",
             612,
             792,
             {},
             0,
             "q BI /W 1 /H 1 /BPC 8 /CS /G ID \x7f",
             Qt::BottomRightCorner},
        };
        const QString pdf = fixture(cases, "finish.pdf");
        // Must be read before the tool runs, because the tool writes its result to the same path.
        const QList<QList<QByteArray>> before = allContentStreams(pdf);
        // Greek and Cyrillic together make the stamp need glyphs beyond Latin, and the font count
        // below still has to be one.
        const std::string title = "Ελληνικά Кириллица";
        const QString stamp = writePlan(
            [&] {
                // The plan is adjusted in place for this test: the first run is the cover page
                // alone, and skipping the cover leaves it unstamped while it still counts in the
                // numbering.
                qs::stamp::StampPlan plan =
                    planFor("{source} · {page}/{total}", qs::stamp::Horizontal::Outer,
                            {{false, 1, "Cover"}, {false, 10, title}});
                plan.settings.skipCover = true;
                return plan;
            }(),
            "run/stamp.plan");
        const QString finish = env.writeFile("finish.plan", ("quiresmith-finish 1\nsource " + pdf +
                                                             "\npages 1-11\nstamp " + stamp + "\n")
                                                                .toUtf8());
        const Ran ran = run(kOutlineTool, {pdf, "--finish", finish});
        QVERIFY2(ran.exitCode == 0, qPrintable(ran.err));

        // A stamped page is expected to have one added stream in front of its own, so the
        // comparison below skips index 0 and takes as many streams as the page had before. What
        // follows them is left unchecked here.
        const QList<QList<QByteArray>> after = allContentStreams(pdf);
        for (int i = 0; i < int(cases.size()); ++i) {
            const Seen seen = seenPage(pdf, i + 1);
            QString why = cases[i].name;
            if (i == 0) {
                QVERIFY2(seen.text.isEmpty(), qPrintable(why + ": " + seen.text));
                // Comparing the whole list also proves that no stream was added to the cover.
                QCOMPARE(after.at(i), before.at(i));
                continue;
            }
            // Page 2 must read the title followed by " · 2/11": both the number and the total
            // include the unstamped cover.
            const QString expected =
                QString::fromStdString(title) + QString(" · %1/%2").arg(i + 1).arg(cases.size());
            QVERIFY2(seen.text == expected, qPrintable(why + ": " + seen.text));
            QVERIFY2(inCorner(seen, cases[i].corner, &why),
                     qPrintable(cases[i].name + (": " + why)));
            // The page's own streams, between the stamp's, as they were.
            QCOMPARE(after.at(i).mid(1, before.at(i).size()), before.at(i));
        }
        // Link targets are reported counting from 1, so the first page's link must give 11.
        QCOMPARE(minipdf::linkTargets(pdf).at(0), QList<int>{int(cases.size())});
        // Ten pages are stamped, yet their stamps must share a single embedded font.
        QCOMPARE(embeddedFonts(pdf), 1);
        // Needs the qpdf command on the search path. The output is searched for warnings as well
        // as testing the exit code.
        const Ran check = run("qpdf", {"--check", pdf});
        QVERIFY2(check.exitCode == 0 && !check.out.contains("WARNING"), qPrintable(check.out));
        // The painter's folder is gone.
        QCOMPARE(QDir(env.root() + "/run").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // Three body pages get one contents page after the first, so the output is body, contents,
    // body, body. The contents page takes no stamp and no number: the stamps run 1, 2, 3 and not
    // 1, 3, 4. The plan's run counts the three body pages only.
    void contentsInsertionStampsTheFinalPagesAndLabelsFollow() {
        const std::vector<PageCase> cases(
            3, PageCase{"page", 612, 792, {}, 0, "BT ET\n", Qt::BottomRightCorner});
        const QString pdf = fixture(cases, "contents.pdf");
        PdfFixture contents(1);
        const QString pages = env.work() + "/contents-pages.pdf";
        contents.save(pages.toStdString());
        // Describes one contents page with one link on it: page 0, a rectangle, and the target 2.
        const QString links = env.writeFile("links.txt", "pages\t1\nlink\t0\t10\t10\t100\t20\t2\n");
        qs::stamp::StampPlan plan =
            planFor("ACME-{n:6}", qs::stamp::Horizontal::Right, {{false, 3, "Body"}});
        plan.settings.skipContents = true;
        // Makes the page labels take the stamp's text, so a reader's page box shows the same
        // number as the printed stamp.
        plan.settings.labelsFollow = true;
        const Ran ran =
            run(kOutlineTool, {pdf, "--contents", pages, "--links", links, "--at", "1", "--title",
                               "Contents", "--stamp", writePlan(plan, "run/stamp.plan"), "-q"});
        QVERIFY2(ran.exitCode == 0, qPrintable(ran.err));
        // {n:6} pads the number to six digits. The empty entry is the contents page, which must
        // show no text.
        const QStringList expected{"ACME-000001", "", "ACME-000002", "ACME-000003"};
        for (int i = 0; i < expected.size(); ++i) {
            const Seen seen = seenPage(pdf, i + 1);
            QString why;
            QCOMPARE(seen.text, expected.at(i));
            if (!expected.at(i).isEmpty())
                QVERIFY2(inCorner(seen, Qt::BottomRightCorner, &why), qPrintable(why));
        }
        // The contents page keeps the label it had: the output has no labels, so its number.
        QCOMPARE(labelTexts(pdf),
                 (std::vector<std::string>{"ACME-000001", "/D2", "ACME-000002", "ACME-000003"}));
        // The contents page is the output's second page, index 1. Its link must lead to output
        // page 3, where the second body page stands after the insertion.
        QCOMPARE(minipdf::linkTargets(pdf).at(1), QList<int>{3});
        const Ran check = run("qpdf", {"--check", pdf});
        QVERIFY2(check.exitCode == 0 && !check.out.contains("WARNING"), qPrintable(check.out));
    }

    // The painter is replaced by a script that writes to standard error and exits with 1. The tool
    // must pass on that message with the painter's path, exit with 1, and leave neither a changed
    // PDF nor a leftover folder.
    void aFailingPainterLeavesTheFileAsItWas() {
        const std::vector<PageCase> cases(
            2, PageCase{"page", 612, 792, {}, 0, "BT ET\n", Qt::BottomRightCorner});
        const QString pdf = fixture(cases, "failing.pdf");
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The whole file is kept for a byte comparison, since a rewritten PDF with the same pages
        // would still be a change.
        const QByteArray before = file.readAll();
        file.close();
        qs::stamp::StampPlan plan =
            planFor("{page}", qs::stamp::Horizontal::Center, {{false, 2, "Body"}});
        plan.painter =
            env.writeScript("painter", "echo 'the disk is full' >&2\nexit 1\n").toStdString();
        const QString finish = env.writeFile(
            "finish.plan", ("quiresmith-finish 1\nsource " + pdf + "\npages 1-2\nstamp " +
                            writePlan(plan, "failed/stamp.plan") + "\n")
                               .toUtf8());
        const Ran ran = run(kOutlineTool, {pdf, "--finish", finish});
        QCOMPARE(ran.exitCode, 1);
        QVERIFY2(ran.err.contains(QString::fromStdString(plan.painter)) &&
                     ran.err.contains("the disk is full"),
                 qPrintable(ran.err));
        // Opened afresh after the run, so the bytes compared are those now at the path.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        // The painter's working folder must be gone after a failure as well as after a success.
        QCOMPARE(QDir(env.root() + "/failed").entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList());
    }

    // Calls the painter directly on a page 200 points wide. Margins of 24 on both sides leave 152
    // for the text.
    void aTextTooWideIsSetSmallerToFitItsPage() {
        const QString text = "A stamp far too long for a page this narrow, set smaller";
        const QString pdf = env.work() + "/narrow.pdf";
        const Ran ran =
            run(kPainter, {"--stamps",
                           env.writeFile("narrow.txt", "quiresmith-stamps 1\npage\t200\t"
                                                       "100\t30\t24\ttop\tleft\t" +
                                                           text.toUtf8() + "\n"),
                           pdf});
        QVERIFY2(ran.exitCode == 0, qPrintable(ran.err));
        const Seen seen = seenPage(pdf, 1);
        // The text must come back complete, so cutting it short would not count as fitting.
        QCOMPARE(seen.text, text);
        // With one point of tolerance the line may run from x 23 to 177, and it still starts at
        // the top margin: shrinking must not move it off its edge.
        QVERIFY2(seen.lines.left() >= kMargin - 1 && seen.lines.right() <= 200 - kMargin + 1 &&
                     std::abs(seen.lines.top() - kMargin) < 3,
                 qPrintable(QString("%1 to %2").arg(seen.lines.left()).arg(seen.lines.right())));
    }

    // On a page lower than both margins the stamp stays on its own half, clear of the
    // edges, its text set smaller where the page is too low for it.
    void aPageLowerThanItsMarginsKeepsTheStampOnItsSide_data() {
        // Two margins of 24 need 48 points, more than the 20 or 12 these pages are high, so the
        // margin cannot be kept as asked.
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("place");
        QTest::newRow("20 x 20, bottom") << 20 << 20 << "bottom";
        QTest::newRow("20 x 20, top") << 20 << 20 << "top";
        QTest::newRow("a strip 1000 x 12") << 1000 << 12 << "bottom";
    }
    void aPageLowerThanItsMarginsKeepsTheStampOnItsSide() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, place);
        const QString pdf = env.work() + "/low.pdf";
        const QByteArray request =
            QString("quiresmith-stamps 1\npage\t%1\t%2\t10\t24\t%3\tcenter\t7\n")
                .arg(width)
                .arg(height)
                .arg(place)
                .toUtf8();
        const Ran ran = run(kPainter, {"--stamps", env.writeFile("low.txt", request), pdf});
        QVERIFY2(ran.exitCode == 0, qPrintable(ran.err));
        const Seen seen = seenPage(pdf, 1);
        QCOMPARE(seen.text, QString("7"));
        const QString why = QString("lines %1 to %2 on a page %3 high")
                                .arg(seen.lines.top())
                                .arg(seen.lines.bottom())
                                .arg(height);
        // Strictly inside, so a line box that touches the top or bottom edge fails too.
        QVERIFY2(seen.lines.top() > 0 && seen.lines.bottom() < height, qPrintable(why));
        const double middle = (seen.lines.top() + seen.lines.bottom()) / 2;
        // The side is judged by the middle of the line box, because these pages are too low to
        // measure a margin. On the strip 12 high, a bottom stamp's middle must lie below 6.
        QVERIFY2(place == "top" ? middle < height / 2.0 : middle > height / 2.0, qPrintable(why));
    }

    void thePainterRefusesBadRequests_data() {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("complaint");
        QTest::newRow("not a request")
            << QByteArray("page\t100\t100\t10\t24\ttop\tleft\tx\n") << "not a stamp request";
        QTest::newRow("no pages") << QByteArray("quiresmith-stamps 1\n") << "no pages";
        QTest::newRow("a page too large")
            << QByteArray("quiresmith-stamps 1\npage\t99999\t100\t10\t24\ttop\tleft\tx\n")
            << "page length";
        QTest::newRow("an unknown place")
            << QByteArray("quiresmith-stamps 1\npage\t100\t100\t10\t24\tmiddle\tleft\tx\n")
            << "neither top nor bottom";
        QTest::newRow("a field missing")
            << QByteArray("quiresmith-stamps 1\npage\t100\t100\t10\t24\ttop\tx\n") << "line 2";
    }
    void thePainterRefusesBadRequests() {
        QFETCH(QByteArray, request);
        QFETCH(QString, complaint);
        const Ran ran = run(kPainter, {"--stamps", env.writeFile("request.txt", request),
                                       env.work() + "/stamps.pdf"});
        // A bad request exits with 1, while a wrong command line, here one without the output
        // path, exits with 2. A caller can tell the two apart.
        QCOMPARE(ran.exitCode, 1);
        QVERIFY2(ran.err.contains(complaint), qPrintable(ran.err));
        QCOMPARE(run(kPainter, {"--stamps", "request.txt"}).exitCode, 2);
    }

    // What keeps the stamp in place: the q and Q a page's content leaves open or pops, as
    // a reader counts them; none inside strings, names, comments or image data.
    void contentNestingAsReadersCount_data() {
        // depth is the number of q less the number of Q at the end. lowest is the smallest value
        // on the way, counted from a start of 0, so it is never above 0. inText tells whether a BT
        // is still open.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("depth");
        QTest::addColumn<int>("lowest");
        QTest::addColumn<bool>("inText");
        QTest::newRow("balanced") << QByteArray("q 1 0 0 1 5 5 cm Q q Q") << 0 << 0 << false;
        QTest::newRow("left open") << QByteArray("q q 2 0 0 2 0 0 cm") << 2 << 0 << false;
        // Counted step by step: -1, -2, then back to -1. The end value alone would hide that two
        // states were popped that the content never saved.
        QTest::newRow("stray Q first") << QByteArray("Q Q q") << -1 << -2 << false;
        QTest::newRow("open text") << QByteArray("BT /F1 9 Tf (x) Tj") << 0 << 0 << true;
        QTest::newRow("closed text") << QByteArray("BT (x) Tj ET") << 0 << 0 << false;
        // The escaped parentheses do not count and the inner pairs nest, so the string ends only
        // at the last parenthesis before Tj and each q and Q lies inside it.
        QTest::newRow("in strings")
            << QByteArray("BT (Q \\) q (a(b)Q) Q\\)) Tj ET") << 0 << 0 << false;
        // 51 is the hex code of Q, which is text here and not an operator.
        QTest::newRow("in names and hex")
            << QByteArray("/Q gs /q cs <51> Tj <</Q 1>> BDC EMC") << 0 << 0 << false;
        // The comment ends at the line break, so the q after it counts.
        QTest::newRow("in a comment") << QByteArray("% Q Q Q\nq") << 1 << 0 << false;
        QTest::newRow("words that hold q") << QByteArray("qq Qx Q1 re") << 0 << 0 << false;
        // The three Q before EI are image bytes. Only the q in front and the Q at the end count,
        // and they cancel.
        QTest::newRow("inline image data")
            << QByteArray("q BI /W 2 /H 1 /BPC 8 /CS /G ID Q Q\nQ EI Q") << 0 << 0 << false;
        // An EI directly after other bytes is still data, so the Q after it is too. Ending the
        // image there would give a lowest of -1.
        QTest::newRow("no blank before EI")
            << QByteArray("BI /W 1 ID xxEI Q EI q") << 1 << 0 << false;
        // A bracket, parenthesis, slash or angle bracket ends an operator without any blank, so
        // the q before [ must be found.
        QTest::newRow("operators glued to delimiters")
            << QByteArray("q[1 2]0 d(x)Tj/F1 9 Tf<<>>BDC Q") << 0 << 0 << false;
    }

    // What a page's content leaves open, and what closes it: what comes after would be read
    // as part of it.
    void contentLeftOpen_data() {
        // unclosed is the text to append so that later content is read on its own, with the
        // innermost open item closed first.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("unclosed");
        // The marked content begun by BDC has no EMC, yet nothing is reported for it.
        QTest::newRow("nothing") << QByteArray("BT (a(b)c) Tj ET [1 2] 0 d <</A 1>> BDC")
                                 << QByteArray();
        QTest::newRow("a string") << QByteArray("BT (open Tj ET") << QByteArray(")");
        // Three parentheses are open; the escaped one is part of the text and closes none.
        QTest::newRow("nested strings") << QByteArray("BT (a (b (c\\) Tj") << QByteArray(")))");
        QTest::newRow("a hex string") << QByteArray("BT <41 Tj") << QByteArray(">");
        // The line break sets EI apart from the data, since an EI stuck to the data would not end
        // the image.
        QTest::newRow("image data without EI")
            << QByteArray("BI /W 1 /H 1 ID \x01\x02") << QByteArray("\nEI");
        // Array, dictionary and array are closed from the inside out, with blanks between the
        // closing marks.
        QTest::newRow("a dictionary in an array")
            << QByteArray("[1 <</A [2") << QByteArray(" ] >> ]");
        // No blank comes before the parenthesis, because it would become part of the string.
        QTest::newRow("a string in a dictionary") << QByteArray("<</A (x") << QByteArray(") >>");
    }
    void contentLeftOpen() {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, unclosed);
        // The view is given its size explicitly, so the content does not end at a zero byte. It
        // does not own the bytes, which content keeps alive here.
        const qs::outline::ContentNesting nesting =
            qs::outline::contentNesting(std::string_view(content.constData(), content.size()));
        QCOMPARE(QByteArray::fromStdString(nesting.unclosed), unclosed);
    }
    void contentNestingAsReadersCount() {
        QFETCH(QByteArray, content);
        QFETCH(int, depth);
        QFETCH(int, lowest);
        QFETCH(bool, inText);
        const qs::outline::ContentNesting nesting =
            qs::outline::contentNesting(std::string_view(content.constData(), content.size()));
        QCOMPARE(nesting.depth, depth);
        QCOMPARE(nesting.lowest, lowest);
        QCOMPARE(nesting.inText, inText);
    }
};

// Runs the tests with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(TestStamp)
#include "tst_stamp.moc"
