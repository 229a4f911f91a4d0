/*
 * Turns a Book into the JSON of a book file and back. bookToJson() leaves out options that stand
 * at their default and bookFromJson() gives a missing key that same default, so the two sides have
 * to change together. On reading, a Reader wraps each JSON object with its place in the file, so
 * an error can name the key at fault. Paths below the book's real folder are stored relative to it
 * and made absolute again on reading, so both directions need the same base folder. The first
 * problem found throws Error, so a caller gets a whole Book or none.
 */
#include "core/book/BookJson.h"

#include "core/book/Headings.h"
#include "core/book/Levels.h"
#include "core/book/PageRanges.h"
#include "core/names/FileNames.h"
#include "core/platform/Error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>

#include <cmath>

namespace qs {

namespace {

// The path relative to the folder when it lies in it or below it, else empty.
QString relativeBelow(const QString &path, const QString &baseDir) {
    const QString relative = QDir(baseDir).relativeFilePath(path);
    // Tests for ".." alone or "../" in front, not just for two leading dots: a file named
    // "..notes.pdf" in the folder still counts as inside. The test for a leading '/' covers a
    // result that is still absolute.
    if (relative.isEmpty() || relative == ".." || relative.startsWith("../") ||
        relative.startsWith('/'))
        return QString();
    return relative;
}

// The path as stored: relative when it lies in the base folder or below it. The base is
// the book's real folder, so a path reached through a linked folder is tried again with
// its own folder resolved (the file itself stays as named, link or not).
QString storedPath(const QString &path, const QString &baseDir) {
    // Example with the book in /real/books and /link pointing there: /link/a.pdf first gives
    // "../../link/a.pdf", which is refused. With its folder resolved it becomes /real/books/a.pdf
    // and is stored as "a.pdf".
    if (QString relative = relativeBelow(path, baseDir); !relative.isEmpty())
        return relative;
    const QFileInfo info(path);
    // canonicalFilePath() is empty for a folder that does not exist; there is then nothing to try
    // again with.
    if (const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
        !folder.isEmpty())
        if (QString relative = relativeBelow(folder + '/' + info.fileName(), baseDir);
            !relative.isEmpty())
            return relative;
    // A source outside the folder is stored by its full path, so it is still found when the book
    // moves, but not when book and source move together to another place.
    return QDir::cleanPath(path);
}

// The folder a book really lies in. Written through a link, the bytes land in the link's
// target (QSaveFile follows it), and a linked folder's ".." is its target's parent: paths
// are stored and read relative to the real folder, or opening the real file would find
// no sources.
QString realFolderOf(const QString &bookPath) {
    const QFileInfo info(bookPath);
    // Empty when the book does not exist yet, as at its first save. A link whose target is missing
    // then gives the target's path, since the file will be made there; otherwise the plain
    // absolute path serves.
    QString real = info.canonicalFilePath();
    if (real.isEmpty())
        real = info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
    const QString folder = QFileInfo(real).absolutePath();
    // Needed as well for a book that does not exist yet: its folder may still be reached through a
    // link. For a book that exists, this finds the same folder again.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? folder : canonical;
}

// The system cuts a name at a NUL, so a stored name holding one would lead somewhere
// else than it says ("notes.txt\0.pdf" to notes.txt).
void refuseNul(const QString &stored, const QString &key) {
    if (holdsNul(stored))
        throw Error(QString("%1 holds a NUL character: \"%2\"").arg(key, escapedName(stored)));
}

// A book may come from anywhere: its Run must not write over a file of another kind.
void refuseOtherThanPdf(const QString &output) {
    if (!namesPdf(output))
        throw Error(
            QString("output \"%1\" does not end in .pdf; a book's output must be a PDF file")
                .arg(output));
}

// The way back from storedPath(). baseDir must be the folder the path was stored against, or a
// relative path leads to another file.
QString resolvedPath(const QString &stored, const QString &baseDir) {
    return absolutePathIn(baseDir, stored);
}

// Default has no name: the empty text tells bookToJson() to leave the key out, and bookFromJson()
// reads a missing key as Default.
QString pageModeName(PageMode mode) {
    switch (mode) {
    case PageMode::Outlines:
        return "outlines";
    case PageMode::None:
        return "none";
    case PageMode::Default:
        break;
    }
    return QString();
}

// A heading is stored by its title alone; no key: level 1, and every level of the
// source's own bookmarks.
void outlineToJson(const BookEntry &entry, QJsonObject &json) {
    // Both defaults have to match the fallbacks that the reading side passes to wholeNumber().
    // kAllLevels is -1, which is refused as a written depth, so leaving the key out is the one way
    // to say it.
    if (entry.level != 1)
        json["level"] = entry.level;
    if (entry.depth != kAllLevels)
        json["depth"] = entry.depth;
}

QJsonObject entryToJson(const BookEntry &entry, const QString &baseDir) {
    QJsonObject json;
    // A heading ends here, before the keys of a source: headingFromJson() refuses "path", "title",
    // "pages", "rotate" and the backs beside "heading".
    if (entry.isHeading()) {
        json["heading"] = entry.titleText;
        outlineToJson(entry, json);
        return json;
    }
    json["path"] = storedPath(entry.path, baseDir);
    // No key: the file name; null: no title of its own.
    if (entry.titleKind == TitleKind::Text)
        json["title"] = entry.titleText;
    else if (entry.titleKind == TitleKind::None)
        json["title"] = QJsonValue::Null;
    // No key: every page.
    if (!entry.pages.isEmpty())
        json["pages"] = entry.pages;
    // No key: the pages as they stand.
    if (entry.rotate != 0)
        json["rotate"] = entry.rotate;
    // No key: a source of its own.
    if (!entry.backs.isEmpty()) {
        json["backs"] = storedPath(entry.backs, baseDir);
        // Written only together with "backs", because readBacks() refuses a true "backsForward"
        // that stands alone.
        if (entry.backsForward)
            json["backsForward"] = true;
    }
    outlineToJson(entry, json);
    return json;
}

// Reads the values of one JSON object, naming the key of a value of the wrong kind.
class Reader {
public:
    // where is the object's place in the file, such as "options.stamp" or "sources[2]", and empty
    // for the outermost object. The object is held by value, so a Reader can be made straight from
    // what objectAt() returns.
    Reader(const QJsonObject &object, QString where)
        : m_object(object), m_where(std::move(where)) {}

    bool has(const QString &key) const { return m_object.contains(key); }
    QJsonValue value(const QString &key) const { return m_object.value(key); }

    // For keys that must be there: a missing key gives an undefined value, which is not a string,
    // and so throws like a value of the wrong kind.
    QString text(const QString &key) const {
        const QJsonValue v = m_object.value(key);
        if (!v.isString())
            throw wrong(key, "a text");
        return v.toString();
    }
    // Only a missing key gives the empty text. A key that is there with null or a number still
    // throws.
    QString optionalText(const QString &key) const { return has(key) ? text(key) : QString(); }
    bool flag(const QString &key) const {
        const QJsonValue v = m_object.value(key);
        // An undefined value is a missing key and passes; toBool(false) then reads it as false. A
        // null is not undefined and is refused.
        if (!v.isUndefined() && !v.isBool())
            throw wrong(key, "true or false");
        return v.toBool(false);
    }
    // Like flag(), but the caller says what a missing key means. "compact" needs this, as it is on
    // by default.
    bool optionalBool(const QString &key, bool absent) const {
        if (!has(key))
            return absent;
        if (!m_object.value(key).isBool())
            throw wrong(key, "true or false");
        return m_object.value(key).toBool();
    }
    // A whole number from least to most; absent when the key is missing.
    int optionalWhole(const QString &key, int least, int most, int absent) const {
        if (!has(key))
            return absent;
        const QJsonValue v = m_object.value(key);
        // toInt() gives 0 for a number that has a fraction or does not fit an int. Comparing it
        // with the double so refuses 1.5 and 1e12 alike, instead of rounding or cutting them.
        if (!v.isDouble() || v.toDouble() != double(v.toInt()) || v.toInt() < least ||
            v.toInt() > most)
            throw wrong(key, QString("a whole number from %1 to %2").arg(least).arg(most));
        return v.toInt();
    }

    // A number from least to most; absent when the key is missing.
    double optionalNumber(const QString &key, double least, double most, double absent) const {
        if (!has(key))
            return absent;
        const QJsonValue v = m_object.value(key);
        // Asks whether the value lies inside the range and negates that, so a NaN, for which each
        // comparison is false, would be refused as well.
        if (!v.isDouble() || !(v.toDouble() >= least && v.toDouble() <= most))
            throw wrong(key, QString("a number from %1 to %2").arg(least).arg(most));
        return v.toDouble();
    }

    // One of the names; empty when the key is missing.
    QString choice(const QString &key, const QStringList &names) const {
        // An empty text in the file passes like a missing key; the callers turn both into their
        // default.
        const QString name = optionalText(key);
        if (!name.isEmpty() && !names.contains(name))
            throw Error(
                QString("%1: \"%2\" is not one of %3").arg(path(key), name, names.join(", ")));
        return name;
    }

    // A whole number of at least the least, or the fallback when the key is missing.
    int wholeNumber(const QString &key, int least, int fallback) const {
        // The fallback is returned without being held against least. "depth" relies on this: its
        // least is 0 while its fallback is kAllLevels, -1. The upper bound is what an int holds,
        // as toInt() gives 0 beyond it and the comparison fails.
        if (!has(key))
            return fallback;
        const QJsonValue v = m_object.value(key);
        if (!v.isDouble() || v.toDouble() < least || v.toDouble() != v.toInt())
            throw wrong(key, QString("a whole number of %1 or more").arg(least));
        return v.toInt();
    }

    // Joins place and key as an error shows them: "sources[2]" and "pages" give
    // "sources[2].pages", and at the top level the key stands alone.
    QString path(const QString &key) const { return m_where.isEmpty() ? key : m_where + "." + key; }
    // Returns the error for the caller to throw, so rules that Reader does not know, such as the
    // quarter turns in entryFromJson(), are worded in the same way.
    Error wrong(const QString &key, const QString &kind) const {
        return Error(QString("%1 must be %2").arg(path(key), kind));
    }

private:
    QJsonObject m_object;
    QString m_where;
};

// A missing key gives an undefined value and is refused here too, so callers ask has() first where
// the object may be left out.
QJsonObject objectAt(const QJsonValue &value, const QString &where) {
    if (!value.isObject())
        throw Error(QString("%1 must be an object").arg(where));
    return value.toObject();
}

BookEntry headingFromJson(const Reader &json) {
    if (json.has("path"))
        throw Error(QString("%1 is a heading and a source at once; give one of \"heading\" "
                            "and \"path\"")
                        .arg(json.path("heading")));
    // These keys say something about a source's pages or title. They are refused, not passed over,
    // so a row meant as a source does not silently turn into a heading.
    for (const char *key : {"title", "pages", "depth", "rotate", "backs", "backsForward"})
        if (json.has(key))
            throw Error(QString("%1: a heading has no %2").arg(json.path(key), key));
    const QString title = json.text("heading");
    if (isBlankTitle(title))
        throw Error(QString("%1 is empty").arg(json.path("heading")));
    return headingEntry(title, json.wholeNumber("level", 1, 1));
}

// The backs of a pair: never the fronts themselves.
void readBacks(const Reader &json, const QString &baseDir, BookEntry &entry) {
    entry.backsForward = json.optionalBool("backsForward", false);
    // An explicit false without "backs" passes, since it says no more than the default; only true
    // has nothing to apply to.
    if (!json.has("backs")) {
        if (entry.backsForward)
            throw Error(QString("%1 without \"backs\"").arg(json.path("backsForward")));
        return;
    }
    const QString stored = json.text("backs");
    if (stored.isEmpty())
        throw Error(QString("%1 is empty").arg(json.path("backs")));
    refuseNul(stored, json.path("backs"));
    entry.backs = resolvedPath(stored, baseDir);
    // Compares the resolved paths, so entry.path must be set before readBacks() is called.
    // pathKey() ignores letter case: fronts "Scan.pdf" with backs "scan.pdf" are refused, even
    // where the file system keeps the two apart.
    if (pathKey(entry.backs) == pathKey(entry.path))
        throw Error(QString("%1: \"%2\" cannot be the backs of itself")
                        .arg(json.path("backs"), entry.backs));
}

BookEntry entryFromJson(const Reader &json, const QString &baseDir) {
    // The key alone decides the kind of row, whatever its value. A "heading" that is not a text is
    // then refused by headingFromJson() and not read as a source.
    if (json.has("heading"))
        return headingFromJson(json);
    BookEntry entry;
    const QString stored = json.text("path");
    // An empty path must not get through: isHeading() tests just that, so the source would turn
    // into a heading in the Book.
    if (stored.isEmpty())
        throw Error(QString("%1 is empty").arg(json.path("path")));
    refuseNul(stored, json.path("path"));
    entry.path = resolvedPath(stored, baseDir);
    // Mirrors entryToJson(): no key is the file name, null is no title, a text is the title as
    // typed. An empty text stays TitleKind::Text, so it is written back as "" and not as null.
    if (!json.has("title")) {
        entry.titleKind = TitleKind::FileName;
    } else if (json.value("title").isNull()) {
        entry.titleKind = TitleKind::None;
    } else {
        entry.titleKind = TitleKind::Text;
        entry.titleText = json.text("title");
    }
    entry.pages = json.optionalText("pages");
    // Parsed only to find mistakes now, with the key named, rather than at the Run. The entry
    // keeps the text as typed.
    if (const QString problem = parsePageRanges(entry.pages).error; !problem.isEmpty())
        throw Error(QString("%1: %2").arg(json.path("pages"), problem));
    entry.level = json.wholeNumber("level", 1, 1);
    entry.depth = json.wholeNumber("depth", 0, kAllLevels);
    // Two checks for one key: 360 fails the range here, while 45 passes it and is refused by
    // isPageTurn() below.
    entry.rotate = json.optionalWhole("rotate", 0, 270, 0);
    if (!isPageTurn(entry.rotate))
        throw json.wrong("rotate", "0, 90, 180 or 270");
    readBacks(json, baseDir, entry);
    return entry;
}

void checkFormat(const Reader &json) {
    // Comes before the version, so JSON of some other program is called no book instead of being
    // faulted for its version.
    if (json.optionalText("format") != kBookFormatName)
        throw Error(
            QString("not a Quiresmith book (\"format\" must be \"%1\")").arg(kBookFormatName));
    const QJsonValue version = json.value("version");
    if (!version.isDouble() || version.toDouble() < 1 || version.toDouble() != version.toInt())
        throw json.wrong("version", "a whole number of 1 or more");
    // Files of an older version go on through the same reading code. A key added to the format
    // therefore needs a default that keeps the meaning of files written without it.
    if (version.toInt() > kBookFormatVersion)
        throw Error(QString("it was written by a newer Quiresmith (book format version %1); this "
                            "version reads version %2 and older")
                        .arg(version.toInt())
                        .arg(kBookFormatVersion));
}

// Only the fields that are set, under the names of the output's document information.
QJsonObject propertiesToJson(const DocumentProperties &properties) {
    QJsonObject json;
    // An empty field and a missing key mean the same, so nothing is lost by leaving it out.
    const auto put = [&](const char *key, const QString &text) {
        if (!text.isEmpty())
            json[key] = text;
    };
    put("title", properties.title);
    put("author", properties.author);
    put("subject", properties.subject);
    put("keywords", properties.keywords);
    return json;
}

DocumentProperties propertiesFromJson(const Reader &json) {
    // The values fill the fields by position: title, author, subject, keywords. All are texts, so
    // a change of order in the struct would still compile and mix them up.
    return {json.optionalText("title"), json.optionalText("author"), json.optionalText("subject"),
            json.optionalText("keywords")};
}

// Auto gives the empty text and is left out of the file, though contentsFromJson() also takes
// "auto" when someone writes it by hand.
QString contentsNumbersName(ContentsNumbers numbers) {
    switch (numbers) {
    case ContentsNumbers::Labels:
        return "labels";
    case ContentsNumbers::Pages:
        return "pages";
    case ContentsNumbers::Auto:
        break;
    }
    return QString();
}

// The contents page's settings, each key written only when it differs from the default,
// so a book without a contents page has no "contents" key at all.
QJsonObject contentsToJson(const ContentsOptions &contents) {
    QJsonObject json;
    // Depth and title are compared with a default-made object, so a default changed in the header
    // is followed here. It also changes what existing files without the key mean.
    const ContentsOptions defaults;
    // Each setting is tested on its own, not under enabled: a depth of 3 survives while the
    // contents page is switched off, as {"depth": 3}.
    if (contents.enabled)
        json["page"] = true;
    if (contents.afterFirst)
        json["afterFirst"] = true;
    if (contents.depth != defaults.depth)
        json["depth"] = contents.depth;
    if (contents.title != defaults.title)
        json["title"] = contents.title;
    if (const QString name = contentsNumbersName(contents.numbers); !name.isEmpty())
        json["numbers"] = name;
    return json;
}

ContentsOptions contentsFromJson(const Reader &json) {
    ContentsOptions contents;
    contents.enabled = json.optionalBool("page", false);
    contents.afterFirst = json.optionalBool("afterFirst", false);
    // contents.depth is its own fallback: nothing has set it yet, so it still holds the default of
    // 2.
    contents.depth = json.optionalWhole("depth", 1, ContentsOptions::kDeepest, contents.depth);
    if (json.has("title"))
        contents.title = json.text("title");
    const QString numbers = json.choice("numbers", {"auto", "labels", "pages"});
    contents.numbers = numbers == "labels"  ? ContentsNumbers::Labels
                       : numbers == "pages" ? ContentsNumbers::Pages
                                            : ContentsNumbers::Auto;
    return contents;
}

// The stamp with each key but the pattern written only when it differs from the default;
// a book without a stamp has no "stamp" key.
QJsonObject stampToJson(const PageStamp &stamp) {
    QJsonObject json;
    const PageStamp defaults;
    // Written even when it is the default, because stampFromJson() demands it. bookToJson() calls
    // this for an enabled stamp only.
    json["pattern"] = stamp.pattern;
    if (const QString position = stampPositionName(stamp); position != stampPositionName(defaults))
        json["position"] = position;
    if (stamp.size != defaults.size)
        json["size"] = stamp.size;
    if (stamp.margin != defaults.margin)
        json["margin"] = stamp.margin;
    // Stored as a double, the type optionalNumber() reads it back as; whole numbers up to 2^53 are
    // exact in it.
    if (stamp.start != defaults.start)
        json["start"] = double(stamp.start);
    if (const QString skip = stampSkipText(stamp); !skip.isEmpty())
        json["skip"] = skip;
    if (stamp.labelsFollow)
        json["labelsFollow"] = true;
    return json;
}

PageStamp stampFromJson(const Reader &json) {
    PageStamp stamp;
    stamp.pattern = json.text("pattern");
    if (const QString problem = stampPatternProblem(stamp.pattern); !problem.isEmpty())
        throw Error(json.path("pattern") + ": " + problem);
    // A missing or empty position never reaches the lookup, so the default place of the stamp
    // stays.
    if (const QString position = json.optionalText("position");
        !position.isEmpty() && !stampPositionNamed(position, stamp))
        throw Error(QString("%1: \"%2\" is not one of %3")
                        .arg(json.path("position"), position, stampPositionNames().join(", ")));
    stamp.size = json.optionalNumber("size", PageStamp::kSmallest, PageStamp::kLargest, stamp.size);
    stamp.margin = json.optionalNumber("margin", 0, PageStamp::kWidestMargin, stamp.margin);
    // Not read with optionalWhole(), which ends at what an int holds, while start is a qint64. The
    // range check comes before the cast, and floor() refuses a value such as 1.5. The fallback of
    // 1 has to agree with the default in PageStamp, for which stampToJson() writes no key.
    const double start = json.optionalNumber("start", 0, double(PageStamp::kLargestStart), 1);
    if (start != std::floor(start))
        throw json.wrong("start", "a whole number");
    stamp.start = qint64(start);
    // The answer is the first thing wrong with the text, not a success flag: the name that is not
    // known, or empty when there is none, so the message can quote that name alone.
    if (const QString unknown = stampSkipNamed(json.optionalText("skip"), stamp);
        !unknown.isEmpty())
        throw Error(QString("%1: \"%2\" is not one of cover, contents, blanks")
                        .arg(json.path("skip"), unknown));
    stamp.labelsFollow = json.flag("labelsFollow");
    return stamp;
}

// Image, the default, gives the empty text and so no key; on reading, "image" is taken as well.
QString imagePageName(ImagePage page) {
    switch (page) {
    case ImagePage::A4:
        return QStringLiteral("a4");
    case ImagePage::Letter:
        return QStringLiteral("letter");
    case ImagePage::Image:
        break;
    }
    return QString();
}

QJsonObject pageSizeToJson(const BookPageSize &pageSize) {
    QJsonObject json;
    // Both keys are written whatever the fit, since this runs only for a book that has a page size
    // set. "size" must be there on reading, while "fit" may be missing.
    json["size"] = pageSize.size;
    json["fit"] = pageFitName(pageSize.fit);
    return json;
}

BookPageSize pageSizeFromJson(const Reader &json) {
    BookPageSize pageSize;
    // The size is kept in the form pageSizeText() gives it, and that form is the one checked, so
    // what is stored in the Book is what passed.
    pageSize.size = pageSizeText(json.text("size"));
    if (const QString problem = parsePageSize(pageSize.size).error; !problem.isEmpty())
        throw Error(QString("%1: %2").arg(json.path("size"), problem));
    const QString fit = json.choice("fit", {"shrink", "fit", "fill"});
    // choice() has refused unknown names already; value_or() is for a missing or empty "fit",
    // which is read as Shrink.
    pageSize.fit = pageFitNamed(fit).value_or(PageFit::Shrink);
    return pageSize;
}

int lineOf(const QByteArray &bytes, int offset) {
    return int(bytes.left(offset).count('\n')) + 1;
}

} // namespace

// None gives the empty text, so a book that leaves the choice to the binder has no "assembler"
// key.
QString assemblerName(Assembler assembler) {
    switch (assembler) {
    case Assembler::Pdftk:
        return "pdftk";
    case Assembler::MuPDFTool:
        return "mupdf";
    case Assembler::None:
        break;
    }
    return QString();
}

// baseDir must be the folder that bookFromJson() will later get for the same file; writeBookFile()
// and readBookFile() both take it from realFolderOf().
QJsonObject bookToJson(const Book &book, const QString &baseDir) {
    QJsonObject json;
    json["format"] = kBookFormatName;
    json["version"] = kBookFormatVersion;
    QJsonObject options;
    if (const QString name = assemblerName(book.options.assembler); !name.isEmpty())
        options["assembler"] = name;
    if (const QString name = pageModeName(book.options.pageMode); !name.isEmpty())
        options["pageMode"] = name;
    if (book.options.oddStarts)
        options["oddStarts"] = true;
    // Three states: unset writes no key and leaves the choice to whoever binds, while true and
    // false are both written. Leaving out false, as for the plain flags, would let a machine's
    // setting win over the book's word.
    if (book.options.pageLabels.has_value())
        options["pageLabels"] = *book.options.pageLabels;
    if (const QString name = imagePageName(book.options.imagePage); !name.isEmpty())
        options["imagePage"] = name;
    if (book.options.pageSize.enabled())
        options["pageSize"] = pageSizeToJson(book.options.pageSize);
    // Written only when not the default, so a default book's file stays as it was.
    if (!book.options.compact)
        options["compact"] = false;
    if (book.options.linearize)
        options["linearize"] = true;
    if (book.options.stamp.enabled())
        options["stamp"] = stampToJson(book.options.stamp);
    if (!book.options.properties.isEmpty())
        options["properties"] = propertiesToJson(book.options.properties);
    if (const QJsonObject contents = contentsToJson(book.options.contents); !contents.isEmpty())
        options["contents"] = contents;
    // Written even when empty, as "sources" is below; the reading side does not need either key.
    json["options"] = options;
    if (!book.options.output.isEmpty())
        json["output"] = storedPath(book.options.output, baseDir);
    QJsonArray sources;
    // The order of the list is the binding order, and a row's level is judged against the row
    // above it, so rows must not be regrouped here.
    for (const BookEntry &entry : book.entries)
        sources.append(entryToJson(entry, baseDir));
    json["sources"] = sources;
    return json;
}

Book bookFromJson(const QByteArray &bytes, const QString &baseDir) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw Error(QString("line %1: %2")
                        .arg(lineOf(bytes, parseError.offset))
                        .arg(parseError.errorString()));
    if (!document.isObject())
        throw Error("not a Quiresmith book (no JSON object)");
    const Reader json(document.object(), QString());
    checkFormat(json);

    Book book;
    // Without the key, each option keeps the default it has in a new Book.
    if (json.has("options")) {
        const Reader options(objectAt(json.value("options"), "options"), "options");
        // The lists given to choice() must hold each name the writing side can give: a name added
        // to assemblerName() but not here would make a saved book unreadable.
        const QString assembler = options.choice("assembler", {"pdftk", "mupdf"});
        book.options.assembler = assembler == "pdftk"   ? Assembler::Pdftk
                                 : assembler == "mupdf" ? Assembler::MuPDFTool
                                                        : Assembler::None;
        const QString mode = options.choice("pageMode", {"outlines", "none"});
        book.options.pageMode = mode == "outlines" ? PageMode::Outlines
                                : mode == "none"   ? PageMode::None
                                                   : PageMode::Default;
        book.options.oddStarts = options.flag("oddStarts");
        book.options.compact = options.optionalBool("compact", true);
        book.options.linearize = options.flag("linearize");
        // Asked first so that a missing key leaves the option unset, which is not the same as
        // false. The fallback of true is therefore never used.
        if (options.has("pageLabels"))
            book.options.pageLabels = options.optionalBool("pageLabels", true);
        const QString imagePage = options.choice("imagePage", {"image", "a4", "letter"});
        book.options.imagePage = imagePage == "a4"       ? ImagePage::A4
                                 : imagePage == "letter" ? ImagePage::Letter
                                                         : ImagePage::Image;
        if (options.has("pageSize"))
            book.options.pageSize = pageSizeFromJson(Reader(
                objectAt(options.value("pageSize"), "options.pageSize"), "options.pageSize"));
        if (options.has("properties"))
            book.options.properties = propertiesFromJson(
                Reader(objectAt(options.value("properties"), options.path("properties")),
                       options.path("properties")));
        if (options.has("stamp"))
            book.options.stamp = stampFromJson(
                Reader(objectAt(options.value("stamp"), "options.stamp"), "options.stamp"));
        if (options.has("contents"))
            book.options.contents = contentsFromJson(Reader(
                objectAt(options.value("contents"), "options.contents"), "options.contents"));
    }
    // An empty output counts as none. The checks look at the text as stored, before it is made
    // absolute, so their messages quote what the file says.
    if (const QString output = json.optionalText("output"); !output.isEmpty()) {
        refuseNul(output, "output");
        refuseOtherThanPdf(output);
        book.options.output = resolvedPath(output, baseDir);
    }

    const QJsonValue sources = json.value("sources");
    // A missing list is allowed: toArray() then gives an empty one and the book has no rows. A
    // null is refused like any other kind of value.
    if (!sources.isUndefined() && !sources.isArray())
        throw json.wrong("sources", "a list");
    const QJsonArray list = sources.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Counted from 1 for the person who reads the message: the first row, index 0, is
        // "sources[1]".
        const QString where = QString("sources[%1]").arg(i + 1);
        book.entries.append(entryFromJson(Reader(objectAt(list.at(i), where), where), baseDir));
    }
    // A level that breaks the rule is refused, not mended: the outline would not be the
    // one the file describes.
    if (const int row = firstBadLevel(levelsOf(book.entries)); row >= 0)
        throw Error(QString("sources[%1].level is %2; the first row's level is 1 and a row's "
                            "level is at most one more than the row above it (here %3)")
                        .arg(row + 1)
                        .arg(book.entries[row].level)
                        .arg(highestLevelAt(levelsOf(book.entries), row)));
    return book;
}

Book readBookFile(const QString &path) {
    // Checked before the name reaches the system, and shown through escapedName() so that the
    // message is not itself cut at the NUL.
    if (holdsNul(path))
        throw Error(
            QString("The book \"%1\" holds a NUL character in its name.").arg(escapedName(path)));
    QFile file(path);
    const QFileInfo info(path);
    // These two checks only give plainer messages than a failed open would; the result of open()
    // is still tested, as the file can vanish or be unreadable.
    if (!info.exists())
        throw Error(QString("The book \"%1\" does not exist.").arg(path));
    if (!info.isFile())
        throw Error(QString("The book \"%1\" is not a file.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QString("The book \"%1\" cannot be read: %2").arg(path, file.errorString()));
    // A book is a few kilobytes; anything far larger is no book, and is not read whole.
    constexpr qint64 kLargestBook = 64 * 1024 * 1024;
    // Has to come before readAll(), which would take the whole file into memory.
    if (file.size() > kLargestBook)
        throw Error(
            QString("The book \"%1\" cannot be read: it is far too large to be a book.").arg(path));
    const QByteArray bytes = file.readAll();
    try {
        // The folder is that of the real file, while messages keep the path as the user gave it.
        // bookFromJson() knows only bytes and keys, so the catch puts the book's name in front of
        // its error.
        return bookFromJson(bytes, realFolderOf(path));
    } catch (const Error &e) {
        throw Error(QString("The book \"%1\" cannot be read: %2").arg(path, e.message()));
    }
}

void writeBookFile(const Book &book, const QString &path) {
    // The checks in this function all come before the file is opened, so a refused book leaves the
    // one on disk as it was.
    if (holdsNul(path))
        throw Error(QString("The book \"%1\" cannot be written: its name holds a NUL character.")
                        .arg(escapedName(path)));
    for (const BookEntry &entry : book.entries)
        if (holdsNul(entry.path))
            throw Error(QString("The book \"%1\" cannot be written: the source \"%2\" holds a NUL "
                                "character.")
                            .arg(path, escapedName(entry.path)));
    if (holdsNul(book.options.output))
        throw Error(QString("The book \"%1\" cannot be written: the output \"%2\" holds a NUL "
                            "character.")
                        .arg(path, escapedName(book.options.output)));
    // What would not be read back is not written.
    if (!book.options.output.isEmpty() && !namesPdf(book.options.output))
        throw Error(QString("The book \"%1\" cannot be written: its output \"%2\" does not end "
                            "in .pdf, and a book's output must be a PDF file.")
                        .arg(path, book.options.output));
    // Worked out before anything is written, so the book may not exist yet; realFolderOf() allows
    // for that.
    const QString baseDir = realFolderOf(path);
    const QByteArray bytes =
        QJsonDocument(bookToJson(book, baseDir)).toJson(QJsonDocument::Indented);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file, and commit() puts it in the old book's place. The ||
    // stops at the first failure, a short write included; the file object then goes without a
    // commit, which drops the new bytes and keeps the old book.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(QString("The book \"%1\" cannot be written: %2").arg(path, file.errorString()));
}

} // namespace qs
