/*
 * Runs the pdftk and the MuPDFTool stage against a fake tool and checks what was called, which
 * counts were read and what the user was told. Setup builds the request and also the arguments
 * each stage is expected to pass, so one test body serves both kinds. Answers, delays and faults
 * have to be set on the tool before assemble() is called. A stage asks for the page count of each
 * source and then joins them in one more call, so three sources make four calls when all goes
 * well.
 */
#include "core/pipeline/Assemblers.h"
#include "core/pipeline/RunBind.h"
#include "core/platform/Error.h"

#include "support/FixtureTools.h"
#include "support/Hanging.h"
#include "support/ScriptedPrompts.h"

#include <QtTest>

using Kind = FixtureTool::Kind;

// Both assembler stages against stand-in tools that record their arguments.
class TestAssemblers : public QObject {
    Q_OBJECT

    struct Setup {
        // The tool is built from env, and members are made in the order of their declaration, so
        // env has to stay first.
        TestEnv env;
        FixtureTool tool;
        qs::RunRequest request;
        QString output;
        QList<qint32> counts;
        ScriptedPrompts prompts;

        explicit Setup(Kind kind, const QStringList &names = {"a.pdf", "b.pdf", "c.pdf"})
            : tool(env, kind) {
            for (const QString &name : names)
                request.book.entries.append(qs::sourceEntry(env.writeFile("src/" + name, "%PDF"),
                                                            qs::TitleKind::Text, name));
            // Both paths lead to the same fake tool; which stage runs is decided in assemble().
            request.pdftkPath = request.muPDFToolPath = tool.path();
            // Today's order, one tool at a time; the cases side by side ask for more.
            request.jobs = 1;
            output = env.work() + "/out/bound.pdf";
            QDir().mkpath(env.work() + "/out");
        }
        // The kind is not stored but read from the tool's file name, which also decides the form
        // of the answers and the expected arguments.
        bool pdftk() const { return tool.path().endsWith("/pdftk"); }
        // The MuPDFTool answer starts with a line for the file because a count on the first line
        // is not accepted, as countThatIsNotAnInteger() shows.
        void answer(const QString &name, int pages) {
            tool.setAnswer(name, pdftk()
                                     ? QString("InfoBegin\nNumberOfPages: %1\n").arg(pages).toUtf8()
                                     : QString("x.pdf:\n\nPages: %1\n").arg(pages).toUtf8());
        }
        // The stage, its failure shown as the window shows it.
        bool assemble() {
            qs::RunContext run;
            return assemble(run);
        }
        // Taking the context from outside lets a test cancel the run from another thread.
        bool assemble(qs::RunContext &run) {
            const bool ok = pdftk() ? qs::AssembleWithPdftk(request, output, counts, run)
                                    : qs::AssembleWithMuPDFTool(request, output, counts, run);
            if (run.failure())
                qs::presentFailure(*run.failure(), prompts);
            return ok;
        }
        QString toolName() const { return pdftk() ? "pdftk" : "MuPDFTool"; }
        QStringList queryArgs(int row) const {
            const QString source = request.book.entries.at(row).path;
            return pdftk() ? QStringList{source, "dump_data", "output", "-"}
                           : QStringList{"info", "-m", source};
        }
        // For two sources this gives "A B cat output OUT" with pdftk and "edit -o OUT copy A 1- B
        // 1-" with MuPDFTool. The order of the book's entries is the order of the pages.
        QStringList concatArgs() const {
            QStringList args = pdftk() ? QStringList{} : QStringList{"edit", "-o", output, "copy"};
            for (const qs::BookEntry &row : request.book.entries)
                args += pdftk() ? QStringList{row.path} : QStringList{row.path, "1-"};
            if (pdftk())
                args += {"cat", "output", output};
            return args;
        }
    };

    static void kinds() {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("pdftk") << Kind::Pdftk;
        QTest::newRow("MuPDFTool") << Kind::MuPDFTool;
    }

private slots:
    void success_data() { kinds(); }
    void success() {
        QFETCH(Kind, kind);
        // A leading dash, quotes, a dollar sign, blanks and a letter beyond ASCII: the name has to
        // reach the tool unchanged and as one argument.
        Setup s(kind, {"a.pdf", QString::fromUtf8("-b \"x\" $y '\xc3\xa9'.pdf"), "c.pdf"});
        s.answer("a.pdf", 3);
        s.answer(QString::fromUtf8("-b \"x\" $y '\xc3\xa9'.pdf"), 12);
        s.answer("c.pdf", 1);
        s.counts = {99}; // the stage appends; Run empties beforehand
        QVERIFY(s.assemble());
        QCOMPARE(s.counts, (QList<qint32>{99, 3, 12, 1}));
        // With one job the order of the calls is fixed, so the list can be compared as it stands.
        QCOMPARE(s.tool.calls(), (QList<QStringList>{s.queryArgs(0), s.queryArgs(1), s.queryArgs(2),
                                                     s.concatArgs()}));
        QVERIFY(s.prompts.asked.isEmpty());
    }

    // Every way a stage can fail: one "Failed" box with the stop icon, nothing more run,
    // the counts read so far kept, no output unless the concatenation ran.
    void failures_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("fault");
        // {tool} the tool's name, {source} the first source, {query} the first query's
        // arguments, {concat} the concatenation's arguments, {output} the output.
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("calls");
        QTest::addColumn<int>("counted");
        for (const auto &[kind, name] :
             {std::pair{Kind::Pdftk, "pdftk"}, std::pair{Kind::MuPDFTool, "MuPDFTool"}}) {
            QTest::addRow("%s, tool path names nothing", name) << kind << "no tool"
                                                               << "Failed to run {tool}" << 0 << 0;
            QTest::addRow("%s, query ends badly", name)
                << kind << "fail query"
                << "{tool} failed with exit status 3 on \"{source}\". It reported:\n\nboom {query}"
                << 1 << 0;
            QTest::addRow("%s, concatenation ends badly", name)
                << kind << "fail concat"
                << "{tool} failed with exit status 3. It reported:\n\nboom {concat}" << 4 << 3;
            QTest::addRow("%s, output missing afterwards", name)
                << kind << "silent concat"
                << "{tool} did not write the output file \"{output}\"." << 4 << 3;
        }
    }
    void failures() {
        QFETCH(Kind, kind);
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QFETCH(int, calls);
        QFETCH(int, counted);
        Setup s(kind);
        // The first word of the fault chooses what goes wrong and the rest, "query" or "concat",
        // names the call it happens in.
        if (fault == "no tool")
            s.request.pdftkPath = s.request.muPDFToolPath = s.env.work() + "/no/such/tool";
        else if (fault.startsWith("fail "))
            s.tool.failOn(fault.section(' ', 1));
        else
            s.tool.silentOn(fault.section(' ', 1));
        QVERIFY(!s.assemble());
        // The placeholders are filled in only now, since paths and arguments are not known before
        // Setup has made its files.
        message.replace("{tool}", s.toolName())
            .replace("{source}", s.request.book.entries[0].path)
            .replace("{query}", s.queryArgs(0).join(' '))
            .replace("{concat}", s.concatArgs().join(' '))
            .replace("{output}", s.output);
        QCOMPARE(s.prompts.messages(), QStringList{"Failed|" + message});
        QCOMPARE(s.prompts.asked.first().icon, qs::MessageIcon::Stop);
        // Four calls are three queries and the concatenation; a failing first query leaves it at
        // one.
        QCOMPARE(s.tool.calls().size(), calls);
        // Sources without a set answer count as one page, so the expected list is as many ones as
        // there were queries answered.
        QCOMPARE(s.counts, QList<qint32>(counted, 1));
        if (calls < 4)
            QVERIFY(!QFile::exists(s.output));
    }

    // The error passes through the stage: nothing more runs, the counts read so far stay.
    void countThatIsNotAnInteger_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("pdftk, blank after digits")
            << Kind::Pdftk << QByteArray("x\nNumberOfPages: 12 \n")
            << "\"12 \" is an invalid integer";
        QTest::newRow("pdftk, no key")
            << Kind::Pdftk << QByteArray("x\nPages: 2\n") << "\"\" is an invalid integer";
        QTest::newRow("MuPDFTool, key on the first line only")
            << Kind::MuPDFTool << QByteArray("Pages: 2\n") << "\"\" is an invalid integer";
        QTest::newRow("MuPDFTool, letters")
            << Kind::MuPDFTool << QByteArray("x\nPages: two\n") << "\"two\" is an invalid integer";
    }
    void countThatIsNotAnInteger() {
        QFETCH(Kind, kind);
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        Setup s(kind);
        // Only the second source gets the bad answer. The first has given its count of 1 by then,
        // and the third is not asked.
        s.tool.setAnswer("b.pdf", answer);
        try {
            s.assemble();
            QFAIL("no error");
        } catch (const qs::Error &e) {
            // The conversion's own text, then the tool and the file it was about.
            const QString tool = kind == Kind::Pdftk ? "pdftk" : "MuPDFTool";
            QCOMPARE(e.message(), message + " (the page count that " + tool + " gave for \"" +
                                      s.env.work() + "/src/b.pdf\")");
        }
        QCOMPARE(s.counts, QList<qint32>{1});
        QCOMPARE(s.tool.calls().size(), 2);
        // The error leaves assemble() before presentFailure() is reached, so no box is shown.
        QVERIFY(s.prompts.asked.isEmpty());
    }

    // Side by side the queries may come in any order; the counts stay in list order
    // and the concatenation waits for none of that to change.
    void sideBySide_data() { kinds(); }
    void sideBySide() {
        QFETCH(Kind, kind);
        Setup s(kind, {"a.pdf", "b.pdf", "c.pdf", "d.pdf"});
        s.request.jobs = 3;
        // The first source answers last, so counts stored in order of arrival would come out
        // wrong.
        s.tool.slowDown("0.3", "a.pdf");
        for (int i = 0; i < 4; ++i)
            s.answer(QString("abcd").mid(i, 1) + ".pdf", i + 2);
        QVERIFY(s.assemble());
        QCOMPARE(s.counts, (QList<qint32>{2, 3, 4, 5}));
        QList<QStringList> calls = s.tool.calls();
        QCOMPARE(calls.size(), 5);
        // The concatenation must be the last call. Only the queries before it may change places,
        // so both lists are sorted before they are compared.
        QCOMPARE(calls.takeLast(), s.concatArgs());
        std::sort(calls.begin(), calls.end());
        QList<QStringList> queries{s.queryArgs(0), s.queryArgs(1), s.queryArgs(2), s.queryArgs(3)};
        std::sort(queries.begin(), queries.end());
        QCOMPARE(calls, queries);
    }

    // a.pdf fails late, c.pdf early: a.pdf is reported, as one at a time would, b.pdf
    // (before it) runs to its end, and d.pdf's hanging tool is ended with its child.
    void failureInTheMiddle_data() { kinds(); }
    void failureInTheMiddle() {
        QFETCH(Kind, kind);
        Setup s(kind, {"a.pdf", "b.pdf", "c.pdf", "d.pdf"});
        // One job for each source, so all four queries are under way before the first failure.
        s.request.jobs = 4;
        s.tool.slowDown("0.5", "a.pdf");
        s.tool.failOn("query.a.pdf");
        s.tool.slowDown("0.2", "c.pdf");
        s.tool.failOn("query.c.pdf");
        s.tool.hangOn("query.d.pdf");
        QVERIFY(!s.assemble());
        QCOMPARE(s.prompts.asked.size(), 1);
        QVERIFY2(
            s.prompts.messages().first().contains(
                QString("failed with exit status 3 on \"%1\"").arg(s.request.book.entries[0].path)),
            qPrintable(s.prompts.messages().first()));
        QCOMPARE(s.tool.calls().size(), 4);
        // The failing source is the first of the list, so no count before it is there to be kept.
        QVERIFY(s.counts.isEmpty());
        QVERIFY(!QFile::exists(s.output));
        const QList<qint64> pids = s.tool.hangingPids("query.d.pdf");
        // The hanging tool and its child: ending only the tool would leave the child running.
        QCOMPARE(pids.size(), 2);
        QVERIFY(processesEndWithinASecond(pids));
    }

    // Cancel while three queries hang: every tool's group is ended, nothing is joined.
    void cancelWhileSeveralRun_data() { kinds(); }
    void cancelWhileSeveralRun() {
        QFETCH(Kind, kind);
        Setup s(kind);
        s.request.jobs = 3;
        const QStringList verbs{"query.a.pdf", "query.b.pdf", "query.c.pdf"};
        for (const QString &verb : verbs)
            s.tool.hangOn(verb, verb.endsWith("b.pdf"));
        qs::RunContext run;
        // Waits until each of the three tools has reported itself and its child, so the cancel
        // meets them all running. After 1000 tries with pauses of 5 ms, at least five seconds, it
        // cancels anyway and the test cannot wait for ever.
        std::thread canceller([&] {
            for (int tries = 0; tries < 1000; ++tries) {
                bool all = true;
                for (const QString &verb : verbs)
                    all = all && s.tool.hangingPids(verb).size() == 2;
                if (all)
                    break;
                QThread::msleep(5);
            }
            run.cancel();
        });
        bool cancelled = false;
        // Other exceptions are caught as well, since leaving before join() would destroy a running
        // std::thread and end the whole program. For the same reason the checks that can return
        // early come after join().
        try {
            s.assemble(run);
        } catch (const qs::RunCancelled &) {
            cancelled = true;
        } catch (...) {
        }
        canceller.join();
        QVERIFY(cancelled);
        QList<qint64> pids;
        for (const QString &verb : verbs)
            pids += s.tool.hangingPids(verb);
        // Three tools with one child each.
        QCOMPARE(pids.size(), 6);
        QVERIFY(processesEndWithinASecond(pids));
        // Three queries and no fourth call, so the concatenation was not started.
        QCOMPARE(s.tool.calls().size(), 3);
        QVERIFY(!QFile::exists(s.output));
    }

    // Counts are recorded as read, even when they make no sense.
    void zeroAndNegativeCountsKept() {
        Setup s(Kind::Pdftk, {"a.pdf", "b.pdf"});
        s.tool.setAnswer("a.pdf", "NumberOfPages: 0\n");
        // The line end is CR LF here, and the CR must not become part of the number. The key may
        // stand on the first line with pdftk, as the answer for a.pdf shows.
        s.tool.setAnswer("b.pdf", "x\r\nNumberOfPages: -4\r\n");
        QVERIFY(s.assemble());
        QCOMPARE(s.counts, (QList<qint32>{0, -4}));
    }
};

QTEST_GUILESS_MAIN(TestAssemblers)
#include "tst_assemblers.moc"
