/*
 * Keeps an outline well nested while working on a plain list of levels. Callers take the levels
 * out with levelsOf(), have them shifted or settled, and put them back with setLevels(). Shifting
 * ends in settling, so what it returns keeps the rule too.
 */
#include "core/book/Levels.h"

#include <algorithm>
#include <vector>

namespace qs {

QList<int> levelsOf(const QList<BookEntry> &entries) {
    QList<int> levels;
    levels.reserve(entries.size());
    for (const BookEntry &entry : entries)
        levels.append(entry.level);
    return levels;
}

int highestLevelAt(const QList<int> &levels, int row) {
    return row <= 0 ? 1 : levels.at(row - 1) + 1;
}

int firstBadLevel(const QList<int> &levels) {
    for (int row = 0; row < levels.size(); ++row)
        if (levels[row] < 1 || levels[row] > highestLevelAt(levels, row))
            return row;
    return -1;
}

QList<int> settledLevels(const QList<int> &levels) {
    QList<int> settled;
    settled.reserve(levels.size());
    // The rows that can still take children: their old level and their new one.
    struct Open {
        int old;
        int now;
    };
    std::vector<Open> open;
    // The stack holds the chain of ancestors by old level. Popping those as deep or deeper leaves
    // the parent on top: 1, 3, 3, 2 becomes 1, 2, 2, 2, the last row popping the old 3 and landing
    // under the first.
    for (const int level : levels) {
        while (!open.empty() && open.back().old >= level)
            open.pop_back();
        const int now = open.empty() ? 1 : open.back().now + 1;
        settled.append(now);
        open.push_back({level, now});
    }
    return settled;
}

void setLevels(QList<BookEntry> &entries, const QList<int> &levels) {
    for (int row = 0; row < entries.size() && row < levels.size(); ++row)
        entries[row].level = levels[row];
}

QList<int> shiftedLevels(const QList<int> &levels, const QList<bool> &marked, int step) {
    QList<int> shifted = levels;
    const int count = int(levels.size());
    QList<bool> moved(count, false);
    for (int row = 0; row < count; ++row) {
        if (row >= marked.size() || !marked[row] || moved[row])
            continue;
        // The limit comes from the levels already shifted, so a row can follow the one above: 1,
        // 1, 1 with the last two marked and step 1 gives 1, 2, 2.
        const bool allowed =
            step > 0 ? row > 0 && shifted[row] < highestLevelAt(shifted, row) : shifted[row] > 1;
        if (!allowed)
            continue;
        // Nesting is read from the old levels, as the shifted ones are half changed here.
        int end = row + 1;
        while (end < count && levels[end] > levels[row])
            ++end;
        for (int nested = row; nested < end; ++nested) {
            // A marked row under a marked parent moves once, with the parent, not twice.
            if (moved[nested])
                continue;
            shifted[nested] += step;
            moved[nested] = true;
        }
    }
    return settledLevels(shifted);
}

} // namespace qs
