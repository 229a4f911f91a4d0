/*
 * Converts a book's stamp settings between their stored form, the names a user types and the types
 * of the stamp namespace, which parses patterns and makes the texts. exampleStamps puts these
 * together: it checks the pattern, lists the pages the book would have in binding order from the
 * page counts it is given, and asks the stamp code for their texts.
 */
#include "core/book/PageStamp.h"

#include "core/book/Book.h"

namespace qs {

// The values are given by position, so their order has to match StampSettings.
stamp::StampSettings stampSettings(const PageStamp &s) {
    return {s.pattern.toStdString(),
            s.vertical,
            s.horizontal,
            s.size,
            s.margin,
            s.start,
            s.skipCover,
            s.skipContents,
            s.skipBlanks,
            s.labelsFollow};
}

QString stampPatternProblem(const QString &pattern) {
    try {
        // Parsed only for the exception; the result is dropped.
        stamp::parsePattern(pattern.toStdString());
    } catch (const stamp::PatternError &e) {
        return QString("The stamp pattern \"%1\" cannot be used: %2.")
            .arg(pattern, QString::fromStdString(e.what()));
    }
    return QString();
}

QString stampPositionName(const PageStamp &stamp) {
    return QString::fromStdString(stamp::positionName(stamp.vertical, stamp.horizontal));
}

bool stampPositionNamed(const QString &name, PageStamp &stamp) {
    return stamp::positionFromName(name.trimmed().toLower().toStdString(), stamp.vertical,
                                   stamp.horizontal);
}

QStringList stampPositionNames() {
    QStringList names;
    for (const char *vertical : {"top", "bottom"})
        for (const char *horizontal : {"left", "center", "right", "outer", "inner"})
            names.append(QString("%1-%2").arg(vertical, horizontal));
    return names;
}

QString stampSkipText(const PageStamp &stamp) {
    QStringList names;
    if (stamp.skipCover)
        names.append("cover");
    if (stamp.skipContents)
        names.append("contents");
    if (stamp.skipBlanks)
        names.append("blanks");
    return names.join(',');
}

// The names are gathered in a scratch stamp and copied only at the end, so an unknown one leaves
// the given stamp as it was: "cover,foo" returns "foo" and changes nothing, while an empty list
// clears all three skips.
QString stampSkipNamed(const QString &list, PageStamp &stamp) {
    PageStamp skips;
    for (const QString &part : list.split(',', Qt::SkipEmptyParts)) {
        const QString name = part.trimmed().toLower();
        if (name == "cover")
            skips.skipCover = true;
        else if (name == "contents")
            skips.skipContents = true;
        else if (name == "blanks")
            skips.skipBlanks = true;
        else if (!name.isEmpty())
            return part.trimmed();
    }
    stamp.skipCover = skips.skipCover;
    stamp.skipContents = skips.skipContents;
    stamp.skipBlanks = skips.skipBlanks;
    return QString();
}

QStringList exampleStamps(const Book &book, const QList<qint64> &pageCounts, int pages) {
    const BookOptions &options = book.options;
    if (!stampPatternProblem(options.stamp.pattern).isEmpty())
        return {};
    std::vector<stamp::PageFacts> facts;
    // The contents pages' count is known only once they are laid out: one stands for them.
    const auto contents = [&] {
        facts.push_back({stamp::PageKind::Contents, -1, options.contents.title.toStdString(), {}});
    };
    if (options.contents.enabled && !options.contents.afterFirst)
        contents();
    const QList<BookEntry> &rows = book.entries;
    const qsizetype sources = sourcePaths(book).size();
    int source = 0;
    for (qsizetype row = 0; row < rows.size(); ++row) {
        if (rows.at(row).isHeading())
            continue;
        // A missing count, or one of 0, is taken as one page.
        const qint64 count = std::max<qint64>(1, pageCounts.value(row, 1));
        const std::string title = rows.at(row).title().toStdString();
        for (qint64 page = 0; page < count; ++page)
            facts.push_back({stamp::PageKind::Source, source, title, {}});
        // With oddStarts a source of odd length is padded with a blank unless no source follows
        // it: sources of 3, 2 and 5 pages give 3 + 1 + 2 + 5 = 11 pages, contents apart.
        const bool last = sources == source + 1;
        if (options.oddStarts && count % 2 == 1 && !last)
            facts.push_back({stamp::PageKind::Blank, source, title, {}});
        // Contents placed after the first source come behind its blank as well, so the order of
        // these two steps matters.
        if (source == 0 && options.contents.enabled && options.contents.afterFirst)
            contents();
        ++source;
    }
    QStringList texts;
    const auto stamps = stamp::stampTexts(stampSettings(options.stamp), facts);
    // An unstamped page adds an empty text, so that an index in the result is still the page's
    // index.
    for (int i = 0; i < pages && i < int(stamps.size()); ++i)
        texts.append(stamps.at(i) ? QString::fromStdString(*stamps.at(i)) : QString());
    return texts;
}

} // namespace qs
