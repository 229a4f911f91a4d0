#include "cli/BindArguments.h"

#include "core/book/BookJson.h"
#include "core/book/Headings.h"
#include "core/book/Levels.h"
#include "core/book/PageRanges.h"
#include "core/names/FileNames.h"
#include "core/platform/Error.h"

#include <QDir>

namespace {
QString takeValue(const QStringList &args, qsizetype &i) {
    if (i + 1 >= args.size())
        throw qs::Error(QString("%1 needs a value").arg(args[i]));
    return args[++i];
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

int contentsDepthNamed(const QString &value) {
    bool ok = false;
    const int depth = value.toInt(&ok);
    if (!ok || depth < 1 || depth > qs::ContentsOptions::kDeepest)
        throw qs::Error(QString("--contents-depth wants a whole number from 1 to %1, not \"%2\"")
                            .arg(qs::ContentsOptions::kDeepest)
                            .arg(value));
    return depth;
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
    if (!qs::hasEnoughSources(parsed.book))
        throw qs::Error("give at least two source files");
}
} // namespace

qs::ContentsOptions ContentsGiven::over(qs::ContentsOptions options) const {
    options.enabled = enabled.value_or(options.enabled);
    options.afterFirst = afterFirst.value_or(options.afterFirst);
    options.depth = depth.value_or(options.depth);
    options.title = title.value_or(options.title);
    return options;
}

QString bindUsage() {
    return "Usage: quiresmith-bind [OPTIONS] -o OUTPUT.pdf [--heading TEXT]\n"
           "                       [--level N] [--title TITLE | --no-title] [--pages RANGES]\n"
           "                       [--depth N] SOURCE...\n"
           "       quiresmith-bind --project BOOK.quire [-o OUTPUT.pdf] [OPTIONS]\n"
           "       quiresmith-bind --save-project BOOK.quire [OPTIONS] SOURCE...\n"
           "Binds the SOURCE PDF files into OUTPUT.pdf, in the order given, with one bookmark\n"
           "per source (its file name without extension, unless --title or --no-title\n"
           "comes right before it) and the source's own bookmarks nested under it.\n"
           "\n"
           "  -o, --output FILE      the bound file; an existing file is kept unless --force\n"
           "  -f, --force            replace an existing output file\n"
           "  -q, --quiet            no progress line on a terminal\n"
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
           "  --doc-title TEXT, --doc-author TEXT, --doc-subject TEXT, --doc-keywords TEXT\n"
           "                         the output's document properties\n"
           "  --contents             a contents page at the front: the outline down to a\n"
           "                         depth, each entry with its page, each line a link\n"
           "  --contents-after-first the contents page after the first source (a cover)\n"
           "  --contents-depth N     the levels the contents list (default: 2)\n"
           "  --contents-title TEXT  the contents page's heading and bookmark (default:\n"
           "                         Contents); each --contents-* option implies --contents\n"
           "  --no-contents          no contents page, whatever the book says\n"
           "  -j, --jobs N           at most N tool runs at once (default: one per core;\n"
           "                         1 runs them one after the other, in list order)\n"
           "  --project BOOK.quire   bind a saved book: its sources, titles, options and\n"
           "                         output file (unless -o gives another)\n"
           "  --save-project BOOK.quire\n"
           "                         write the book that the other arguments describe and\n"
           "                         bind nothing\n"
           "  --pdftk PATH, --mupdf PATH, --outline PATH\n"
           "                         the executors (default: the window's settings, else\n"
           "                         /usr/bin/pdftk and the tools beside this program)\n"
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
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (optionsEnded || !arg.startsWith('-') || arg == "-") {
            appendRow(parsed.book, next.entryFor(absolute(arg)), QString("\"%1\"").arg(arg));
            next = NextSource();
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            parsed.help = true;
        } else if (arg == "--version") {
            parsed.version = true;
        } else if (arg == "-o" || arg == "--output") {
            options.output = absolute(takeValue(args, i));
        } else if (arg == "-f" || arg == "--force") {
            parsed.force = true;
        } else if (arg == "-q" || arg == "--quiet") {
            parsed.quiet = true;
        } else if (arg == "--title") {
            next.titleKind = qs::TitleKind::Text;
            next.titleText = takeValue(args, i);
        } else if (arg == "--no-title") {
            next.titleKind = qs::TitleKind::None;
        } else if (arg == "--pages") {
            next.pages = pageRangesGiven(takeValue(args, i));
        } else if (arg == "--level") {
            next.level = wholeNumberFor(arg, takeValue(args, i), 1);
        } else if (arg == "--depth") {
            next.depth = wholeNumberFor(arg, takeValue(args, i), 0);
        } else if (arg == "--heading") {
            const QString title = takeValue(args, i);
            if (title.trimmed().isEmpty())
                throw qs::Error("--heading needs a title");
            if (next.givenForSource())
                throw qs::Error("--title, --no-title, --pages and --depth must come before a "
                                "source, not before --heading");
            appendRow(parsed.book, qs::headingEntry(title, next.level.value_or(1)),
                      QString("--heading \"%1\"").arg(title));
            next = NextSource();
        } else if (arg == "--assembler") {
            options.assembler = assemblerNamed(takeValue(args, i));
        } else if (arg == "--page-mode") {
            options.pageMode = pageModeNamed(takeValue(args, i));
        } else if (arg == "--odd-starts") {
            options.oddStarts = true;
        } else if (arg == "--no-page-labels") {
            parsed.noPageLabels = true;
        } else if (arg == "--doc-title") {
            options.properties.title = takeValue(args, i);
        } else if (arg == "--doc-author") {
            options.properties.author = takeValue(args, i);
        } else if (arg == "--doc-subject") {
            options.properties.subject = takeValue(args, i);
        } else if (arg == "--doc-keywords") {
            options.properties.keywords = takeValue(args, i);
        } else if (arg == "--contents") {
            parsed.contents.enabled = true;
        } else if (arg == "--no-contents") {
            parsed.contents.enabled = false;
        } else if (arg == "--contents-after-first") {
            parsed.contents.enabled = true;
            parsed.contents.afterFirst = true;
        } else if (arg == "--contents-depth") {
            parsed.contents.enabled = true;
            parsed.contents.depth = contentsDepthNamed(takeValue(args, i));
        } else if (arg == "--contents-title") {
            parsed.contents.enabled = true;
            parsed.contents.title = takeValue(args, i);
        } else if (arg == "-j" || arg == "--jobs") {
            parsed.jobs = jobsNamed(takeValue(args, i));
        } else if (arg == "--project") {
            parsed.project = absolute(takeValue(args, i));
        } else if (arg == "--save-project") {
            parsed.saveProject = absolute(takeValue(args, i));
        } else if (arg == "--pdftk") {
            parsed.pdftkPath = absolute(takeValue(args, i));
        } else if (arg == "--mupdf") {
            parsed.muPDFToolPath = absolute(takeValue(args, i));
        } else if (arg == "--outline") {
            parsed.outlinePath = absolute(takeValue(args, i));
        } else {
            throw qs::Error(QString("unknown option \"%1\"").arg(arg));
        }
    }
    options.contents = parsed.contents.over(options.contents);
    if (parsed.help || parsed.version)
        return parsed;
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
    qs::DocumentProperties &properties = book.options.properties;
    for (auto [field, value] : {std::pair{&properties.title, given.properties.title},
                                {&properties.author, given.properties.author},
                                {&properties.subject, given.properties.subject},
                                {&properties.keywords, given.properties.keywords}})
        if (!value.isEmpty())
            *field = value;
    book.options.contents = args.contents.over(book.options.contents);
    if (book.options.output.isEmpty())
        throw qs::Error(
            QString("The book \"%1\" names no output file; give one with -o.").arg(args.project));
    if (!qs::hasEnoughSources(book))
        throw qs::Error(
            QString("The book \"%1\" has fewer than two sources; a Run needs two or more.")
                .arg(args.project));
    return book;
}
