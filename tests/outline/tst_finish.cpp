/*
 * Starts the built programs as child processes and checks their exit status, their error output
 * and the PDFs they leave behind. The binder tests write three source PDFs whose page widths and
 * labels tell the pages apart, bind them with either assembler, and read the result back with
 * libqpdf or minipdf. The later tests skip the binder and hand the outline tool a PDF and a
 * plain-text finishing plan, which it applies to that PDF in place. All of them work in one
 * folder, so outputs with fixed names are removed or overwritten before a run.
 */
#include "PdfFixture.h"

#include "support/MiniPdf.h"
#include "support/TestEnv.h"
#include "support/Utf16Le.h"

#include <QProcess>
#include <QtTest>

#include <qpdf/QPDFJob.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageLabelDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

// The finishing step through whole runs of quiresmith-bind with both assemblers (the real
// pdftk, quiresmith-mupdf onto mutool) and the built quiresmith-outline: every page keeps
// the label it has in its source, blank pages start sources on odd pages, and the document
// properties reach the output's Info. Then the tool's own refusals.
namespace {

// QS_BIN_DIR has to be a string literal, since it is joined to the program name when compiling.
const QString kBind = QStringLiteral(QS_BIN_DIR "/quiresmith-bind");
const QString kOutlineTool = QStringLiteral(QS_BIN_DIR "/quiresmith-outline");

// The status stays -1 for a program that crashed, which no test expects, so a crash cannot pass
// for a refusal with exit code 1.
struct Ran {
    int status = -1;
    QString err;
};

Ran run(const QString &program, const QStringList &args) {
    QProcess process;
    process.start(program, args);
    // Ends the child's standard input, so a program that reads from it sees the end instead of
    // waiting for the time limit.
    process.closeWriteChannel();
    // False after two minutes, and also when the program could not be started; qFatal then ends
    // the whole test program, not just the current row.
    if (!process.waitForFinished(120000))
        qFatal("%s did not end", qPrintable(program));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardError())};
}

Ran bind(const QString &assembler, const QStringList &args,
         const QString &outlineTool = kOutlineTool) {
    // Both assemblers' paths are passed on each run and --assembler picks one. The caller's
    // arguments come last, after the fixed options.
    return run(kBind,
               QStringList{"--pdftk", "/usr/bin/pdftk", "--mupdf", QS_BIN_DIR "/quiresmith-mupdf",
                           "--outline", outlineTool, "-q", "--assembler", assembler} +
                   args);
}

QString roman(long long n) {
    // The values must fall from large to small, with pairs such as iv as entries of their own,
    // because the loop takes the largest that fits each time: 14 gives x, leaves 4, and 4 gives
    // iv. Zero gives an empty text.
    static const std::pair<int, const char *> digits[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    QString text;
    for (const auto &[value, letters] : digits)
        for (; n >= value; n -= value)
            text += letters;
    return text;
}

// A label as a reader shows it: the prefix, then the number in the style.
QString labelText(QPDFObjectHandle label) {
    QString text;
    if (label.getKey("/P").isString())
        text = QString::fromStdString(label.getKey("/P").getUTF8Value());
    // A label dictionary without /St starts at 1.
    const long long n = label.getKey("/St").isInteger() ? label.getKey("/St").getIntValue() : 1;
    const std::string style = label.getKey("/S").isName() ? label.getKey("/S").getName() : "";
    // Letter styles repeat one letter: 28 gives (28 - 1) / 26 + 1 = 2 copies of the letter at 27 %
    // 26 = 1, so "bb". Without a style only the prefix is shown, as for Cover.
    if (style == "/D")
        text += QString::number(n);
    else if (style == "/r" || style == "/R")
        text += style == "/r" ? roman(n) : roman(n).toUpper();
    else if (style == "/a" || style == "/A")
        text += QString((n - 1) / 26 + 1, QChar(char((style == "/a" ? 'a' : 'A') + (n - 1) % 26)));
    return text;
}

// Every page's label, read with libqpdf; empty when the file has none.
QStringList labels(const QString &path) {
    QPDF pdf;
    pdf.processFile(path.toUtf8().constData());
    QPDFPageLabelDocumentHelper helper(pdf);
    // Keeps a file without labels apart from one whose labels happen to read 1, 2, 3; the tests
    // compare with an empty list for the former.
    if (!helper.hasPageLabels())
        return {};
    QStringList texts;
    const long long count = static_cast<long long>(pdf.getAllPages().size());
    for (long long i = 0; i < count; ++i) {
        QPDFObjectHandle label = helper.getLabelForPage(i);
        // A page that no label range covers is shown by its position, counted from 1.
        texts.append(label.isDictionary() ? labelText(label) : QString::number(i + 1));
    }
    return texts;
}

// qpdf's own page selection of the same pages: qpdf --empty --pages A a C c -- out.
QString qpdfSelection(const QString &out, const QStringList &pagesArgs) {
    std::vector<std::string> storage = {"qpdf", "--empty", "--pages"};
    for (const QString &arg : pagesArgs)
        storage.push_back(arg.toStdString());
    storage.push_back("--");
    storage.push_back(out.toStdString());
    // The pointers are taken only once storage is complete, since a later push_back could move the
    // strings and leave them dangling. storage must also outlive the job's run.
    std::vector<const char *> argv;
    for (const std::string &arg : storage)
        argv.push_back(arg.c_str());
    // The argument list has no count, so the null pointer marks its end.
    argv.push_back(nullptr);
    QPDFJob job;
    job.initializeFromArgv(argv.data());
    job.run();
    return out;
}

// The width serves as a page's mark, so a test can tell from the output which source page landed
// where. The index counts from 0 and the height stays 792.
void setWidth(PdfFixture &f, int index, int width) {
    f.page(index).replaceKey(
        "/MediaBox", pdfArray({pdfNumber(0), pdfNumber(0), pdfNumber(width), pdfNumber(792)}));
}

// a.pdf: i ii A-5 A-6 A-7, 101..105 wide, the fourth page turned 90°;
// b.pdf: three pages without labels, 201..203 wide;
// c.pdf: Cover Ä-A Ä-B Ä-C (the prefix in UTF-16BE), 301..304 wide.
QStringList writeSources(const QString &folder) {
    const QString a = folder + "/a.pdf", b = folder + "/b.pdf", c = folder + "/c.pdf";
    {
        PdfFixture f(5);
        for (int i = 0; i < 5; ++i)
            setWidth(f, i, 101 + i);
        // Index 3 is the fourth page, the one 104 wide.
        f.page(3).replaceKey("/Rotate", QPDFObjectHandle::newInteger(90));
        // The second range begins at index 2 with /St 5, so the third page reads A-5 rather than
        // A-1.
        f.pdf().getRoot().replaceKey(
            "/PageLabels",
            QPDFObjectHandle::parse("<< /Nums [0 << /S /r >> 2 << /S /D /P (A-) /St 5 >>] >>"));
        f.save(a.toStdString());
    }
    {
        PdfFixture f(3);
        for (int i = 0; i < 3; ++i)
            setWidth(f, i, 201 + i);
        f.save(b.toStdString());
    }
    {
        PdfFixture f(4);
        for (int i = 0; i < 4; ++i)
            setWidth(f, i, 301 + i);
        // The first range has a prefix but no style, so its one page reads just Cover. In the hex
        // string FEFF is the byte order mark, 00C4 is Ä and 002D the hyphen.
        f.pdf().getRoot().replaceKey(
            "/PageLabels", QPDFObjectHandle::parse("<< /Nums [0 << /P (Cover) >> 1 << /S /A /P "
                                                   "<FEFF00C4002D> >>] >>"));
        // Written with object streams, so the programs also meet a source whose objects are packed
        // that way.
        f.save(c.toStdString(), PdfFixture::Encryption::None, qpdf_o_generate);
    }
    // Callers pick sources by position, and labelsFollowTheirPages turns the letters a, b and c
    // into 0, 1 and 2, so the order matters.
    return {a, b, c};
}

struct PageShape {
    int width;
    int rotate;
    bool operator==(const PageShape &) const = default;
};

// Reads size and turn as they apply to the page, inherited values included. The third number of
// the box is its right edge, which equals the width because the boxes written here start at 0.
QList<PageShape> shapes(const QString &path) {
    QPDF pdf;
    pdf.processFile(path.toUtf8().constData());
    QList<PageShape> result;
    for (QPDFPageObjectHelper page : QPDFPageDocumentHelper(pdf).getAllPages()) {
        QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
        result.append({int(page.getMediaBox().getArrayItem(2).getNumericValue()),
                       rotate.isInteger() ? int(rotate.getIntValue()) : 0});
    }
    return result;
}

// A missing entry gives "<unset>", so it cannot be mistaken for one that is present but empty.
QString infoText(QPDF &pdf, const char *key) {
    QPDFObjectHandle value = pdf.getTrailer().getKey("/Info").getKey(key);
    return value.isString() ? QString::fromStdString(value.getUTF8Value()) : QString("<unset>");
}

QByteArray bytesOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Four pages under two nodes of the page tree, each node giving its pages their width
// (111 and 222); with a lying parent, the second page names the other node its parent.
void writeNestedTree(const QString &path, bool lyingParent) {
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle top = pdf.getRoot().getKey("/Pages");
    QPDFObjectHandle topKids = QPDFObjectHandle::newArray();
    std::vector<QPDFObjectHandle> nodes;
    for (int width : {111, 222}) {
        // Only the node has a /MediaBox; its pages have none and depend on inheriting it.
        QPDFObjectHandle node = pdf.makeIndirectObject(QPDFObjectHandle::parse(
            "<< /Type /Pages /Count 2 /MediaBox [0 0 " + std::to_string(width) + " 792] >>"));
        node.replaceKey("/Parent", top);
        QPDFObjectHandle kids = QPDFObjectHandle::newArray();
        for (int i = 0; i < 2; ++i) {
            QPDFObjectHandle page = pdf.makeIndirectObject(
                QPDFObjectHandle::parse("<< /Type /Page /Resources << >> >>"));
            page.replaceKey("/Parent", node);
            kids.appendItem(page);
        }
        node.replaceKey("/Kids", kids);
        topKids.appendItem(node);
        nodes.push_back(node);
    }
    top.replaceKey("/Kids", topKids);
    top.replaceKey("/Count", QPDFObjectHandle::newInteger(4));
    // The page stays in the first node's /Kids while its /Parent names the second, so going down
    // the tree gives it 111 and following /Parent gives it 222.
    if (lyingParent)
        nodes[0].getKey("/Kids").getArrayItem(1).replaceKey("/Parent", nodes[1]);
    // The writer keeps the name's pointer until it writes.
    const std::string name = path.toStdString();
    QPDFWriter writer(pdf, name.c_str());
    // Keeps the objects out of object streams, so each one stands in the file by itself.
    writer.setObjectStreamMode(qpdf_o_disable);
    writer.write();
}

} // namespace

Q_DECLARE_METATYPE(QList<PageShape>)

class TestFinish : public QObject {
    Q_OBJECT
    TestEnv env;

private slots:
    // In the args, --pages applies to the one source after it. For the odd starts, three pages of
    // a need a blank as page 4, labelled A-6 after A-5; b then fills pages 5 to 7 and its blank,
    // page 8, reads 4, so c begins on page 9.
    void labelsFollowTheirPages_data() {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<QStringList>("args"); // a, b, c stand for the sources
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("compareWithQpdf");
        for (const QString assembler : {"pdftk", "mupdf"}) {
            // name points into this array, so the array has to live until the rows of this round
            // are added.
            const QByteArray tag = assembler.toUtf8();
            const char *name = tag.constData();
            QTest::addRow("%s: every page", name)
                << assembler << QStringList{"a", "b", "c"}
                << QStringList{"i", "ii", "A-5",   "A-6", "A-7", "1",
                               "2", "3",  "Cover", "Ä-A", "Ä-B", "Ä-C"}
                << false;
            // Backward ranges break the numbering at nearly each page, so the output needs many
            // short label ranges: 5-2 of a must read A-7, A-6, A-5, ii.
            QTest::addRow("%s: ranges, reversed", name)
                << assembler << QStringList{"--pages", "5-2", "a", "--pages", "3-1,4", "c"}
                << QStringList{"A-7", "A-6", "A-5", "ii", "Ä-B", "Ä-A", "Cover", "Ä-C"} << true;
            QTest::addRow("%s: single pages", name)
                << assembler << QStringList{"--pages", "2", "c", "--pages", "4,1", "a"}
                << QStringList{"Ä-A", "A-6", "i"} << true;
            // A blank page continues the numbering of the page before it.
            QTest::addRow("%s: odd starts", name)
                << assembler
                << QStringList{"--odd-starts", "--pages", "1-3", "a", "b", "--pages", "2", "c"}
                << QStringList{"i", "ii", "A-5", "A-6", "1", "2", "3", "4", "Ä-A"} << false;
            QTest::addRow("%s: --no-page-labels", name)
                << assembler << QStringList{"--no-page-labels", "a", "c"} << QStringList{} << false;
            // With no labels in any source the output must have none either, not a plain 1, 2, 3
            // written out.
            QTest::addRow("%s: no source has labels", name)
                << assembler << QStringList{"b", "--pages", "3-1", "b"} << QStringList{} << false;
        }
    }
    void labelsFollowTheirPages() {
        QFETCH(QString, assembler);
        QFETCH(QStringList, args);
        QFETCH(QStringList, expected);
        QFETCH(bool, compareWithQpdf);
        const QStringList sources = writeSources(env.work());
        // The same pages for qpdf: each source with its ranges, or every page.
        QStringList qpdfArgs;
        // In qpdf's page ranges z is the last page, so 1-z means the whole source.
        QString ranges = "1-z";
        for (qsizetype i = 0; i < args.size(); ++i) {
            if (args[i] == "--pages") {
                // Steps over the range as well, so it is not looked at as a source name. It is
                // held for the next source and then set back to 1-z.
                ranges = args[++i];
            } else if (args[i] == "a" || args[i] == "b" || args[i] == "c") {
                // Puts the real path in place of the letter for the binder while the same source
                // and range are collected for qpdf: --pages 2 c --pages 4,1 a becomes c 2 a 4,1.
                args[i] = sources.at(args[i].front().toLatin1() - 'a');
                qpdfArgs << args[i] << ranges;
                ranges = "1-z";
            }
        }
        const QString out = env.work() + "/out-" + QTest::currentDataTag() + ".pdf";
        // Without this, a run that wrote nothing could pass on the output of an earlier one.
        QFile::remove(out);
        const Ran ran = bind(assembler, args + QStringList{"-o", out});
        // Compared before the status, so that a failing run shows its message and not only a
        // number.
        QCOMPARE(ran.err, QString());
        QCOMPARE(ran.status, 0);
        QCOMPARE(labels(out), expected);
        if (compareWithQpdf)
            QCOMPARE(labels(out), labels(qpdfSelection(env.work() + "/qpdf.pdf", qpdfArgs)));
    }

    // Blank pages take the size and turn of the page before; the bookmarks of later
    // sources move with their pages. Our bookmark tool finishes in the import's write; a
    // bookmark tool that is not ours (a copy elsewhere) imports, and ours finishes after.
    void oddStartsInsertBlankPages_data() {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<bool>("ourOutlineTool");
        for (const char *assembler : {"pdftk", "mupdf"}) {
            QTest::addRow("%s, in the import", assembler) << assembler << true;
            QTest::addRow("%s, after another tool's import", assembler) << assembler << false;
        }
    }
    void oddStartsInsertBlankPages() {
        QFETCH(QString, assembler);
        QFETCH(bool, ourOutlineTool);
        const QStringList sources = writeSources(env.work());
        QString outlineTool = kOutlineTool;
        if (!ourOutlineTool) {
            outlineTool = env.work() + "/other/quiresmith-outline";
            QDir().mkpath(env.work() + "/other");
            // QFile::copy does not overwrite, so a copy left by an earlier row is used again.
            QVERIFY(QFile::exists(outlineTool) || QFile::copy(kOutlineTool, outlineTool));
        }
        {
            const QString out = env.work() + "/odd-" + assembler + ".pdf";
            QFile::remove(out);
            const Ran ran = bind(assembler,
                                 {"--odd-starts", "--pages", "2-4", sources[0], sources[1],
                                  "--pages", "1-2", sources[2], "-o", out},
                                 outlineTool);
            QCOMPARE(ran.status, 0);
            // Pages 2 to 4 of a are 102, 103 and 104 wide, and a blank repeats the turned 104 to
            // make four. b fills 5 to 7 and its blank repeats 203 as page 8. c starts on 9, and
            // nothing follows its two pages, so no blank ends the file.
            QCOMPARE(shapes(out), (QList<PageShape>{{102, 0},
                                                    {103, 0},
                                                    {104, 90},
                                                    {104, 90},
                                                    {201, 0},
                                                    {202, 0},
                                                    {203, 0},
                                                    {203, 0},
                                                    {301, 0},
                                                    {302, 0}}));
            // The bookmarks count the blanks: without them b and c would start on 4 and 7.
            QCOMPARE(minipdf::outline(out),
                     (QList<minipdf::OutlineEntry>{{0, "a", 1}, {0, "b", 5}, {0, "c", 9}}));
        }
    }

    void propertiesReachTheInfo_data() {
        QTest::addColumn<QString>("assembler");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("info"); // Title, Author, Subject, Keywords
        QTest::addColumn<bool>("displayTitle");
        for (const QString assembler : {"pdftk", "mupdf"}) {
            QTest::addRow("%s: all, non-ASCII", qPrintable(assembler))
                << assembler
                << QStringList{"--doc-title",   "Größe ✓ 日本", "--doc-author",   "Zoë Ñandú",
                               "--doc-subject", "Ελληνικά",     "--doc-keywords", "a, b; c"}
                << QStringList{"Größe ✓ 日本", "Zoë Ñandú", "Ελληνικά", "a, b; c"} << true;
            // Properties that were not given must stay missing, and without a title the viewer is
            // not asked to display one.
            QTest::addRow("%s: author only", qPrintable(assembler))
                << assembler << QStringList{"--doc-author", "Ann"}
                << QStringList{"<unset>", "Ann", "<unset>", "<unset>"} << false;
        }
    }
    void propertiesReachTheInfo() {
        QFETCH(QString, assembler);
        QFETCH(QStringList, args);
        QFETCH(QStringList, info);
        QFETCH(bool, displayTitle);
        const QStringList sources = writeSources(env.work());
        const QString out = env.work() + "/props.pdf";
        QFile::remove(out);
        // b.pdf goes in twice because it has no labels, which the last check of this test relies
        // on.
        const Ran ran = bind(assembler, args + QStringList{sources[1], sources[1], "-o", out});
        QCOMPARE(ran.err, QString());
        QCOMPARE(ran.status, 0);
        QPDF pdf;
        pdf.processFile(out.toUtf8().constData());
        QCOMPARE((QStringList{infoText(pdf, "/Title"), infoText(pdf, "/Author"),
                              infoText(pdf, "/Subject"), infoText(pdf, "/Keywords")}),
                 info);
        QCOMPARE(infoText(pdf, "/Producer"), QString("Quiresmith " QS_VERSION_TEXT));
        QPDFObjectHandle display =
            pdf.getRoot().getKey("/ViewerPreferences").getKey("/DisplayDocTitle");
        // A missing entry is not a boolean and so counts as false; the type is checked before the
        // value is read.
        QCOMPARE(display.isBool() && display.getBoolValue(), displayTitle);
        QVERIFY(!pdf.getRoot().hasKey("/Metadata"));
        QCOMPARE(labels(out), QStringList()); // b.pdf has none
    }

    // The tool on its own: an XMP packet that would contradict the new Info goes.
    void xmpGoesWithNewInfo() {
        const QString pdfPath = env.work() + "/xmp.pdf";
        {
            PdfFixture f(1);
            f.pdf().getRoot().replaceKey(
                "/Metadata", f.pdf().makeIndirectObject(f.pdf().newStream(
                                 "<x:xmpmeta xmlns:x='adobe:ns:meta/'><dc:title>Old</dc:title>"
                                 "</x:xmpmeta>")));
            f.save(pdfPath.toStdString());
        }
        // A plan opens with its header line, then names sources with their pages. Here the source
        // is the very file being finished, and its single page is listed in full.
        const QString plan = env.writeFile(
            "xmp.plan",
            ("quiresmith-finish 1\nsource " + pdfPath + "\npages 1\ninfo Title New\n").toUtf8());
        const Ran ran = run(kOutlineTool, {pdfPath, "--finish", plan});
        QCOMPARE(ran.err, QString());
        QCOMPARE(ran.status, 0);
        QPDF pdf;
        pdf.processFile(pdfPath.toUtf8().constData());
        QVERIFY(!pdf.getRoot().hasKey("/Metadata"));
        QCOMPARE(infoText(pdf, "/Title"), QString("New"));
    }

    // The tool on its own: a blank page goes in beside its neighbour wherever the page
    // tree holds it, takes the size the neighbour inherits, and every count above it
    // grows; a tree whose /Parent links lie gets the same pages.
    void blankPagesInAnyTree_data() {
        QTest::addColumn<bool>("lyingParent");
        QTest::addRow("two levels") << false;
        QTest::addRow("a parent that lies") << true;
    }
    void blankPagesInAnyTree() {
        QFETCH(bool, lyingParent);
        const QString pdfPath = env.work() + "/tree.pdf";
        writeNestedTree(pdfPath, lyingParent);
        // The plan yields page 1, page 2, a blank, page 3, a blank and page 4, so one blank
        // follows a page of the first node and the other a page of the second.
        const QString plan = env.writeFile(
            "tree.plan",
            ("quiresmith-finish 1\nsource " + pdfPath + "\npages 1-2\nblank\nsource " + pdfPath +
             "\npages 3\nblank\nsource " + pdfPath + "\npages 4\ninfo Title Tree\n")
                .toUtf8());
        // Taken before the run, as the tool changes the file in place.
        const QByteArray before = bytesOf(pdfPath);
        const Ran ran = run(kOutlineTool, {pdfPath, "--finish", plan, "-q"});
        QCOMPARE(ran.err, QString());
        QCOMPARE(ran.status, 0);
        // The blanks are the third and fifth pages and take 111 and 222 from the pages before
        // them. The second page must still be 111 wide when its /Parent names the other node.
        QCOMPARE(shapes(pdfPath),
                 (QList<PageShape>{{111, 0}, {111, 0}, {111, 0}, {222, 0}, {222, 0}, {222, 0}}));
        QPDF pdf;
        pdf.processFile(pdfPath.toUtf8().constData());
        QCOMPARE(pdf.getRoot().getKey("/Pages").getKey("/Count").getIntValue(), 6LL);
        QCOMPARE(infoText(pdf, "/Title"), QString("Tree"));
        // These checks are for the sound tree only: the old bytes must still open the file, with
        // the changes added behind them.
        if (!lyingParent) {
            // Appended to the file as it was, and read without a complaint.
            QVERIFY(bytesOf(pdfPath).startsWith(before));
            QVERIFY(!pdf.anyWarnings());
            // The nodes hold pages directly, so /Count must equal the number of kids, which is 3
            // in both once a blank has joined each pair.
            for (QPDFObjectHandle node : pdf.getRoot().getKey("/Pages").getKey("/Kids").aitems())
                QCOMPARE(node.getKey("/Count").getIntValue(),
                         static_cast<long long>(node.getKey("/Kids").getArrayNItems()));
        }
    }

    // A page measured in units of ten points gives its unit to the blank after it, which
    // would otherwise be a tenth of its size.
    void blankPageKeepsTheUserUnit() {
        const QString pdfPath = env.work() + "/unit.pdf";
        {
            PdfFixture f(2);
            // Only the first page gets a unit, which lets the test see whether it spreads beyond
            // the blank.
            f.page(0).replaceKey("/UserUnit", QPDFObjectHandle::newReal(10.0, 1));
            f.save(pdfPath.toStdString());
        }
        const QString plan =
            env.writeFile("unit.plan", ("quiresmith-finish 1\nsource " + pdfPath +
                                        "\npages 1\nblank\nsource " + pdfPath + "\npages 2\n")
                                           .toUtf8());
        const Ran ran = run(kOutlineTool, {pdfPath, "--finish", plan, "-q"});
        QCOMPARE(ran.err, QString());
        QCOMPARE(ran.status, 0);
        QPDF pdf;
        pdf.processFile(pdfPath.toUtf8().constData());
        const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
        QCOMPARE(pages.size(), std::size_t(3));
        // The blank went in after page 1, so it is at index 1 and the old second page at index 2.
        QPDFObjectHandle blank = pages.at(1).getObjectHandle();
        QPDFObjectHandle after = pages.at(2).getObjectHandle();
        QPDFObjectHandle unit = blank.getKey("/UserUnit");
        QVERIFY(unit.isNumber());
        QCOMPARE(unit.getNumericValue(), 10.0);
        // The unit belongs to the blank alone; the page after it must not pick it up.
        QVERIFY(after.getKey("/UserUnit").isNull());
    }

    // Plans the tool must refuse name the file and line, and leave the output as it was;
    // a plan with nothing to do leaves it as it was too.
    void badPlansChangeNothing_data() {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // The output is a copy of b.pdf, which has three pages, so listing all three in order asks
        // for no change.
        QTest::addRow("nothing to do") << "quiresmith-finish 1\nlabels keep\nsource B\npages 1-3\n"
                                       << 0 << "";
        QTest::addRow("not a plan") << "[Outlines]\n" << 1 << "PLAN: line 1: not a finishing plan";
        QTest::addRow("unknown line") << "quiresmith-finish 1\ncontents x\n"
                                      << 1 << "PLAN: line 2: unknown instruction \"contents\"";
        QTest::addRow("pages without a source") << "quiresmith-finish 1\npages 1\n"
                                                << 1 << "PLAN: line 2: pages must follow a source";
        QTest::addRow("blank first") << "quiresmith-finish 1\nblank\nsource B\npages 1-3\n"
                                     << 1 << "PLAN: a blank page needs a page before it";
        // The blank is not counted as a source page, so pages 1-2 give 2 against the 3 that the
        // output has.
        QTest::addRow("pages do not add up") << "quiresmith-finish 1\nsource B\npages 1-2\nblank\n"
                                             << 1 << "OUT: has 3 pages, but its sources give 2";
        // Three pages are listed, as many as the output has, so the totals agree and only the
        // lookup in a.pdf, which has five pages, can find the mistake.
        QTest::addRow("page past the source's end")
            << "quiresmith-finish 1\nlabels keep\nsource A\npages 1,9,2\n"
            << 1 << "A: has no page 9";
        QTest::addRow("a turn of 45") << "quiresmith-finish 1\nsource B\npages 1-3\nrotate 45\n"
                                      << 1 << "PLAN: line 4: rotate takes 90, 180 or 270";
        QTest::addRow("a turn without a source")
            << "quiresmith-finish 1\nrotate 90\n"
            << 1 << "PLAN: line 2: rotate must follow a source";
        QTest::addRow("a page size of no sides")
            << "quiresmith-finish 1\nsource B\npages 1-3\npage-size 0 842 shrink\n"
            << 1 << "PLAN: line 4: \"0\" is no page side";
        QTest::addRow("a page size longer side first")
            << "quiresmith-finish 1\nsource B\npages 1-3\npage-size 842 595 shrink\n"
            << 1 << "PLAN: line 4: page-size gives the shorter side first";
        QTest::addRow("a page size without a fit")
            << "quiresmith-finish 1\nsource B\npages 1-3\npage-size 595 842\n"
            << 1 << "PLAN: line 4: page-size takes two sides or first, and a fit";
        QTest::addRow("own size without a source")
            << "quiresmith-finish 1\nown-size\n"
            << 1 << "PLAN: line 2: own-size must follow a source";
        QTest::addRow("zero page") << "quiresmith-finish 1\nsource B\npages 0-2\n"
                                   << 1 << "PLAN: line 3: pages count from 1";
    }
    void badPlansChangeNothing() {
        QFETCH(QString, plan);
        QFETCH(int, status);
        QFETCH(QString, message);
        const QStringList sources = writeSources(env.work());
        const QString out = env.work() + "/plain.pdf";
        // QFile::copy fails when the target exists, so the last row's file has to go first.
        QFile::remove(out);
        QVERIFY(QFile::copy(sources[1], out));
        plan.replace("source A", "source " + sources[0])
            .replace("source B", "source " + sources[1]);
        const QString planPath = env.writeFile("bad.plan", plan.toUtf8());
        const QByteArray before = bytesOf(out);
        // The replacements run one after another, each over the result of the one before, so the
        // work folder's path must not itself contain OUT or A: or it would be changed too.
        message.replace("PLAN", planPath).replace("OUT", out).replace("A:", sources[0] + ":");
        const Ran ran = run(kOutlineTool, {out, "--finish", planPath});
        QCOMPARE(ran.status, status);
        QVERIFY2(ran.err.contains(message), qPrintable(ran.err));
        QCOMPARE(bytesOf(out), before);
        // The second half expects a refusal. The plan with nothing to do would let the import
        // through, and the file would rightly change.
        if (status == 0)
            return;
        // With an import in the same write, the plan's failure is the one told.
        const QString outline = env.writeFile(
            "fine.ini", QByteArray("\xFF\xFE") + utf16le("[Outlines]\r\np1 >First\r\n"));
        const Ran both = run(kOutlineTool, {out, "-tf", outline, "--finish", planPath});
        QCOMPARE(both.status, status);
        QVERIFY2(both.err.contains(message), qPrintable(both.err));
        // The import is sound by itself, so unchanged bytes show that it is not written ahead of
        // the failing plan.
        QCOMPARE(bytesOf(out), before);
    }
};

QTEST_GUILESS_MAIN(TestFinish)
#include "tst_finish.moc"
