/*
 * Feeds command lines to parseBindArguments() and compares the results: one spelling with another,
 * a refusal with its expected words, a described book with the same book written to a file and
 * read again. Qt Test takes the rows from each _data function and runs the function of the same
 * name once per row. The rows of roundTrips() serve two tests: one sends them through book files,
 * the other holds them against the option table, the keys of the written JSON and the --help text,
 * so these four have to change together. Password files and arguments that are not UTF-8 have
 * tables of their own.
 */
#include "TestEnv.h"
#include "cli/BindArguments.h"
#include "cli/BindOptions.h"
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
        // Both command lines of a comparison go through the same "/" here, so a difference in the
        // JSON comes from the books themselves.
        const QJsonObject book = qs::bookToJson(a.book, "/");
        // The letters f, q, j, h and v and the bars keep neighbouring values apart, so that a
        // changed jobs number cannot read like a changed flag. Two spellings are compared only in
        // what is put in here: a new field of BindArguments has to be added, or gnuForms() will
        // not notice when it differs.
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

    // Gives the refusal's message, or a null string when the arguments are accepted. refusals()
    // relies on that: a null string contains none of the expected words, so a command line that is
    // wrongly accepted fails its row. Exceptions other than qs::Error pass through to the test.
    static QString errorOf(const QStringList &args) {
        try {
            parseBindArguments(args);
        } catch (const qs::Error &e) {
            return e.message();
        }
        return QString();
    }

    // How an option of the table is written: "--name", and "-x" where it has a letter.
    static QStringList spellings(const BindOption &option) {
        // The table keeps names without dashes. They are added here so that the result can be
        // compared with arguments as typed and with the words of --help.
        QStringList spelled{"--" + option.name};
        if (!option.letter.isNull())
            spelled.append(QString("-") + option.letter);
        return spelled;
    }

    // The keys a book's JSON holds, named as the option table names them:
    // "options.stamp.size", "sources[].title".
    static void collectKeys(const QJsonValue &value, const QString &path, QSet<QString> &keys) {
        // An array adds "[]" to the path but no key of its own, and its items share one path. Two
        // sources with titles thus give "sources", already inserted by the caller, and
        // "sources[].title" once, since the keys are a set.
        if (value.isArray()) {
            for (const QJsonValue &item : value.toArray())
                collectKeys(item, path + "[]", keys);
            return;
        }
        // A string, number or bool turns into an empty object here, so the loop does not run and
        // the recursion ends.
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // The path is empty only at the root, where a leading dot would make the key differ
            // from the table's spelling.
            const QString key = path.isEmpty() ? it.key() : path + "." + it.key();
            keys.insert(key);
            collectKeys(it.value(), key, keys);
        }
    }

    // The options --help lists.
    static QStringList helpOptions() {
        QStringList options;
        // An option counts only at the start of the column or after a blank or comma, so a dash
        // inside a word such as "page-size" starts no match. Names are lower case, which leaves
        // out value names such as FILE.
        static const QRegularExpression name("(?:^|[ ,])(--?[a-z][a-z0-9-]*)");
        for (const QString &line : bindUsage().split('\n')) {
            // Only lines indented by exactly two blanks before the dash introduce options;
            // headings and continuation lines are passed over.
            if (!line.startsWith("  -"))
                continue;
            // The first double blank ends the option column, so an option mentioned in the
            // description does not count as listed. From "  -o, --output FILE  text" the column is
            // "-o, --output FILE", which yields "-o" and "--output".
            const QString column = line.mid(2).section("  ", 0, 0);
            for (auto it = name.globalMatch(column); it.hasNext();)
                options.append(it.next().captured(1));
        }
        // An option may stand on more than one line of the usage text; the callers only ask
        // whether it is there.
        options.removeDuplicates();
        return options;
    }

    // The name is the row's tag and also becomes the file name of the saved book, so it must be
    // unique and must not contain a slash.
    struct RoundTrip {
        const char *name;
        QStringList options;
    };
    // A row of options that stand before a source (the table stores them in a book's
    // rows); these are not given with --project.
    static bool perSource(const QStringList &options) {
        // Values are looked at as well, but they count only if they start with "--" and name an
        // option of the table. One option stored in a source's row is enough: {"--title",
        // "Letters", "--interleave-forward", "/s/f.tif"} is already decided at --title. Letters
        // such as "-o" are not looked up.
        for (const QString &arg : options)
            if (const BindOption *option = arg.startsWith("--") ? optionNamed(arg.mid(2)) : nullptr;
                option && option->bookKey.startsWith("sources[]."))
                return true;
        return false;
    }
    // The command line of a round trip: the options before the sources or after them.
    static QStringList describing(const QStringList &options, const QString &out,
                                  const QStringList &sources) {
        // Options for a source have to come before one, since the parser refuses them after the
        // last. The others go to the end, which also tests options after sources. "-o" comes
        // first, so a row with an output of its own gives it later and has to replace this one.
        const QStringList args{"-o", out};
        return perSource(options) ? args + options + sources : args + sources + options;
    }
    // Each row has to leave a book that differs from the one described without it, which
    // everyBookOptionRoundTrips() verifies before it saves anything. Rows that switch something
    // off therefore carry a second option that stays: --no-stamp comes with --linearize, and
    // --no-contents with a --contents-depth of 3. An option of the table that has a book key must
    // occur in at least one row.
    static QList<RoundTrip> roundTrips() {
        return {
            {"-o", {"-o", "/o/Other.PDF"}},
            {"--output", {"--output", "/o/other.pdf"}},
            {"--title", {"--title", "Erstes «Kapitel»"}},
            {"--no-title", {"--no-title"}},
            {"--pages", {"--pages", "3-, 1"}},
            {"--heading and --level", {"--heading", "Part I", "--level", "2"}},
            {"--depth", {"--depth", "1"}},
            {"--rotate", {"--rotate", "270"}},
            {"--interleave", {"--interleave", "/s/fronts.pdf"}},
            {"--interleave-forward", {"--title", "Letters", "--interleave-forward", "/s/f.tif"}},
            {"--assembler pdftk", {"--assembler", "pdftk"}},
            {"--assembler mupdf", {"--assembler", "mupdf"}},
            {"--page-mode outlines", {"--page-mode", "outlines"}},
            {"--page-mode none", {"--page-mode", "none"}},
            {"--odd-starts", {"--odd-starts"}},
            {"--no-page-labels", {"--no-page-labels"}},
            {"--image-page a4", {"--image-page", "a4"}},
            {"--image-page letter", {"--image-page", "letter"}},
            {"--page-size", {"--page-size", "A4"}},
            {"--page-size and --page-fit", {"--page-size", "210x297mm", "--page-fit", "fill"}},
            {"--no-compact", {"--no-compact"}},
            {"--compact", {"--no-compact", "--linearize", "--compact"}},
            {"--linearize", {"--linearize"}},
            {"document properties",
             {"--doc-title", "T", "--doc-author", "A", "--doc-subject", "S", "--doc-keywords",
              "k1, k2"}},
            {"--contents", {"--contents"}},
            {"--contents-after-first", {"--contents-after-first"}},
            {"--contents-depth", {"--contents-depth", "4"}},
            {"--contents-title", {"--contents-title", "Inhalt"}},
            {"--contents-numbers labels", {"--contents-numbers", "labels"}},
            {"--contents-numbers pages", {"--contents-numbers", "pages"}},
            {"--contents-numbers auto", {"--contents-numbers", "auto"}},
            {"--no-contents", {"--contents-depth", "3", "--no-contents"}},
            {"--stamp", {"--stamp", "Seite {page} von {total}"}},
            {"every stamp setting",
             {"--stamp", "ACME-{n:6}", "--stamp-position", "top-outer", "--stamp-size", "8.5",
              "--stamp-margin", "30", "--stamp-start", "1000", "--stamp-skip", "cover,blanks",
              "--labels-follow-stamp"}},
            {"--stamp-skip contents", {"--stamp", "{label}", "--stamp-skip", "contents"}},
            {"--no-stamp", {"--stamp", "{page}", "--linearize", "--no-stamp"}},
        };
    }

private slots:
    // Each row is two spellings of the same command line.
    void gnuForms_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("same");
        const QStringList src{"/s/a.pdf"};
        // The source is put after both spellings, so these rows differ only in their options.
        const auto row = [&](const char *name, const QStringList &a, const QStringList &b) {
            QTest::newRow(name) << a + src << b + src;
        };
        row("--output=FILE", {"--output=/o/b.pdf"}, {"-o", "/o/b.pdf"});
        row("-oFILE", {"-o/o/b.pdf"}, {"--output", "/o/b.pdf"});
        row("bundled flags", {"-fq", "-o", "/o/b.pdf"}, {"-f", "-q", "-o", "/o/b.pdf"});
        // "f" and "q" take no value, so the parser goes on to the next letter; "o" takes one, and
        // as nothing is left in the argument, the next argument is the value.
        row("a value ends a bundle", {"-fqo", "/o/b.pdf"}, {"-f", "-q", "-o", "/o/b.pdf"});
        // Here something is left after "o", and that rest, "/o/b.pdf", is the value. The "o" in
        // "/o/" must not be read as another option.
        row("a value joined to a bundle", {"-qo/o/b.pdf"}, {"-q", "-o", "/o/b.pdf"});
        row("--pages=", {"-o", "/o/b.pdf", "--pages=1-3"}, {"-o", "/o/b.pdf", "--pages", "1-3"});
        // Only the first "=" separates name and value, so the title is "a=b".
        row("= inside the value", {"-o", "/o/b.pdf", "--title=a=b"},
            {"-o", "/o/b.pdf", "--title", "a=b"});
        // Nothing after the "=" is still a value, unlike a missing one: the source that follows
        // must not be taken as the title.
        row("an empty value", {"-o", "/o/b.pdf", "--title="}, {"-o", "/o/b.pdf", "--title", ""});
        // An option that needs a value takes the next argument whatever it looks like, so "-x" is
        // a title here and not an unknown letter.
        row("a value that starts with a dash", {"-o", "/o/b.pdf", "--title", "-x"},
            {"-o", "/o/b.pdf", "--title=-x"});
        row("-jN", {"-j2", "-o", "/o/b.pdf"}, {"--jobs=2", "-o", "/o/b.pdf"});
        // Choosing the numbers asks for the contents too, so --contents may be left out.
        row("--contents-numbers=", {"--contents-numbers=pages", "-o", "/o/b.pdf"},
            {"--contents", "--contents-numbers", "pages", "-o", "/o/b.pdf"});
        // Added without the helper, because the place of the source is what differs between the
        // two sides.
        QTest::newRow("options after the sources")
            << QStringList{"/s/a.pdf", "-fo", "/o/b.pdf"}
            << QStringList{"--force", "--output", "/o/b.pdf", "/s/a.pdf"};
        // After "--" the argument "-fq" is a source and not two flags. A relative name is taken
        // from the current folder, which is why the other side spells out the full path.
        QTest::newRow("-- ends the options")
            << QStringList{"-o", "/o/b.pdf", "--", "-fq", "/s/a.pdf"}
            << QStringList{"-o", "/o/b.pdf", QDir::currentPath() + "/-fq", "/s/a.pdf"};
    }
    void gnuForms() {
        QFETCH(QStringList, args);
        QFETCH(QStringList, same);
        // If either side is refused, the exception ends the test as a failure, so equal summaries
        // mean that both were accepted.
        QCOMPARE(summary(parseBindArguments(args)), summary(parseBindArguments(same)));
    }

    void refusals_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("complaint");
        // A complete command line that is accepted by itself, so a row that adds one wrong option
        // to it is refused for that option. The complaint needs to be only a part of the message.
        const QStringList job{"-o", "/o/b.pdf", "/s/a.pdf"};
        // Asking for the version or the help does not hide an unknown option, whether it comes
        // after the request, as here, or before it, as in the next row.
        QTest::newRow("unknown after --version")
            << QStringList{"--version", "--bogus"} << "unknown option \"--bogus\"";
        QTest::newRow("unknown before --help")
            << QStringList{"--bogus", "--help"} << "unknown option \"--bogus\"";
        // The message names the letter at fault and not the whole bundle: "f" is known, "x" is
        // not.
        QTest::newRow("unknown letter in a bundle")
            << QStringList{"-fx"} + job << "unknown option \"-x\"";
        QTest::newRow("unknown with =")
            << QStringList{"--bogus=1"} + job << "unknown option \"--bogus\"";
        QTest::newRow("a flag given a value")
            << QStringList{"--force=yes"} + job << "--force takes no value";
        QTest::newRow("no value at the end")
            << QStringList{"/s/a.pdf", "--output"} << "--output needs a value";
        // "f" is a flag and "o" wants a value, but the bundle is the last argument. The option is
        // named as it was typed, "-o" and not "--output".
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
        // --contents stands at the end to show that an option after the place of the sources is
        // not mistaken for one.
        QTest::newRow("no source")
            << QStringList{"-o", "/o/b.pdf", "--contents"} << "no source file given";
        // A pattern is refused naming the place, counted in characters.
        QTest::newRow("unknown field")
            << QStringList{"--stamp", "Säite {pag}"} + job
            << "The stamp pattern \"Säite {pag}\" cannot be used: unknown field \"{pag}\" at "
               "character 7";
        // The first field, "{page}", is complete with characters 1 to 6, a blank is the seventh,
        // and the open brace is the eighth.
        QTest::newRow("brace left open") << QStringList{"--stamp", "{page} {total"} + job
                                         << "the \"{\" at character 8 is not closed";
        QTest::newRow("a } alone")
            << QStringList{"--stamp", "p}"} + job << "a \"}\" at character 2 has no \"{\"";
        QTest::newRow("an empty pattern")
            << QStringList{"--stamp", ""} + job << "the pattern is empty";
        QTest::newRow("counter width")
            << QStringList{"--stamp", "{n:0}"} + job << "is not a number from 1 to 20";
        // The size itself is within its range; what is refused is a stamp setting without any
        // pattern to apply it to.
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
        // Options for a source cannot be put before the finished job with a heading's freedom, so
        // this row spells out the whole line with --rotate just ahead of its source.
        QTest::newRow("a turn of 45 degrees")
            << QStringList{"-o", "/o/b.pdf", "--rotate", "45", "/s/a.pdf"}
            << "--rotate \"45\": pages turn by 90 degrees: 0, 90, 180 or 270";
        QTest::newRow("a turn that is no number")
            << QStringList{"-o", "/o/b.pdf", "--rotate", "right", "/s/a.pdf"}
            << "--rotate \"right\": pages turn by 90 degrees";
        QTest::newRow("unknown page size")
            << QStringList{"--page-size", "b5"} + job
            << "--page-size \"b5\" is no page size: give a4, letter, legal, a3, a5, first or "
               "WIDTHxHEIGHT with a unit";
        QTest::newRow("a page size without a unit")
            << QStringList{"--page-size", "210x297"} + job
            << "--page-size \"210x297\": the unit must be mm, in or pt";
        QTest::newRow("a page size in an unknown unit")
            << QStringList{"--page-size", "21x29.7cm"} + job << "the unit must be mm, in or pt";
        // Well formed, with two numbers and a unit, so it gets as far as the check of the range.
        // The negative size below is refused earlier, as not being a size at all.
        QTest::newRow("a page size of no width")
            << QStringList{"--page-size", "0x11in"} + job
            << "--page-size \"0x11in\": each side must be from 1 inch to 200 inches";
        QTest::newRow("a negative page size")
            << QStringList{"--page-size", "-210x297mm"} + job << "is no page size";
        // 300 inches is over the limit of 200, while the other side, 10 inches, is within it: one
        // bad side is enough.
        QTest::newRow("a page larger than PDF allows")
            << QStringList{"--page-size", "300x10in"} + job << "each side must be from 1 inch";
        QTest::newRow("unknown page fit")
            << QStringList{"--page-size", "a4", "--page-fit", "stretch"} + job
            << "unknown page fit \"stretch\" (shrink, fit or fill)";
        QTest::newRow("a fit without a size")
            << QStringList{"--page-fit", "fit"} + job
            << "--page-fit needs a page size: give --page-size too";
        QTest::newRow("a scan its own backs")
            << QStringList{"-o", "/o/b.pdf", "--interleave", "/s/a.pdf", "/s/a.pdf"}
            << "--interleave \"/s/a.pdf\" \"/s/a.pdf\": a scan cannot be the backs of itself";
        QTest::newRow("only a heading")
            << QStringList{"-o", "/o/b.pdf", "--heading", "H"} << "must come before a source";
        // The flags of the next row are named as the option table marks them.
        QTest::newRow("a source's flag before a heading")
            << QStringList{"-o", "/o/b.pdf", "--depth", "1", "--heading", "H", "/s/a.pdf"}
            << "--title, --no-title, --pages, --depth, --rotate, --interleave and "
               "--interleave-forward must come before a source, not before --heading";
        QTest::newRow("a flag after the last source")
            << job + QStringList{"--level", "2"}
            << "--title, --no-title, --pages, --level, --depth, --rotate, --interleave and "
               "--interleave-forward must come before a source";
    }
    void refusals() {
        QFETCH(QStringList, args);
        QFETCH(QString, complaint);
        const QString error = errorOf(args);
        // The whole message is shown on failure, so a changed wording can be read from the test's
        // output.
        QVERIFY2(error.contains(complaint), qPrintable(error));
    }

    // A turn is any multiple of 90, kept as 0 to 270, for the next source only.
    void turnsAreKeptFromZeroTo270() {
        const BindArguments parsed =
            parseBindArguments({"-o", "/o/b.pdf", "--rotate", "-90", "/s/a.pdf", "--rotate", "450",
                                "/s/b.pdf", "/s/c.pdf"});
        // -90 + 360 = 270 and 450 - 360 = 90. The third source has no flag of its own and stays at
        // 0, so the 450 before the second is not carried on.
        QCOMPARE(parsed.book.entries[0].rotate, 270);
        QCOMPARE(parsed.book.entries[1].rotate, 90);
        QCOMPARE(parsed.book.entries[2].rotate, 0);
    }

    // The fronts come with the flag, the backs are the source after it, and the flags
    // before it are the pair's.
    void aPairIsOneSource() {
        const BindArguments parsed = parseBindArguments(
            {"-o", "/o/b.pdf", "--title", "Letters", "--pages", "2-", "--interleave", "/s/f.pdf",
             "/s/b.pdf", "--interleave-forward", "/s/g.pdf", "/s/c.tif"});
        // Four files make two entries, as each pair is a single source.
        QCOMPARE(parsed.book.entries.size(), 2);
        const qs::BookEntry &first = parsed.book.entries[0];
        QCOMPARE(first.path, QString("/s/f.pdf"));
        QCOMPARE(first.backs, QString("/s/b.pdf"));
        QVERIFY(!first.backsForward);
        QCOMPARE(first.title(), QString("Letters"));
        QCOMPARE(first.pages, QString("2-"));
        // The second pair has no --title, so its title comes from the fronts, "/s/g.pdf", and not
        // from the backs. It also shows that "Letters" was used up by the first pair.
        QCOMPARE(parsed.book.entries[1].title(), QString("g"));
        QCOMPARE(parsed.book.entries[1].backs, QString("/s/c.tif"));
        QVERIFY(parsed.book.entries[1].backsForward);
    }

    // The command line binds a single source; the output is the name given, exactly.
    void oneSourceAndTheNameAsGiven() {
        // An upper-case ending, a foreign one and none at all: nothing is added, replaced or
        // changed in case.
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
        for (const RoundTrip &row : roundTrips())
            QTest::newRow(row.name) << row.options;
    }
    void everyBookOptionRoundTrips() {
        QFETCH(QStringList, options);
        // One source lies in the folder the book file is written to and the other in the folder
        // above, so both positions have to survive writing and reading.
        const QString a = env.work() + "/books/a.pdf", b = env.work() + "/b.pdf";
        const QString out = env.work() + "/books/out.pdf";
        const QStringList args = describing(options, out, {a, b});
        const BindArguments described = parseBindArguments(args);
        // An option the book does not take would pass the round trip unseen.
        QVERIFY(described.book != parseBindArguments({"-o", out, a, b}).book);

        // The tag keeps the rows' books apart, so no row can read a book left by another.
        const QString file = env.work() + "/books/" + QTest::currentDataTag() + ".quire";
        // The folder has to be there before the book is written into it.
        QDir().mkpath(env.work() + "/books");
        qs::writeBookFile(parseBindArguments(QStringList{"--save-project", file} + args).book,
                          file);
        // --project alone has to bring back the full description, since nothing else is given on
        // this command line.
        QCOMPARE(bookToBind(parseBindArguments({"--project", file})), described.book);

        // What is left to test is options given over a saved book, and those that belong to a
        // source are not given with --project.
        if (perSource(options))
            return;
        // This book is saved without the row's options. Adding them to --project must then give
        // the same book as describing it in one go.
        const QString plain = env.work() + "/books/plain.quire";
        qs::writeBookFile(parseBindArguments({"--save-project", plain, "-o", out, a, b}).book,
                          plain);
        QCOMPARE(bookToBind(parseBindArguments(QStringList{"--project", plain} + options)),
                 described.book);
    }

    // Compact by default; --no-compact saved into a book keeps it off there; either flag
    // goes over what the book says.
    void compactByDefaultAndOverABook() {
        QVERIFY(bookToBind(parseBindArguments({"-o", "/o/b.pdf", "/s/a.pdf"})).options.compact);
        const QString on = env.work() + "/compact.quire";
        const QString off = env.work() + "/plain.quire";
        // Saved without either flag, so the first check below reads what a book says when nobody
        // chose.
        qs::writeBookFile(
            parseBindArguments({"--save-project", on, "-o", "/o/b.pdf", "/s/a.pdf"}).book, on);
        qs::writeBookFile(parseBindArguments(
                              {"--save-project", off, "--no-compact", "-o", "/o/b.pdf", "/s/a.pdf"})
                              .book,
                          off);
        // In order: the default read back, the default overruled, the saved --no-compact read
        // back, and that overruled in turn.
        QVERIFY(bookToBind(parseBindArguments({"--project", on})).options.compact);
        QVERIFY(!bookToBind(parseBindArguments({"--project", on, "--no-compact"})).options.compact);
        QVERIFY(!bookToBind(parseBindArguments({"--project", off})).options.compact);
        QVERIFY(bookToBind(parseBindArguments({"--project", off, "--compact"})).options.compact);
    }

    // The password file is this Run's input: the book saved beside it holds neither the
    // file's name nor what it says.
    void passwordFileStaysOutOfTheBook() {
        const QString secret = env.writeFile("secret.txt", "s3cret\n");
        const QString file = env.work() + "/with-password.quire";
        const BindArguments parsed = parseBindArguments(
            {"--save-project", file, "--password-file", secret, "-o", "/o/b.pdf", "/s/a.pdf"});
        // Checked first, because a parser that ignored --password-file would also leave the book
        // free of both words.
        QCOMPARE(parsed.passwordFile, secret);
        qs::writeBookFile(parsed.book, file);
        QFile saved(file);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        // "secret" would show the file's name and "s3cret" its content. The book's own file name
        // holds neither word, so it cannot cause a match.
        QVERIFY(!bytes.contains("secret") && !bytes.contains("s3cret"));
    }

    // The first line is the password, whatever ends it; a file that cannot hold one is
    // named in the refusal.
    void passwordFiles_data() {
        QTest::addColumn<QByteArray>("content"); // null: the path is a folder
        QTest::addColumn<QString>("password");   // empty: refused
        QTest::newRow("a line") << QByteArray("pass word\nsecond") << "pass word";
        QTest::newRow("CR LF") << QByteArray("päss\r\n") << "päss";
        // The byte E9 followed by a line end is not valid UTF-8, so the line has to be read as
        // Latin-1, where it is "é".
        QTest::newRow("Latin-1") << QByteArray("caf\xe9\n") << "café";
        QTest::newRow("no line end") << QByteArray("p") << "p";
        // An empty first line is refused; the reader does not go on to "later".
        QTest::newRow("empty first line") << QByteArray("\nlater") << QString();
        // QByteArray("") is empty but not null. Written as QByteArray(), this row would turn into
        // the folder case.
        QTest::newRow("empty file") << QByteArray("") << QString();
        QTest::newRow("a long line") << QByteArray(5000, 'x') << QString();
        QTest::newRow("a folder") << QByteArray() << QString();
    }
    void passwordFiles() {
        QFETCH(QByteArray, content);
        QFETCH(QString, password);
        // The work folder itself serves as the path that is a folder; the other rows each get a
        // file named after their tag.
        const QString path =
            content.isNull()
                ? env.work()
                : env.writeFile(QString("pw-%1").arg(QTest::currentDataTag()), content);
        try {
            QCOMPARE(readPasswordFile(path), password);
        } catch (const qs::Error &e) {
            // A refusal is right only for rows without an expected password, and it has to name
            // both the option and the path. A row such as "CR LF" that is refused fails here.
            QVERIFY2(password.isEmpty() && e.message().contains("--password-file") &&
                         e.message().contains(path),
                     qPrintable(e.message()));
        }
    }

    // An argument that is not UTF-8 is told as text to give again, or as a file to rename,
    // by what the option before it (or its own "--name=") takes.
    void textValuesByTheTable_data() {
        QTest::addColumn<QByteArray>("argument");
        QTest::addColumn<QByteArray>("previous");
        QTest::addColumn<bool>("text");
        // The byte FF occurs in no valid UTF-8 text. A hex escape takes in all hex digits that
        // follow, so in a new row a letter from a to f right after it needs a split literal.
        QTest::newRow("--stamp X") << QByteArray("B\xff") << QByteArray("--stamp") << true;
        // The argument names its own option, so the one before it, a source here, has no say.
        QTest::newRow("--stamp=X") << QByteArray("--stamp=B\xff") << QByteArray("a.pdf") << true;
        QTest::newRow("--doc-title X") << QByteArray("T\xff") << QByteArray("--doc-title") << true;
        QTest::newRow("-j X") << QByteArray("\xff") << QByteArray("-j") << true;
        QTest::newRow("-o X") << QByteArray("o\xff.pdf") << QByteArray("-o") << false;
        QTest::newRow("--output=X") << QByteArray("--output=o\xff.pdf") << QByteArray() << false;
        QTest::newRow("--pdftk X") << QByteArray("p\xff") << QByteArray("--pdftk") << false;
        QTest::newRow("--project X")
            << QByteArray("b\xff.quire") << QByteArray("--project") << false;
        QTest::newRow("a source") << QByteArray("s\xff.pdf") << QByteArray("a.pdf") << false;
        // --odd-starts takes no value, so what follows it is a source and therefore a file to
        // rename.
        QTest::newRow("after a flag")
            << QByteArray("s\xff.pdf") << QByteArray("--odd-starts") << false;
    }
    void textValuesByTheTable() {
        QFETCH(QByteArray, argument);
        QFETCH(QByteArray, previous);
        QFETCH(bool, text);
        QCOMPARE(isTextValue(argument, previous), text);
    }

    // Each option is found by one name and at most one letter, and does something.
    void theTableNamesEachOptionOnce() {
        QStringList names;
        for (const BindOption &option : bindOptions()) {
            QVERIFY2(option.read, qPrintable(option.name + " has no reader"));
            // Long names and letters share one list. The dashes keep them apart, so "-x" can clash
            // only with another letter.
            for (const QString &name : spellings(option)) {
                QVERIFY2(!names.contains(name), qPrintable(name + " is in the table twice"));
                names.append(name);
            }
        }
    }

    // A new option of the table is either in the round trip, under a key the book is
    // written with, or no part of a book; --help lists every one.
    void everyOptionIsInTheRoundTrip() {
        const QStringList help = helpOptions();
        // Stops here if helpOptions() no longer recognises the layout of the usage text; the later
        // checks would then complain about single options instead.
        QVERIFY(help.size() > 30);
        QStringList tripped;
        QSet<QString> written;
        for (const RoundTrip &row : roundTrips()) {
            const BindArguments parsed =
                parseBindArguments(describing(row.options, "/o/b.pdf", {"/s/a.pdf", "/s/b.pdf"}));
            // The keys of all rows are gathered in one set, as a key may be written only when its
            // option is given.
            collectKeys(qs::bookToJson(parsed.book, "/"), QString(), written);
            // A value that starts with a dash would be taken for an option here and then be missed
            // in --help, so the rows of roundTrips() must not use one.
            for (const QString &arg : row.options)
                if (arg.startsWith('-'))
                    tripped.append(arg);
        }
        QStringList table;
        for (const BindOption &option : bindOptions()) {
            const QStringList spelled = spellings(option);
            table += spelled;
            // One spelling is enough: a row with "--output" covers "-o" as well.
            const bool inTrip =
                std::any_of(spelled.begin(), spelled.end(),
                            [&](const QString &name) { return tripped.contains(name); });
            // An option without a key must stay out of the rows, because nothing of it is stored
            // that could be read back.
            if (option.bookKey.isEmpty()) {
                QVERIFY2(!inTrip,
                         qPrintable(spelled[0] + " is in the round trip but has no book key"));
                continue;
            }
            QVERIFY2(inTrip,
                     qPrintable(spelled[0] + " is a book setting but not in the round trip"));
            QVERIFY2(written.contains(option.bookKey),
                     qPrintable(spelled[0] + "'s key " + option.bookKey +
                                " is not one a book is written with"));
        }
        // The comparison goes both ways: this loop finds options that --help still lists after
        // they left the table, the next one finds options that --help does not mention.
        for (const QString &option : help)
            QVERIFY2(table.contains(option),
                     qPrintable(option + " is in --help but not in the option table"));
        for (const QString &option : table + tripped)
            QVERIFY2(help.contains(option), qPrintable(option + " is not in --help"));
    }
};

// These tests need no window, so a QCoreApplication is enough. The .moc include has to follow
// because the class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestBindArguments)
#include "tst_bindarguments.moc"
