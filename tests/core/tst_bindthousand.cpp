#include "support/MiniPdf.h"
#include "support/TestEnv.h"

#include <QProcess>
#include <QtTest>

using minipdf::OutlineEntry;

// quiresmith-bind with 1,000 sources and each assembler, with our own tools beside it
// (each takes many files in one run): every page in order, every bookmark on its page.
// pdftk counts pages with one Java start per source, minutes for 1,000 on a busy machine;
// here a stand-in answers the counts through qpdf and hands the join to the real pdftk,
// which still opens all 1,000 sources at once.
class TestBindThousand : public QObject {
    Q_OBJECT

    static constexpr int kSources = 1000;
    TestEnv env;
    QStringList sources;

    QString countingPdftk() {
        const QString path =
            env.writeFile("tools/pdftk", "#!/bin/sh\n"
                                         "if [ \"$2\" = dump_data ]; then\n"
                                         "  n=$(qpdf --show-npages \"$1\") || exit 1\n"
                                         "  printf 'NumberOfPages: %s\\n' \"$n\"\n"
                                         "  exit 0\n"
                                         "fi\n"
                                         "exec /usr/bin/pdftk \"$@\"\n");
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        return path;
    }

private slots:
    void initTestCase() {
        for (int i = 0; i < kSources; ++i) {
            sources.append(env.work() + QString("/src/s%1.pdf").arg(i, 4, 10, QChar('0')));
            if (i == 0)
                QDir().mkpath(env.work() + "/src");
            minipdf::write(sources.last(), {100 + i % 7, 200}, {{QString("B%1").arg(i), 2, {}}});
        }
    }

    void bindsAThousandSources_data() {
        QTest::addColumn<QString>("assembler");
        QTest::newRow("mupdf") << "mupdf";
        QTest::newRow("pdftk") << "pdftk";
    }
    void bindsAThousandSources() {
        QFETCH(QString, assembler);
        const QString output = env.work() + "/bound-" + assembler + ".pdf";
        QProcess process;
        process.start(QS_BIN_DIR "/quiresmith-bind",
                      QStringList{"--pdftk", countingPdftk(), "--mupdf",
                                  QS_BIN_DIR "/quiresmith-mupdf", "--outline",
                                  QS_BIN_DIR "/quiresmith-outline", "-q", "--assembler", assembler,
                                  "-o", output} +
                          sources);
        process.closeWriteChannel();
        QVERIFY(process.waitForFinished(600000));
        QVERIFY2(process.exitCode() == 0, process.readAllStandardError().constData());

        QCOMPARE(minipdf::qpdfPageCount(output), 2 * kSources);
        const QList<OutlineEntry> outline = minipdf::outline(output);
        QCOMPARE(outline.size(), 2 * kSources);
        for (int i = 0; i < kSources; i += 111) {
            QCOMPARE(outline.at(2 * i),
                     (OutlineEntry{0, QString("s%1").arg(i, 4, 10, QChar('0')), 2 * i + 1}));
            QCOMPARE(outline.at(2 * i + 1), (OutlineEntry{1, QString("B%1").arg(i), 2 * i + 2}));
        }
        QCOMPARE(outline.last(), (OutlineEntry{1, QString("B%1").arg(kSources - 1), 2 * kSources}));
    }
};

QTEST_GUILESS_MAIN(TestBindThousand)
#include "tst_bindthousand.moc"
