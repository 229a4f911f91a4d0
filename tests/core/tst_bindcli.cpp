#include "support/FixtureTools.h"
#include "support/TestEnv.h"

#include <QProcess>
#include <QtTest>

using Kind = FixtureTool::Kind;

// quiresmith-bind, run as a user would run it, against stand-in tools.
class TestBindCli : public QObject {
    Q_OBJECT

    struct Result {
        int status = -1;
        QString out, err;
    };
    static Result bind(const QStringList &args) {
        QProcess process;
        process.start(QS_BIN_DIR "/quiresmith-bind", args);
        process.closeWriteChannel();
        if (!process.waitForFinished(60000))
            qFatal("quiresmith-bind did not end");
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    static QString utf16(const QByteArray &bytes) {
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()),
                                  bytes.size() / 2);
    }

private slots:
    void badCommandLinesGetUsage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("complaint");
        QTest::newRow("no output") << QStringList{"a.pdf", "b.pdf"} << "no output file";
        QTest::newRow("one source") << QStringList{"-o", "x.pdf", "a.pdf"} << "at least two";
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << "unknown option";
        QTest::newRow("bad assembler")
            << QStringList{"--assembler", "ghostscript"} << "unknown assembler";
        QTest::newRow("value missing") << QStringList{"-o"} << "-o needs a value";
        QTest::newRow("title last")
            << QStringList{"-o", "x", "a", "b", "--title", "T"} << "must come before a source";
    }
    void badCommandLinesGetUsage() {
        QFETCH(QStringList, args);
        QFETCH(QString, complaint);
        const Result r = bind(args);
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(complaint), qPrintable(r.err));
        QVERIFY(r.err.contains("Usage: quiresmith-bind"));
    }

    void bindsWithTitlesAndOptions() {
        TestEnv env;
        FixtureTool mutool(env, Kind::MuPDFTool), meta(env, Kind::BeCyPDFMetaEdit);
        const QString a = env.writeFile("a.pdf", "%PDF"), b = env.writeFile("-b.pdf", "%PDF"),
                      c = env.writeFile("c.pdf", "%PDF");
        for (const QString name : {"a.pdf", "-b.pdf", "c.pdf"})
            meta.setExport(name, QByteArray("\xFF\xFE", 2));
        const Result r = bind({"--assembler", "mupdf", "--mupdf", mutool.path(), "--outline",
                               meta.path(), "--page-mode", "none", "-o", env.work() + "/out",
                               "--title", "First", a, "--no-title", "--", b, c});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.trimmed(), env.work() + "/out.pdf");
        QStringList copy = mutool.calls().last();
        QCOMPARE(QFileInfo(copy.at(2)).absolutePath(), env.work()); // made beside the output
        copy[2] = "OUT";
        QCOMPARE(copy, QStringList({"edit", "-o", "OUT", "copy", a, "1-", b, "1-", c, "1-"}));
        QCOMPARE(meta.calls().last().mid(1, 2), QStringList({"-PM", "0"}));
        QCOMPARE(utf16(meta.imported()),
                 QString::fromUtf16(u"\uFEFF[Outlines]\r\np1 x22 y0 >First\r\np3 x22 y0 >c\r\n"));
    }

    void existingOutputIsKeptWithoutForce() {
        TestEnv env;
        const QString out = env.writeFile("out.pdf", "precious");
        const Result r = bind({"-o", out, env.writeFile("a.pdf", ""), env.writeFile("b.pdf", "")});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains("--force"));
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("precious"));
    }

    void toolFailureEndsWithItsMessage() {
        TestEnv env;
        FixtureTool pdftk(env, Kind::Pdftk), meta(env, Kind::BeCyPDFMetaEdit);
        pdftk.failOn("concat");
        const Result r =
            bind({"--pdftk", pdftk.path(), "--outline", meta.path(), "-o", env.work() + "/out.pdf",
                  env.writeFile("a.pdf", ""), env.writeFile("b.pdf", "")});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("Failed") && r.err.contains("boom"), qPrintable(r.err));
        QVERIFY(meta.calls().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestBindCli)
#include "tst_bindcli.moc"
