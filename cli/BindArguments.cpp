#include "cli/BindArguments.h"

#include "core/book/BookJson.h"
#include "core/book/Headings.h"
#include "core/book/Levels.h"
#include "core/book/PageRanges.h"
#include "core/names/FileNames.h"
#include "core/platform/Error.h"

#include <QDir>

namespace {
// The options, as getopt_long knows them: a short letter (or none), the long name and
// whether a value follows.
struct OptionSpec {
    QChar shortName;
    QString longName;
    bool takesValue = false;
};

const QList<OptionSpec> &optionSpecs() {
    static const QList<OptionSpec> specs = {
        {'o', "output", true},
        {'f', "force", false},
        {'q', "quiet", false},
        {'h', "help", false},
        {'j', "jobs", true},
        {{}, "version", false},
        {{}, "title", true},
        {{}, "no-title", false},
        {{}, "pages", true},
        {{}, "level", true},
        {{}, "depth", true},
        {{}, "heading", true},
        {{}, "assembler", true},
        {{}, "page-mode", true},
        {{}, "odd-starts", false},
        {{}, "no-page-labels", false},
        {{}, "image-page", true},
        {{}, "compact", false},
        {{}, "no-compact", false},
        {{}, "linearize", false},
        {{}, "doc-title", true},
        {{}, "doc-author", true},
        {{}, "doc-subject", true},
        {{}, "doc-keywords", true},
        {{}, "contents", false},
        {{}, "no-contents", false},
        {{}, "contents-after-first", false},
        {{}, "contents-depth", true},
        {{}, "contents-title", true},
        {{}, "contents-numbers", true},
        {{}, "stamp", true},
        {{}, "stamp-position", true},
        {{}, "stamp-size", true},
        {{}, "stamp-margin", true},
        {{}, "stamp-start", true},
        {{}, "stamp-skip", true},
        {{}, "labels-follow-stamp", false},
        {{}, "no-stamp", false},
        {{}, "project", true},
        {{}, "save-project", true},
        {{}, "pdftk", true},
        {{}, "mupdf", true},
        {{}, "outline", true},
        {{}, "password-file", true},
        {{}, "img2pdf", true},
    };
    return specs;
}

// One argument as read: an option by its long name with its value, or a source (an
// empty name). `spelled` is how the user wrote the option, for messages.
struct Token {
    QString name;
    QString value;
    QString spelled;
};

const OptionSpec *specNamed(const QString &longName) {
    for (const OptionSpec &spec : optionSpecs())
        if (spec.longName == longName)
            return &spec;
    return nullptr;
}

const OptionSpec *specLettered(QChar letter) {
    for (const OptionSpec &spec : optionSpecs())
        if (!spec.shortName.isNull() && spec.shortName == letter)
            return &spec;
    return nullptr;
}

// Splits the arguments as getopt_long does: "--name=value" and "--name value", bundled
// letters ("-fq"), a letter's value in the same argument ("-oout.pdf") or the next,
// "--" ending the options and "-" a source. Every argument is read before any is acted
// on, so an unknown option is refused wherever it stands.
QList<Token> tokenize(const QStringList &args) {
    QList<Token> tokens;
    bool optionsEnded = false;
    const auto valueAfter = [&](qsizetype &i, const QString &spelled) {
        if (i + 1 >= args.size())
            throw qs::Error(QString("%1 needs a value").arg(spelled));
        return args[++i];
    };
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (optionsEnded || !arg.startsWith('-') || arg == "-") {
            tokens.append({QString(), arg, arg});
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg.startsWith("--")) {
            const qsizetype equals = arg.indexOf('=');
            const QString spelled = equals < 0 ? arg : arg.left(equals);
            const OptionSpec *spec = specNamed(spelled.mid(2));
            if (!spec)
                throw qs::Error(QString("unknown option \"%1\"").arg(spelled));
            if (!spec->takesValue && equals >= 0)
                throw qs::Error(QString("%1 takes no value").arg(spelled));
            const QString value = !spec->takesValue ? QString()
                                  : equals >= 0     ? arg.mid(equals + 1)
                                                    : valueAfter(i, spelled);
            tokens.append({spec->longName, value, spelled});
        } else {
            for (qsizetype at = 1; at < arg.size(); ++at) {
                const QString spelled = QString("-") + arg.at(at);
                const OptionSpec *spec = specLettered(arg.at(at));
                if (!spec)
                    throw qs::Error(QString("unknown option \"%1\"").arg(spelled));
                if (!spec->takesValue) {
                    tokens.append({spec->longName, QString(), spelled});
                    continue;
                }
                // A letter with a value ends the bundle: the rest is its value.
                const QString value =
                    at + 1 < arg.size() ? arg.mid(at + 1) : valueAfter(i, spelled);
                tokens.append({spec->longName, value, spelled});
                break;
            }
        }
    }
    return tokens;
}

QString absolute(const QString &path) {
    return qs::absolutePathIn(QDir::currentPath(), path);
}

qs::Assembler assemblerNamed(const QString &name) {
    if (name == "pdftk")
        return qs::Assembler::Pdftk;
    if (name == "mupdf")
        return qs::Assembler::MuPDFTool;
    throw qs::Error(QString("unknown assembler \"%1\" (pdftk or mupdf)").arg(name));
}

qs::PageMode pageModeNamed(const QString &mode) {
    if (mode == "outlines")
        return qs::PageMode::Outlines;
    if (mode == "none")
        return qs::PageMode::None;
    throw qs::Error(QString("unknown page mode \"%1\" (outlines or none)").arg(mode));
}

qs::ImagePage imagePageNamed(const QString &page) {
    if (page == "image")
        return qs::ImagePage::Image;
    if (page == "a4")
        return qs::ImagePage::A4;
    if (page == "letter")
        return qs::ImagePage::Letter;
    throw qs::Error(QString("unknown image page \"%1\" (a4, letter or image)").arg(page));
}

// The ranges as typed, once they parse: the book keeps the user's own text.
QString pageRangesGiven(const QString &text) {
    if (const QString problem = qs::parsePageRanges(text).error; !problem.isEmpty())
        throw qs::Error(QString("--pages \"%1\": %2").arg(text, problem));
    return text;
}

int jobsNamed(const QString &value) {
    bool ok = false;
    const int jobs = value.toInt(&ok);
    if (!ok || jobs < 1)
        throw qs::Error(QString("--jobs wants a whole number of 1 or more, not \"%1\"").arg(value));
    return jobs;
}

int wholeNumberFor(const QString &option, const QString &value, int least) {
    bool ok = false;
    const int number = value.toInt(&ok);
    if (!ok || number < least)
        throw qs::Error(QString("%1 wants a whole number of %2 or more, not \"%3\"")
                            .arg(option)
                            .arg(least)
                            .arg(value));
    return number;
}

qs::ContentsNumbers contentsNumbersNamed(const QString &value) {
    if (value == "auto")
        return qs::ContentsNumbers::Auto;
    if (value == "labels")
        return qs::ContentsNumbers::Labels;
    if (value == "pages")
        return qs::ContentsNumbers::Pages;
    throw qs::Error(QString("unknown contents numbers \"%1\" (labels, pages or auto)").arg(value));
}

// The output exactly as named, made absolute. Standard output and folders are refused
// here, while the name is still as typed: a trailing slash is gone once it is absolute.
QString outputNamed(const QString &spelled, const QString &value) {
    if (value.isEmpty())
        throw qs::Error(QString("%1 needs a file name").arg(spelled));
    if (value == "-")
        throw qs::Error(QString("%1 -: the output cannot go to standard output; give a file "
                                "name")
                            .arg(spelled));
    if (value.endsWith('/'))
        throw qs::Error(QString("%1 \"%2\" names a folder; give a file name").arg(spelled, value));
    return absolute(value);
}

int contentsDepthNamed(const QString &value) {
    bool ok = false;
    const int depth = value.toInt(&ok);
    if (!ok || depth < 1 || depth > qs::ContentsOptions::kDeepest)
        throw qs::Error(QString("--contents-depth wants a whole number from 1 to %1, not \"%2\"")
                            .arg(qs::ContentsOptions::kDeepest)
                            .arg(value));
    return depth;
}

double pointsFor(const QString &option, const QString &value, double least, double most) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !(number >= least && number <= most))
        throw qs::Error(QString("%1 wants a number of points from %2 to %3, not \"%4\"")
                            .arg(option)
                            .arg(least)
                            .arg(most)
                            .arg(value));
    return number;
}

qint64 stampStartNamed(const QString &value) {
    bool ok = false;
    const qint64 start = value.toLongLong(&ok);
    if (!ok || start < 0 || start > qs::PageStamp::kLargestStart)
        throw qs::Error(QString("--stamp-start wants a whole number from 0 to %1, not \"%2\"")
                            .arg(qs::PageStamp::kLargestStart)
                            .arg(value));
    return start;
}

// The settings that apply to the next source, given before it.
struct NextSource {
    std::optional<qs::TitleKind> titleKind;
    QString titleText;
    std::optional<QString> pages;
    std::optional<int> level;
    std::optional<int> depth;

    bool given() const { return titleKind.has_value() || pages.has_value() || level || depth; }
    // What only a source takes: a heading has no file, title kind or bookmarks of its own.
    bool givenForSource() const { return titleKind.has_value() || pages.has_value() || depth; }
    qs::BookEntry entryFor(const QString &path) const {
        qs::BookEntry entry =
            qs::sourceEntry(path, titleKind.value_or(qs::TitleKind::FileName), titleText);
        entry.pages = pages.value_or(QString());
        entry.level = level.value_or(1);
        entry.depth = depth.value_or(qs::kAllLevels);
        return entry;
    }
};

// Adds the row, refusing a level the rows above do not allow: the outline would not be
// the one the command line describes.
void appendRow(qs::Book &book, const qs::BookEntry &entry, const QString &named) {
    const int highest = qs::highestLevelAt(qs::levelsOf(book.entries), int(book.entries.size()));
    if (entry.level > highest)
        throw qs::Error(QString("--level %1 before %2: the first row's level is 1 and a row's "
                                "level is at most one more than the row above it (here %3)")
                            .arg(entry.level)
                            .arg(named)
                            .arg(highest));
    book.entries.append(entry);
}

void checkComplete(const BindArguments &parsed) {
    const qsizetype sources = parsed.book.entries.size();
    if (const int row = qs::headingWithoutSource(parsed.book.entries); row >= 0)
        throw qs::Error(QString("--heading \"%1\" must come before a source")
                            .arg(parsed.book.entries[row].titleText));
    if (!parsed.project.isEmpty() && !parsed.saveProject.isEmpty())
        throw qs::Error("give either --project or --save-project, not both");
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

qs::ContentsOptions ContentsGiven::over(qs::ContentsOptions options) const {
    options.enabled = enabled.value_or(options.enabled);
    options.afterFirst = afterFirst.value_or(options.afterFirst);
    options.depth = depth.value_or(options.depth);
    options.title = title.value_or(options.title);
    options.numbers = numbers.value_or(options.numbers);
    return options;
}

qs::PageStamp StampGiven::over(qs::PageStamp stamp) const {
    if (none)
        return qs::PageStamp();
    if (pattern) {
        if (const QString problem = qs::stampPatternProblem(*pattern); !problem.isEmpty())
            throw qs::Error(problem);
        stamp.pattern = *pattern;
    }
    if (!stamp.enabled()) {
        if (givenBesidePattern())
            throw qs::Error("--stamp-position, --stamp-size, --stamp-margin, --stamp-start, "
                            "--stamp-skip and --labels-follow-stamp need a stamp: give "
                            "--stamp PATTERN");
        return stamp;
    }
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
           "\n"
           "  -o, --output FILE      the bound file, written under exactly that name (- for\n"
           "                         standard output is refused); an existing file is kept\n"
           "                         unless --force\n"
           "  -f, --force            replace an existing output file\n"
           "  -q, --quiet            nothing on success: no progress line, no output name\n"
           "  --title TEXT           the bookmark title of the next source\n"
           "  --no-title             the next source gets no bookmark of its own\n"
           "  --pages RANGES         the pages of the next source, in order: N, A-B, A-, -B,\n"
           "                         last (or end), B-A in reverse, split by commas\n"
           "                         (default: every page)\n"
           "  --heading TEXT         a heading: a bookmark of that title, with no file, that\n"
           "                         points at the first page of the next source\n"
           "  --level N              the outline level of the next source or heading: 1 (the\n"
           "                         default) at the top, at most one more than the row\n"
           "                         before it\n"
           "  --depth N              how many levels of the next source's own bookmarks are\n"
           "                         kept (default: all; 0: none)\n"
           "  --assembler NAME       pdftk or mupdf (default: the window's setting)\n"
           "  --page-mode MODE       outlines (show the bookmark pane) or none\n"
           "  --odd-starts           start every source on an odd page: a blank page after\n"
           "                         each source of an odd page count but the last\n"
           "  --no-page-labels       no page labels in the output (by default every page\n"
           "                         keeps the label it has in its source)\n"
           "  --image-page PAPER     the pages of image sources: image (the default: the\n"
           "                         image's own size at its resolution, 96 dpi when it\n"
           "                         has none), a4 or letter (the image fitted and centred)\n"
           "  --compact              a smaller output: a font or image that several\n"
           "                         sources share stored once, small objects packed\n"
           "                         together (one more full write of the output)\n"
           "  --no-compact           no compact write, also for a book that asks for one\n"
           "  --linearize            optimise the output for the web (fast web view)\n"
           "  --doc-title TEXT, --doc-author TEXT, --doc-subject TEXT, --doc-keywords TEXT\n"
           "                         the output's document properties\n"
           "  --contents             a contents page at the front: the outline down to a\n"
           "                         depth, each entry with its page, each line a link\n"
           "  --contents-after-first the contents page after the first source (a cover)\n"
           "  --contents-depth N     the levels the contents list (default: 2)\n"
           "  --contents-title TEXT  the contents page's heading and bookmark (default:\n"
           "                         Contents)\n"
           "  --contents-numbers WHICH\n"
           "                         what the contents print beside an entry: labels (the\n"
           "                         page labels), pages (the page's number in the output)\n"
           "                         or auto (the default: the labels when each names one\n"
           "                         page alone, else the numbers); each --contents-*\n"
           "                         option implies --contents\n"
           "  --no-contents          no contents page, whatever the book says\n"
           "  --stamp PATTERN        print a stamp on every page: text with the fields\n"
           "                         {page} (the page's number in the output), {label} (its\n"
           "                         label, else its number), {total} (the pages), {source}\n"
           "                         (its source's title), {n} or {n:6} (a counter of the\n"
           "                         stamped pages, zero-padded to 6 digits); {{ and }}\n"
           "                         print braces. With a stamp the contents page prints\n"
           "                         what the stamp prints on each entry's page\n"
           "  --stamp-position WHERE top-left, top-center, top-right, top-outer,\n"
           "                         top-inner or the same with bottom- (default:\n"
           "                         bottom-center); outer and inner alternate for\n"
           "                         two-sided printing\n"
           "  --stamp-size POINTS    the stamp's font size, 4 to 72 (default: 10)\n"
           "  --stamp-margin POINTS  from the edge of the visible page (default: 24)\n"
           "  --stamp-start N        the counter's first value (default: 1)\n"
           "  --stamp-skip PAGES     pages without a stamp, split by commas: cover (the\n"
           "                         first source), contents, blanks (those of\n"
           "                         --odd-starts); the counter skips them too\n"
           "  --labels-follow-stamp  each stamped page's label becomes its stamp, so the\n"
           "                         viewer, the contents and the paper agree\n"
           "  --no-stamp             no stamp, whatever the book says\n"
           "  -j, --jobs N           at most N tool runs at once (default: one per core;\n"
           "                         1 runs them one after the other, in list order)\n"
           "  --project BOOK.quire   bind a saved book: its sources, titles, options and\n"
           "                         output file (unless -o gives another)\n"
           "  --save-project BOOK.quire\n"
           "                         write the book that the other arguments describe and\n"
           "                         bind nothing\n"
           "  --pdftk PATH, --mupdf PATH, --outline PATH, --img2pdf PATH\n"
           "                         the executors (default: the window's settings, else\n"
           "                         pdftk and img2pdf on PATH and the tools beside this\n"
           "                         program)\n"
           "  --password-file FILE   the password for sources that need one: the first line\n"
           "                         of FILE (never stored in a book)\n"
           "  -h, --help             this text\n"
           "  --version              the version\n"
           "\n"
           "Exit status: 0 bound (or saved), 1 failed, 2 a command line it does not\n"
           "understand, 129, 130 or 143 stopped by SIGHUP, SIGINT or SIGTERM (nothing left\n"
           "behind).\n";
}

BindArguments parseBindArguments(const QStringList &args) {
    BindArguments parsed;
    qs::BookOptions &options = parsed.book.options;
    NextSource next;
    for (const Token &token : tokenize(args)) {
        const QString &name = token.name;
        const QString &value = token.value;
        if (name.isEmpty()) {
            appendRow(parsed.book, next.entryFor(absolute(value)), QString("\"%1\"").arg(value));
            next = NextSource();
        } else if (name == "help") {
            parsed.help = true;
        } else if (name == "version") {
            parsed.version = true;
        } else if (name == "output") {
            options.output = outputNamed(token.spelled, value);
        } else if (name == "force") {
            parsed.force = true;
        } else if (name == "quiet") {
            parsed.quiet = true;
        } else if (name == "title") {
            next.titleKind = qs::TitleKind::Text;
            next.titleText = value;
        } else if (name == "no-title") {
            next.titleKind = qs::TitleKind::None;
        } else if (name == "pages") {
            next.pages = pageRangesGiven(value);
        } else if (name == "level") {
            next.level = wholeNumberFor(token.spelled, value, 1);
        } else if (name == "depth") {
            next.depth = wholeNumberFor(token.spelled, value, 0);
        } else if (name == "heading") {
            if (qs::isBlankTitle(value))
                throw qs::Error("--heading needs a title");
            if (next.givenForSource())
                throw qs::Error("--title, --no-title, --pages and --depth must come before a "
                                "source, not before --heading");
            appendRow(parsed.book, qs::headingEntry(value, next.level.value_or(1)),
                      QString("--heading \"%1\"").arg(value));
            next = NextSource();
        } else if (name == "assembler") {
            options.assembler = assemblerNamed(value);
        } else if (name == "page-mode") {
            options.pageMode = pageModeNamed(value);
        } else if (name == "odd-starts") {
            options.oddStarts = true;
        } else if (name == "no-page-labels") {
            options.pageLabels = false;
        } else if (name == "image-page") {
            parsed.imagePage = options.imagePage = imagePageNamed(value);
        } else if (name == "compact" || name == "no-compact") {
            parsed.compact = options.compact = name == "compact";
        } else if (name == "linearize") {
            options.linearize = true;
        } else if (name == "doc-title") {
            options.properties.title = value;
        } else if (name == "doc-author") {
            options.properties.author = value;
        } else if (name == "doc-subject") {
            options.properties.subject = value;
        } else if (name == "doc-keywords") {
            options.properties.keywords = value;
        } else if (name == "contents") {
            parsed.contents.enabled = true;
        } else if (name == "no-contents") {
            parsed.contents.enabled = false;
        } else if (name == "contents-after-first") {
            parsed.contents.enabled = true;
            parsed.contents.afterFirst = true;
        } else if (name == "contents-depth") {
            parsed.contents.enabled = true;
            parsed.contents.depth = contentsDepthNamed(value);
        } else if (name == "contents-title") {
            parsed.contents.enabled = true;
            parsed.contents.title = value;
        } else if (name == "contents-numbers") {
            parsed.contents.enabled = true;
            parsed.contents.numbers = contentsNumbersNamed(value);
        } else if (name == "stamp") {
            parsed.stamp.pattern = value;
        } else if (name == "stamp-position") {
            parsed.stamp.position = value;
        } else if (name == "stamp-size") {
            parsed.stamp.size =
                pointsFor(token.spelled, value, qs::PageStamp::kSmallest, qs::PageStamp::kLargest);
        } else if (name == "stamp-margin") {
            parsed.stamp.margin = pointsFor(token.spelled, value, 0, qs::PageStamp::kWidestMargin);
        } else if (name == "stamp-start") {
            parsed.stamp.start = stampStartNamed(value);
        } else if (name == "stamp-skip") {
            parsed.stamp.skip = value;
        } else if (name == "labels-follow-stamp") {
            parsed.stamp.labelsFollow = true;
        } else if (name == "no-stamp") {
            parsed.stamp.none = true;
        } else if (name == "password-file") {
            if (value.isEmpty())
                throw qs::Error(QString("%1 needs a file name").arg(token.spelled));
            parsed.passwordFile = absolute(value);
        } else if (name == "jobs") {
            parsed.jobs = jobsNamed(value);
        } else if (name == "project") {
            parsed.project = absolute(value);
        } else if (name == "save-project") {
            parsed.saveProject = absolute(value);
        } else if (name == "pdftk") {
            parsed.pdftkPath = absolute(value);
        } else if (name == "mupdf") {
            parsed.muPDFToolPath = absolute(value);
        } else if (name == "outline") {
            parsed.outlinePath = absolute(value);
        } else if (name == "img2pdf") {
            parsed.img2pdfPath = absolute(value);
        } else {
            // The table names an option that has no meaning here: a slip of ours.
            throw qs::Error(QString("unknown option \"%1\"").arg(token.spelled));
        }
    }
    options.contents = parsed.contents.over(options.contents);
    if (parsed.help || parsed.version)
        return parsed;
    // A project's stamp is known only once it is read (bookToBind).
    if (parsed.project.isEmpty())
        options.stamp = parsed.stamp.over(options.stamp);
    if (next.given())
        throw qs::Error(
            "--title, --no-title, --pages, --level and --depth must come before a source");
    checkComplete(parsed);
    return parsed;
}

qs::Book bookToBind(const BindArguments &args) {
    if (args.project.isEmpty())
        return args.book;
    qs::Book book = qs::readBookFile(args.project);
    // What the command line gives goes over what the book says.
    const qs::BookOptions &given = args.book.options;
    if (!given.output.isEmpty())
        book.options.output = given.output;
    if (given.assembler != qs::Assembler::None)
        book.options.assembler = given.assembler;
    if (given.pageMode != qs::PageMode::Default)
        book.options.pageMode = given.pageMode;
    book.options.oddStarts = book.options.oddStarts || given.oddStarts;
    book.options.compact = args.compact.value_or(book.options.compact);
    book.options.linearize = book.options.linearize || given.linearize;
    if (given.pageLabels.has_value())
        book.options.pageLabels = given.pageLabels;
    book.options.imagePage = args.imagePage.value_or(book.options.imagePage);
    qs::DocumentProperties &properties = book.options.properties;
    for (auto [field, value] : {std::pair{&properties.title, given.properties.title},
                                {&properties.author, given.properties.author},
                                {&properties.subject, given.properties.subject},
                                {&properties.keywords, given.properties.keywords}})
        if (!value.isEmpty())
            *field = value;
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
