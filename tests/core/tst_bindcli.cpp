#include "core/platform/Folders.h"
#include "core/platform/Identity.h"
#include "support/FixtureTools.h"
#include "support/FolderSnapshot.h"
#include "support/Hanging.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QProcess>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

using Kind = FixtureTool::Kind;

// quiresmith-bind, run as a user would run it, against stand-in tools.
class TestBindCli : public QObject {
    Q_OBJECT

    struct Result {
        // Both helpers fill this by position, so the order status, out, err must stay as it is.
        int status = -1;
        QString out, err;
    };
    // The stand-in tools do no finishing, so the Runs here write no compact output.
    static void startBind(QProcess &process, const QStringList &args) {
        // The extra option goes in front, since args may hold a "--" or sources, and what follows
        // a "--" would be read as a file.
        process.start(QS_BIN_DIR "/quiresmith-bind", QStringList{"--no-compact"} + args);
    }
    // Blocks until the program has ended. The default environment is read anew at each call, so a
    // variable changed with qputenv just before the call reaches the program.
    static Result
    bind(const QStringList &args,
         const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment()) {
        QProcess process;
        process.setProcessEnvironment(environment);
        startBind(process, args);
        // With its input closed the program would meet end of file instead of waiting for someone
        // to type.
        process.closeWriteChannel();
        // QVERIFY returns without a value and so cannot be used in a function that returns a
        // Result. qFatal ends the whole test program instead.
        if (!process.waitForFinished(60000))
            qFatal("quiresmith-bind did not end");
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    // Standard error on a terminal: a pseudo-terminal whose other side the test reads.
    static Result bindOnTerminal(const QStringList &args) {
        // grantpt and unlockpt have to succeed before the other side can be opened. O_NOCTTY keeps
        // the terminal from becoming the test's controlling terminal, and O_CLOEXEC keeps this
        // descriptor out of the started program.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0)
            qFatal("no pseudo-terminal");
        // The test holds this side open until it has read everything, so the terminal does not
        // hang up when the program exits.
        const int slave = ::open(::ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
        QProcess process;
        // Runs in the child after QProcess has set up its channels and before the program is
        // loaded, so the terminal replaces the pipe for standard error. The copy made by dup2 does
        // not inherit O_CLOEXEC and stays open in the program, while slave itself closes there.
        process.setChildProcessModifier([slave] { ::dup2(slave, STDERR_FILENO); });
        startBind(process, args);
        process.closeWriteChannel();
        if (!process.waitForFinished(60000))
            qFatal("quiresmith-bind did not end");
        ::fcntl(master, F_SETFL, O_NONBLOCK);
        // Nothing is read while the program runs, so what it writes has to fit in the terminal's
        // own buffer. That holds for a few progress lines.
        QByteArray terminal;
        char buffer[4096];
        // The descriptor no longer blocks, so once the buffer is drained read returns -1 and the
        // loop ends. Otherwise it would wait for ever, as slave is still open.
        for (ssize_t n; (n = ::read(master, buffer, sizeof buffer)) > 0;)
            terminal.append(buffer, n);
        ::close(slave);
        ::close(master);
        // Standard output still came through the pipe. Only standard error is taken from the
        // terminal.
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(terminal)};
    }
    // The length is halved because fromUtf16 counts 16-bit units, not bytes: 10 bytes are 5 units.
    static QString utf16(const QByteArray &bytes) {
        return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()),
                                  bytes.size() / 2);
    }

private slots:
    // Each row pairs a command line with a fragment of the complaint it must cause. A fragment is
    // enough, as the test looks for it anywhere in standard error.
    void badCommandLinesGetUsage_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("complaint");
        QTest::newRow("no output") << QStringList{"a.pdf", "b.pdf"} << "no output file";
        QTest::newRow("no source") << QStringList{"-o", "x.pdf"} << "no source file given";
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << "unknown option";
        // An early --version does not hide a later mistake: the whole command line is checked
        // first.
        QTest::newRow("unknown option after --version")
            << QStringList{"--version", "--bogus"} << "unknown option \"--bogus\"";
        QTest::newRow("standard output")
            << QStringList{"-o", "-", "a.pdf"} << "the output cannot go to standard output";
        QTest::newRow("bad assembler")
            << QStringList{"--assembler", "ghostscript"} << "unknown assembler";
        QTest::newRow("value missing") << QStringList{"-o"} << "-o needs a value";
        QTest::newRow("no jobs") << QStringList{"--jobs", "0"} << "--jobs wants a whole number";
        QTest::newRow("jobs not a number") << QStringList{"-j", "all"} << "not \"all\"";
        // A title or page choice applies to a source that follows it, so one after the last source
        // has nothing to apply to.
        QTest::newRow("title last")
            << QStringList{"-o", "x", "a", "b", "--title", "T"} << "must come before a source";
        QTest::newRow("pages last")
            << QStringList{"-o", "x", "a", "b", "--pages", "1"} << "must come before a source";
        // The complaint quotes the whole value and then the part that failed: in "2-x" the 2 is
        // accepted and the x is named.
        QTest::newRow("pages that do not parse")
            << QStringList{"-o", "x", "--pages", "2-x", "a", "b"}
            << "--pages \"2-x\": \"x\" is not a page number";
    }
    // Status 2 stands for a wrong command line, against 1 for a Run that fails later. No tools or
    // source files are set up for these rows, so the complaint has to come without them.
    void badCommandLinesGetUsage() {
        QFETCH(QStringList, args);
        QFETCH(QString, complaint);
        const Result r = bind(args);
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains(complaint), qPrintable(r.err));
        // One line of complaint and a pointer to the help, not the whole help text.
        QVERIFY2(r.err.endsWith("\nTry 'quiresmith-bind --help'.\n"), qPrintable(r.err));
        // One newline ends the complaint and one ends the pointer to the help. A third would mean
        // that something else was printed.
        QCOMPARE(r.err.count('\n'), 2);
    }

    // A book saved from the command line binds as the same arguments do, also after its
    // folder was moved: sources inside it are stored relative to it.
    void savedProjectBindsAsItsArguments() {
        // Declared before the tools that are built on it, so it is destroyed after them.
        TestEnv env;
        FixtureTool mutool(env, Kind::MuPDFTool), meta(env, Kind::BeCyPDFMetaEdit);
        const QString book = env.work() + "/book";
        // Two sources lie inside the book's folder, one of them with a space and a non-ASCII
        // letter in its name, and the third lies outside it. The project has to store the two
        // kinds of path differently.
        const QString a = env.writeFile("book/ch/a.pdf", "%PDF"),
                      b = env.writeFile("book/b é.pdf", "%PDF"),
                      outside = env.writeFile("shared/cover.pdf", "%PDF");
        // The two bytes are a UTF-16 byte order mark with no text after it, so the sources have no
        // bookmarks of their own and the imported outline comes from the titles alone. The length
        // is given explicitly, as these are raw bytes.
        for (const QString name : {"a.pdf", "b é.pdf", "cover.pdf"})
            meta.setExport(name, QByteArray("\xFF\xFE", 2));
        const QStringList tools{"--mupdf", mutool.path(), "--outline", meta.path()};
        // The description of the book is kept apart from the tool paths: the same list serves the
        // direct Run and the saving one, while tools goes only to the calls that bind. Here
        // --title belongs to a.pdf and --no-title to the second source.
        const QStringList described{"--assembler", "mupdf", "--page-mode", "none", "--title",
                                    "Eins",        a,       "--no-title",  b,      outside};
        // The outline imported by this direct Run is the measure for both Runs from the project.
        const Result direct = bind(tools + described + QStringList{"-o", book + "/direct.pdf"});
        QCOMPARE(direct.status, 0);
        const QByteArray expected = meta.imported();

        // Saving gets no tool paths, and the folder out does not exist yet. It has to succeed all
        // the same, because it only writes the project.
        const Result saved =
            bind(QStringList{"--save-project", book + "/my.quire", "-o", book + "/out/bound.pdf"} +
                 described);
        QCOMPARE(saved.status, 0);
        QVERIFY(!QFile::exists(book + "/out/bound.pdf"));
        QFile file(book + "/my.quire");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray json = file.readAll();
        // The opening quote directly before ch/ and out/ shows that these paths were stored
        // relative to the book. An absolute path would have its folders in between. The outside
        // source must appear with its full path.
        QVERIFY2(json.contains("\"ch/a.pdf\"") && json.contains("\"out/bound.pdf\"") &&
                     json.contains(outside.toUtf8()),
                 json.constData());

        // Binding, unlike saving, needs the output's folder: a missing one is refused, as
        // outputThatCannotBeMade checks.
        QDir().mkpath(book + "/out");
        const Result fromBook = bind(tools + QStringList{"--project", book + "/my.quire"});
        QCOMPARE(fromBook.status, 0);
        // The relative output in the project is resolved against the project's folder, not the
        // current one, and printed in full.
        QCOMPARE(fromBook.out.trimmed(), book + "/out/bound.pdf");
        QCOMPARE(meta.imported(), expected);
        // The last call to the outline tool is the import. Skipping its first argument leaves the
        // pair that "--page-mode none" turns into.
        QCOMPARE(meta.calls().last().mid(1, 2), QStringList({"-PM", "0"}));

        // Moved elsewhere, bound from another folder: the same book, its own output.
        const QString moved = env.work() + "/moved/book";
        // QDir::rename does not create the target's parent folder, so that has to exist first.
        QDir().mkpath(env.work() + "/moved");
        QVERIFY(QDir().rename(book, moved));
        // An -o on the command line takes the place of the output stored in the project, which
        // would be out/bound.pdf.
        const Result afterMove =
            bind(tools + QStringList{"--project", moved + "/my.quire", "-o", moved + "/again.pdf"});
        QCOMPARE(afterMove.status, 0);
        QCOMPARE(meta.imported(), expected);
        // The first three arguments are "edit", "-o" and the name of the half-made output, which
        // changes from Run to Run. From "copy" on, the sources inside the book must show the new
        // folder and the outside one its old path.
        QStringList copy = mutool.lastCallWith("copy");
        QCOMPARE(copy.mid(3), QStringList({"copy", moved + "/ch/a.pdf", "1-", moved + "/b é.pdf",
                                           "1-", outside, "1-"}));
    }

    // Each row holds the text of a project file and a fragment of the message it must cause.
    // Sources are counted from 1 in these messages, so the first entry of the list is sources[1].
    void badProjectsEndWithTheirReason_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("complaint");
        QTest::newRow("missing") << QByteArray() << "does not exist";
        QTest::newRow("not JSON") << QByteArray("{\n  \"format\": quire\n}") << "line 2";
        QTest::newRow("wrong types")
            << QByteArray(R"({"format":"quiresmith-book","version":1,"sources":"a.pdf"})")
            << "sources must be a list";
        QTest::newRow("source without path")
            << QByteArray(R"({"format":"quiresmith-book","version":1,"sources":[{"title":"x"}]})")
            << "sources[1].path";
        QTest::newRow("empty path")
            << QByteArray(R"({"format":"quiresmith-book","version":1,"sources":[{"path":""}]})")
            << "sources[1].path is empty";
        QTest::newRow("newer") << QByteArray(
                                      R"({"format":"quiresmith-book","version":7,"sources":[]})")
                               << "newer Quiresmith";
        QTest::newRow("no output")
            << QByteArray(
                   R"({"format":"quiresmith-book","version":1,"sources":[{"path":"a.pdf"},{"path":"b.pdf"}]})")
            << "names no output file";
        QTest::newRow("no source")
            << QByteArray(
                   R"({"format":"quiresmith-book","version":1,"output":"o.pdf","sources":[]})")
            << "has no sources";
        QTest::newRow("output no PDF")
            << QByteArray(
                   R"({"format":"quiresmith-book","version":1,"output":"notes.txt","sources":[{"path":"a.pdf"}]})")
            << "does not end in .pdf";
    }
    void badProjectsEndWithTheirReason() {
        QFETCH(QByteArray, content);
        QFETCH(QString, complaint);
        TestEnv env;
        // The "missing" row writes no file at all and names a path where nothing is. Its empty
        // content would otherwise make an empty file, which is a different case.
        const QString project = QString(QTest::currentDataTag()) == "missing"
                                    ? env.work() + "/none.quire"
                                    : env.writeFile("p.quire", content);
        const Result r = bind({"--project", project});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(project) && r.err.contains(complaint), qPrintable(r.err));
        // Unlike a wrong command line, a bad project gets a single line with the program's name in
        // front and no pointer to the help.
        QVERIFY2(r.err.startsWith("quiresmith-bind: ") && r.err.count('\n') == 1,
                 qPrintable(r.err));
    }

    // No b.quire is made here. Status 2 shows that the command line is refused before the project
    // is opened, since a missing project would end with 1.
    void projectTakesNoOtherSources() {
        const Result r = bind({"--project", "b.quire", "x.pdf"});
        QCOMPARE(r.status, 2);
        QVERIFY2(r.err.contains("give no others"), qPrintable(r.err));
    }

    // Covers the three ways a source can be titled: a given title, none at all, and the file's own
    // name when no option says anything. It also covers a source whose file name starts with a
    // dash.
    void bindsWithTitlesAndOptions() {
        TestEnv env;
        FixtureTool mutool(env, Kind::MuPDFTool), meta(env, Kind::BeCyPDFMetaEdit);
        const QString a = env.writeFile("a.pdf", "%PDF"), b = env.writeFile("-b.pdf", "%PDF"),
                      c = env.writeFile("c.pdf", "%PDF");
        for (const QString name : {"a.pdf", "-b.pdf", "c.pdf"})
            meta.setExport(name, QByteArray("\xFF\xFE", 2));
        // --title and --no-title each count for one source only: "First" goes to a.pdf, -b.pdf
        // gets no title, and c.pdf falls back to "c". The "--" ends the options, so what follows
        // is taken as sources.
        const Result r = bind({"--assembler", "mupdf", "--mupdf", mutool.path(), "--outline",
                               meta.path(), "--page-mode", "none", "-o", env.work() + "/out",
                               "--title", "First", a, "--no-title", "--", b, c});
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out.trimmed(), env.work() + "/out");
        QStringList copy = mutool.lastCallWith("copy");
        QCOMPARE(QFileInfo(copy.at(2)).absolutePath(), env.work()); // made beside the output
        // The name differs from Run to Run, so it is replaced by a fixed word once its folder has
        // been checked.
        copy[2] = "OUT";
        QCOMPARE(copy, QStringList({"edit", "-o", "OUT", "copy", a, "1-", b, "1-", c, "1-"}));
        QCOMPARE(meta.calls().last().mid(1, 2), QStringList({"-PM", "0"}));
        // Each source adds one page here, so they start on pages 1, 2 and 3. Page 2 has no entry
        // because its source was given --no-title. Both sides pass through fromUtf16, so the byte
        // order mark is treated alike in each.
        QCOMPARE(utf16(meta.imported()),
                 QString::fromUtf16(u"\uFEFF[Outlines]\r\np1 x22 y0 >First\r\np3 x22 y0 >c\r\n"));
    }

    // Under su - or from cron there is no XDG_RUNTIME_DIR (and here no TMPDIR): the work
    // folder is then /tmp's, and a quiet success says nothing at all on standard error.
    void quietRunWithoutRuntimeFolderSaysNothing() {
        TestEnv env;
        FixtureTool mutool(env, Kind::MuPDFTool), meta(env, Kind::BeCyPDFMetaEdit);
        const QString a = env.writeFile("a.pdf", "%PDF"), b = env.writeFile("b.pdf", "%PDF");
        for (const QString name : {"a.pdf", "b.pdf"})
            meta.setExport(name, QByteArray("\xFF\xFE", 2));
        QProcessEnvironment bare = QProcessEnvironment::systemEnvironment();
        bare.remove("XDG_RUNTIME_DIR");
        bare.remove("TMPDIR");
        const QString work = "/tmp/{" + qs::kAppGuid + "}";
        // Remembered before the Run, so that a folder which was there already is not removed
        // afterwards.
        const bool existed = QFileInfo::exists(work);
        if (existed && !qs::privacyProblem(work).isEmpty())
            QSKIP("the work folder under /tmp is not this user's to use");
        const Result r = bind({"-q", "--assembler", "mupdf", "--mupdf", mutool.path(), "--outline",
                               meta.path(), "-o", env.work() + "/out.pdf", a, b},
                              bare);
        // Done before the checks below, because a failing QCOMPARE leaves the method at once and
        // would leave the folder behind.
        if (!existed)
            QDir().rmdir(work); // only when empty: a Run elsewhere may be using it
        QCOMPARE(r.err, QString());
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QString()); // quiet: nothing at all
        QVERIFY(QFile::exists(env.work() + "/out.pdf"));
    }

    // The output is written under exactly the name given, from one source or more.
    void outputNameAsGiven_data() {
        // The name must be kept to the letter: "book.PDF" does not become "book.pdf", and "bound"
        // gets no extension added.
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("sources");
        QTest::newRow("capital extension") << "book.PDF" << 1;
        QTest::newRow("another extension") << "out.txt" << 2;
        QTest::newRow("no extension") << "bound" << 1;
    }
    void outputNameAsGiven() {
        QFETCH(QString, name);
        QFETCH(int, sources);
        TestEnv env;
        FixtureTool pdftk(env, Kind::Pdftk), meta(env, Kind::BeCyPDFMetaEdit);
        QStringList args{"--pdftk",   pdftk.path(), "--outline",
                         meta.path(), "-o",         env.work() + "/out/" + name};
        // The output gets a folder of its own, apart from the sources, so that the listing at the
        // end shows the output and nothing but what the Run left there.
        QDir().mkpath(env.work() + "/out");
        for (int i = 0; i < sources; ++i) {
            const QString file = QString("s%1.pdf").arg(i);
            meta.setExport(file, QByteArray("\xFF\xFE", 2));
            args.append(env.writeFile(file, "%PDF"));
        }
        const Result r = bind(args);
        QVERIFY2(r.status == 0, qPrintable(r.err));
        QCOMPARE(r.out.trimmed(), env.work() + "/out/" + name);
        // Hidden files are listed too, since a half-made output has a name that starts with a dot.
        QCOMPARE(QDir(env.work() + "/out").entryList(QDir::Files | QDir::Hidden),
                 QStringList{name});
    }

    // An output that cannot be made says why, naming what is missing.
    void outputThatCannotBeMade_data() {
        // The %1 in a complaint is replaced by the test's folder, which is not known when the rows
        // are made.
        QTest::addColumn<QString>("output"); // under the test's folder
        QTest::addColumn<QString>("complaint");
        QTest::newRow("an existing folder") << "out"
                                            << "\"%1/out\" is a folder";
        QTest::newRow("a missing folder")
            << "missing/thesis.pdf"
            << "the folder \"%1/missing\" does not exist. Create it first";
        QTest::newRow("a file as the folder") << "a.pdf/thesis.pdf"
                                              << "\"%1/a.pdf\" is not a folder";
    }
    void outputThatCannotBeMade() {
        QFETCH(QString, output);
        QFETCH(QString, complaint);
        TestEnv env;
        FixtureTool pdftk(env, Kind::Pdftk), meta(env, Kind::BeCyPDFMetaEdit);
        QDir().mkpath(env.work() + "/out");
        // --force is given to show that it does not help here: it allows replacing a file, not a
        // folder. The source a.pdf, written while the arguments are put together, is also the file
        // that the last row uses as a folder.
        const Result r = bind({"--force", "--pdftk", pdftk.path(), "--outline", meta.path(), "-o",
                               env.work() + "/" + output, env.writeFile("a.pdf", "%PDF")});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(complaint.arg(env.work())), qPrintable(r.err));
        QVERIFY(QFileInfo(env.work() + "/out").isDir());
    }

    // No tools are set up and the sources are empty, so the refusal has to come from the existing
    // output alone. The old content must still be there afterwards.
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

    // The conversion's text stays; the tool and the file it was about follow.
    void countMissingNamesToolAndFile_data() {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("toolName");
        QTest::newRow("pdftk") << Kind::Pdftk << "pdftk";
        QTest::newRow("MuPDFTool") << Kind::MuPDFTool << "MuPDFTool";
    }
    void countMissingNamesToolAndFile() {
        QFETCH(Kind, kind);
        QFETCH(QString, toolName);
        TestEnv env;
        FixtureTool tool(env, kind), meta(env, Kind::BeCyPDFMetaEdit);
        // The answer for b.pdf holds no page count, so the number taken from it is empty, which
        // gives the "" at the start of the message. No such answer is set for a.pdf, so the
        // message must name b.pdf.
        tool.setAnswer("b.pdf", "x\nnothing\n");
        const QString b = env.writeFile("b.pdf", "%PDF");
        const Result r = bind({"--assembler", kind == Kind::Pdftk ? "pdftk" : "mupdf", "--pdftk",
                               tool.path(), "--mupdf", tool.path(), "--outline", meta.path(), "-o",
                               env.work() + "/out.pdf", env.writeFile("a.pdf", "%PDF"), b});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("\"\" is an invalid integer (the page count that " + toolName +
                                " gave for \"" + b + "\")"),
                 qPrintable(r.err));
        // Pages are counted before any bookmarks are read, so the outline tool must not have been
        // called yet.
        QVERIFY(meta.calls().isEmpty());
    }

    void toolFailureEndsWithItsMessage() {
        TestEnv env;
        FixtureTool pdftk(env, Kind::Pdftk), meta(env, Kind::BeCyPDFMetaEdit);
        // "concat" is the joining step, so the page counts before it still succeed.
        pdftk.failOn("concat");
        const Result r =
            bind({"--pdftk", pdftk.path(), "--outline", meta.path(), "-o", env.work() + "/out.pdf",
                  env.writeFile("a.pdf", ""), env.writeFile("b.pdf", "")});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("Failed") && r.err.contains("boom"), qPrintable(r.err));
        // The exports may run beside the join; no import follows its failure.
        for (const QStringList &call : meta.calls())
            QVERIFY2(call.contains(">"), qPrintable(call.join(' ')));
        // Nothing is left at the output's name, so the same command goes through later.
        QCOMPARE(folderSnapshot(env.work()).keys().filter("out"), QStringList());
        // Removing this file ends the set failure. The second Run has no --force, so an out.pdf
        // left by the first would make it end with 1.
        QFile::remove(pdftk.dir() + "/fail.concat");
        for (const QString name : {"a.pdf", "b.pdf"})
            meta.setExport(name, QByteArray("\xFF\xFE", 2));
        QCOMPARE(bind({"--pdftk", pdftk.path(), "--outline", meta.path(), "-o",
                       env.work() + "/out.pdf", env.work() + "/a.pdf", env.work() + "/b.pdf"})
                     .status,
                 0);
    }

    // One line on a terminal, rewritten in place; nothing when piped or asked to be quiet.
    void progressLineOnATerminal_data() {
        QTest::addColumn<bool>("terminal");
        QTest::addColumn<bool>("quiet");
        QTest::newRow("terminal") << true << false;
        QTest::newRow("terminal, --quiet") << true << true;
        QTest::newRow("pipe") << false << false;
    }
    void progressLineOnATerminal() {
        QFETCH(bool, terminal);
        QFETCH(bool, quiet);
        TestEnv env;
        FixtureTool pdftk(env, Kind::Pdftk), meta(env, Kind::BeCyPDFMetaEdit);
        for (const QString name : {"a.pdf", "b.pdf"})
            meta.setExport(name, QByteArray("\xFF\xFE", 2));
        // One tool at a time: side by side, the file named is the first not yet done.
        QStringList args{"--jobs",
                         "1",
                         "--pdftk",
                         pdftk.path(),
                         "--outline",
                         meta.path(),
                         "-o",
                         env.work() + "/out.pdf",
                         env.writeFile("a.pdf", ""),
                         env.writeFile("b.pdf", "")};
        // Put in front, as the list ends with the sources.
        if (quiet)
            args.prepend("--quiet");
        const Result r = terminal ? bindOnTerminal(args) : bind(args);
        QCOMPARE(r.status, 0);
        // On a pipe, or when asked to be quiet, standard error must be wholly empty, without even
        // the sequence that clears a line.
        if (!terminal || quiet) {
            QCOMPARE(r.err, QString());
            return;
        }
        QVERIFY2(!r.err.contains('\n'), qPrintable(r.err));
        // The program returns to the start of the line for each update, so splitting at the
        // carriage returns gives the states in the order they were shown. "\033[K" erases the rest
        // of the line, which keeps a shorter text from showing the end of a longer one. The last
        // state is that sequence alone, leaving the line blank.
        const QStringList shown = r.err.split('\r', Qt::SkipEmptyParts);
        QCOMPARE(shown,
                 (QStringList{"\033[Kquiresmith-bind: Counting pages, source 1 of 2: a.pdf",
                              "\033[Kquiresmith-bind: Counting pages, source 2 of 2: b.pdf",
                              "\033[Kquiresmith-bind: Joining",
                              "\033[Kquiresmith-bind: Reading bookmarks, source 1 of 2: a.pdf",
                              "\033[Kquiresmith-bind: Reading bookmarks, source 2 of 2: b.pdf",
                              "\033[Kquiresmith-bind: Writing bookmarks", "\033[K"}));
    }

    // SIGINT, SIGTERM and SIGHUP stop the Run as Cancel does: the tool and its child end, every
    // folder is as it was, and the exit status tells which signal it was.
    void stopSignals_data() {
        // The status is 128 plus the signal's number: SIGHUP is 1 and gives 129, SIGINT is 2 and
        // gives 130, SIGTERM is 15 and gives 143.
        QTest::addColumn<int>("signo");
        QTest::addColumn<QString>("verb");
        QTest::addColumn<int>("status");
        QTest::newRow("SIGINT, counting pages") << SIGINT << "query" << 130;
        QTest::newRow("SIGTERM, joining") << SIGTERM << "concat" << 143;
        QTest::newRow("SIGINT, reading bookmarks") << SIGINT << "export" << 130;
        QTest::newRow("SIGTERM, writing bookmarks") << SIGTERM << "import" << 143;
        QTest::newRow("SIGHUP, joining") << SIGHUP << "concat" << 129;
        QTest::newRow("SIGHUP, reading bookmarks") << SIGHUP << "export" << 129;
    }
    void stopSignals() {
        QFETCH(int, signo);
        QFETCH(QString, verb);
        QFETCH(int, status);
        TestEnv env;
        FixtureTool pdftk(env, Kind::Pdftk), meta(env, Kind::BeCyPDFMetaEdit);
        for (const QString name : {"a.pdf", "b.pdf"})
            meta.setExport(name, QByteArray("\xFF\xFE", 2));
        FixtureTool &hanging = verb == "query" || verb == "concat" ? pdftk : meta;
        hanging.hangOn(verb);
        const QString a = env.writeFile("src/a.pdf", "%PDF"),
                      b = env.writeFile("src/b.pdf", "%PDF");
        // A file of the user's own beside a source, and below it an older output. Both have to
        // survive a stopped Run unchanged, even though --force allows the output to be replaced.
        env.writeFile("src/a.pdf.ini", "mine");
        env.writeFile("out/out.pdf", "older");
        // Taken before the start, so that the comparison at the end covers whatever the Run did in
        // these folders.
        const auto sources = folderSnapshot(env.work() + "/src");
        const auto outputs = folderSnapshot(env.work() + "/out");

        QProcess process;
        startBind(process, {"--force", "--pdftk", pdftk.path(), "--outline", meta.path(), "-o",
                            env.work() + "/out/out.pdf", a, b});
        process.closeWriteChannel();
        // Waits until the tool and its child have both reported. A signal sent sooner could reach
        // the program before the step that the row is about.
        QTRY_COMPARE_WITH_TIMEOUT(hanging.hangingPids(verb).size(), 2, 20000);
        const QList<qint64> pids = hanging.hangingPids(verb);
        // Only the program itself is signalled, so the end of the tool and its child is its own
        // doing.
        QCOMPARE(::kill(pid_t(process.processId()), signo), 0);
        QVERIFY(processesEndWithinASecond(pids));
        QVERIFY(process.waitForFinished(5000));
        // The program has to catch the signal and exit by itself. Dying from the signal would be
        // reported as CrashExit.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), status);
        QCOMPARE(folderSnapshot(env.work() + "/src"), sources);
        QCOMPARE(folderSnapshot(env.work() + "/out"), outputs);
        QVERIFY(folderSnapshot(env.tmpDir()).size() <= 1); // the work folder, empty
        QCOMPARE(process.readAllStandardOutput(), QByteArray());
    }

    // A Run killed outright leaves its folder in the work folder and its half-made output
    // beside the output; the next Run removes both. What may belong to a Run that is
    // still alive (its process exists) or to someone else (a half-made file no Run
    // recorded) is left alone.
    void leftoversOfAKilledRun_data() {
        QTest::addColumn<QString>("verb");
        QTest::newRow("killed while joining") << "concat";
        QTest::newRow("killed while reading bookmarks") << "export";
    }
    void leftoversOfAKilledRun() {
        QFETCH(QString, verb);
        TestEnv env;
        FixtureTool pdftk(env, Kind::Pdftk), meta(env, Kind::BeCyPDFMetaEdit);
        for (const QString name : {"a.pdf", "b.pdf"})
            meta.setExport(name, QByteArray("\xFF\xFE", 2));
        FixtureTool &hanging = verb == "concat" ? pdftk : meta;
        hanging.hangOn(verb);
        const QString a = env.writeFile("src/a.pdf", "%PDF"),
                      b = env.writeFile("src/b.pdf", "%PDF");
        env.writeFile("src/a.pdf.ini", "mine");
        const auto sources = folderSnapshot(env.work() + "/src");
        // The program's work folder inside the test's own temporary folder, where each Run makes a
        // folder for itself.
        const QString work = env.tmpDir() + "/{4C7A20D5-61E9-4b2f-9D13-A85F0E6B27C4}";
        const QStringList args{"--force",
                               "--pdftk",
                               pdftk.path(),
                               "--outline",
                               meta.path(),
                               "-o",
                               env.work() + "/out/out.pdf",
                               a,
                               b};
        QDir().mkpath(env.work() + "/out");

        QProcess killed;
        startBind(killed, args);
        QTRY_COMPARE_WITH_TIMEOUT(hanging.hangingPids(verb).size(), 2, 20000);
        // SIGKILL cannot be caught, so the program gets no chance to clean up, and what it leaves
        // is what the next Run has to find.
        QCOMPARE(::kill(pid_t(killed.processId()), SIGKILL), 0);
        QVERIFY(killed.waitForFinished(5000));
        // The tool and its child do not outlive a Run killed outright.
        QVERIFY(processesEndWithinASecond(hanging.hangingPids(verb)));
        // The checks up to here establish the starting point: one folder and one half-made output
        // were really left. Without them the later checks could pass with nothing to remove.
        QCOMPARE(QDir(work).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
        QCOMPARE(QDir(env.work() + "/out")
                     .entryList({".quiresmith-*.pdf"}, QDir::Hidden | QDir::Files)
                     .size(),
                 1);
        // A live Run's folder (this process's), and a half-made file no Run recorded.
        const QString alive = work + QString("/run-%1-AbC123").arg(::getpid());
        QVERIFY(QDir().mkpath(alive));
        env.writeFile("tmp/{4C7A20D5-61E9-4b2f-9D13-A85F0E6B27C4}/run-" +
                          QString::number(::getpid()) + "-AbC123/outline.txt.ini",
                      "in use");
        // The name follows the same pattern as a real half-made output, so the name alone must not
        // be enough for the next Run to delete it.
        const QString unrecorded = env.writeFile("out/.quiresmith-Zz012345.pdf", "someone's");
        const auto kept = folderSnapshot(alive);

        // Ends the hanging, so that the same command can now run to its end.
        QFile::remove(hanging.dir() + "/hang." + verb);
        const Result r = bind(args);
        QCOMPARE(r.status, 0);
        QCOMPARE(r.err, QString());
        // The dead Run's folder and the new Run's own are both gone, and only the live one
        // remains.
        QCOMPARE(QDir(work).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{QFileInfo(alive).fileName()});
        QCOMPARE(folderSnapshot(alive), kept);
        // The recorded half-made output has been removed, the unrecorded one is still there, and
        // the new output stands beside it.
        QCOMPARE(QDir(env.work() + "/out").entryList(QDir::Hidden | QDir::Files),
                 (QStringList{".quiresmith-Zz012345.pdf", "out.pdf"}));
        QFile someones(unrecorded);
        QVERIFY(someones.open(QIODevice::ReadOnly));
        QCOMPARE(someones.readAll(), QByteArray("someone's"));
        QCOMPARE(folderSnapshot(env.work() + "/src"), sources);
    }

    // A Run killed outright takes its tools and their children with it, and the next Run,
    // started at once, clears its half-made output for good: no tool of the dead Run is
    // left to write it again. Many rounds, as the race showed only now and then.
    void aKilledRunsToolsEndWithIt_data() {
        QTest::addColumn<QString>("verb");
        QTest::newRow("killed while joining") << "concat";
        QTest::newRow("killed while reading bookmarks") << "export";
    }
    void aKilledRunsToolsEndWithIt() {
        QFETCH(QString, verb);
        TestEnv env;
        FixtureTool pdftk(env, Kind::Pdftk), meta(env, Kind::BeCyPDFMetaEdit);
        for (const QString name : {"a.pdf", "b.pdf"})
            meta.setExport(name, QByteArray("\xFF\xFE", 2));
        FixtureTool &hanging = verb == "concat" ? pdftk : meta;
        const QString a = env.writeFile("src/a.pdf", "%PDF"),
                      b = env.writeFile("src/b.pdf", "%PDF");
        const QString out = env.work() + "/out";
        QDir().mkpath(out);
        const QStringList args{"--force",        "--pdftk",   pdftk.path(),
                               "--outline",      meta.path(), "-o",
                               out + "/out.pdf", a,           b};
        for (int round = 0; round < 10; ++round) {
            // Set again in each round, because the round before removed it so that its second Run
            // could finish.
            hanging.hangOn(verb);
            // Clears the numbers noted in the round before, so that the wait below is met only by
            // this round's processes.
            QFile::remove(hanging.dir() + "/pids." + verb);
            QProcess killed;
            startBind(killed, args);
            QTRY_COMPARE_WITH_TIMEOUT(hanging.hangingPids(verb).size(), 2, 20000);
            // Kept from before the kill, because they are checked only after the next Run.
            const QList<qint64> pids = hanging.hangingPids(verb);
            QCOMPARE(::kill(pid_t(killed.processId()), SIGKILL), 0);
            QVERIFY(killed.waitForFinished(5000));

            QFile::remove(hanging.dir() + "/hang." + verb);
            // Started without first waiting for the old tools to end. Checking them sooner would
            // give them time to go and hide the race this test is after.
            const Result next = bind(args);
            QCOMPARE(next.status, 0);
            QVERIFY(processesEndWithinASecond(pids));
            QTest::qWait(100); // time for a tool left alive to write once more
            // From the second round on, out.pdf is already there from the round before, which is
            // why the arguments hold --force.
            QCOMPARE(QDir(out).entryList(QDir::Hidden | QDir::Files), QStringList{"out.pdf"});
        }
    }

    // No settings and no options: a tool found nowhere is named with the option that gives it.
    void aToolFoundNowhereIsNamed() {
        TestEnv env;
        const QByteArray path = qgetenv("PATH");
        // The test's folder becomes the only place to search, and no tools are set up in it. The
        // helper passes on the environment as it is at the call, so the program sees this value.
        qputenv("PATH", env.work().toLocal8Bit());
        const Result r = bind({"-o", env.work() + "/out", env.writeFile("a.pdf", "%PDF"),
                               env.writeFile("b.pdf", "%PDF")});
        // Restored before the first check: a failing one returns at once, and the tests after it
        // would run with the wrong PATH.
        qputenv("PATH", path);
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("pdftk was not found on PATH; give its path with --pdftk PATH"),
                 qPrintable(r.err));
        QVERIFY(!QFile::exists(env.work() + "/out.pdf"));
    }
};

// Needs no display, as it creates a QCoreApplication. The include after it is required because a
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestBindCli)
#include "tst_bindcli.moc"
