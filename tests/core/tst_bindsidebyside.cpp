#include "core/pipeline/BindSources.h"
#include "core/platform/Folders.h"

#include "support/FixtureTools.h"
#include "support/Hanging.h"

#include <QtTest>

#include <thread>

using Kind = FixtureTool::Kind;

namespace {

int openDescriptors() {
    return int(QDir("/proc/self/fd").entryList(QDir::Files | QDir::System).size());
}

} // namespace

// A whole Run with its tools side by side: the join runs while the bookmarks are read.
// A failure in the middle reports the first failing source, ends the other tools and
// leaves nothing behind; Cancel ends every running tool.
class TestBindSideBySide : public QObject {
    Q_OBJECT

    struct Setup {
        TestEnv env;
        FixtureTool assembler;
        FixtureTool meta{env, Kind::BeCyPDFMetaEdit};
        qs::RunRequest request;
        QList<int> descriptors;
        qs::RunContext context{[this](const qs::RunProgress &) {
            descriptors.append(openDescriptors());
        }};

        Setup(const QString &tool, int sources)
            : assembler(env, tool == "pdftk" ? Kind::Pdftk : Kind::MuPDFTool) {
            for (int i = 0; i < sources; ++i) {
                const QString name =
                    i < 26 ? QString(QChar('a' + i)) + ".pdf" : QString("s%1.pdf").arg(i);
                request.book.entries.append(qs::sourceEntry(env.writeFile("src/" + name, "%PDF"),
                                                            qs::TitleKind::Text, name.left(1)));
                meta.setExport(name, QByteArray("\xFF\xFE", 2));
            }
            request.assembler = tool == "pdftk" ? qs::Assembler::Pdftk : qs::Assembler::MuPDFTool;
            request.pdftkPath = request.muPDFToolPath = assembler.path();
            request.beCyPDFMetaEditPath = meta.path();
            request.tempDir = qs::tempWorkDir();
            request.jobs = 4;
            QDir().mkpath(env.work() + "/out");
        }
        QString output() const { return env.work() + "/out/bound.pdf"; }
        QString source(int i) const { return request.book.entries.at(i).path; }
        qs::RunResult run() { return qs::bindSources(request, output(), context); }
        // Nothing of the Run is left: no output, no half-made file, no Run folder.
        bool nothingLeft() const {
            return QDir(env.work() + "/out")
                       .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System |
                                QDir::NoDotAndDotDot) &&
                   QDir(request.tempDir).entryList({"run-*"}, QDir::Dirs | QDir::Hidden).isEmpty();
        }
    };

private slots:
    void failureInTheMiddle_data() {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QString>("failing");
        for (const QString tool : {"pdftk", "MuPDFTool"}) {
            QTest::addRow("%s: an export", qPrintable(tool)) << tool << "export";
            QTest::addRow("%s: the join", qPrintable(tool)) << tool << "concat";
            QTest::addRow("%s: a count, the join beside", qPrintable(tool)) << tool << "query";
        }
    }
    // b.pdf's export fails while the join runs and c.pdf's export hangs: b.pdf is
    // reported once the join has ended. Or the join fails while two exports hang: the
    // join is reported and the exports are ended. Or b.pdf's count fails while the join,
    // started beside the counts, hangs: the count is reported and the join ended.
    void failureInTheMiddle() {
        QFETCH(QString, tool);
        QFETCH(QString, failing);
        Setup s(tool, 4);
        s.assembler.setAnswer("a.pdf", tool == "pdftk" ? "NumberOfPages: 1\n" : "x\nPages: 1\n");
        if (failing == "export") {
            s.assembler.slowDown("0.4");
            s.meta.slowDown("0.2", "b.pdf");
            s.meta.failOn("export.b.pdf");
            s.meta.hangOn("export.c.pdf");
        } else if (failing == "query") {
            s.assembler.hangOn("concat");
            s.assembler.slowDown("0.5", "b.pdf"); // the join is hanging by then
            s.assembler.failOn("query.b.pdf");
        } else {
            s.assembler.slowDown("0.3");
            s.assembler.failOn("concat");
            s.meta.slowDown("0.3", "a.pdf");
            s.meta.hangOn("export.b.pdf");
            s.meta.hangOn("export.c.pdf", true);
        }
        const qs::RunResult result = s.run();
        QCOMPARE(result.outcome, qs::RunOutcome::Failed);
        QVERIFY(result.failure);
        const QString message = result.failure->message();
        if (failing == "export") {
            QVERIFY2(message.startsWith("BeCyPDFMetaEdit failed with exit status 3."),
                     qPrintable(message));
            QVERIFY2(message.contains("boom " + s.source(1) + " -tf"), qPrintable(message));
            QVERIFY(processesEndWithinASecond(s.meta.hangingPids("export.c.pdf")));
        } else if (failing == "query") {
            QVERIFY2(message.startsWith(tool + " failed with exit status 3 on \"" + s.source(1)),
                     qPrintable(message));
            QCOMPARE(s.assembler.hangingPids("concat").size(), 2);
            QVERIFY(processesEndWithinASecond(s.assembler.hangingPids("concat")));
        } else {
            QVERIFY2(message.startsWith(tool + " failed with exit status 3."), qPrintable(message));
            for (const QString verb : {"export.b.pdf", "export.c.pdf"})
                QVERIFY(processesEndWithinASecond(s.meta.hangingPids(verb)));
        }
        QVERIFY(s.nothingLeft());
    }

    // Cancel while the join and two exports hang: every tool's group is ended and the
    // Run leaves nothing behind.
    void cancelWhileSeveralToolsRun_data() {
        QTest::addColumn<QString>("tool");
        QTest::newRow("pdftk") << "pdftk";
        QTest::newRow("MuPDFTool") << "MuPDFTool";
    }
    void cancelWhileSeveralToolsRun() {
        QFETCH(QString, tool);
        Setup s(tool, 3);
        s.assembler.hangOn("concat", true);
        s.meta.hangOn("export.a.pdf");
        s.meta.hangOn("export.b.pdf", true);
        const QList<std::pair<const FixtureTool *, QString>> hanging{
            {&s.assembler, "concat"}, {&s.meta, "export.a.pdf"}, {&s.meta, "export.b.pdf"}};
        std::thread canceller([&] {
            for (int tries = 0; tries < 2000; ++tries) {
                bool all = true;
                for (const auto &[fixture, verb] : hanging)
                    all = all && fixture->hangingPids(verb).size() == 2;
                if (all)
                    break;
                QThread::msleep(5);
            }
            s.context.cancel();
        });
        const qs::RunResult result = s.run();
        canceller.join();
        QCOMPARE(result.outcome, qs::RunOutcome::Cancelled);
        QList<qint64> pids;
        for (const auto &[fixture, verb] : hanging)
            pids += fixture->hangingPids(verb);
        QCOMPARE(pids.size(), 6);
        QVERIFY(processesEndWithinASecond(pids));
        QVERIFY(s.nothingLeft());
    }

    // The Run holds no descriptor per source: at its busiest with 150 sources it has
    // about as many open as with 30 (the tools running at once hold a few each), and
    // after it as before.
    void noDescriptorPerSource() {
        int busiest[2] = {0, 0};
        for (int n : {30, 150}) {
            Setup s("MuPDFTool", n);
            s.request.jobs = 2;
            const int before = openDescriptors();
            const qs::RunResult result = s.run();
            QCOMPARE(result.outcome, qs::RunOutcome::Succeeded);
            QCOMPARE(openDescriptors(), before);
            busiest[n == 30 ? 0 : 1] =
                *std::max_element(s.descriptors.begin(), s.descriptors.end());
        }
        QVERIFY2(busiest[1] < busiest[0] + 10,
                 qPrintable(QString("%1 against %2").arg(busiest[1]).arg(busiest[0])));
    }
};

QTEST_GUILESS_MAIN(TestBindSideBySide)
#include "tst_bindsidebyside.moc"
