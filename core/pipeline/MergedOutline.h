#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace qs {

// The merged outline handed to the bookmark tool: a "[Outlines]" header, then per
// source its title line and its own bookmarks, moved to their pages in the output.
// Lines are held with their CR LF; the file is UTF-16 little-endian with a BOM.
//
// A bookmark line is 2*d tabs (d = depth), "p", the 1-based page, a blank and a rest
// that is carried over untouched.
class OutlineText {
public:
    // The deepest level written. Every level costs two tabs on each line below it, so
    // an unbounded depth would make the file grow with the square of the outline.
    static constexpr qsizetype kDeepestLevel = 1000;

    // Begins with the header line alone.
    OutlineText();

    // "p<offset+1> x22 y0 ><title>" after 2*depth tabs: a source's or a heading's own
    // bookmark (depth 0 at the top, at most kDeepestLevel). CR, LF, tabs and zeros in the
    // title are written as blanks, so it never starts a line.
    void addTitle(const QString &title, qint64 pageOffset, qsizetype depth = 0);

    // Takes the bookmark lines of a decoded export, in order, each with its page moved
    // by pageOffset and nestingPrefix ("\t\t" under a title, else empty) in front.
    // Other lines are skipped. A page field that is not an integer throws qs::Error.
    // A line that would end up deeper than kDeepestLevel is placed at that level.
    // Returns how many lines stand at that level (a bookmark tool may have placed
    // deeper ones there already).
    qsizetype addExported(const QStringList &exportLines, qint64 pageOffset,
                          const QString &nestingPrefix);

    const QStringList &lines() const { return m_lines; }

    // Every line as UTF-16 little-endian, without the BOM (written at file creation).
    QByteArray toUtf16() const;

private:
    QStringList m_lines;
};

// The BOM that opens the merged outline file: FF FE.
QByteArray outlineFileStart();

// A bookmark tool's export, read as UTF-16 little-endian up to the first U+0000 (an odd
// last byte is ignored) and split at CR LF, lone CR and lone LF. A BOM is kept as the
// first character of the first line, so that line is never taken for a bookmark.
QStringList decodeExport(const QByteArray &bytes);

// Where the page field of a bookmark line starts (after the "p" that follows an even
// number of leading tabs), or -1 when the line is not a bookmark line.
qsizetype bookmarkPageFieldStart(const QString &line);

// A bookmark line's page field: where it starts, its length (it runs to the line's first
// blank; a line without one has an empty field) and the page it holds.
struct BookmarkPageField {
    qsizetype start;
    qsizetype length;
    qint64 page;
};
// The field of a bookmark line; nothing for any other line.
std::optional<BookmarkPageField> bookmarkPageField(const QString &line);

} // namespace qs
