/*
 * Answers questions about a book's rows and works out new orders for them. Titles, source lists
 * and extension checks are worked out from a row's path and title kind at each call, so a changed
 * path shows at once and there is no stored copy to keep in step. The order functions leave the
 * rows alone: each returns a permutation, place to old index, which permuted() in the header
 * applies. The same order can so be applied to another list of the same length, such as the rows'
 * marks.
 */
#include "core/book/Book.h"

#include "core/names/FileNames.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <numeric>

namespace qs {

QString BookEntry::fileName() const {
    return fileNamePart(path);
}

QString BookEntry::title() const {
    switch (titleKind) {
    case TitleKind::FileName:
        return defaultTitle(path);
    case TitleKind::None:
        return QString();
    case TitleKind::Text:
        break;
    }
    return titleText;
}

BookEntry sourceEntry(const QString &path, TitleKind titleKind, const QString &titleText) {
    BookEntry entry;
    entry.path = path;
    entry.titleKind = titleKind;
    // Text given with another kind is dropped: == compares titleText too, so leftover text would
    // make two otherwise equal entries differ.
    if (titleKind == TitleKind::Text)
        entry.titleText = titleText;
    return entry;
}

bool isPageTurn(int degrees) {
    return degrees >= 0 && degrees < 360 && degrees % 90 == 0;
}

int turnedBy(int rotate, int degrees) {
    // In C++ % keeps the sign of its left side, hence the + 360: 0 turned by -90 gives -90, then
    // 270. The outer % brings the rest back into range: 270 turned by 90 gives 0.
    return ((rotate + degrees) % 360 + 360) % 360;
}

BookEntry headingEntry(const QString &title, int level) {
    BookEntry entry;
    entry.titleKind = TitleKind::Text;
    entry.titleText = title;
    entry.level = level;
    return entry;
}

QString defaultTitle(const QString &path) {
    return withoutExtension(fileNamePart(path));
}

QString pathKey(const QString &path) {
    // The key is for comparing only. Where the file system tells letter case apart, opening it
    // could reach another file or none.
    return path.toCaseFolded();
}

bool hasEnoughSources(const Book &book) {
    // Counts rows, not different files: a path listed twice counts as two, and the backs of a scan
    // add nothing to their fronts.
    return sourcePaths(book).size() >= 2;
}

bool hasAnySource(const Book &book) {
    return !sourcePaths(book).isEmpty();
}

bool namesPdf(const QString &path) {
    return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

namespace {
// Kept in lower case and without the dot: namesImage() lower-cases the path's extension before it
// looks here, and imageNamePatterns() puts "*." in front.
const QStringList kImageExtensions{"jpg",  "jpeg", "jpe", "png", "tif",
                                   "tiff", "gif",  "bmp", "jp2", "jpx"};
} // namespace

bool namesImage(const QString &path) {
    const qsizetype dot = path.lastIndexOf('.');
    // The last dot must belong to the file name: in "scans.png/page" a slash follows it, so the
    // folder's extension does not count.
    if (dot < 0 || path.indexOf('/', dot) >= 0)
        return false;
    return kImageExtensions.contains(path.mid(dot + 1).toLower());
}

QStringList imageNamePatterns() {
    QStringList patterns;
    for (const QString &extension : kImageExtensions)
        patterns.append("*." + extension);
    return patterns;
}

QStringList sourcePaths(const Book &book) {
    QStringList paths;
    for (const BookEntry &entry : book.entries)
        if (!entry.isHeading())
            paths.append(entry.path);
    return paths;
}

QStringList sourceFiles(const Book &book) {
    QStringList paths;
    for (const BookEntry &entry : book.entries) {
        if (entry.isHeading())
            continue;
        paths.append(entry.path);
        if (!entry.backs.isEmpty())
            paths.append(entry.backs);
    }
    return paths;
}

namespace {
QString sortText(const BookEntry &entry, SortKey key) {
    switch (key) {
    case SortKey::FileName:
        return entry.fileName();
    case SortKey::Title:
        return entry.title();
    case SortKey::Path:
        break;
    }
    return entry.path;
}
} // namespace

QList<int> sortOrder(const QList<BookEntry> &entries, SortKey key, bool descending) {
    // The C locale's collation compares code points only, ignoring case folding and
    // numbers; without a locale of their own, users get the common (root) order.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // "Scan 2" before "Scan 10", as file managers list them.
    collator.setNumericMode(true);
    // Each entry's collation key is made once, not once per comparison.
    std::vector<QCollatorSortKey> keys;
    keys.reserve(entries.size());
    for (const BookEntry &entry : entries)
        keys.push_back(collator.sortKey(sortText(entry, key)));
    QList<int> order(entries.size());
    std::iota(order.begin(), order.end(), 0);
    // Only indices move, so keys[] stays in step with the original rows. Descending turns the
    // comparison round instead of reversing the result, so equal keys keep their order both ways.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int result = keys[a].compare(keys[b]);
        return descending ? result > 0 : result < 0;
    });
    return order;
}

QList<int> moveOrder(const QList<bool> &marked, int step) {
    QList<int> order(marked.size());
    std::iota(order.begin(), order.end(), 0);
    const int count = int(marked.size());
    int row = 0;
    while (row < count) {
        if (!marked[row]) {
            ++row;
            continue;
        }
        int last = row;
        while (last + 1 < count && marked[last + 1])
            ++last;
        const auto first = order.begin() + row;
        const auto past = order.begin() + last + 1;
        // With rows 1 and 2 of four marked, step +1 rotates places 1 to 3 and gives 0 3 1 2; step
        // -1 rotates places 0 to 2 and gives 1 2 0 3. An unmarked row is the neighbour on the
        // moving side of one run at most, so the rotations of different runs do not overlap.
        if (step > 0 && last + 1 < count)
            std::rotate(first, past, past + 1);
        else if (step < 0 && row > 0)
            std::rotate(first - 1, first, past);
        row = last + 1;
    }
    return order;
}

QList<int> dropOrder(const QList<bool> &marked, int before) {
    const int count = int(marked.size());
    // The place counts rows as they stand before the marked ones are taken out. Of five rows with
    // 1 and 3 marked and before = 4, the loops add 0 2, then 1 3, then 4.
    before = std::clamp(before, 0, count);
    QList<int> order;
    order.reserve(count);
    for (int row = 0; row < before; ++row)
        if (!marked[row])
            order.append(row);
    for (int row = 0; row < count; ++row)
        if (marked[row])
            order.append(row);
    for (int row = before; row < count; ++row)
        if (!marked[row])
            order.append(row);
    return order;
}

} // namespace qs
