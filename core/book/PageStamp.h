#pragma once

#include "Stamp.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qs {

struct Book;

// The stamp printed on every bound page (page numbers, Bates numbers): a pattern of text
// and fields (see Stamp.h), where it goes and which pages it skips. No pattern: no
// stamp, and the output is as it would be without this feature.
struct PageStamp {
    static constexpr double kDefaultSize = 10;
    static constexpr double kSmallest = 4, kLargest = 72; // font sizes, points
    static constexpr double kDefaultMargin = 24;
    static constexpr double kWidestMargin = 144;             // points
    static constexpr qint64 kLargestStart = 999999999999999; // fifteen digits

    QString pattern;
    stamp::Vertical vertical = stamp::Vertical::Bottom;
    stamp::Horizontal horizontal = stamp::Horizontal::Center;
    double size = kDefaultSize;
    double margin = kDefaultMargin;
    qint64 start = 1;
    bool skipCover = false;
    bool skipContents = false;
    bool skipBlanks = false;
    // Each stamped page's label becomes its stamp, so that the viewer shows what the paper does.
    bool labelsFollow = false;

    bool enabled() const { return !pattern.isEmpty(); }
    bool operator==(const PageStamp &) const = default;
};

// The settings the tools take.
stamp::StampSettings stampSettings(const PageStamp &stamp);

// What is wrong with a pattern, naming the place, or nothing when it can be used.
QString stampPatternProblem(const QString &pattern);

// "bottom-center" and so on; positionNamed also takes "centre" and returns false for a
// name it does not know.
QString stampPositionName(const PageStamp &stamp);
bool stampPositionNamed(const QString &name, PageStamp &stamp);
QStringList stampPositionNames();

// "cover,contents,blanks" or any of them; skipNamed returns the name it does not know,
// or nothing, setting only the skips that list names (the others are cleared).
QString stampSkipText(const PageStamp &stamp);
QString stampSkipNamed(const QString &list, PageStamp &stamp);

// The stamps of the book's first pages as the Run would print them, for an example:
// pageCounts gives each source row's pages (a row without a count: 1 page). The labels
// are not known before the Run, so {label} shows the page's number. Skipped pages show
// as an empty text. Empty when the pattern cannot be used.
QStringList exampleStamps(const Book &book, const QList<qint64> &pageCounts, int pages = 3);

} // namespace qs
