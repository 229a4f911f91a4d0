#pragma once

#include "core/book/Book.h"

#include <QList>

namespace qs {

// The rule every book keeps: the first row is at level 1, and each row's level is at
// most one more than the level of the row above it.

// The rows' levels, in list order.
QList<int> levelsOf(const QList<BookEntry> &entries);

// The highest level the row may take with the rows above it as they are.
int highestLevelAt(const QList<int> &levels, int row);

// The first row whose level breaks the rule, or -1 when all keep it.
int firstBadLevel(const QList<int> &levels);

// The levels made to keep the rule with the outline's shape kept as far as it can be: a
// row goes one level below the nearest row above it that had a smaller level, or to the
// top when there is none. Levels that keep the rule are returned unchanged. Used after
// every change of the rows' order or number (moves, drags, removals, sorts).
QList<int> settledLevels(const QList<int> &levels);

// Gives the entries the levels (one per entry).
void setLevels(QList<BookEntry> &entries, const QList<int> &levels);

// Indent (step +1) or outdent (-1): each marked row goes one level deeper or shallower
// together with the rows nested under it. A row that cannot go (deeper than the row
// above allows, or shallower than the top) stays where it is, with its nested rows.
QList<int> shiftedLevels(const QList<int> &levels, const QList<bool> &marked, int step);

} // namespace qs
