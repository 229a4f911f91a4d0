/*
 * Turns the command line into a BindArguments, and that into the book to bind. parseBindArguments
 * splits the arguments into tokens, lets each option's reader from the table in BindOptions store
 * its value, then merges and checks the result. bookToBind runs after it: without a project it
 * returns the parsed book, with one it reads the saved book and lays the given settings over it.
 * Checks that depend on what the saved book holds therefore wait for bookToBind.
 */
#include "cli/BindArguments.h"

#include "cli/BindOptions.h"
#include "core/book/BookJson.h"
#include "core/book/Headings.h"
#include "core/platform/Error.h"

namespace {
// One argument as read: an option of the table with its value, or a source (no option).
// `spelled` is how the user wrote the option, for messages.
struct Token {
    // Null marks a source, whose text is then in both value and spelled. Otherwise it points into
    // the static table of bindOptions, so it outlives the token.
    const BindOption *option = nullptr;
    QString value;
    QString spelled;
};

// Splits the arguments as getopt_long does: "--name=value" and "--name value", bundled
// letters ("-fq"), a letter's value in the same argument ("-oout.pdf") or the next,
// "--" ending the options and "-" a source. Every argument is read before any is acted
// on, so an unknown option is refused wherever it stands.
QList<Token> tokenize(const QStringList &args) {
    QList<Token> tokens;
    bool optionsEnded = false;
    // Takes the next argument as the value, whatever it looks like, and moves the caller's i past
    // it so that the main loop does not read it again: "--title --quiet" gives the title
    // "--quiet".
    const auto valueAfter = [&](qsizetype &i, const QString &spelled) {
        if (i + 1 >= args.size())
            throw qs::Error(QString("%1 needs a value").arg(spelled));
        return args[++i];
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // After "--" even "-q" or a second "--" is a source.
        if (optionsEnded || !arg.startsWith('-') || arg == "-") {
            tokens.append({nullptr, arg, arg});
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg.startsWith("--")) {
            // Only the first "=" splits: "--title=a=b" gives "a=b", and "--title=" gives an empty
            // value rather than taking the next argument.
            const qsizetype equals = arg.indexOf('=');
            const QString spelled = equals < 0 ? arg : arg.left(equals);
            const BindOption *option = optionNamed(spelled.mid(2));
            if (!option)
                throw qs::Error(QString("unknown option \"%1\"").arg(spelled));
            if (!option->takesValue() && equals >= 0)
                throw qs::Error(QString("%1 takes no value").arg(spelled));
            const QString value = !option->takesValue() ? QString()
                                  : equals >= 0         ? arg.mid(equals + 1)
                                                        : valueAfter(i, spelled);
            tokens.append({option, value, spelled});
        } else {
            // Walks the bundle letter by letter. In "-fo out.pdf", f becomes a token of its own,
            // then o finds nothing left in its argument and takes the next one.
            for (qsizetype at = 1; at < arg.size(); ++at) {
                const QString spelled = QString("-") + arg.at(at);
                const BindOption *option = optionLettered(arg.at(at));
                if (!option)
                    throw qs::Error(QString("unknown option \"%1\"").arg(spelled));
                if (!option->takesValue()) {
                    tokens.append({option, QString(), spelled});
                    continue;
                }
                // A letter with a value ends the bundle: the rest is its value.
                const QString value =
                    at + 1 < arg.size() ? arg.mid(at + 1) : valueAfter(i, spelled);
                tokens.append({option, value, spelled});
                break;
            }
        }
    }
    return tokens;
}

// A fit says how pages meet a size, so it needs one.
void checkPageFit(const BindArguments &parsed, const qs::BookPageSize &pageSize) {
    if (parsed.pageFit && !pageSize.enabled())
        throw qs::Error("--page-fit needs a page size: give --page-size too");
}

// Checks what only the whole command line can show. A project returns before the output and source
// checks, which bookToBind makes once the book is read; a book that is only saved may lack both.
void checkComplete(const BindArguments &parsed) {
    const qsizetype sources = parsed.book.entries.size();
    if (const int row = qs::headingWithoutSource(parsed.book.entries); row >= 0)
        throw qs::Error(QString("--heading \"%1\" must come before a source")
                            .arg(parsed.book.entries[row].titleText));
    if (!parsed.project.isEmpty() && !parsed.saveProject.isEmpty())
        throw qs::Error("give either --project or --save-project, not both");
    // With a project the page size may come from the saved book, so bookToBind makes this check
    // after merging.
    if (parsed.project.isEmpty())
        checkPageFit(parsed, parsed.book.options.pageSize);
    if (!parsed.project.isEmpty()) {
        if (sources > 0)
            throw qs::Error("--project binds the book's own sources; give no others");
        return;
    }
    if (!parsed.saveProject.isEmpty())
        return;
    if (parsed.book.options.output.isEmpty())
        throw qs::Error("no output file given (-o)");
    if (!qs::hasAnySource(parsed.book))
        throw qs::Error("no source file given");
}
} // namespace

// Works on a copy: a given setting wins, the others stay as passed in. A depth of 3 given over a
// book with depth 2 and title "Index" yields depth 3 and "Index".
qs::ContentsOptions ContentsGiven::over(qs::ContentsOptions options) const {
    options.enabled = enabled.value_or(options.enabled);
    options.afterFirst = afterFirst.value_or(options.afterFirst);
    options.depth = depth.value_or(options.depth);
    options.title = title.value_or(options.title);
    options.numbers = numbers.value_or(options.numbers);
    return options;
}

qs::PageStamp StampGiven::over(qs::PageStamp stamp) const {
    // Tested first, so --no-stamp wins over --stamp in whatever order they were typed.
    if (none)
        return qs::PageStamp();
    if (pattern) {
        if (const QString problem = qs::stampPatternProblem(*pattern); !problem.isEmpty())
            throw qs::Error(problem);
        stamp.pattern = *pattern;
    }
    // Comes after the pattern is stored, so a pattern given here can enable a stamp the book
    // lacks. Side settings without a pattern from either place are refused rather than dropped
    // silently.
    if (!stamp.enabled()) {
        if (givenBesidePattern())
            throw qs::Error("--stamp-position, --stamp-size, --stamp-margin, --stamp-start, "
                            "--stamp-skip and --labels-follow-stamp need a stamp: give "
                            "--stamp PATTERN");
        return stamp;
    }
    // The call both judges the name and puts the position into stamp, which no other line here
    // does; the skip list below works the same way.
    if (position && !qs::stampPositionNamed(*position, stamp))
        throw qs::Error(QString("--stamp-position wants one of %1, not \"%2\"")
                            .arg(qs::stampPositionNames().join(", "), *position));
    stamp.size = size.value_or(stamp.size);
    stamp.margin = margin.value_or(stamp.margin);
    stamp.start = start.value_or(stamp.start);
    if (skip)
        if (const QString unknown = qs::stampSkipNamed(*skip, stamp); !unknown.isEmpty())
            throw qs::Error(QString("--stamp-skip wants cover, contents or blanks, split by "
                                    "commas, not \"%1\"")
                                .arg(unknown));
    stamp.labelsFollow = labelsFollow.value_or(stamp.labelsFollow);
    return stamp;
}

QString bindUsage() {
    return "Usage: quiresmith-bind [OPTIONS] -o OUTPUT.pdf [--heading TEXT]\n"
           "                       [--level N] [--title TITLE | --no-title] [--pages RANGES]\n"
           "                       [--depth N] SOURCE...\n"
           "       quiresmith-bind --project BOOK.quire [-o OUTPUT.pdf] [OPTIONS]\n"
           "       quiresmith-bind --save-project BOOK.quire [OPTIONS] SOURCE...\n"
           "Binds the SOURCE PDF files (one or more) into OUTPUT.pdf, in the order given, with\n"
           "one bookmark per source (its file name without extension, unless --title or\n"
           "--no-title comes right before it) and the source's own bookmarks nested under it.\n"
           "A long option's value may follow it or be joined with '=' (--pages=1-3); short\n"
           "options may be bundled (-fq, -fo OUTPUT.pdf).\n"
           "\n" +
           bindOptionsHelp() +
           "\n"
           "Exit status: 0 bound (or saved), 1 failed, 2 a command line it does not\n"
           "understand, 129, 130 or 143 stopped by SIGHUP, SIGINT or SIGTERM (nothing left\n"
           "behind).\n";
}

BindArguments parseBindArguments(const QStringList &args) {
    BindArguments parsed;
    qs::BookOptions &options = parsed.book.options;
    NextRow next;
    for (const Token &token : tokenize(args)) {
        if (!token.option) {
            next.addSource(parsed.book, token.value);
            continue;
        }
        // Recorded from the table row, so that readHeading can refuse source-only flags that are
        // waiting, and the end of parsing can tell that a flag was followed by no row.
        next.noteFlag(token.option->nextRow);
        token.option->read({parsed, options, next, token.value, token.spelled});
    }
    options.contents = parsed.contents.over(options.contents);
    // Returns before the checks below, so "--help" alone needs no source or output. An unknown
    // option or a bad value has already been refused by then.
    if (parsed.help || parsed.version)
        return parsed;
    // A project's stamp is known only once it is read (bookToBind).
    if (parsed.project.isEmpty())
        options.stamp = parsed.stamp.over(options.stamp);
    // A flag still waiting has no row to apply to, as in "a.pdf --title X".
    if (next.anyFlagGiven)
        throw qs::Error(nextRowFlags() + " must come before a source");
    checkComplete(parsed);
    return parsed;
}

qs::Book bookToBind(const BindArguments &args) {
    if (args.project.isEmpty())
        return args.book;
    qs::Book book = qs::readBookFile(args.project);
    // What the command line gives goes over what the book says.
    const qs::BookOptions &given = args.book.options;
    // An empty output, Assembler::None and PageMode::Default stand for "not given". The option
    // readers never return any of them, so a typed choice is not mistaken for a missing one.
    if (!given.output.isEmpty())
        book.options.output = given.output;
    if (given.assembler != qs::Assembler::None)
        book.options.assembler = given.assembler;
    if (given.pageMode != qs::PageMode::Default)
        book.options.pageMode = given.pageMode;
    // oddStarts and linearize can only be turned on from the command line. compact has an option
    // for each direction, so it needs an optional to tell "off" from "not given".
    book.options.oddStarts = book.options.oddStarts || given.oddStarts;
    book.options.compact = args.compact.value_or(book.options.compact);
    book.options.linearize = book.options.linearize || given.linearize;
    if (given.pageLabels.has_value())
        book.options.pageLabels = given.pageLabels;
    book.options.imagePage = args.imagePage.value_or(book.options.imagePage);
    book.options.pageSize.size = args.pageSize.value_or(book.options.pageSize.size);
    book.options.pageSize.fit = args.pageFit.value_or(book.options.pageSize.fit);
    // Judged on the merged size, so --page-fit alone passes when the book has a page size.
    checkPageFit(args, book.options.pageSize);
    qs::DocumentProperties &properties = book.options.properties;
    // Each pair holds a pointer into the book, so the assignment changes the book itself. An empty
    // text leaves the book's own property in place.
    for (auto [field, value] : {std::pair{&properties.title, given.properties.title},
                                {&properties.author, given.properties.author},
                                {&properties.subject, given.properties.subject},
                                {&properties.keywords, given.properties.keywords}})
        if (!value.isEmpty())
            *field = value;
    // Takes args.contents rather than given.contents: the latter already has defaults filled in
    // and would overwrite the book's own values.
    book.options.contents = args.contents.over(book.options.contents);
    book.options.stamp = args.stamp.over(book.options.stamp);
    if (book.options.output.isEmpty())
        throw qs::Error(
            QString("The book \"%1\" names no output file; give one with -o.").arg(args.project));
    if (!qs::hasAnySource(book))
        throw qs::Error(
            QString("The book \"%1\" has no sources; a Run needs one or more.").arg(args.project));
    return book;
}
