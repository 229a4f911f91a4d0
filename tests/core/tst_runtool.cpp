/*
 * Runs small shell scripts in place of real tools through qs::RunTool and checks the captured
 * output, the failure messages and the time limit. request fills a ToolRequest, the free runTool
 * carries it out in a fresh RunContext and passes a failure to ScriptedPrompts, and the member run
 * adds writing the script and returning its output as text. One TestEnv supplies the folders,
 * files and scripts to the tests and their data functions.
 */
#include "core/pipeline/RunBind.h"
#include "core/pipeline/RunTool.h"

#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"

#include <QtTest>

namespace {

// Whatever program is given, toolName is "pdftk"; cannotStart expects that name in its message
// even for an empty path or a folder.
qs::ToolRequest request(const QString &program, const QStringList &args = {},
                        qs::ToolMode mode = qs::ToolMode::CaptureOutput) {
    qs::ToolRequest r;
    r.command.program = program;
    for (const QString &arg : args)
        r.command.args.append(qs::plainArg(arg));
    r.mode = mode;
    r.toolName = "pdftk";
    return r;
}

// RunTool as a stage calls it, its failure shown as the window shows it.
bool runTool(const qs::ToolRequest &r, ScriptedPrompts &prompts, QString *output = nullptr) {
    qs::RunContext run;
    const bool ok = qs::RunTool(r, run, output);
    if (run.failure())
        qs::presentFailure(*run.failure(), prompts);
    return ok;
}

} // namespace

class TestRunTool : public QObject {
    Q_OBJECT
    TestEnv env;

    // A script that fails yields "failed", which no expected output equals, so one comparison
    // covers both success and text. Starting from "unset" shows up a call that leaves the output
    // untouched.
    QString run(const QByteArray &script, const QStringList &args = {}) {
        ScriptedPrompts prompts;
        QString output = "unset";
        const bool ok = runTool(request(env.writeScript("tool", script), args), prompts, &output);
        if (!ok || !prompts.asked.isEmpty())
            qWarning() << prompts.messages();
        return ok ? output : QString("failed");
    }

private slots:
    // A tool that fails on a source replaced under the Run (its new version's bookmarks
    // past the old one's pages) is told as the replacement, which is what the user can mend.
    void aFailureAfterASourceChangedTellsTheChange() {
        const QString source = env.writeFile("a.pdf", "old");
        qs::RunContext run;
        run.holdSources({source});
        QVERIFY(qs::RunTool(request("/bin/sh", {"-c", "exit 0"}), run));
        QVERIFY(!run.failure());
        // The run above shows that an unchanged source causes no failure. The file is now replaced
        // by one of another length, so the change doesn't rest on the time stamp alone, and the
        // next run must report it in place of "boom".
        QFile::remove(source);
        env.writeFile("a.pdf", "new, longer");
        QVERIFY(!qs::RunTool(request("/bin/sh", {"-c", "echo boom >&2; exit 3"}), run));
        QCOMPARE(run.failure()->text,
                 QString("\"%1\" changed while it was being bound; run again.").arg(source));
    }

    void capture_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("output");
        QTest::newRow("CR LF") << QByteArray(R"(printf 'a\r\nb\r\n')") << "a\r\nb\r\n";
        QTest::newRow("LF") << QByteArray(R"(printf 'a\nb\n')") << "a\r\nb\r\n";
        QTest::newRow("CR") << QByteArray(R"(printf 'a\rb\r')") << "a\r\nb\r\n";
        // Each line end becomes CR LF whatever its form: after a come its LF and an empty line's
        // CR LF, after b its CR and an empty line's CR, and c gets the end it lacked.
        QTest::newRow("mixed, blank lines")
            << QByteArray(R"(printf 'a\n\r\nb\r\rc')") << "a\r\n\r\nb\r\n\r\nc\r\n";
        QTest::newRow("no last line end") << QByteArray("printf 'a'") << "a\r\n";
        QTest::newRow("nothing") << QByteArray("true") << "";
        QTest::newRow("standard error only") << QByteArray("echo oops >&2") << "";
        // Silence for 0.3 seconds must not be taken for the end of the output.
        QTest::newRow("written after a pause")
            << QByteArray("echo a; sleep 0.3; echo b") << "a\r\nb\r\n";
        QTest::newRow("UTF-8") << QByteArray("printf '\xc3\xa9\\n'")
                               << QString::fromUtf8("\xc3\xa9\r\n");
    }
    void capture() {
        QFETCH(QByteArray, script);
        QFETCH(QString, output);
        QCOMPARE(run(script), output);
    }

    void longOutputWholeAndInOrder() {
        QString expected;
        for (int i = 1; i <= 3000; ++i)
            expected += QString("line %1\r\n").arg(i);
        QCOMPARE(run("i=1; while [ $i -le 3000 ]; do echo \"line $i\"; i=$((i+1)); done"),
                 expected);
    }

    // A tool that floods standard error must not stall; only its tail is kept.
    void floodOfStandardErrorDoesNotStall() {
        // 3,000,000 bytes are far more than a pipe holds by default, so the tool would block for
        // good if standard error were not read while it runs.
        QCOMPARE(run("head -c 3000000 /dev/zero | tr '\\0' 'e' >&2; echo done"),
                 QString("done\r\n"));
        ScriptedPrompts prompts;
        QVERIFY(!runTool(request(env.writeScript("flood", "i=0; while [ $i -lt 20000 ]; do "
                                                          "echo \"complaint $i\"; i=$((i+1)); "
                                                          "done >&2; exit 1")),
                         prompts));
        const QString text = prompts.asked.value(0).text;
        QVERIFY(text.endsWith("complaint 19999"));
        QVERIFY(!text.contains("complaint 19900"));
    }

    void argumentsArriveWhole() {
        // Passed through a shell line, such arguments would be split, expanded, unquoted or lost;
        // the empty one must arrive as "[]".
        const QStringList args{
            "-q", "a b",   "\"q\"", "$HOME", "'", "*", QString::fromUtf8("\xc3\xa9"),
            "",   "x;y|z", "`id`"};
        QString expected;
        for (const QString &arg : args)
            expected += "[" + arg + "]\r\n";
        QCOMPARE(run("for a do printf '[%s]\\n' \"$a\"; done", args), expected);
    }

    // cat ends at once on an empty input; a tool left waiting for input would never print "end".
    void inputIsEmpty() { QCOMPARE(run("cat; echo end"), QString("end\r\n")); }

    void toolInheritsOurEnvironment() {
        ScriptedPrompts prompts;
        const QString tool = env.writeScript("env", "/usr/bin/env");
        QString output;
        QVERIFY(runTool(request(tool), prompts, &output));
        // The line end is part of the search, so a HOME that merely begins with the expected path
        // doesn't match.
        QVERIFY(output.contains("HOME=" + env.home() + "\r\n"));
    }

    void waitForExitReturnsNothing() {
        ScriptedPrompts prompts;
        QString output = "untouched";
        // 2,000,000 bytes go to standard output, more than a pipe holds by default, so leaving the
        // output aside must not block the tool. The text set above must be cleared.
        QVERIFY(runTool(request(env.writeScript("big", "head -c 2000000 /dev/zero"), {},
                                qs::ToolMode::WaitForExit),
                        prompts, &output));
        QVERIFY(output.isEmpty());
        QVERIFY(prompts.asked.isEmpty());
    }

    void cannotStart_data() {
        QTest::addColumn<QString>("program");
        QTest::newRow("no such file") << env.work() + "/missing/pdftk";
        QTest::newRow("a folder") << env.work();
        QTest::newRow("not executable") << env.writeFile("plain", "echo hi\n");
        QTest::newRow("empty path") << QString();
    }
    void cannotStart() {
        QFETCH(QString, program);
        ScriptedPrompts prompts;
        QString output;
        QVERIFY(!runTool(request(program), prompts, &output));
        QCOMPARE(prompts.messages(), QStringList{"Failed|Failed to run pdftk"});
        QCOMPARE(prompts.asked.first().icon, qs::MessageIcon::Stop);
        QCOMPARE(prompts.asked.first().buttons, qs::MessageButtons::Ok);
    }

    void endsBadly_data() {
        QTest::addColumn<QByteArray>("script");
        QTest::addColumn<QString>("text");
        QTest::newRow("exit status")
            << QByteArray("echo out; echo 'first' >&2; echo 'cannot open /d/a.pdf' >&2; exit 3")
            << "pdftk failed with exit status 3. It reported:\n\nfirst\ncannot open /d/a.pdf";
        QTest::newRow("silent failure")
            << QByteArray("exit 1") << "pdftk failed with exit status 1. It reported nothing.";
        // $$ is the script's own process, so it dies by a signal and has no exit status to report.
        QTest::newRow("crash") << QByteArray("echo dying >&2; kill -SEGV $$")
                               << "pdftk stopped abnormally. It reported:\n\ndying";
        // pdftk's Java trace: what failed is said before and between hundreds of frames.
        QByteArray trace = "echo 'Unhandled Java Exception in create_output():' >&2\n"
                           "echo 'java.lang.RuntimeException: bad xref' >&2\n";
        // The 300 frames and the "... 42 more" line must drop out of the message, while "Caused
        // by" after them stays.
        for (int i = 0; i < 300; ++i)
            trace += "printf '\\tat com.gitlab.pdftk_java.report.Read(report.java:" +
                     QByteArray::number(i) + ")\\n' >&2\n";
        trace += "echo 'Caused by: java.io.IOException: no trailer' >&2\n"
                 "echo '\t... 42 more' >&2\nexit 2";
        QTest::newRow("Java trace")
            << trace
            << "pdftk could not read one of the sources: the file is damaged or uses something "
               "pdftk does not know. The MuPDF assembler may bind it (Options > Use MuPDFTool as "
               "Assembler, or --assembler mupdf).\n\n"
               "pdftk failed with exit status 2. It reported:\n\nUnhandled Java Exception in "
               "create_output():\njava.lang.RuntimeException: bad xref\nCaused by: "
               "java.io.IOException: no trailer";
        // StackOverflowError picks other advice than the exception above: here the MuPDF assembler
        // "can" bind the file, there it "may".
        QByteArray overflow = "echo 'Unhandled Java Exception in create_output():' >&2\n"
                              "echo 'java.lang.StackOverflowError' >&2\n";
        for (int i = 0; i < 1024; ++i)
            overflow += "echo '\tat com.gitlab.pdftk_java.bookmarks.ReadOutlines(bookmarks.java:"
                        "235)' >&2\n";
        overflow += "echo 'There was a problem with pdftk-java.' >&2\nexit 2";
        QTest::newRow("out of stack")
            << overflow
            << "pdftk could not read one of the sources: it ran out of stack, as it does on an "
               "outline that loops back on itself or is nested very deep. The MuPDF assembler "
               "can bind it (Options > Use MuPDFTool as Assembler, or --assembler mupdf).\n\n"
               "pdftk failed with exit status 2. It reported:\n\nUnhandled Java Exception in "
               "create_output():\njava.lang.StackOverflowError\nThere was a problem with "
               "pdftk-java.";
    }
    // A tool past its limit is stopped, with what it said so far, and the Run says why.
    void stoppedPastItsLimit() {
        // exec puts sleep in the shell's place, so stopping the started process stops the sleep
        // too and no child keeps standard error open.
        qs::ToolRequest r =
            request(env.writeScript("slow/pdftk", "echo reading >&2; exec sleep 60"), {},
                    qs::ToolMode::WaitForExit);
        r.subject = "/d/a.pdf";
        r.limitMs = 300;
        // executeTool shows the status itself; runTool then runs the script a second time for the
        // message, so the test waits out the limit twice.
        const qs::ToolResult result = qs::executeTool(r, nullptr);
        QCOMPARE(result.status, qs::ToolResult::Status::TimedOut);
        ScriptedPrompts prompts;
        QVERIFY(!runTool(r, prompts));
        QCOMPARE(prompts.messages(),
                 QStringList{"Failed|pdftk was stopped: it worked on \"/d/a.pdf\" for longer "
                             "than a file of its size can take, as it does on a file damaged so "
                             "that it reads it endlessly. It reported:\n\nreading"});
    }

    void endsBadly() {
        QFETCH(QByteArray, script);
        QFETCH(QString, text);
        ScriptedPrompts prompts;
        // The stand-in is named pdftk: a failure names the file that ran.
        QVERIFY(!runTool(request(env.writeScript("bad/pdftk", script)), prompts));
        // The whole list is compared, so a second message would fail the row too.
        QCOMPARE(prompts.messages(), QStringList{"Failed|" + text});
        QCOMPARE(prompts.asked.first().icon, qs::MessageIcon::Stop);
    }
};

QTEST_GUILESS_MAIN(TestRunTool)
#include "tst_runtool.moc"
