#pragma once

#include "core/book/PageSize.h"
#include "core/book/PageStamp.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace qs {

enum class Assembler { None, Pdftk, MuPDFTool };

// Whether the output opens with the bookmark pane shown; Default leaves it to the
// settings of whoever binds the book.
enum class PageMode { Default, Outlines, None };

// How a source's bookmark title is made.
enum class TitleKind {
    FileName, // its file name without extension, following the file when it is renamed
    None,     // no bookmark of its own: its bookmarks stand where its own would
    Text      // the text as typed
};

// A source's own bookmarks are all kept, whatever their depth.
inline constexpr int kAllLevels = -1;

// One row of the book, in binding order. The file name is derived from the path,
// never stored. A row without a path is a heading: a bookmark of its own title (kind
// Text) that points at the first page of the first source below it.
struct BookEntry {
    QString path; // absolute; empty for a heading
    TitleKind titleKind = TitleKind::FileName;
    QString titleText; // used when titleKind is Text
    QString pages;     // the page ranges as typed (see PageRanges.h); empty: every page
    // The row's place in the outline: 1 at the top, at most one more than the row above
    // (see Levels.h).
    int level = 1;
    // How many levels of the source's own bookmarks are kept: kAllLevels, or N >= 0
    // (0: none).
    int depth = kAllLevels;
    // Degrees clockwise the source's pages are turned, on top of each page's own turn:
    // 0, 90, 180 or 270.
    int rotate = 0;
    // The backs of a one-sided scan whose fronts are path (absolute; empty: a source of
    // its own): the two bind as one source, front 1, back 1, front 2, ... The backs are
    // taken last page first, as the turned stack comes out of the scanner, unless
    // backsForward.
    QString backs;
    bool backsForward = false;

    bool isHeading() const { return path.isEmpty(); }
    QString fileName() const;
    // The bookmark title as the outline gets it; empty means no bookmark of its own.
    QString title() const;

    bool operator==(const BookEntry &) const = default;
};

// The output's document information; an empty field is left unset.
struct DocumentProperties {
    QString title;
    QString author;
    QString subject;
    QString keywords;

    bool isEmpty() const {
        return title.isEmpty() && author.isEmpty() && subject.isEmpty() && keywords.isEmpty();
    }
    bool operator==(const DocumentProperties &) const = default;
};

// What the contents page prints beside each entry.
enum class ContentsNumbers {
    // The page labels where each label printed names one page of the book alone, else
    // the page numbers: sources that each count from 1 would otherwise all print "1".
    Auto,
    Labels, // the page labels, whenever the output has them
    Pages   // the page's number in the output
};

// The contents page: pages made at the front of the output (or after the first source,
// which is then a cover) that list the outline down to a depth, each entry with its page,
// each line a link to it.
struct ContentsOptions {
    static constexpr int kDefaultDepth = 2;
    static constexpr int kDeepest = 100;
    static QString defaultTitle() { return QStringLiteral("Contents"); }

    bool enabled = false;
    bool afterFirst = false;
    int depth = kDefaultDepth; // levels listed: 1 is the top level alone
    QString title = defaultTitle();
    ContentsNumbers numbers = ContentsNumbers::Auto;

    bool operator==(const ContentsOptions &) const = default;
};

// The paper an image source's pages take: the image's own size at its resolution, or a
// paper size with the image fitted and centred, so scans of mixed sizes print alike.
enum class ImagePage { Image, A4, Letter };

// The Run's options that belong to the book rather than to the machine.
struct BookOptions {
    Assembler assembler = Assembler::None; // None: the binder's own setting
    PageMode pageMode = PageMode::Default;
    ContentsOptions contents;
    QString output; // absolute; empty: asked at the Run
    // After a source with an odd number of pages, a blank page, so that every source
    // starts on an odd (right-hand) page.
    bool oddStarts = false;
    DocumentProperties properties;
    // Whether the output keeps the page labels its sources have; unset: the setting of
    // whoever binds the book.
    std::optional<bool> pageLabels;
    ImagePage imagePage = ImagePage::Image;
    // One page size for every page; image sources on a4 or letter paper keep theirs.
    BookPageSize pageSize;
    // The output written compact: a stream that several sources share (a font, an image)
    // stored once, small objects packed together. On by default: size is what users of a
    // bound book notice, and the whole new write it takes is part of the finishing.
    bool compact = true;
    // The output linearized, for fast web view.
    bool linearize = false;
    // Page numbers printed on the pages; none without a pattern.
    PageStamp stamp;

    bool operator==(const BookOptions &) const = default;
};

// The sources in order with their settings, and the book's options: what the window
// shows, quiresmith-bind builds from its arguments and a .quire file stores.
struct Book {
    QList<BookEntry> entries;
    BookOptions options;

    bool operator==(const Book &) const = default;
};

// A new entry for the path with the given kind of title.
BookEntry sourceEntry(const QString &path, TitleKind titleKind = TitleKind::FileName,
                      const QString &titleText = QString());

// Whether a turn in degrees is one a page can take: 0, 90, 180 or 270.
bool isPageTurn(int degrees);

// A turn by a further step of degrees (a multiple of 90, either sign), as 0 to 270.
int turnedBy(int rotate, int degrees);

// A new heading row with the title.
BookEntry headingEntry(const QString &title, int level = 1);

// The title a source gets by default: its file name without extension.
QString defaultTitle(const QString &path);

// The duplicate guard's key: paths that differ only in letter case meet.
QString pathKey(const QString &path);

// A Run of the window needs two sources or more; headings do not count.
bool hasEnoughSources(const Book &book);

// The command line binds a single source too (its ranges, labels or contents page make
// it a job of its own).
bool hasAnySource(const Book &book);

// Whether the path names a PDF by its extension (".pdf" in any letter case): a book's
// output must, so that no book aims a Run at another kind of file.
bool namesPdf(const QString &path);

// Whether the path names an image the binder converts to pages (JPEG, PNG, TIFF, GIF,
// BMP, JPEG 2000) by its extension, in any letter case.
bool namesImage(const QString &path);

// The extensions namesImage takes, each as "*.ext", for file dialogs.
QStringList imageNamePatterns();

// The sources' paths, in list order; headings have none.
QStringList sourcePaths(const Book &book);

// Every file the sources read, in list order: each source's path and its backs.
QStringList sourceFiles(const Book &book);

// What the list sorts by.
enum class SortKey { FileName, Title, Path };

// The order that sorts the entries by the key (letter case ignored, by the user's
// locale, runs of digits compared as numbers, equal keys keeping their order), ascending or
// descending: order[i] is the index of the entry that goes to place i.
QList<int> sortOrder(const QList<BookEntry> &entries, SortKey key, bool descending);

// The order that moves each run of marked entries one place up (step -1) or down (+1):
// the entry beside the run, on the side it moves to, goes over to its other side. A run
// already at the edge it moves to stays.
QList<int> moveOrder(const QList<bool> &marked, int step);

// The order that takes the marked entries out, keeps their order among themselves,
// and puts them all together before the entry at place `before` (the count: at the end).
// Dropping a run on itself gives the order unchanged.
QList<int> dropOrder(const QList<bool> &marked, int before);

// The entries in the given order (order[i] is the index of the entry for place i).
template <typename T> QList<T> permuted(const QList<T> &items, const QList<int> &order) {
    QList<T> result;
    result.reserve(order.size());
    for (int from : order)
        result.append(items.at(from));
    return result;
}

} // namespace qs
