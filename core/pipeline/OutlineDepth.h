#pragma once

#include "core/book/Book.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qs {

// A source's bookmark lines (as its export gives them) without those deeper than
// `levels` levels: 1 keeps the top level, 0 none, kAllLevels every line.
QStringList bookmarksToDepth(const QStringList &exportLines, int levels);

// Where each row's lines stand in the merged outline, as 2*d tabs (d from 0 at the top).
struct OutlinePlace {
    qsizetype titleDepth = 0;   // the row's own bookmark: its level less one
    QString ownBookmarksPrefix; // before each of a source's own bookmark lines
};
OutlinePlace outlinePlaceOf(const BookEntry &row);

// The headings that stand between the source before and each source, in list order:
// result[i] for the i-th source (headings are left out of the count).
QList<QList<BookEntry>> headingsBeforeSources(const QList<BookEntry> &entries);

} // namespace qs
