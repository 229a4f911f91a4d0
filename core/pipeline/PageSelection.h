#pragma once

#include "core/book/Book.h"
#include "core/book/PageRanges.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qs {

// The pages a source gives to the output, resolved against its page count. The error,
// when a range goes past the last page, names the file, the ranges and the count.
ResolvedPages sourceSelection(const BookEntry &entry, qint64 pageCount);

// A source's bookmark lines (as its export gives them) moved onto the selected pages:
// a bookmark goes to the first place where its page appears in the selection. One whose
// page is not selected is dropped, unless some of its children are kept: then it stays
// and points at the page of its first kept child. Lines that are not bookmarks are
// dropped. A page field that is not an integer throws qs::Error.
QStringList selectBookmarks(const QStringList &exportLines, const QList<qint64> &selectedPages);

} // namespace qs
