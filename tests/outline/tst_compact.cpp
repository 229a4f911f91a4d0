/*
 * Binds two generated sources with and without compacting and compares the results. writeSource
 * gives both files the same font and image bytes but different texts, labels, fields and
 * bookmarks, so sharing and mixing up can be told apart. bind runs the program, streamsHolding
 * counts copies of a stream, and readerView and rendered reduce a PDF to its structure and its
 * pixels. The sources are made once in initTestCase and shared by all tests through m_a and m_b. A
 * last test checks linearized output.
 */
#include "PdfFixture.h"

#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageLabelDocumentHelper.hh>

#include <map>

// Whole runs of quiresmith-bind with each assembler, the default (compact) against --no-compact,
// on two sources that embed the same font and the same image: the compact output holds each
// once, and reads and renders as the other does.
namespace {

const QString kBind = QStringLiteral(QS_BIN_DIR "/quiresmith-bind");
const char *const kFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// Ends the whole test program when the file cannot be read. The result keeps zero bytes, so it
// fits binary data such as a font.
std::string readAll(const char *path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", path);
    return file.readAll().toStdString();
}

// 8×8 RGB pixels in a pattern, so that a wrong image shows in the render.
std::string imagePixels() {
    // Three bytes per pixel give 192 in all, the size that the image's width, height and 8 bits
    // per component call for. Pixel 9, for example, is 36, 219, 32. Red differs in every pixel, so
    // no two are the same.
    std::string pixels;
    for (int i = 0; i < 64; ++i)
        pixels += {char(i * 4), char(255 - i * 4), char((i % 8) * 32)};
    return pixels;
}

QPDFObjectHandle dict(const std::map<std::string, QPDFObjectHandle> &keys) {
    return QPDFObjectHandle::newDictionary(keys);
}

// qpdf makes the stream an indirect object, so the handle can be put under several parents.
// getDict returns a handle to the stream's own dictionary, and the keys set through it stay with
// the stream.
QPDFObjectHandle stream(QPDF &pdf, const std::string &data,
                        const std::map<std::string, QPDFObjectHandle> &keys) {
    QPDFObjectHandle made = QPDFObjectHandle::newStream(&pdf, data);
    for (const auto &[key, value] : keys)
        made.getDict().replaceKey(key, value);
    return made;
}

// Two pages: the first draws a text in the embedded font and the image, and links to the
// second; a text field, a label "<prefix>1", a bookmark. The font and the image are this
// file's own objects, with the bytes every source shares. With twins, the second page also
// holds two streams of equal bytes whose dictionaries differ only in /DecodeParms.
void writeSource(const QString &path, const std::string &prefix, bool twins) {
    // The prefix goes into the drawn text, the field, the page label and the bookmark, and the
    // font and image are the same in every call. That way only the things meant to be shared are
    // equal across the two files.
    PdfFixture f(2);
    QPDF &pdf = f.pdf();
    const std::string fontBytes = readAll(kFontFile);
    // Kept in an object of its own, as some writers do: equal by value, not by reference.
    QPDFObjectHandle fontFile =
        stream(pdf, fontBytes,
               {{"/Length1", pdf.makeIndirectObject(QPDFObjectHandle::newInteger(
                                 static_cast<long long>(fontBytes.size())))}});
    QPDFObjectHandle descriptor = pdf.makeIndirectObject(
        dict({{"/Type", pdfName("/FontDescriptor")},
              {"/FontName", pdfName("/DejaVuSansMono")},
              {"/Flags", QPDFObjectHandle::newInteger(33)},
              {"/FontBBox",
               pdfArray({pdfNumber(-558), pdfNumber(-375), pdfNumber(718), pdfNumber(1042)})},
              {"/ItalicAngle", pdfNumber(0)},
              {"/Ascent", pdfNumber(760)},
              {"/Descent", pdfNumber(-240)},
              {"/CapHeight", pdfNumber(729)},
              {"/StemV", pdfNumber(80)},
              {"/FontFile2", fontFile}}));
    // One width for each code from 32 to 126, which makes 95. They are all 602 because the font is
    // monospaced.
    std::vector<QPDFObjectHandle> widths(95, pdfNumber(602));
    QPDFObjectHandle font =
        pdf.makeIndirectObject(dict({{"/Type", pdfName("/Font")},
                                     {"/Subtype", pdfName("/TrueType")},
                                     {"/BaseFont", pdfName("/DejaVuSansMono")},
                                     {"/FirstChar", QPDFObjectHandle::newInteger(32)},
                                     {"/LastChar", QPDFObjectHandle::newInteger(126)},
                                     {"/Widths", QPDFObjectHandle::newArray(widths)},
                                     {"/Encoding", pdfName("/WinAnsiEncoding")},
                                     {"/FontDescriptor", descriptor}}));
    QPDFObjectHandle image = stream(pdf, imagePixels(),
                                    {{"/Type", pdfName("/XObject")},
                                     {"/Subtype", pdfName("/Image")},
                                     {"/Width", QPDFObjectHandle::newInteger(8)},
                                     {"/Height", QPDFObjectHandle::newInteger(8)},
                                     {"/ColorSpace", pdfName("/DeviceRGB")},
                                     {"/BitsPerComponent", QPDFObjectHandle::newInteger(8)}});
    // Both pages use the one font object, so even an output that is not compacted holds the font
    // once per source and not once per page.
    QPDFObjectHandle first = f.page(0);
    first.replaceKey("/Resources", dict({{"/Font", dict({{"/F1", font}})},
                                         {"/XObject", dict({{"/Im1", image}})}}));
    // The cm operator stretches the unit square that an image fills to 200 by 200 points with its
    // lower left corner at 72, 400.
    first.replaceKey("/Contents", stream(pdf,
                                         "BT /F1 36 Tf 72 700 Td (Shared font " + prefix +
                                             ") Tj ET q 200 0 0 200 72 400 cm /Im1 Do Q",
                                         {}));
    QPDFObjectHandle second = f.page(1);
    second.replaceKey("/Resources", dict({{"/Font", dict({{"/F1", font}})}}));
    second.replaceKey("/Contents", stream(pdf, "BT /F1 24 Tf 72 700 Td (Two) Tj ET", {}));
    if (twins) {
        // Not drawn, so the bytes need not decode; qpdf keeps DCT data as it is.
        const auto twin = [&](int colorTransform) {
            QPDFObjectHandle made = QPDFObjectHandle::newStream(&pdf);
            // The filter and its parameters are passed along with the bytes, so qpdf takes the 300
            // bytes as already encoded and does not compress them itself.
            made.replaceStreamData(
                std::string(300, 'T'), pdfName("/DCTDecode"),
                dict({{"/ColorTransform", QPDFObjectHandle::newInteger(colorTransform)}}));
            for (const auto &[key, value] : std::map<std::string, QPDFObjectHandle>{
                     {"/Type", pdfName("/XObject")},
                     {"/Subtype", pdfName("/Image")},
                     {"/Width", QPDFObjectHandle::newInteger(10)},
                     {"/Height", QPDFObjectHandle::newInteger(10)},
                     {"/ColorSpace", pdfName("/DeviceRGB")},
                     {"/BitsPerComponent", QPDFObjectHandle::newInteger(8)}})
                made.getDict().replaceKey(key, value);
            return made;
        };
        // The two streams match in everything but /ColorTransform, 0 against 1. A comparison of
        // bytes alone would merge them, which the test below would notice.
        second.getKey("/Resources")
            .replaceKey("/XObject", dict({{"/T1", twin(0)}, {"/T2", twin(1)}}));
    }

    QPDFObjectHandle link = pdf.makeIndirectObject(
        dict({{"/Type", pdfName("/Annot")},
              {"/Subtype", pdfName("/Link")},
              {"/Rect", pdfArray({pdfNumber(72), pdfNumber(72), pdfNumber(200), pdfNumber(100)})},
              {"/Dest", pdfDest(second, "/Fit")}}));
    // Field and widget are one dictionary, so the same object goes into both the page's /Annots
    // and the form's /Fields. The prefix in /T keeps the two sources' fields from having equal
    // names after binding.
    QPDFObjectHandle field = pdf.makeIndirectObject(dict(
        {{"/Type", pdfName("/Annot")},
         {"/Subtype", pdfName("/Widget")},
         {"/FT", pdfName("/Tx")},
         {"/T", pdfString("name" + prefix)},
         {"/V", pdfString("value " + prefix)},
         {"/P", first},
         {"/Rect", pdfArray({pdfNumber(300), pdfNumber(72), pdfNumber(500), pdfNumber(100)})}}));
    first.replaceKey("/Annots", pdfArray({link, field}));
    pdf.getRoot().replaceKey("/AcroForm", dict({{"/Fields", pdfArray({field})}}));
    // One range that starts at page index 0 with decimal numbers, so source A's pages are labelled
    // A-1 and A-2.
    pdf.getRoot().replaceKey(
        "/PageLabels",
        dict({{"/Nums", pdfArray({pdfNumber(0),
                                  dict({{"/S", pdfName("/D")}, {"/P", pdfString(prefix)}})})}}));
    // The empty handle puts the bookmark at the top level, where readerView looks.
    f.add({}, "Start " + prefix, {{"/Dest", pdfDest(first, "/Fit")}});
    f.save(path.toStdString());
}

// How many streams of the file hold these exact bytes, as stored.
int streamsHolding(QPDF &pdf, const std::string &bytes) {
    // Compares the bytes as they are in the file, still compressed. The bytes passed in must
    // therefore come from a stream stored in the same way, not from the decoded font or image.
    int count = 0;
    for (QPDFObjectHandle &object : pdf.getAllObjects())
        if (object.isStream()) {
            const std::shared_ptr<Buffer> data = object.getRawStreamData();
            // The comparison adds 1 for a match and 0 otherwise.
            count += std::string(reinterpret_cast<const char *>(data->getBuffer()),
                                 data->getSize()) == bytes;
        }
    return count;
}

// What a reader sees apart from the drawing: every page's label and size, its links'
// target pages, the outline with its pages, the fields with their values, the Info.
QStringList readerView(const QString &path) {
    QPDF pdf;
    pdf.processFile(path.toUtf8().constData());
    QStringList lines;
    std::map<QPDFObjGen, int> pageNumber;
    std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
    // Numbers the pages first, so a link or bookmark can be given as a page number. Object IDs
    // differ between two files with the same content and would make the views unequal.
    for (std::size_t i = 0; i < pages.size(); ++i)
        pageNumber[pages[i].getObjGen()] = int(i) + 1;
    QPDFPageLabelDocumentHelper labels(pdf);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        QPDFObjectHandle label = labels.getLabelForPage(static_cast<long long>(i));
        lines << QString("page %1 label %2 box %3")
                     .arg(i + 1)
                     .arg(QString::fromStdString(label.unparseResolved()))
                     .arg(QString::fromStdString(pages[i].getKey("/MediaBox").unparse()));
        QPDFObjectHandle annots = pages[i].getKey("/Annots");
        // A page without /Annots gives zero rounds. Only destinations given directly as arrays are
        // listed; a target that is no page of the file shows as page 0, the value the map gives
        // for an unknown ID.
        for (int k = 0; k < (annots.isArray() ? annots.getArrayNItems() : 0); ++k) {
            QPDFObjectHandle dest = annots.getArrayItem(k).getKey("/Dest");
            if (dest.isArray())
                lines << QString("  link to page %1")
                             .arg(pageNumber[dest.getArrayItem(0).getObjGen()]);
        }
    }
    QPDFOutlineDocumentHelper outline(pdf);
    // Children of these bookmarks are not visited.
    for (QPDFOutlineObjectHelper &item : outline.getTopLevelOutlines())
        lines << QString("bookmark %1 -> page %2")
                     .arg(QString::fromStdString(item.getTitle()))
                     .arg(pageNumber[item.getDestPage().getObjGen()]);
    QPDFAcroFormDocumentHelper form(pdf);
    for (QPDFFormFieldObjectHelper &field : form.getFormFields())
        lines << QString("field %1 = %2")
                     .arg(QString::fromStdString(field.getFullyQualifiedName()),
                          QString::fromStdString(field.getValueAsString()));
    // The dates differ from one Run to the next; the entries and the title do not.
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    // Without an Info dictionary the list simply ends with the fields.
    if (!info.isDictionary())
        return lines;
    // The keys come as a sorted set, so their order in the file does not matter to the comparison.
    for (const std::string &key : info.getKeys())
        lines << QString("info %1").arg(QString::fromStdString(key));
    lines << "title " + QString::fromStdString(info.getKey("/Title").getUTF8Value());
    return lines;
}

// Every page drawn by mutool at a low resolution, as pixel maps.
QList<QByteArray> rendered(const QString &pdf, const QString &folder) {
    // Every call needs a folder of its own: the loop below takes whatever pages it finds there,
    // including ones left by another PDF.
    QDir().mkpath(folder);
    QProcess draw;
    // At 24 dots per inch a page of 612 by 792 points becomes 204 by 264 pixels. mutool puts the
    // page number, from 1, in place of %d.
    draw.start("mutool", {"draw", "-q", "-r", "24", "-o", folder + "/page-%d.pnm", pdf});
    draw.waitForFinished(-1);
    if (draw.exitStatus() != QProcess::NormalExit || draw.exitCode() != 0)
        qFatal("mutool draw failed: %s", draw.readAllStandardError().constData());
    QList<QByteArray> pages;
    // The page count is not known here, so reading goes on until the next number has no file.
    for (int i = 1;; ++i) {
        QFile page(folder + QString("/page-%1.pnm").arg(i));
        if (!page.open(QIODevice::ReadOnly))
            return pages;
        pages.append(page.readAll());
    }
}

} // namespace

class TestCompact : public QObject {
    Q_OBJECT

    TestEnv env;
    // Paths of the two sources, set in initTestCase before any test runs.
    QString m_a, m_b;

    // Returns the output's path, or an empty string when the program's exit code is not 0, after
    // its error output went to the test log. The name becomes the file name, so runs whose results
    // are compared need different ones. A comes before B, which makes A's pages 1 and 2 of the
    // output and B's 3 and 4.
    QString bind(const QString &assembler, const QString &name, const QStringList &options) {
        const QString out = env.work() + "/" + name + ".pdf";
        QProcess run;
        run.start(kBind, QStringList{"--pdftk", "/usr/bin/pdftk", "--mupdf",
                                     QS_BIN_DIR "/quiresmith-mupdf", "--outline",
                                     QS_BIN_DIR "/quiresmith-outline", "-q", "--assembler",
                                     assembler, "-o", out} +
                             options + QStringList{m_a, m_b});
        run.waitForFinished(-1);
        if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
            qWarning("%s", run.readAllStandardError().constData());
        return run.exitCode() == 0 ? out : QString();
    }

private slots:
    void initTestCase() {
        // Skipping here skips every test of the class. Without this check readAll would abort the
        // program on the missing font.
        if (!QFile::exists(kFontFile))
            QSKIP("the test's font is not installed");
        QDir().mkpath(env.work());
        m_a = env.work() + "/a.pdf";
        m_b = env.work() + "/b.pdf";
        // Only A gets the twins, on its second page.
        writeSource(m_a, "A-", true);
        writeSource(m_b, "B-", false);
    }

    void assemblers_data() {
        QTest::addColumn<QString>("assembler");
        QTest::newRow("pdftk") << "pdftk";
        QTest::newRow("mupdf") << "mupdf";
    }

    void sharedStreamsAreStoredOnce_data() { assemblers_data(); }
    void sharedStreamsAreStoredOnce() {
        // The same title is given to both runs, so that readerView can compare it; its two letters
        // outside ASCII also have to come through the command line intact.
        QFETCH(QString, assembler);
        const QString plain =
            bind(assembler, assembler + "-plain", {"--no-compact", "--doc-title", "Größe"});
        // Compact is the default.
        const QString compact = bind(assembler, assembler + "-compact", {"--doc-title", "Größe"});
        QVERIFY(!plain.isEmpty() && !compact.isEmpty());

        QPDF before, after;
        before.processFile(plain.toUtf8().constData());
        after.processFile(compact.toUtf8().constData());
        // The first page is A's. Its font is reached through the page's resources and not by
        // searching, so the test also shows that the page still leads to the shared copy.
        QPDFObjectHandle first = after.getAllPages().at(0);
        QPDFObjectHandle fontFile = first.getKey("/Resources")
                                        .getKey("/Font")
                                        .getKey("/F1")
                                        .getKey("/FontDescriptor")
                                        .getKey("/FontFile2");
        const std::shared_ptr<Buffer> raw = fontFile.getRawStreamData();
        const std::string fontBytes(reinterpret_cast<const char *>(raw->getBuffer()),
                                    raw->getSize());
        const std::shared_ptr<Buffer> rawImage =
            first.getKey("/Resources").getKey("/XObject").getKey("/Im1").getRawStreamData();
        const std::string imageBytes(reinterpret_cast<const char *>(rawImage->getBuffer()),
                                     rawImage->getSize());
        // The stored bytes were taken from the compact output and are now counted in both files.
        // Two in the plain one, one per source, shows that the bytes are stored alike in both; if
        // they were not, this count would be 0 and the 1 below would prove little.
        QCOMPARE(streamsHolding(before, fontBytes), 2);
        QCOMPARE(streamsHolding(after, fontBytes), 1);
        QCOMPARE(streamsHolding(before, imageBytes), 2);
        QCOMPARE(streamsHolding(after, imageBytes), 1);
        // Equal bytes under other decoding parameters are another image.
        QPDFObjectHandle second = after.getAllPages().at(1);
        // Page 2 of the output is A's second page, the one with the twins.
        QPDFObjectHandle twins = second.getKey("/Resources").getKey("/XObject");
        QPDFObjectHandle t1 = twins.getKey("/T1"), t2 = twins.getKey("/T2");
        QVERIFY(t1.isStream() && t2.isStream());
        // Different object IDs show that the twins were not merged, and the equal sizes below that
        // they still look alike by length.
        QVERIFY(t1.getObjGen() != t2.getObjGen());
        QCOMPARE(t1.getRawStreamData()->getSize(), t2.getRawStreamData()->getSize());
        // The small objects went into object streams.
        QVERIFY(QFileInfo(compact).size() < QFileInfo(plain).size());
        // A cross-reference entry of type 2 is an object kept inside an object stream; type 1 is
        // one that stands by itself. A single type 2 entry is enough to call the file packed.
        const auto packed = [](QPDF &pdf) {
            for (const auto &[id, entry] : pdf.getXRefTable())
                if (entry.getType() == 2)
                    return true;
            return false;
        };
        QVERIFY(!packed(before));
        QVERIFY(packed(after));

        // From here on the two outputs must not differ: first in structure, then pixel by pixel.
        QCOMPARE(readerView(compact), readerView(plain));
        const QList<QByteArray> pages = rendered(plain, env.work() + "/draw-" + assembler + "-p");
        // Two pages from each source. Checking the number first keeps two empty lists from passing
        // as equal.
        QCOMPARE(pages.size(), 4);
        // The pixel maps are compared byte for byte, so a swapped font or image shows as a
        // difference. QVERIFY is enough, as printing the bytes would help nobody.
        QVERIFY(rendered(compact, env.work() + "/draw-" + assembler + "-c") == pages);
    }

    // Fast web view, alone and with a contents page, whose write is the last.
    void linearizedOutput_data() {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("compact") << QStringList{"--linearize", "--compact"};
        QTest::newRow("not compact") << QStringList{"--linearize", "--no-compact"};
        QTest::newRow("with contents") << QStringList{"--linearize", "--compact", "--contents"};
    }
    void linearizedOutput() {
        QFETCH(QStringList, options);
        // Runs with one assembler only. The row's name goes into the file name, so every row
        // writes a file of its own; the space in "not compact" does no harm because no shell
        // splits the arguments.
        const QString out = bind("mupdf", QString("lin-") + QTest::currentDataTag(), options);
        QVERIFY(!out.isEmpty());
        QPDF pdf;
        pdf.processFile(out.toUtf8().constData());
        // The first check asks whether the file declares itself linearized, the second whether its
        // hint tables and layout agree with that. A change made to the file after linearizing
        // could pass the first and fail the second.
        QVERIFY(pdf.isLinearized());
        QVERIFY(pdf.checkLinearization());
        // Each source brings one top-level bookmark, "Start A-" and "Start B-"; with a contents
        // page there is a third. The filter text ends in a space to match the start of
        // readerView's bookmark lines.
        QCOMPARE(readerView(out).filter("bookmark ").size(),
                 options.contains("--contents") ? 3 : 2);
    }
};

// Runs without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(TestCompact)
#include "tst_compact.moc"
