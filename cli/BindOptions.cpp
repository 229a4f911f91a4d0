/*
 * Holds the table of command line options and what is derived from it: lookup by name or letter,
 * the --help text, the flag lists used in messages and a test for text values. Each row pairs an
 * option's names with a reader, which checks the value and stores it in the parsed arguments, the
 * book's options or the settings waiting for the next row. The parser finds a row with optionNamed
 * or optionLettered, then calls its reader with an OptionReading. Help and flag lists follow the
 * table's order.
 */
#include "cli/BindOptions.h"

#include "core/book/Headings.h"
#include "core/book/PageRanges.h"
#include "core/names/FileNames.h"
#include "core/platform/Error.h"

#include <QDir>

namespace {
// The value readers: each refuses a value that makes no sense with a message naming the
// option.

QString absolute(const QString &path) {
    // Resolves a relative path against the folder that is current while the options are read, so a
    // later change of folder does not alter what it names.
    return qs::absolutePathIn(QDir::currentPath(), path);
}

// Matches exactly, letter case included, so "PDFTK" is refused. Assembler::None cannot be named,
// which lets bookToBind take it to mean that no assembler was given.
qs::Assembler assemblerNamed(const QString &name) {
    if (name == "pdftk")
        return qs::Assembler::Pdftk;
    if (name == "mupdf")
        return qs::Assembler::MuPDFTool;
    throw qs::Error(QString("unknown assembler \"%1\" (pdftk or mupdf)").arg(name));
}

// "none" is a real choice, PageMode::None, and differs from PageMode::Default, which no name
// yields and which bookToBind reads as "not given".
qs::PageMode pageModeNamed(const QString &mode) {
    if (mode == "outlines")
        return qs::PageMode::Outlines;
    if (mode == "none")
        return qs::PageMode::None;
    throw qs::Error(QString("unknown page mode \"%1\" (outlines or none)").arg(mode));
}

// Every result can be typed, the default "image" too, so no value is free to mean "not given".
// That is why the table also stores the result in the optional args.imagePage: "--image-page
// image" can then override a saved book's a4.
qs::ImagePage imagePageNamed(const QString &page) {
    if (page == "image")
        return qs::ImagePage::Image;
    if (page == "a4")
        return qs::ImagePage::A4;
    if (page == "letter")
        return qs::ImagePage::Letter;
    throw qs::Error(QString("unknown image page \"%1\" (a4, letter or image)").arg(page));
}

// The size as the book keeps it, once it is one.
QString pageSizeNamed(const QString &value) {
    // The parsed size is used only for its error; the book stores the size as text, in the form
    // pageSizeText gives it.
    if (const QString problem = qs::parsePageSize(value).error; !problem.isEmpty())
        throw qs::Error("--page-size " + problem);
    return qs::pageSizeText(value);
}

// Adds the error message to the lookup of the same name in qs, which returns an empty optional for
// an unknown fit. The qs:: in the call is needed: without it the function would call itself.
qs::PageFit pageFitNamed(const QString &value) {
    if (const std::optional<qs::PageFit> fit = qs::pageFitNamed(value))
        return *fit;
    throw qs::Error(QString("unknown page fit \"%1\" (shrink, fit or fill)").arg(value));
}

// The ranges as typed, once they parse: the book keeps the user's own text.
QString pageRangesGiven(const QString &text) {
    // The parser's message is put behind the option and the typed text, so the user sees which of
    // several --pages is meant.
    if (const QString problem = qs::parsePageRanges(text).error; !problem.isEmpty())
        throw qs::Error(QString("--pages \"%1\": %2").arg(text, problem));
    return text;
}

// Degrees clockwise, any multiple of 90 (-90 is 270), kept as 0 to 270.
int pageTurnNamed(const QString &value) {
    // ok turns false for text that is no number and for one too large for an int, so both end in
    // the same message as 45, which is no multiple of 90.
    bool ok = false;
    const int degrees = value.trimmed().toInt(&ok);
    if (!ok || degrees % 90 != 0)
        throw qs::Error(
            QString("--rotate \"%1\": pages turn by 90 degrees: 0, 90, 180 or 270").arg(value));
    // The remainder drops full turns but keeps the sign: 450 becomes 90 and -90 stays -90, which
    // turnedBy then brings to 270.
    return qs::turnedBy(0, degrees % 360);
}

// Refuses 0, although BindArguments::jobs uses 0 for one run per core: that value is reached by
// leaving the option out.
int jobsNamed(const QString &value) {
    bool ok = false;
    const int jobs = value.toInt(&ok);
    if (!ok || jobs < 1)
        throw qs::Error(QString("--jobs wants a whole number of 1 or more, not \"%1\"").arg(value));
    return jobs;
}

// Shared by --level with a least of 1 and --depth with a least of 0, where 0 keeps none of the
// source's own bookmarks. The option comes in as the user spelled it, for the message.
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

// "auto" can be typed although it is the default, so that it can override a saved book that asks
// for labels or pages; ContentsGiven keeps it apart from "not given" with an optional.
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
    // Reached by "--output=", where the value is present but empty. Refusing it also keeps an
    // empty output free to mean "not given" in checkComplete and bookToBind.
    if (value.isEmpty())
        throw qs::Error(QString("%1 needs a file name").arg(spelled));
    // Must come before the path is made absolute, as "-" would then look like an ordinary file
    // name in the current folder. To write a file of that name, "./-" passes this test.
    if (value == "-")
        throw qs::Error(QString("%1 -: the output cannot go to standard output; give a file "
                                "name")
                            .arg(spelled));
    if (value.endsWith('/'))
        throw qs::Error(QString("%1 \"%2\" names a folder; give a file name").arg(spelled, value));
    return absolute(value);
}

QString passwordFileNamed(const QString &spelled, const QString &value) {
    // Only the path is handled here; the file is neither opened nor tested for existence, so a
    // wrong name does not show up while parsing.
    if (value.isEmpty())
        throw qs::Error(QString("%1 needs a file name").arg(spelled));
    return absolute(value);
}

// The upper bound in the test and in the message both come from kDeepest, so they change together.
int contentsDepthNamed(const QString &value) {
    bool ok = false;
    const int depth = value.toInt(&ok);
    if (!ok || depth < 1 || depth > qs::ContentsOptions::kDeepest)
        throw qs::Error(QString("--contents-depth wants a whole number from 1 to %1, not \"%2\"")
                            .arg(qs::ContentsOptions::kDeepest)
                            .arg(value));
    return depth;
}

// Reads a decimal number of points, both bounds included. The option's spelling and the bounds are
// parameters because --stamp-size and --stamp-margin share this reader.
double pointsFor(const QString &option, const QString &value, double least, double most) {
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Written as "not inside the range" on purpose: a NaN compares false with everything, so it is
    // refused here, while a test for "below least or above most" would let it through.
    if (!ok || !(number >= least && number <= most))
        throw qs::Error(QString("%1 wants a number of points from %2 to %3, not \"%4\"")
                            .arg(option)
                            .arg(least)
                            .arg(most)
                            .arg(value));
    return number;
}

// Reads 64 bits, matching the qint64 in StampGiven, since a counter may start beyond the range of
// an int. Zero is a valid start; a number too large even for 64 bits clears ok and is refused too.
qint64 stampStartNamed(const QString &value) {
    bool ok = false;
    const qint64 start = value.toLongLong(&ok);
    if (!ok || start < 0 || start > qs::PageStamp::kLargestStart)
        throw qs::Error(QString("--stamp-start wants a whole number from 0 to %1, not \"%2\"")
                            .arg(qs::PageStamp::kLargestStart)
                            .arg(value));
    return start;
}

// Adds a heading row at once, unlike the flags that wait in r.next for a later row. A waiting
// --level is allowed, as it applies to headings too.
void readHeading(const OptionReading &r) {
    if (qs::isBlankTitle(r.value))
        throw qs::Error("--heading needs a title");
    // A title, page range, depth, turn or set of fronts belongs to a file. Without this test
    // "--title X --heading Y a.pdf" would leave it unclear which row the title was for.
    if (r.next.sourceFlagGiven)
        throw qs::Error(sourceOnlyFlags() + " must come before a source, not before --heading");
    r.next.addHeading(r.args.book, r.value);
}

// Each --contents-* option implies --contents.
ContentsGiven &contentsImplied(const OptionReading &r) {
    // Options are read in order and the last one wins: "--no-contents --contents-depth 3" ends
    // with a contents page, the reverse order without one. The reference returned lets a reader
    // set its own field in the same statement.
    r.args.contents.enabled = true;
    return r.args.contents;
}

// The rows' options as --help names them: "-o, --output FILE".
QString helpNames(const BindOption &option) {
    // Options without a letter get no filler, so their long names start at the left edge of the
    // entry.
    QString names = option.letter.isNull() ? QString() : QString("-%1, ").arg(option.letter);
    names += "--" + option.name;
    return option.takesValue() ? names + " " + option.valueName : names;
}

// One entry of --help: its text beside the options, or below them where they are too wide.
QString helpEntry(const QString &names, const QString &help) {
    // The column where help text starts. For "-o, --output FILE" the entry is 19 characters wide
    // with its two leading spaces, so 6 more are added. "--interleave-forward FRONTS" takes 29, so
    // its text starts on the next line.
    const int textColumn = 25;
    const QString indent(textColumn, ' ');
    QString entry = "  " + names;
    // The comparison is strict so that at least one space separates names and text; an entry of
    // exactly 25 characters goes to the next line.
    entry += entry.size() < textColumn ? QString(textColumn - entry.size(), ' ') : "\n" + indent;
    // Each line break within the help text gets the same indent, so table rows hold plain line
    // breaks and no padding. The copy is needed because replace changes the string it is called
    // on.
    return entry + QString(help).replace('\n', "\n" + indent) + '\n';
}

// "--a, --b and --c": the long names of the rows `use` picks.
QString flagsListed(bool (*use)(NextRowUse)) {
    // Names come out in table order. The predicate must pick at least two rows: takeLast needs a
    // list that is not empty, and a single name would be printed after a bare " and ".
    QStringList flags;
    for (const BindOption &option : bindOptions())
        if (use(option.nextRow))
            flags.append("--" + option.name);
    const QString last = flags.takeLast();
    return flags.join(", ") + " and " + last;
}
} // namespace

// Built once, on the first call, and constant afterwards, so references and pointers to its rows
// stay valid while the program runs; tokens and the lookups rely on that. Fields in a row must
// keep the order in which BindOption declares them, as designated initialisers require.
const QList<BindOption> &bindOptions() {
    using R = const OptionReading &; // what each reader is given
    // A row without a valueName is a plain switch, and a row without help shares the entry of the
    // row above it. Readers of settings that a saved book may also hold, such as --page-size,
    // write both to the book's options and to an optional in args: the first describes a new book,
    // the second tells bookToBind that the option was given.
    static const QList<BindOption> options = {
        {.name = "output",
         .letter = 'o',
         .valueName = "FILE",
         .bookKey = "output",
         .read = [](R r) { r.options.output = outputNamed(r.spelled, r.value); },
         .help = "the bound file, written under exactly that name (- for\n"
                 "standard output is refused); an existing file is kept\n"
                 "unless --force"},
        {.name = "force",
         .letter = 'f',
         .read = [](R r) { r.args.force = true; },
         .help = "replace an existing output file"},
        {.name = "quiet",
         .letter = 'q',
         .read = [](R r) { r.args.quiet = true; },
         .help = "nothing on success: no progress line, no output name"},
        {.name = "title",
         .valueName = "TEXT",
         .bookKey = "sources[].title",
         .nextRow = NextRowUse::SourceOnly,
         .read =
             [](R r) {
                 // Sets the kind as well as the text, so that "--no-title --title X" ends with the
                 // title X. In the reverse order --no-title sets the kind back to None, and the
                 // last of the two wins.
                 r.next.titleKind = qs::TitleKind::Text;
                 r.next.titleText = r.value;
             },
         .help = "the bookmark title of the next source"},
        {.name = "no-title",
         .bookKey = "sources[].title",
         .nextRow = NextRowUse::SourceOnly,
         .read = [](R r) { r.next.titleKind = qs::TitleKind::None; },
         .help = "the next source gets no bookmark of its own"},
        {.name = "pages",
         .valueName = "RANGES",
         .bookKey = "sources[].pages",
         .nextRow = NextRowUse::SourceOnly,
         .read = [](R r) { r.next.pages = pageRangesGiven(r.value); },
         .help = "the pages of the next source, in order: N, A-B, A-, -B,\n"
                 "last (or end), B-A in reverse, split by commas\n"
                 "(default: every page)"},
        {.name = "heading",
         .valueName = "TEXT",
         .bookKey = "sources[].heading",
         .read = readHeading,
         .help = "a heading: a bookmark of that title, with no file, that\n"
                 "points at the first page of the next source"},
        {.name = "level",
         .valueName = "N",
         .bookKey = "sources[].level",
         .nextRow = NextRowUse::SourceOrHeading,
         .read = [](R r) { r.next.level = wholeNumberFor(r.spelled, r.value, 1); },
         .help = "the outline level of the next source or heading: 1 (the\n"
                 "default) at the top, at most one more than the row\n"
                 "before it"},
        {.name = "depth",
         .valueName = "N",
         .bookKey = "sources[].depth",
         .nextRow = NextRowUse::SourceOnly,
         .read = [](R r) { r.next.depth = wholeNumberFor(r.spelled, r.value, 0); },
         .help = "how many levels of the next source's own bookmarks are\n"
                 "kept (default: all; 0: none)"},
        {.name = "rotate",
         .valueName = "DEGREES",
         .bookKey = "sources[].rotate",
         .nextRow = NextRowUse::SourceOnly,
         .read = [](R r) { r.next.rotate = pageTurnNamed(r.value); },
         .help = "turn the next source's pages clockwise by 90, 180 or\n"
                 "270 degrees, on top of each page's own turn"},
        {.name = "interleave",
         .valueName = "FRONTS",
         .bookKey = "sources[].backs",
         .nextRow = NextRowUse::SourceOnly,
         .read =
             [](R r) {
                 // Only notes the fronts; the source that follows supplies the backs, as in
                 // "--interleave fronts.pdf backs.pdf". The direction is set each time, so a later
                 // --interleave undoes an earlier --interleave-forward for the same source.
                 r.next.fronts = r.value;
                 r.next.backsForward = false;
             },
         .help = "bind FRONTS and the next source, the backs of a one-sided\n"
                 "scan (last page first), as one source: front 1, back 1,\n"
                 "front 2, ..."},
        {.name = "interleave-forward",
         .valueName = "FRONTS",
         .bookKey = "sources[].backsForward",
         .nextRow = NextRowUse::SourceOnly,
         .read =
             [](R r) {
                 // Differs from --interleave only in this direction flag: both fill the same
                 // fronts, so when both are given for one source, the last one decides file and
                 // direction.
                 r.next.fronts = r.value;
                 r.next.backsForward = true;
             },
         .help = "the same, the backs running first page first"},
        {.name = "assembler",
         .valueName = "NAME",
         .bookKey = "options.assembler",
         .read = [](R r) { r.options.assembler = assemblerNamed(r.value); },
         .help = "pdftk or mupdf (default: the window's setting)"},
        {.name = "page-mode",
         .valueName = "MODE",
         .bookKey = "options.pageMode",
         .read = [](R r) { r.options.pageMode = pageModeNamed(r.value); },
         .help = "outlines (show the bookmark pane) or none"},
        {.name = "odd-starts",
         .bookKey = "options.oddStarts",
         .read = [](R r) { r.options.oddStarts = true; },
         .help = "start every source on an odd page: a blank page after\n"
                 "each source of an odd page count but the last"},
        {.name = "no-page-labels",
         .bookKey = "options.pageLabels",
         .read = [](R r) { r.options.pageLabels = false; },
         .help = "no page labels in the output (by default every page\n"
                 "keeps the label it has in its source)"},
        {.name = "image-page",
         .valueName = "PAPER",
         .bookKey = "options.imagePage",
         .read = [](R r) { r.args.imagePage = r.options.imagePage = imagePageNamed(r.value); },
         .help = "the pages of image sources: image (the default: the\n"
                 "image's own size at its resolution, 96 dpi when it\n"
                 "has none), a4 or letter (the image fitted and centred)"},
        {.name = "page-size",
         .valueName = "SIZE",
         .bookKey = "options.pageSize.size",
         .read = [](R r) { r.args.pageSize = r.options.pageSize.size = pageSizeNamed(r.value); },
         .help = "one page size for every page, each keeping its\n"
                 "orientation: a4, letter, legal, a3, a5, first (the\n"
                 "first page's) or WxH in mm, in or pt (210x297mm)"},
        {.name = "page-fit",
         .valueName = "FIT",
         .bookKey = "options.pageSize.fit",
         .read = [](R r) { r.args.pageFit = r.options.pageSize.fit = pageFitNamed(r.value); },
         .help = "how pages meet --page-size: shrink (the default: only\n"
                 "larger pages made smaller), fit (smaller ones scaled\n"
                 "up too) or fill (cover the page, edges cut)"},
        {.name = "compact",
         .bookKey = "options.compact",
         .read = [](R r) { r.args.compact = r.options.compact = true; },
         .help = "a smaller output (the default): a font or image\n"
                 "that several sources share stored once, small objects\n"
                 "packed together, also for a book that turns it off"},
        {.name = "no-compact",
         .bookKey = "options.compact",
         .read = [](R r) { r.args.compact = r.options.compact = false; },
         .help = "no compact write: a larger output, faster on large\n"
                 "books; also for a book that asks for one"},
        {.name = "linearize",
         .bookKey = "options.linearize",
         .read = [](R r) { r.options.linearize = true; },
         .help = "optimise the output for the web (fast web view)"},
        {.name = "doc-title",
         .valueName = "TEXT",
         .bookKey = "options.properties.title",
         .read = [](R r) { r.options.properties.title = r.value; },
         .help = "the output's document properties"},
        {.name = "doc-author",
         .valueName = "TEXT",
         .bookKey = "options.properties.author",
         .read =
             [](R r) {
                 // This row has no help, so bindOptionsHelp lists its name in the entry of
                 // --doc-title. It and the two rows after it must stay directly below that row.
                 r.options.properties.author = r.value;
             }},
        {.name = "doc-subject",
         .valueName = "TEXT",
         .bookKey = "options.properties.subject",
         .read =
             [](R r) {
                 r.options.properties.subject = r.value;
             }},
        {.name = "doc-keywords",
         .valueName = "TEXT",
         .bookKey = "options.properties.keywords",
         .read =
             [](R r) {
                 // An empty text counts as "not given" when a project is bound, since bookToBind
                 // copies only properties that are not empty.
                 r.options.properties.keywords = r.value;
             }},
        {.name = "contents",
         .bookKey = "options.contents.page",
         .read = [](R r) { r.args.contents.enabled = true; },
         .help = "a contents page at the front: the outline down to a\n"
                 "depth, each entry with its page, each line a link"},
        {.name = "contents-after-first",
         .bookKey = "options.contents.afterFirst",
         .read = [](R r) { contentsImplied(r).afterFirst = true; },
         .help = "the contents page after the first source (a cover)"},
        {.name = "contents-depth",
         .valueName = "N",
         .bookKey = "options.contents.depth",
         .read = [](R r) { contentsImplied(r).depth = contentsDepthNamed(r.value); },
         .help = "the levels the contents list (default: 2)"},
        {.name = "contents-title",
         .valueName = "TEXT",
         .bookKey = "options.contents.title",
         .read = [](R r) { contentsImplied(r).title = r.value; },
         .help = "the contents page's heading and bookmark (default:\n"
                 "Contents)"},
        {.name = "contents-numbers",
         .valueName = "WHICH",
         .bookKey = "options.contents.numbers",
         .read = [](R r) { contentsImplied(r).numbers = contentsNumbersNamed(r.value); },
         .help = "what the contents print beside an entry: labels (the\n"
                 "page labels), pages (the page's number in the output)\n"
                 "or auto (the default: the labels when each names one\n"
                 "page alone, else the numbers); each --contents-*\n"
                 "option implies --contents"},
        {.name = "no-contents",
         .bookKey = "options.contents.page",
         .read = [](R r) { r.args.contents.enabled = false; },
         .help = "no contents page, whatever the book says"},
        {.name = "stamp",
         .valueName = "PATTERN",
         .bookKey = "options.stamp.pattern",
         .read = [](R r) { r.args.stamp.pattern = r.value; },
         .help = "print a stamp on every page: text with the fields\n"
                 "{page} (the page's number in the output), {label} (its\n"
                 "label, else its number), {total} (the pages), {source}\n"
                 "(its source's title), {n} or {n:6} (a counter of the\n"
                 "stamped pages, zero-padded to 6 digits); {{ and }}\n"
                 "print braces. With a stamp the contents page prints\n"
                 "what the stamp prints on each entry's page"},
        {.name = "stamp-position",
         .valueName = "WHERE",
         .bookKey = "options.stamp.position",
         .read = [](R r) { r.args.stamp.position = r.value; },
         .help = "top-left, top-center, top-right, top-outer,\n"
                 "top-inner or the same with bottom- (default:\n"
                 "bottom-center); outer and inner alternate for\n"
                 "two-sided printing"},
        {.name = "stamp-size",
         .valueName = "POINTS",
         .bookKey = "options.stamp.size",
         .read =
             [](R r) {
                 // The bounds come from PageStamp, while the help text of this row states them as
                 // plain numbers, so a change to either needs the other changed too.
                 r.args.stamp.size = pointsFor(r.spelled, r.value, qs::PageStamp::kSmallest,
                                               qs::PageStamp::kLargest);
             },
         .help = "the stamp's font size, 4 to 72 (default: 10)"},
        {.name = "stamp-margin",
         .valueName = "POINTS",
         .bookKey = "options.stamp.margin",
         .read =
             [](R r) {
                 // Kept in an optional, so that a typed 24, equal to the default, still counts as
                 // given and is refused when there is no stamp to apply it to.
                 r.args.stamp.margin =
                     pointsFor(r.spelled, r.value, 0, qs::PageStamp::kWidestMargin);
             },
         .help = "from the edge of the visible page (default: 24)"},
        {.name = "stamp-start",
         .valueName = "N",
         .bookKey = "options.stamp.start",
         .read = [](R r) { r.args.stamp.start = stampStartNamed(r.value); },
         .help = "the counter's first value (default: 1)"},
        {.name = "stamp-skip",
         .valueName = "PAGES",
         .bookKey = "options.stamp.skip",
         .read = [](R r) { r.args.stamp.skip = r.value; },
         .help = "pages without a stamp, split by commas: cover (the\n"
                 "first source), contents, blanks (those of\n"
                 "--odd-starts); the counter skips them too"},
        {.name = "labels-follow-stamp",
         .bookKey = "options.stamp.labelsFollow",
         .read = [](R r) { r.args.stamp.labelsFollow = true; },
         .help = "each stamped page's label becomes its stamp, so the\n"
                 "viewer, the contents and the paper agree"},
        {.name = "no-stamp",
         .bookKey = "options.stamp",
         .read = [](R r) { r.args.stamp.none = true; },
         .help = "no stamp, whatever the book says"},
        {.name = "jobs",
         .letter = 'j',
         .valueName = "N",
         .read = [](R r) { r.args.jobs = jobsNamed(r.value); },
         .help = "at most N tool runs at once (default: one per core;\n"
                 "1 runs them one after the other, in list order)"},
        {.name = "project",
         .valueName = "BOOK.quire",
         .read = [](R r) { r.args.project = absolute(r.value); },
         .help = "bind a saved book: its sources, titles, options and\n"
                 "output file (unless -o gives another)"},
        {.name = "save-project",
         .valueName = "BOOK.quire",
         .read = [](R r) { r.args.saveProject = absolute(r.value); },
         .help = "write the book that the other arguments describe and\n"
                 "bind nothing"},
        {.name = "pdftk",
         .valueName = "PATH",
         .read = [](R r) { r.args.pdftkPath = absolute(r.value); },
         .help = "the executors (default: the window's settings, else\n"
                 "pdftk and img2pdf on PATH and the tools beside this\n"
                 "program)"},
        {.name = "mupdf",
         .valueName = "PATH",
         .read =
             [](R r) {
                 // Shares the help entry of --pdftk, as the two rows below do; a row with its own
                 // help placed among them would split the group.
                 r.args.muPDFToolPath = absolute(r.value);
             }},
        {.name = "outline",
         .valueName = "PATH",
         .read =
             [](R r) {
                 r.args.outlinePath = absolute(r.value);
             }},
        {.name = "img2pdf",
         .valueName = "PATH",
         .read =
             [](R r) {
                 r.args.img2pdfPath = absolute(r.value);
             }},
        {.name = "password-file",
         .valueName = "FILE",
         .read = [](R r) { r.args.passwordFile = passwordFileNamed(r.spelled, r.value); },
         .help = "the password for sources that need one: the first line\n"
                 "of FILE (never stored in a book)"},
        {.name = "help",
         .letter = 'h',
         .read = [](R r) { r.args.help = true; },
         .help = "this text"},
        {.name = "version", .read = [](R r) { r.args.version = true; }, .help = "the version"},
    };
    return options;
}

// Expects the name without its dashes and matches it whole, so "out" does not find "output". Null
// means there is no such option; the caller decides whether that is an error.
const BindOption *optionNamed(const QString &longName) {
    for (const BindOption &option : bindOptions())
        if (option.name == longName)
            return &option;
    return nullptr;
}

// Rows without a letter hold a null QChar. The isNull test keeps a null character from matching
// the first of them.
const BindOption *optionLettered(QChar letter) {
    for (const BindOption &option : bindOptions())
        if (!option.letter.isNull() && option.letter == letter)
            return &option;
    return nullptr;
}

// Builds one entry for each row that has help, together with the rows without help that follow it.
// The pass over --doc-title, for example, also collects --doc-author, --doc-subject and
// --doc-keywords.
QString bindOptionsHelp() {
    QString text;
    const QList<BindOption> &options = bindOptions();
    for (auto row = options.begin(); row != options.end();) {
        QStringList names{helpNames(*row)};
        // Taken before the inner loop moves row on, as the text belongs to the first row of the
        // group. The reference stays valid because it points into the static table.
        const QString &help = row->help;
        for (++row; row != options.end() && row->help.isEmpty(); ++row)
            names.append(helpNames(*row));
        text += helpEntry(names.join(", "), help);
    }
    return text;
}

// With the present table this gives "--title, --no-title, --pages, --depth, --rotate, --interleave
// and --interleave-forward"; --level is left out because a heading may take it too.
QString sourceOnlyFlags() {
    return flagsListed([](NextRowUse use) { return use == NextRowUse::SourceOnly; });
}

// The same list with --level added, for the message about flags that no source follows.
QString nextRowFlags() {
    return flagsListed([](NextRowUse use) { return use != NextRowUse::None; });
}

bool isTextValue(const QByteArray &argument, const QByteArray &previous) {
    // A null option, from a name or letter the table lacks, counts as taking no text, so the
    // lookups below can pass their result on untested.
    const auto takesText = [](const BindOption *option) {
        return option && option->takesValue() && !option->valueNamesFile();
    };
    if (previous.startsWith("--"))
        return takesText(optionNamed(QString::fromLatin1(previous.mid(2))));
    // Matches a dash and one letter, such as "-j". Longer bundles are not split up here.
    if (previous.size() == 2 && previous.startsWith('-'))
        return takesText(optionLettered(QChar::fromLatin1(previous.at(1))));
    // For "--title=X" the sign is at 7, so the 5 characters from position 2 give "title".
    // Requiring more than 2 rules out "--=X", which has no name.
    const qsizetype equals = argument.indexOf('=');
    return argument.startsWith("--") && equals > 2 &&
           takesText(optionNamed(QString::fromLatin1(argument.mid(2, equals - 2))));
}
