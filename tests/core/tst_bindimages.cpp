#include "core/platform/ImageChecks.h"

#include "support/MiniImages.h"
#include "support/MiniPdf.h"
#include "support/RunBind.h"
#include "support/TestEnv.h"

#include <QBuffer>
#include <QImage>
#include <QProcess>
#include <QtTest>

using minipdf::OutlineEntry;

// Images bound beside PDFs by quiresmith-bind with the real converter and assemblers.
class TestBindImages : public QObject {
    Q_OBJECT

    using Result = BindRun;
    static Result bind(const QStringList &args) {
        return runBind(QStringList{"-q"} + args, 120000);
    }

    // A JPEG of the size at the resolution, its bytes as Qt's writer makes them.
    static QByteArray jpeg(int width, int height, int dpi) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "JPEG"))
            qFatal("no JPEG writer");
        return bytes;
    }

    static QByteArray readAll(const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase() {
        if (QStandardPaths::findExecutable("img2pdf").isEmpty())
            QSKIP("img2pdf is not installed (scripts/install-deps)");
    }

    void bindsImagesBesidePdfs_data() {
        QTest::addColumn<QString>("assembler");
        QTest::newRow("pdftk") << "pdftk";
        QTest::newRow("mupdf") << "mupdf";
    }
    // Each image's pages at its own size (a PNG without a resolution at 96 dpi), with
    // a bookmark like any source; the JPEG's data goes in untouched, the PNG keeps its
    // transparency, a TIFF gives each of its pages and takes page ranges.
    void bindsImagesBesidePdfs() {
        QFETCH(QString, assembler);
        TestEnv env;
        const QString pdf = env.work() + "/Intro.pdf";
        minipdf::write(pdf, {101, 102}, {{"Part", 2, {}}});
        const QByteArray photo = jpeg(64, 48, 144);
        const QString jpg = env.writeFile("Photo 2.JPG", photo);
        const QString png = env.writeFile("logo.png", miniimages::png(40, 30, true));
        const QString tif =
            env.writeFile("scan.tif", miniimages::tiff({{50, 20}, {60, 20}, {70, 20}}, 72));
        const QString last = env.work() + "/End.pdf";
        minipdf::write(last, {201});
        const QString output = env.work() + "/book.pdf";
        const Result r = bind({"--assembler", assembler, "-o", output, pdf, jpg, "--title", "Logo",
                               png, tif, "--pages", "3,1", tif, last});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(minipdf::pageWidths(output),
                 (QList<int>{101, 102, 32, 30, 50, 60, 70, 70, 50, 201}));
        QCOMPARE(minipdf::outline(output), (QList<OutlineEntry>{{0, "Intro", 1},
                                                                {1, "Part", 2},
                                                                {0, "Photo 2", 3},
                                                                {0, "Logo", 4},
                                                                {0, "scan", 5},
                                                                {0, "scan", 8},
                                                                {0, "End", 10}}));
        const QByteArray bound = readAll(output);
        QVERIFY2(bound.contains(photo), "the JPEG's data was changed");
        QVERIFY(bound.contains("/SMask"));
    }

    void deepImagesBind_data() {
        QTest::addColumn<QString>("assembler");
        QTest::newRow("pdftk") << "pdftk";
        QTest::newRow("mupdf") << "mupdf";
    }
    // Images of 16 bits per sample: a grey PNG the converter keeps as it is; a TIFF (here of
    // two pages) and a PNG with transparency, which it refuses, reduced to 8 bits in the
    // Run's folder with a warning that names each, their resolution kept (Qt's PNGs: 96 dpi).
    void deepImagesBind() {
        QFETCH(QString, assembler);
        TestEnv env;
        const auto writePng = [&](const QString &name, QImage::Format format, QRgba64 colour) {
            QImage image(30, 20, format);
            image.fill(QColor::fromRgba64(colour));
            const QString path = env.work() + "/" + name;
            if (!image.save(path, "PNG"))
                qFatal("no PNG writer");
            return path;
        };
        const QString grey = writePng("grey.png", QImage::Format_Grayscale16,
                                      QRgba64::fromRgba64(4000, 4000, 4000, 65535));
        const QString clear = writePng("clear.png", QImage::Format_RGBA64,
                                       QRgba64::fromRgba64(60000, 300, 3000, 30000));
        const QString tif =
            env.writeFile("scan.tif", miniimages::tiff({{50, 20}, {60, 20}}, 72, 16));
        QCOMPARE(readAll(clear).at(24), char(16));
        QCOMPARE(readAll(grey).at(24), char(16));
        const QMap<QString, QByteArray> before{
            {grey, readAll(grey)}, {clear, readAll(clear)}, {tif, readAll(tif)}};
        const QString output = env.work() + "/book.pdf";
        const Result r = bind({"--assembler", assembler, "-o", output, grey, clear, tif});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(minipdf::pageWidths(output), (QList<int>{23, 23, 50, 60}));
        QCOMPARE(minipdf::outline(output),
                 (QList<OutlineEntry>{{0, "grey", 1}, {0, "clear", 2}, {0, "scan", 3}}));
        const QString reduced = "\"%1\" has more than 8 bits per sample, which the image "
                                "converter cannot keep: it is bound reduced to 8 bits per sample.";
        QVERIFY2(r.err.contains(reduced.arg(tif)), qPrintable(r.err));
        QVERIFY2(r.err.contains(reduced.arg(clear)), qPrintable(r.err));
        QVERIFY2(!r.err.contains(grey), qPrintable(r.err));
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(readAll(it.key()), it.value());
    }

    // Where the converter's Python has no image library the reduction fails: the Run
    // stops naming the image and what Python said; the output it would replace stays.
    void aDeepImageNotReducedIsNamed() {
        TestEnv env;
        const QString python = env.writeScript(
            "bin/python3", "echo \"ModuleNotFoundError: No module named 'PIL'\" >&2\nexit 1\n");
        const QString img2pdf = env.writeFile("bin/img2pdf", "#!" + python.toUtf8() + "\n");
        QFile::setPermissions(img2pdf, QFile::permissions(img2pdf) | QFileDevice::ExeOwner);
        const QString tif = env.writeFile("scan.tif", miniimages::tiff({{50, 20}}, 72, 16));
        const QString output = env.writeFile("out.pdf", "earlier result");
        const Result r = bind({"--img2pdf", img2pdf, "--force", "-o", output, tif});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("\"" + tif +
                                "\" has more than 8 bits per sample, which the image converter "
                                "cannot keep, and could not be reduced to 8 bits.") &&
                     r.err.contains("No module named 'PIL'"),
                 qPrintable(r.err));
        QCOMPARE(readAll(output), QByteArray("earlier result"));
    }

    // On a paper size the image is fitted and the paper turned its way.
    void paperSizeFitsImages() {
        TestEnv env;
        const QString wide = env.writeFile("wide.png", miniimages::png(300, 100, false, 300));
        const QString tall = env.writeFile("tall.jpg", jpeg(40, 90, 72));
        const QString output = env.work() + "/a4.pdf";
        const Result r = bind({"--image-page", "a4", "-o", output, wide, tall});
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(minipdf::pageWidths(output), (QList<int>{842, 595}));
    }

    void badImagesAreNamed_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("complaint");
        const QByteArray good = miniimages::png(40, 30, false);
        QByteArray wrongCrc = good;
        wrongCrc[wrongCrc.indexOf("IDAT") + 6] ^= 1;
        const QByteArray photo = jpeg(64, 48, 72);
        const QByteArray pages = miniimages::tiff({{50, 20}, {60, 20}}, 72);
        QTest::newRow("truncated JPEG")
            << "cut.jpg" << photo.left(photo.size() - 40) << "cut short";
        QTest::newRow("truncated PNG") << "cut.png" << good.left(good.size() - 20) << "cut short";
        QTest::newRow("truncated TIFF")
            << "cut.tiff" << pages.left(pages.size() - 100) << "cut short";
        QTest::newRow("PNG with a wrong CRC") << "crc.png" << wrongCrc << "checksum";
        QTest::newRow("huge PNG header")
            << "huge.png" << miniimages::png(100000, 100000, false) << "too large";
        QTest::newRow("text named .png")
            << "fake.png" << QByteArray("just some text\n") << "is not an image";
        QTest::newRow("empty JPEG") << "empty.jpeg" << QByteArray() << "is not an image";
    }
    // The Run stops before any tool, naming the file; the output it would replace stays.
    void badImagesAreNamed() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, complaint);
        TestEnv env;
        const QString pdf = env.work() + "/a.pdf";
        minipdf::write(pdf, {101});
        const QString image = env.writeFile(name, bytes);
        const QString output = env.writeFile("out.pdf", "earlier result");
        const Result r = bind({"--force", "-o", output, pdf, image});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains('"' + image + '"') && r.err.contains(complaint), qPrintable(r.err));
        QCOMPARE(readAll(output), QByteArray("earlier result"));
        QCOMPARE(readAll(image), bytes);
    }

    // A range past an image's pages names the image, not the PDF made of it.
    void rangePastTheImageNamesIt_data() {
        QTest::addColumn<QString>("assembler");
        QTest::newRow("pdftk") << "pdftk";
        QTest::newRow("mupdf") << "mupdf";
    }
    void rangePastTheImageNamesIt() {
        QFETCH(QString, assembler);
        TestEnv env;
        const QString pdf = env.work() + "/a.pdf";
        minipdf::write(pdf, {101});
        const QString tif = env.writeFile("scan.tif", miniimages::tiff({{50, 20}, {60, 20}}, 72));
        const Result r = bind(
            {"--assembler", assembler, "-o", env.work() + "/out.pdf", pdf, "--pages", "5", tif});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains('"' + tif + '"') && !r.err.contains("image-"), qPrintable(r.err));
    }

    // A photo marked as mirrored is bound as stored, and the user is told; one marked as
    // turned only is turned by the converter, without a word.
    void mirroredPhotosAreSaid_data() {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<bool>("warned");
        for (int orientation = 1; orientation <= 8; ++orientation)
            QTest::addRow("orientation %d", orientation)
                << orientation
                << (orientation == 2 || orientation == 4 || orientation == 5 || orientation == 7);
    }
    void mirroredPhotosAreSaid() {
        QFETCH(int, orientation);
        QFETCH(bool, warned);
        TestEnv env;
        // An EXIF segment after the JPEG's start: a big-endian TIFF header and one entry.
        QByteArray exif("Exif\0\0MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\0\0\0\0\0\0\0",
                        32);
        exif[25] = char(orientation);
        const QByteArray photo = jpeg(40, 30, 72);
        const QByteArray marked = photo.left(2) + QByteArray("\xFF\xE1", 2) + QByteArray(1, 0) +
                                  char(exif.size() + 2) + exif + photo.mid(2);
        QCOMPARE(qs::imageOrientation(marked), orientation);
        const QString jpg = env.writeFile("photo.jpg", marked);
        const Result r = runBind({"-o", env.work() + "/out.pdf", jpg}, 120000);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(r.err.contains("\"" + jpg + "\" is marked as a mirrored photo"), warned);
    }

    void pageCounts_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("pages");
        QByteArray loop = miniimages::tiff({{5, 5}, {5, 5}}, 72);
        // The second directory's "next" leads back to the first (at 8, of 11 entries).
        const quint32 second = qFromLittleEndian<quint32>(loop.constData() + 8 + 2 + 11 * 12);
        loop.replace(second + 2 + 11 * 12, 4, QByteArray("\x08\x00\x00\x00", 4));
        QTest::newRow("TIFF of three pages") << miniimages::tiff({{5, 5}, {6, 5}, {7, 5}}, 72) << 3;
        QTest::newRow("PNG") << miniimages::png(5, 5, true) << 1;
        QTest::newRow("JPEG") << jpeg(5, 5, 72) << 1;
        QTest::newRow("TIFF whose pages go round") << loop << 0;
        QTest::newRow("no image") << QByteArray("%PDF-1.4") << 0;
    }
    void pageCounts() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, pages);
        QCOMPARE(qs::imagePageCount(bytes), pages);
    }
};

QTEST_GUILESS_MAIN(TestBindImages)
#include "tst_bindimages.moc"
