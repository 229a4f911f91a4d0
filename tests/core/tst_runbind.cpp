#include "core/pipeline/RunBind.h"
#include "core/platform/Folders.h"

#include "support/FixtureTools.h"
#include "support/ScriptedPrompts.h"

#include <QtTest>

#include <unistd.h>

using Kind = FixtureTool::Kind;

class TestRunBind : public QObject {
    Q_OBJECT

    struct Setup {
        TestEnv env;
        FixtureTool pdftk{env, Kind::Pdftk};
        FixtureTool muPDFTool{env, Kind::MuPDFTool};
        FixtureTool meta{env, Kind::BeCyPDFMetaEdit};
        qs::RunRequest request;
        QList<qint32> counts{7, 8, 9};
        ScriptedPrompts prompts;

        Setup() {
            for (const QString name : {"a.pdf", "b.pdf"}) {
                request.rows.append({name, name.left(1), env.writeFile("src/" + name, "%PDF")});
                meta.setExport(name, QByteArray("\xFF\xFE", 2));
            }
            request.assembler = qs::Assembler::Pdftk;
            request.pdftkPath = pdftk.path();
            request.muPDFToolPath = muPDFTool.path();
            request.beCyPDFMetaEditPath = meta.path();
            request.tempDir = qs::tempWorkDir();
            request.lastDir = env.work() + "/src";
            QDir().mkpath(env.work() + "/out");
        }
        qs::RunOutcome run() { return qs::runBind(request, prompts, counts); }
        int toolCalls() const {
            return int(pdftk.calls().size() + muPDFTool.calls().size() + meta.calls().size());
        }
    };

private slots:
    void outputName_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("settled");
        QTest::newRow("kept") << "/d/bound.pdf"
                              << "/d/bound.pdf";
        QTest::newRow("upper case extension") << "/d/Bound.PDF"
                                              << "/d/Bound.PDF.pdf";
        QTest::newRow("mixed case extension") << "/d/Bound.Pdf"
                                              << "/d/Bound.Pdf.pdf";
        QTest::newRow("no extension") << "/d/bound"
                                      << "/d/bound.pdf";
        QTest::newRow(".pdf in the folder") << "/a.pdf.d/out.pdf"
                                            << "/a.pdf.d/out.pdf";
        QTest::newRow("trailing blanks") << "/x/out.pdf  "
                                         << "/x/out.pdf";
        QTest::newRow("trailing controls") << "/x/out\t\r\n\x01"
                                           << "/x/out.pdf";
        QTest::newRow("leading blanks stay") << "  /x/out.pdf"
                                             << "  /x/out.pdf";
        QTest::newRow("no-break space stays")
            << QString("/x/out") + QChar(0xA0) << QString("/x/out") + QChar(0xA0) + ".pdf";
    }
    void outputName() {
        QFETCH(QString, chosen);
        QFETCH(QString, settled);
        QCOMPARE(qs::settledOutputName(chosen), settled);
    }

    void successThenOpen_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<bool>("openResult");
        QTest::addColumn<qs::MessageAnswer>("answer");
        QTest::newRow("pdftk, open, yes") << Kind::Pdftk << true << qs::MessageAnswer::Yes;
        QTest::newRow("MuPDFTool, open, no") << Kind::MuPDFTool << true << qs::MessageAnswer::No;
        QTest::newRow("pdftk, not asked") << Kind::Pdftk << false << qs::MessageAnswer::Yes;
    }
    void successThenOpen() {
        QFETCH(Kind, kind);
        QFETCH(bool, openResult);
        QFETCH(qs::MessageAnswer, answer);
        Setup s;
        s.request.assembler = kind == Kind::Pdftk ? qs::Assembler::Pdftk : qs::Assembler::MuPDFTool;
        s.request.openResult = openResult;
        s.prompts.saveAnswers = {s.env.work() + "/out/bound"};
        s.prompts.messageAnswers = {answer};
        QCOMPARE(s.run(), qs::RunOutcome::Succeeded);

        const QString output = s.env.work() + "/out/bound.pdf";
        const auto save = s.prompts.of("saveFile");
        QCOMPARE(save.size(), 1);
        QCOMPARE(save.first().caption, QString("Save file as"));
        QCOMPARE(save.first().folder, s.request.lastDir);
        QCOMPARE(save.first().text, QString("PDF (*.pdf)"));
        QCOMPARE(s.counts, (QList<qint32>{1, 1}));
        QCOMPARE(s.pdftk.calls().size(), kind == Kind::Pdftk ? 3 : 0);
        QCOMPARE(s.muPDFTool.calls().size(), kind == Kind::MuPDFTool ? 3 : 0);
        QCOMPARE(s.meta.calls().size(), 3);
        QCOMPARE(s.meta.calls().last().first(), output);
        QCOMPARE(s.prompts.messages(), openResult
                                           ? QStringList{"Completed|Succeed!\r\nView the result?"}
                                           : QStringList{});
        if (openResult) {
            QCOMPARE(s.prompts.asked.at(1).icon, qs::MessageIcon::Question);
            QCOMPARE(s.prompts.asked.at(1).buttons, qs::MessageButtons::YesNo);
        }
        const bool opened = openResult && answer == qs::MessageAnswer::Yes;
        QCOMPARE(s.prompts.of("openExternally").size(), opened ? 1 : 0);
        if (opened)
            QCOMPARE(s.prompts.of("openExternally").first().text, output);
    }

    void cancelledDialogChangesNothing() {
        Setup s;
        QCOMPARE(s.run(), qs::RunOutcome::Cancelled);
        QCOMPARE(s.counts, (QList<qint32>{7, 8, 9}));
        QCOMPARE(s.toolCalls(), 0);
        QCOMPARE(s.prompts.asked.size(), 1);
    }

    void noAssemblerChosen() {
        Setup s;
        s.request.assembler = qs::Assembler::None;
        s.request.openResult = true;
        s.prompts.saveAnswers = {s.env.work() + "/out/bound.pdf"};
        QCOMPARE(s.run(), qs::RunOutcome::Failed);
        QVERIFY(s.counts.isEmpty());
        QCOMPARE(s.toolCalls(), 0);
        QCOMPARE(s.prompts.asked.size(), 1);
    }

    void failedStageStopsTheRun_data() {
        QTest::addColumn<QString>("failing"); // which stand-in fails
        QTest::addColumn<int>("metaCalls");
        QTest::newRow("assembler") << "pdftk" << 0;
        QTest::newRow("bookmark stage") << "meta" << 3;
    }
    void failedStageStopsTheRun() {
        QFETCH(QString, failing);
        QFETCH(int, metaCalls);
        Setup s;
        s.request.openResult = true;
        (failing == "pdftk" ? s.pdftk : s.meta).failOn(failing == "pdftk" ? "concat" : "import");
        s.prompts.saveAnswers = {s.env.work() + "/out/bound.pdf"};
        QCOMPARE(s.run(), qs::RunOutcome::Failed);
        QCOMPARE(s.meta.calls().size(), metaCalls);
        QCOMPARE(s.prompts.of("message").size(), 1);
        QCOMPARE(s.prompts.of("message").first().caption, QString("Failed"));
    }

    // However the output's path is spelled, it must not be one of the sources.
    void outputThatIsASource_data() {
        QTest::addColumn<QString>("spelling"); // relative to the work folder
        QTest::newRow("same path") << "src/b.pdf";
        QTest::newRow("dots and slashes") << "out/../src/.//b.pdf";
        QTest::newRow("without extension") << "src/b";
        QTest::newRow("through a symlinked folder") << "link/b.pdf";
        QTest::newRow("hard link") << "out/hard.pdf";
    }
    void outputThatIsASource() {
        QFETCH(QString, spelling);
        Setup s;
        const QString work = s.env.work();
        QVERIFY(QFile::link(work + "/src", work + "/link"));
        QCOMPARE(::link(qPrintable(work + "/src/b.pdf"), qPrintable(work + "/out/hard.pdf")), 0);
        s.prompts.saveAnswers = {work + "/" + spelling};
        QCOMPARE(s.run(), qs::RunOutcome::Failed);
        const QString settled = qs::settledOutputName(work + "/" + spelling);
        QCOMPARE(s.prompts.messages(),
                 QStringList{"Failed|The output file \"" + settled +
                             "\" is one of the sources. Choose another name for the output."});
        QCOMPARE(s.prompts.asked.last().icon, qs::MessageIcon::Stop);
        QCOMPARE(s.toolCalls(), 0);
        QCOMPARE(s.counts, (QList<qint32>{7, 8, 9}));
        QFile source(work + "/src/b.pdf");
        QVERIFY(source.open(QIODevice::ReadOnly));
        QCOMPARE(source.readAll(), QByteArray("%PDF"));
    }
};

QTEST_GUILESS_MAIN(TestRunBind)
#include "tst_runbind.moc"
