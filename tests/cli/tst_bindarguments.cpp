#include "TestEnv.h"
#include "cli/BindArguments.h"
#include "cli/PasswordFile.h"
#include "core/book/BookJson.h"
#include "core/platform/Error.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QtTest>

// quiresmith-bind's arguments as it reads them: the forms getopt_long knows, the
// refusals, and every option that describes the book stored in it and read back.
class TestBindArguments : public QObject {
    Q_OBJECT

    TestEnv env;

    // What a parse gives, side by side, for comparing two spellings of one command.
    static QString summary(const BindArguments &a) {
        const QJsonObject book = qs::bookToJson(a.book, "/");
        return QString("%1|f%2 q%3 j%4 h%5 v%6|%7|%8|%9")
            .arg(QString::fromUtf8(QJsonDocument(book).toJson(QJsonDocument::Compact)))
            .arg(a.force)
            .arg(a.quiet)
            .arg(a.jobs)
            .arg(a.help)
            .arg(a.version)
            .arg(a.project, a.saveProject,
                 a.pdftkPath + "," + a.muPDFToolPath + "," + a.outlinePath);
    }

    static QString errorOf(const QStringList &args) {
        try {
            parseBindArguments(args);
        } catch (const qs::Error &e) {
            return e.message();
        }
        return QString();
    }

    // The options that are no part of a book: how this run goes, not what it binds.
    static QStringList runOnlyOptions() {
        return {"-f",      "--force", "-q",        "--quiet",
                "-j",      "--jobs",  "--project", "--save-project",
                "--pdftk", "--mupdf", "--outline", "--img2pdf",
                "-h",      "--help",  "--version", "--password-file"};
    }

    // The options --help lists.
    static QStringList helpOptions() {
        QStringList options;
        static const QRegularExpression name("(?:^|[ ,])(--?[a-z][a-z0-9-]*)");
        for (const QString &line : bindUsage().split('\n')) {
            if (!line.startsWith("  -"))
                continue;
            const QString column = line.mid(2).section("  ", 0, 0);
            for (auto it = name.globalMatch(column); it.hasNext();)
                options.append(it.next().captured(1));
        }
        options.removeDuplicates();
        return options;
    }

    struct RoundTrip {
        const char *name;
        QStringList options;
        bool perSource; // stands before a source, and is not given with --project
    };
    static QList<RoundTrip> roundTrips() {
        return {
            {"-o", {"-o", "/o/Other.PDF"}, false},
            {"--output", {"--output", "/o/other.pdf"}, false},
            {"--title", {"--title", "Erstes «Kapitel»"}, true},
            {"--no-title", {"--no-title"}, true},
            {"--pages", {"--pages", "3-, 1"}, true},
            {"--heading and --level", {"--heading", "Part I", "--level", "2"}, true},
            {"--depth", {"--depth", "1"}, true},
            {"--assembler pdftk", {"--assembler", "pdftk"}, false},
            {"--assembler mupdf", {"--assembler", "mupdf"}, false},
            {"--page-mode outlines", {"--page-mode", "outlines"}, false},
            {"--page-mode none", {"--page-mode", "none"}, false},
            {"--odd-starts", {"--odd-starts"}, false},
            {"--no-page-labels", {"--no-page-labels"}, false},
            {"--image-page a4", {"--image-page", "a4"}, false},
            {"--image-page letter", {"--image-page", "letter"}, false},
            {"--compact", {"--compact"}, false},
            {"--no-compact", {"--compact", "--linearize", "--no-compact"}, false},
            {"--linearize", {"--linearize"}, false},
            {"document properties",
             {"--doc-title", "T", "--doc-author", "A", "--doc-subject", "S", "--doc-keywords",
              "k1, k2"},
             false},
            {"--contents", {"--contents"}, false},
            {"--contents-after-first", {"--contents-after-first"}, false},
            {"--contents-depth", {"--contents-depth", "4"}, false},
            {"--contents-title", {"--contents-title", "Inhalt"}, false},
            {"--contents-numbers labels", {"--contents-numbers", "labels"}, false},
            {"--contents-numbers pages", {"--contents-numbers", "pages"}, false},
            {"--contents-numbers auto", {"--contents-numbers", "auto"}, false},
            {"--no-contents", {"--contents-depth", "3", "--no-contents"}, false},
            {"--stamp", {"--stamp", "Seite {page} von {total}"}, false},
            {"every stamp setting",
             {"--stamp", "ACME-{n:6}", "--stamp-position", "top-outer", "--stamp-size", "8.5",
              "--stamp-margin", "30", "--stamp-start", "1000", "--stamp-skip", "cover,blanks",
              "--labels-follow-stamp"},
             false},
            {"--stamp-skip contents", {"--stamp", "{label}", "--stamp-skip", "contents"}, false},
            {"--no-stamp", {"--stamp", "{page}", "--linearize", "--no-stamp"}, false},
        };
    }

private slots:
    // Each row is two spellings of the same command line.
    void gnuForms_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("same");
        const QStringList src{"/s/a.pdf"};
        const auto row = [&](const char *name, const QStringList &a, const QStringList &b) {
            QTest::newRow(name) << a + src << b + src;
        };
        row("--output=FILE", {"--output=/o/b.pdf"}, {"-o", "/o/b.pdf"});
        row("-oFILE", {"-o/o/b.pdf"}, {"--output", "/o/b.pdf"});
        row("bundled flags", {"-fq", "-o", "/o/b.pdf"}, {"-f", "-q", "-o", "/o/b.pdf"});
        row("a value ends a bundle", {"-fqo", "/o/b.pdf"}, {"-f", "-q", "-o", "/o/b.pdf"});
        row("a value joined to a bundle", {"-qo/o/b.pdf"}, {"-q", "-o", "/o/b.pdf"});
        row("--pages=", {"-o", "/o/b.pdf", "--pages=1-3"}, {"-o", "/o/b.pdf", "--pages", "1-3"});
        row("= inside the value", {"-o", "/o/b.pdf", "--title=a=b"},
            {"-o", "/o/b.pdf", "--title", "a=b"});
        row("an empty value", {"-o", "/o/b.pdf", "--title="}, {"-o", "/o/b.pdf", "--title", ""});
        row("a value that starts with a dash", {"-o", "/o/b.pdf", "--title", "-x"},
            {"-o", "/o/b.pdf", "--title=-x"});
        row("-jN", {"-j2", "-o", "/o/b.pdf"}, {"--jobs=2", "-o", "/o/b.pdf"});
        row("--contents-numbers=", {"--contents-numbers=pages", "-o", "/o/b.pdf"},
            {"--contents", "--contents-numbers", "pages", "-o", "/o/b.pdf"});
        QTest::newRow("options after the sources")
            << QStringList{"/s/a.pdf", "-fo", "/o/b.pdf"}
            << QStringList{"--force", "--output", "/o/b.pdf", "/s/a.pdf"};
        QTest::newRow("-- ends the options")
            << QStringList{"-o", "/o/b.pdf", "--", "-fq", "/s/a.pdf"}
            << QStringList{"-o", "/o/b.pdf", QDir::currentPath() + "/-fq", "/s/a.pdf"};
    }
    void gnuForms() {
        QFETCH(QStringList, args);
        QFETCH(QStringList, same);
        QCOMPARE(summary(parseBindArguments(args)), summary(parseBindArguments(same)));
    }

    void refusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("complaint");
        const QStringList job{"-o", "/o/b.pdf", "/s/a.pdf"};
        QTest::newRow("unknown after --version")
            << QStringList{"--version", "--bogus"} << "unknown option \"--bogus\"";
        QTest::newRow("unknown before --help")
            << QStringList{"--bogus", "--help"} << "unknown option \"--bogus\"";
        QTest::newRow("unknown letter in a bundle")
            << QStringList{"-fx"} + job << "unknown option \"-x\"";
        QTest::newRow("unknown with =")
            << QStringList{"--bogus=1"} + job << "unknown option \"--bogus\"";
        QTest::newRow("a flag given a value")
            << QStringList{"--force=yes"} + job << "--force takes no value";
        QTest::newRow("no value at the end")
            << QStringList{"/s/a.pdf", "--output"} << "--output needs a value";
        QTest::newRow("no value after a bundle")
            << QStringList{"/s/a.pdf", "-fo"} << "-o needs a value";
        QTest::newRow("standard output") << QStringList{"-o", "-", "/s/a.pdf"}
                                         << "-o -: the output cannot go to standard output";
        QTest::newRow("standard output, long")
            << QStringList{"--output=-", "/s/a.pdf"} << "--output -: the output cannot go";
        QTest::newRow("a folder") << QStringList{"-o", "out/", "/s/a.pdf"}
                                  << "-o \"out/\" names a folder";
        QTest::newRow("an empty name")
            << QStringList{"--output=", "/s/a.pdf"} << "--output needs a file name";
        QTest::newRow("unknown contents numbers")
            << QStringList{"--contents-numbers", "roman"} + job
            << "unknown contents numbers \"roman\" (labels, pages or auto)";
        QTest::newRow("no source")
            << QStringList{"-o", "/o/b.pdf", "--contents"} << "no source file given";
        // A pattern is refused naming the place, counted in characters.
        QTest::newRow("unknown field")
            << QStringList{"--stamp", "Säite {pag}"} + job
            << "The stamp pattern \"Säite {pag}\" cannot be used: unknown field \"{pag}\" at "
               "character 7";
        QTest::newRow("brace left open") << QStringList{"--stamp", "{page} {total"} + job
                                         << "the \"{\" at character 8 is not closed";
        QTest::newRow("a } alone")
            << QStringList{"--stamp", "p}"} + job << "a \"}\" at character 2 has no \"{\"";
        QTest::newRow("an empty pattern")
            << QStringList{"--stamp", ""} + job << "the pattern is empty";
        QTest::newRow("counter width")
            << QStringList{"--stamp", "{n:0}"} + job << "is not a number from 1 to 20";
        QTest::newRow("a setting without a stamp")
            << QStringList{"--stamp-size", "9"} + job << "need a stamp: give --stamp PATTERN";
        QTest::newRow("unknown position")
            << QStringList{"--stamp", "{page}", "--stamp-position", "middle"} + job
            << "--stamp-position wants one of top-left,";
        QTest::newRow("unknown skip")
            << QStringList{"--stamp", "{page}", "--stamp-skip", "cover,index"} + job
            << "not \"index\"";
        QTest::newRow("size out of range")
            << QStringList{"--stamp", "{page}", "--stamp-size", "100"} + job
            << "--stamp-size wants a number of points from 4 to 72";
        QTest::newRow("negative start")
            << QStringList{"--stamp", "{n}", "--stamp-start", "-1"} + job
            << "--stamp-start wants a whole number from 0";
        QTest::newRow("only a heading")
            << QStringList{"-o", "/o/b.pdf", "--heading", "H"} << "must come before a source";
    }
    void refusals() {
        QFETCH(QStringList, args);
        QFETCH(QString, complaint);
        const QString error = errorOf(args);
        QVERIFY2(error.contains(complaint), qPrintable(error));
    }

    // The command line binds a single source; the output is the name given, exactly.
    void oneSourceAndTheNameAsGiven() {
        for (const QString name : {"/o/book.PDF", "/o/out.txt", "/o/no-extension"}) {
            const BindArguments parsed =
                parseBindArguments({"-o", name, "--pages", "5", "/s/a.pdf"});
            QCOMPARE(parsed.book.options.output, name);
            QCOMPARE(parsed.book.entries.size(), 1);
            QCOMPARE(parsed.book.entries[0].pages, QString("5"));
        }
    }

    // Every option that describes the book is stored by --save-project and read back by
    // --project, and, given with --project, goes over the book's own.
    void everyBookOptionRoundTrips_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("perSource");
        for (const RoundTrip &row : roundTrips())
            QTest::newRow(row.name) << row.options << row.perSource;
    }
    void everyBookOptionRoundTrips() {
        QFETCH(QStringList, options);
        QFETCH(bool, perSource);
        const QString a = env.work() + "/books/a.pdf", b = env.work() + "/b.pdf";
        const QString out = env.work() + "/books/out.pdf";
        QStringList args{"-o", out};
        if (perSource)
            args += options + QStringList{a, b};
        else
            args += QStringList{a, b} + options;
        const BindArguments described = parseBindArguments(args);
        // An option the book does not take would pass the round trip unseen.
        QVERIFY(described.book != parseBindArguments({"-o", out, a, b}).book);

        const QString file = env.work() + "/books/" + QTest::currentDataTag() + ".quire";
        QDir().mkpath(env.work() + "/books");
        qs::writeBookFile(parseBindArguments(QStringList{"--save-project", file} + args).book,
                          file);
        QCOMPARE(bookToBind(parseBindArguments({"--project", file})), described.book);

        if (perSource)
            return;
        const QString plain = env.work() + "/books/plain.quire";
        qs::writeBookFile(parseBindArguments({"--save-project", plain, "-o", out, a, b}).book,
                          plain);
        QCOMPARE(bookToBind(parseBindArguments(QStringList{"--project", plain} + options)),
                 described.book);
    }

    // --no-compact goes over a book that asks for the compact write.
    void noCompactOverABook() {
        const QString file = env.work() + "/compact.quire";
        qs::writeBookFile(
            parseBindArguments({"--save-project", file, "--compact", "-o", "/o/b.pdf", "/s/a.pdf"})
                .book,
            file);
        QVERIFY(bookToBind(parseBindArguments({"--project", file})).options.compact);
        QVERIFY(
            !bookToBind(parseBindArguments({"--project", file, "--no-compact"})).options.compact);
    }

    // The password file is this Run's input: the book saved beside it holds neither the
    // file's name nor what it says.
    void passwordFileStaysOutOfTheBook() {
        const QString secret = env.writeFile("secret.txt", "s3cret\n");
        const QString file = env.work() + "/with-password.quire";
        const BindArguments parsed = parseBindArguments(
            {"--save-project", file, "--password-file", secret, "-o", "/o/b.pdf", "/s/a.pdf"});
        QCOMPARE(parsed.passwordFile, secret);
        qs::writeBookFile(parsed.book, file);
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        QVERIFY(!bytes.contains("secret") && !bytes.contains("s3cret"));
    }

    // The first line is the password, whatever ends it; a file that cannot hold one is
    // named in the refusal.
    void passwordFiles_data() {
        QTest::addColumn<QByteArray>("content"); // null: the path is a folder
        QTest::addColumn<QString>("password");   // empty: refused
        QTest::newRow("a line") << QByteArray("pass word\nsecond") << "pass word";
        QTest::newRow("CR LF") << QByteArray("päss\r\n") << "päss";
        QTest::newRow("no line end") << QByteArray("p") << "p";
        QTest::newRow("empty first line") << QByteArray("\nlater") << QString();
        QTest::newRow("empty file") << QByteArray("") << QString();
        QTest::newRow("a long line") << QByteArray(5000, 'x') << QString();
        QTest::newRow("a folder") << QByteArray() << QString();
    }
    void passwordFiles() {
        QFETCH(QByteArray, content);
        QFETCH(QString, password);
        const QString path =
            content.isNull()
                ? env.work()
                : env.writeFile(QString("pw-%1").arg(QTest::currentDataTag()), content);
        try {
            QCOMPARE(readPasswordFile(path), password);
        } catch (const qs::Error &e) {
            QVERIFY2(password.isEmpty() && e.message().contains("--password-file") &&
                         e.message().contains(path),
                     qPrintable(e.message()));
        }
    }

    // A new option is either in the round trip or named as no part of the book.
    void everyOptionIsInTheRoundTrip() {
        const QStringList help = helpOptions();
        QVERIFY(help.size() > 30);
        QStringList covered = runOnlyOptions();
        for (const RoundTrip &row : roundTrips())
            for (const QString &arg : row.options)
                if (arg.startsWith('-'))
                    covered.append(arg);
        for (const QString &option : help)
            QVERIFY2(covered.contains(option),
                     qPrintable(option + " is neither in the round trip nor run-only"));
        for (const QString &option : covered)
            QVERIFY2(help.contains(option), qPrintable(option + " is not in --help"));
    }
};

QTEST_GUILESS_MAIN(TestBindArguments)
#include "tst_bindarguments.moc"
