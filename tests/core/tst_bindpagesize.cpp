#include "support/RunBind.h"
#include "support/SeenPage.h"
#include "support/TestEnv.h"

#include <QtTest>

#include <cmath>
#include <optional>

// Whole runs of quiresmith-bind that give every page one size, with each assembler: pages
// of mixed sizes and orientations take the size in their own orientation, and every
// bookmark, link and form field still lands on the text it pointed at, as mutool reads it.
class TestBindPageSize : public QObject {
    Q_OBJECT

    struct Word {
        double x, y; // the baseline's start, in the page's user space
        QByteArray text;
    };
    struct FixturePage {
        double width, height;
        QList<Word> words;
        QByteArray annots; // raw items of /Annots; {P1}... stand for the pages
    };
    struct Mark {
        QByteArray title;
        int page; // 1-based
        QByteArray view;
    };

    // A line of text as mutool reads it, its box from the top left of the visible area.
    struct Line {
        QRectF box;
        QString text;
    };

    static QByteArray pageRef(int page) { return QByteArray::number(10 + 2 * page) + " 0 R"; }

    static QByteArray withPages(QByteArray text, int pages) {
        for (int i = 1; i <= pages; ++i)
            text.replace("{P" + QByteArray::number(i) + "}", pageRef(i));
        return text;
    }

    // Pages of Helvetica words, an outline of marks and a catalog's extra entries (with a
    // form field as object 200), written anew by qpdf so the cross-references fit.
    static void writeSource(const TestEnv &env, const QString &path,
                            const QList<FixturePage> &pages, const QList<Mark> &marks,
                            const QByteArray &catalog = {}, const QByteArray &field = {}) {
        QByteArray pdf = "%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R /Outlines 99 0 R " +
                         catalog + " >> endobj\n2 0 obj << /Type /Pages /Kids [";
        for (int i = 1; i <= pages.size(); ++i)
            pdf += pageRef(i) + ' ';
        pdf += "] /Count " + QByteArray::number(pages.size()) + " >> endobj\n";
        pdf += "3 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj\n";
        for (int i = 1; i <= pages.size(); ++i) {
            const FixturePage &page = pages[i - 1];
            QByteArray content;
            for (const Word &word : page.words)
                content += "BT /F1 12 Tf " + QByteArray::number(word.x) + ' ' +
                           QByteArray::number(word.y) + " Td (" + word.text + ") Tj ET\n";
            pdf += QByteArray::number(10 + 2 * i) + " 0 obj << /Type /Page /Parent 2 0 R " +
                   "/MediaBox [0 0 " + QByteArray::number(page.width) + ' ' +
                   QByteArray::number(page.height) + "] /Resources << /Font << /F1 3 0 R >> >> " +
                   "/Contents " + QByteArray::number(11 + 2 * i) + " 0 R /Annots [" + page.annots +
                   "] >> endobj\n";
            pdf += QByteArray::number(11 + 2 * i) + " 0 obj << /Length " +
                   QByteArray::number(content.size()) + " >> stream\n" + content +
                   "endstream endobj\n";
        }
        pdf += "99 0 obj << /Type /Outlines /First 100 0 R /Last " +
               QByteArray::number(99 + marks.size()) + " 0 R /Count " +
               QByteArray::number(marks.size()) + " >> endobj\n";
        for (int i = 0; i < marks.size(); ++i) {
            pdf += QByteArray::number(100 + i) + " 0 obj << /Title (" + marks[i].title +
                   ") /Parent 99 0 R /Dest [" + pageRef(marks[i].page) + ' ' + marks[i].view + "]";
            if (i > 0)
                pdf += " /Prev " + QByteArray::number(99 + i) + " 0 R";
            if (i + 1 < marks.size())
                pdf += " /Next " + QByteArray::number(101 + i) + " 0 R";
            pdf += " >> endobj\n";
        }
        if (!field.isEmpty())
            pdf += "200 0 obj " + field + " endobj\n";
        pdf += "trailer << /Root 1 0 R /Size 201 >>\n%%EOF\n";
        const QString raw =
            env.writeFile("raw-" + QFileInfo(path).fileName(), withPages(pdf, int(pages.size())));
        int status = -1;
        const QString said = toolOutput("qpdf", {raw, path}, &status);
        QVERIFY2(status == 0 || status == 3, qPrintable(said));
    }

    // A grid of words over the page, 4 across and 8 down, each naming its place: W2R5C1
    // on page 2, row 5 (from the bottom), column 1. A destination moved wrongly lands on
    // another word.
    static QList<Word> grid(int page, double width, double height) {
        QList<Word> words;
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < 4; ++column)
                words.append({cellX(width, column), cellY(height, row),
                              "W" + QByteArray::number(page) + "R" + QByteArray::number(row) + "C" +
                                  QByteArray::number(column)});
        return words;
    }
    static double cellX(double width, int column) { return 40 + column * (width - 80) / 4; }
    static double cellY(double height, int row) { return 60 + row * (height - 120) / 8; }
    static QByteArray at(double value) { return QByteArray::number(value, 'f', 2); }

    // Four pages: A4, Letter, A3 and A4 on its side, each a grid of words; bookmarks of
    // each kind of view onto a word; a link from page 1 to a word on page 3, one by name
    // from page 4 to a word on it, and a text field on page 2 over W2R1C3.
    static void writeMixed(const TestEnv &env, const QString &path) {
        const auto xyz = [](double w, double h, int row, int column) {
            return "/XYZ " + at(cellX(w, column)) + ' ' + at(cellY(h, row) + 12) + " null";
        };
        const QList<FixturePage> pages{
            {595, 842, grid(1, 595, 842),
             "<< /Type /Annot /Subtype /Link /Rect [60 400 160 420] /Dest [{P3} " +
                 xyz(842, 1191, 6, 1) + "] >>"},
            {612, 792, grid(2, 612, 792), "200 0 R"},
            {842, 1191, grid(3, 842, 1191), ""},
            {842, 595, grid(4, 842, 595),
             "<< /Type /Annot /Subtype /Link /Rect [300 300 400 320] /Dest (golf) >>"}};
        const QList<Mark> marks{{"xyz", 1, xyz(595, 842, 2, 2)},
                                {"fith", 2, "/FitH " + at(cellY(792, 5) + 12)},
                                {"fitr", 3,
                                 "/FitR " + at(cellX(842, 3) - 2) + ' ' + at(cellY(1191, 1) - 4) +
                                     ' ' + at(cellX(842, 3) + 60) + ' ' + at(cellY(1191, 1) + 12)},
                                {"fitv", 4, "/FitV " + at(cellX(842, 2))}};
        const double fx = cellX(612, 3), fy = cellY(792, 1);
        writeSource(env, path, pages, marks,
                    "/Names << /Dests << /Names [(golf) [{P4} " + xyz(842, 595, 4, 1) +
                        "]] >> >> /AcroForm << /Fields [200 0 R] >>",
                    "<< /Type /Annot /Subtype /Widget /FT /Tx /T (field) /V (x) /Rect [" +
                        at(fx - 5) + ' ' + at(fy - 5) + ' ' + at(fx + 60) + ' ' + at(fy + 15) +
                        "] /P {P2} >>");
    }

    // Each line of the page as mutool's structured text has it.
    static QList<Line> linesOf(const QString &pdf, int page) {
        const QString xml =
            toolOutput("mutool", {"draw", "-F", "stext", "-o", "-", pdf, QString::number(page)});
        QList<Line> lines;
        static const QRegularExpression lineForm(
            "<line bbox=\"([-\\d.]+) ([-\\d.]+) ([-\\d.]+) ([-\\d.]+)\"[^>]*>(.*?)</line>",
            QRegularExpression::DotMatchesEverythingOption);
        static const QRegularExpression charForm(" c=\"([^\"]*)\"");
        for (auto m = lineForm.globalMatch(xml); m.hasNext();) {
            const QRegularExpressionMatch line = m.next();
            QString text;
            for (auto c = charForm.globalMatch(line.captured(5)); c.hasNext();)
                text += c.next().captured(1);
            lines.append({QRectF(QPointF(line.captured(1).toDouble(), line.captured(2).toDouble()),
                                 QPointF(line.captured(3).toDouble(), line.captured(4).toDouble())),
                          text.trimmed()});
        }
        return lines;
    }

    // The output read by qpdf: its objects, its pages in order and its outline.
    struct Output {
        QJsonObject objects;
        QStringList pages;
        QJsonArray outline;

        QJsonValue resolved(const QJsonValue &value) const {
            if (value.isString() && value.toString().endsWith(" R"))
                return objects.value("obj:" + value.toString()).toObject().value("value");
            return value;
        }
        QJsonObject dict(const QJsonValue &value) const { return resolved(value).toObject(); }
        QJsonArray numbers(const QJsonValue &value) const { return resolved(value).toArray(); }
    };

    static Output readOutput(const QString &pdf) {
        const QJsonObject json =
            QJsonDocument::fromJson(toolOutput("qpdf", {"--json=2", pdf}).toUtf8()).object();
        Output output;
        const QJsonArray qpdf = json.value("qpdf").toArray();
        output.objects = qpdf.size() > 1 ? qpdf[1].toObject() : QJsonObject();
        for (const QJsonValue &page : json.value("pages").toArray())
            output.pages.append(page.toObject().value("object").toString());
        output.outline = json.value("outlines").toArray();
        return output;
    }

    // A point of a page's user space where the page is shown, from the top left of its
    // crop box as the page's turn shows it; a coordinate the view leaves open is NaN.
    static QPointF shown(const Output &output, const QString &page, double x, double y) {
        const QJsonObject dict = output.dict(page);
        const QJsonArray box = output.numbers(dict.contains("/CropBox") ? dict.value("/CropBox")
                                                                        : dict.value("/MediaBox"));
        const double width = box[2].toDouble() - box[0].toDouble();
        const double height = box[3].toDouble() - box[1].toDouble();
        const double ux = x - box[0].toDouble(), uy = y - box[1].toDouble();
        switch ((dict.value("/Rotate").toInt() % 360 + 360) % 360) {
        case 90:
            return {uy, ux};
        case 180:
            return {width - ux, uy};
        case 270:
            return {height - uy, width - ux};
        default:
            return {ux, height - uy};
        }
    }

    // The text a destination array shows at its spot: the line whose top left lies
    // nearest the view's left and top (either left open by the view is not measured).
    static QString landing(const QString &pdf, const Output &output, const QJsonArray &dest) {
        const QString page = dest[0].toString();
        const int number = int(output.pages.indexOf(page)) + 1;
        const QString kind = dest[1].toString();
        const double open = std::nan("");
        const auto at = [&](int i) {
            return i < dest.size() && dest[i].isDouble() ? dest[i].toDouble() : open;
        };
        double x = open, y = open;
        if (kind == "/XYZ" || kind == "/FitR") {
            x = at(2);
            y = kind == "/XYZ" ? at(3) : at(5);
        } else if (kind == "/FitH" || kind == "/FitBH") {
            y = at(2);
        } else if (kind == "/FitV" || kind == "/FitBV") {
            x = at(2);
        }
        // A coordinate left open is a value far outside, shown, then not measured.
        const QPointF point =
            shown(output, page, std::isnan(x) ? -1e6 : x, std::isnan(y) ? -1e6 : y);
        const bool measureX = std::abs(point.x()) < 1e5, measureY = std::abs(point.y()) < 1e5;
        QString best;
        double nearest = 1e12;
        for (const Line &line : linesOf(pdf, number)) {
            const double dx = measureX ? line.box.left() - point.x() : 0;
            const double dy = measureY ? line.box.top() - point.y() : 0;
            if (dx * dx + dy * dy < nearest) {
                nearest = dx * dx + dy * dy;
                best = line.text;
            }
        }
        // Which word of a row (or column) a view that leaves the other open lands on
        // is no question: only its row (or column) is.
        if (!measureX)
            best.replace(QRegularExpression("C\\d+$"), "C?");
        if (!measureY)
            best.replace(QRegularExpression("R\\d+"), "R?");
        return best;
    }

    // The destination of a link or action, its names looked up in the /Dests tree.
    static QJsonArray destinationOf(const Output &output, const QJsonObject &annotation) {
        QJsonValue dest = annotation.contains("/Dest")
                              ? annotation.value("/Dest")
                              : output.dict(annotation.value("/A")).value("/D");
        dest = output.resolved(dest);
        if (dest.isString()) {
            const QJsonObject names =
                output.dict(output
                                .dict(output
                                          .dict(output.objects.value("trailer")
                                                    .toObject()
                                                    .value("value")
                                                    .toObject()
                                                    .value("/Root"))
                                          .value("/Names"))
                                .value("/Dests"));
            QList<QJsonObject> nodes{names};
            while (!nodes.isEmpty()) {
                const QJsonObject node = nodes.takeLast();
                const QJsonArray pairs = output.numbers(node.value("/Names"));
                for (qsizetype i = 0; i + 1 < pairs.size(); i += 2)
                    if (pairs[i] == dest) {
                        const QJsonValue found = output.resolved(pairs[i + 1]);
                        return found.isObject() ? output.numbers(found.toObject().value("/D"))
                                                : found.toArray();
                    }
                for (const QJsonValue &kid : output.numbers(node.value("/Kids")))
                    nodes.append(output.dict(kid));
            }
        }
        return dest.toArray();
    }

    // Where every bookmark lands (by title) and every link (as "link on page N").
    static QMap<QString, QString> landings(const QString &pdf) {
        const Output output = readOutput(pdf);
        QMap<QString, QString> found;
        QList<QJsonObject> items;
        for (const QJsonValue &item : output.outline)
            items.append(item.toObject());
        while (!items.isEmpty()) {
            const QJsonObject item = items.takeFirst();
            found[item.value("title").toString()] =
                landing(pdf, output, item.value("dest").toArray());
            for (const QJsonValue &kid : item.value("kids").toArray())
                items.append(kid.toObject());
        }
        for (qsizetype p = 0; p < output.pages.size(); ++p)
            for (const QJsonValue &value :
                 output.numbers(output.dict(output.pages[p]).value("/Annots"))) {
                const QJsonObject annotation = output.dict(value);
                if (annotation.value("/Subtype").toString() != "/Link")
                    continue;
                const QJsonArray dest = destinationOf(output, annotation);
                if (!dest.isEmpty())
                    found[QString("link on page %1").arg(p + 1)] = landing(pdf, output, dest);
            }
        return found;
    }

    // The field's box as shown on its page, and the box of the word it sits on.
    static void checkFieldOnWord(const QString &pdf, const QString &word) {
        const Output output = readOutput(pdf);
        for (qsizetype p = 0; p < output.pages.size(); ++p)
            for (const QJsonValue &value :
                 output.numbers(output.dict(output.pages[p]).value("/Annots"))) {
                const QJsonObject annotation = output.dict(value);
                if (annotation.value("/Subtype").toString() != "/Widget")
                    continue;
                const QJsonArray rect = output.numbers(annotation.value("/Rect"));
                const QRectF box =
                    QRectF(shown(output, output.pages[p], rect[0].toDouble(), rect[1].toDouble()),
                           shown(output, output.pages[p], rect[2].toDouble(), rect[3].toDouble()))
                        .normalized();
                for (const Line &line : linesOf(pdf, int(p) + 1))
                    if (line.text == word) {
                        QVERIFY2(box.adjusted(-1, -1, 1, 1).contains(line.box),
                                 qPrintable(QString("field %1,%2 %3x%4; word %5,%6 %7x%8")
                                                .arg(box.x())
                                                .arg(box.y())
                                                .arg(box.width())
                                                .arg(box.height())
                                                .arg(line.box.x())
                                                .arg(line.box.y())
                                                .arg(line.box.width())
                                                .arg(line.box.height())));
                        return;
                    }
            }
        QFAIL(qPrintable("no field over " + word));
    }

    static void checkClean(const QString &pdf) {
        int status = -1;
        const QString said = toolOutput("qpdf", {"--check", pdf}, &status);
        QVERIFY2(status == 0, qPrintable(said));
    }

    static void checkSizes(const QString &pdf, const QList<QSizeF> &sizes) {
        for (qsizetype i = 0; i < sizes.size(); ++i) {
            const QSizeF seen = seenPage(pdf, int(i) + 1).page;
            QVERIFY2(
                std::abs(seen.width() - sizes[i].width()) < 0.6 &&
                    std::abs(seen.height() - sizes[i].height()) < 0.6,
                qPrintable(
                    QString("page %1 is %2 x %3").arg(i + 1).arg(seen.width()).arg(seen.height())));
        }
    }

    static QMap<QString, QString> mixedLandings() {
        return {{"xyz", "W1R2C2"},           {"fith", "W2R5C?"},  {"fitr", "W3R1C3"},
                {"fitv", "W4R?C2"},          {"mixed", "W1R7C0"}, {"link on page 1", "W3R6C1"},
                {"link on page 4", "W4R4C1"}};
    }

private slots:
    // The four pages of mixed sizes alone, with each size and fit; the words stay where
    // the marks, links and field point, on pages of the size in their orientation.
    void everyPageTakesTheSizeAndKeepsWhatPointsAtIt_data() {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QSizeF>("upright"); // the size of a page higher than wide
        const QSizeF a4(595.28, 841.89), letter(612, 792);
        QTest::newRow("pdftk, a4, shrink") << "pdftk" << QStringList{"--page-size", "a4"} << a4;
        QTest::newRow("mupdf, a4, fit")
            << "mupdf" << QStringList{"--page-size", "A4", "--page-fit", "fit"} << a4;
        QTest::newRow("pdftk, letter, fit")
            << "pdftk" << QStringList{"--page-size", "letter", "--page-fit", "fit"} << letter;
        QTest::newRow("mupdf, inches, shrink")
            << "mupdf" << QStringList{"--page-size", "5x7in"} << QSizeF(360, 504);
        QTest::newRow("mupdf, first, fill")
            << "mupdf" << QStringList{"--page-size", "first", "--page-fit", "fill"}
            << QSizeF(595, 842);
    }
    void everyPageTakesTheSizeAndKeepsWhatPointsAtIt() {
        QFETCH(QString, assembler);
        QFETCH(QStringList, options);
        QFETCH(QSizeF, upright);
        TestEnv env;
        const QString mixed = env.work() + "/mixed.pdf", out = env.work() + "/out.pdf";
        writeMixed(env, mixed);
        // The source's own, where the output adds a bookmark of its own.
        QMap<QString, QString> before = mixedLandings();
        before.remove("mixed");
        QCOMPARE(landings(mixed), before);
        const BindRun r =
            runBind(ourToolArgs() + QStringList{"-q", "--assembler", assembler, "-o", out} +
                    options + QStringList{mixed});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QSizeF across = upright.transposed();
        checkSizes(out, {upright, upright, upright, across});
        QCOMPARE(landings(out), mixedLandings());
        checkFieldOnWord(out, "W2R1C3");
        checkClean(out);
    }

    // The size with the rest: a Letter page, then the mixed pages 3 and 1 turned 90, odd
    // starts, a contents page and stamps. Every page, the blank and the contents page
    // included, is A4 in the orientation it is shown in; the bookmarks and the link kept
    // land on their words; each stamp reads upright on its page.
    void theSizeCombinesWithTurnsRangesBlanksStampsAndContents_data() {
        QTest::addColumn<QString>("assembler");
        QTest::newRow("pdftk") << "pdftk";
        QTest::newRow("mupdf") << "mupdf";
    }
    void theSizeCombinesWithTurnsRangesBlanksStampsAndContents() {
        QFETCH(QString, assembler);
        TestEnv env;
        const QString letter = env.work() + "/letter.pdf", mixed = env.work() + "/mixed.pdf",
                      out = env.work() + "/out.pdf";
        writeSource(
            env, letter, {{612, 792, grid(5, 612, 792), ""}},
            {{"intro", 1, "/XYZ " + at(cellX(612, 1)) + ' ' + at(cellY(792, 3) + 12) + " 0"}});
        writeMixed(env, mixed);
        const BindRun r = runBind(
            ourToolArgs() + QStringList{"-q", "--assembler", assembler, "-o", out, "--odd-starts",
                                        "--contents", "--stamp", "P{page}", "--page-size", "a4",
                                        letter, "--rotate", "90", "--pages", "3,1", mixed});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        const QMap<QString, QString> landed = landings(out);
        QCOMPARE(landed.value("intro"), QString("W5R3C1"));
        QCOMPARE(landed.value("xyz"), QString("W1R2C2"));
        QCOMPARE(landed.value("fitr"), QString("W3R1C3"));
        QVERIFY2(landed.values().contains("W3R6C1"),
                 qPrintable(QStringList(landed.values()).join(' ')));
        const QSizeF a4(595.28, 841.89);
        const Output output = readOutput(out);
        // the contents and the blank that ends them on an even page, letter, blank, mixed 3
        // and 1
        QCOMPARE(output.pages.size(), 6);
        checkSizes(out, {a4, a4, a4, a4, a4.transposed(), a4.transposed()});
        for (int page = 1; page <= 6; ++page) {
            const SeenPage seen = seenPage(out, page);
            QVERIFY2(seen.text.contains(QString("P%1").arg(page)), qPrintable(seen.text));
            QVERIFY2(QRectF(QPointF(0, 0), seen.page).contains(seen.lines),
                     qPrintable(QString::number(page)));
        }
        // Upright on the turned page: a line wider than high.
        const QList<Line> turned = linesOf(out, 5);
        const auto stamp = std::find_if(turned.begin(), turned.end(),
                                        [](const Line &line) { return line.text == "P5"; });
        QVERIFY(stamp != turned.end());
        QVERIFY(stamp->box.width() > stamp->box.height());
        checkClean(out);
    }
};

QTEST_GUILESS_MAIN(TestBindPageSize)
#include "tst_bindpagesize.moc"
