#pragma once

#include "core/book/SourcePages.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qs {

// A source's chosen pages: sourceSelection (core/book/SourcePages.h).

// A source's bookmark lines (as its export gives them) moved onto the selected pages:
// a bookmark goes to the first place where its page appears in the selection. One whose
// page is not selected is dropped, unless some of its children are kept: then it stays
// and points at the page of its first kept child. Lines that are not bookmarks are
// dropped. A page field that is not an integer throws qs::Error.
QStringList selectBookmarks(const QStringList &exportLines, const QList<qint64> &selectedPages);

} // namespace qs
