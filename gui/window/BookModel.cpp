/*
 * Backs a table view with a list of book entries, kept in step with two side structures: a
 * missing-file flag per row and a count of rows per path key. Methods that add, remove or move
 * rows update these between Qt's begin and end (or layout) signals, while single-field setters
 * change the entry and emit dataChanged for the affected cells. File existence is looked up when
 * rows come in and in recheckFiles(), so painting through data() mostly reads stored flags. Page
 * counts come from a cache owned elsewhere, whose holder calls pageCountsChanged() when it has
 * news.
 */
#include "gui/window/BookModel.h"

#include "core/book/Levels.h"
#include "core/book/SourcePages.h"
#include "core/names/FileNames.h"
#include "core/platform/FileChecks.h"

#include <QCoreApplication>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>

#include <algorithm>

namespace {
// What the title cell's indentation and the outline depth mean for the row.
QString outlineTip(const qs::BookEntry &entry) {
    if (entry.isHeading())
        return QCoreApplication::translate(
                   "BookModel",
                   "Heading, level %1: points at the first page of the source below it")
            .arg(entry.level);
    // Tested before the numeric cases, so the special value never shows up as a number in the last
    // text.
    if (entry.depth == qs::kAllLevels)
        return QCoreApplication::translate("BookModel",
                                           "Level %1; every level of its own bookmarks")
            .arg(entry.level);
    if (entry.depth == 0)
        return QCoreApplication::translate("BookModel", "Level %1; none of its own bookmarks")
            .arg(entry.level);
    if (entry.depth == 1)
        return QCoreApplication::translate("BookModel",
                                           "Level %1; the top level of its own bookmarks")
            .arg(entry.level);
    // The lowest-numbered marker is filled first: level 2 with depth 3 reads "Level 2; the top 3
    // levels of its own bookmarks".
    return QCoreApplication::translate("BookModel",
                                       "Level %1; the top %2 levels of its own bookmarks")
        .arg(entry.level)
        .arg(entry.depth);
}
} // namespace

BookModel::BookModel(QObject *parent) : QAbstractTableModel(parent) {}

// A reset invalidates every index the views hold, so selection and current row are lost here,
// unlike in reorder().
void BookModel::setEntries(const QList<qs::BookEntry> &entries) {
    beginResetModel();
    m_entries = entries;
    m_missing = missingFlags(entries);
    // addKeys() only counts upwards, so the old rows' counts must go first.
    m_keys.clear();
    addKeys(entries);
    endResetModel();
}

void BookModel::append(const QList<qs::BookEntry> &entries) {
    // With no entries the last row announced below would lie before the first, which Qt does not
    // accept.
    if (entries.isEmpty())
        return;
    const int first = int(m_entries.size());
    // The last row is inclusive: two entries added to a list of three announce rows 3 to 4.
    beginInsertRows(QModelIndex(), first, first + int(entries.size()) - 1);
    m_entries.append(entries);
    m_missing.append(missingFlags(entries));
    addKeys(entries);
    endInsertRows();
}

void BookModel::insert(int row, const qs::BookEntry &entry) {
    // A row out of range is moved to the nearest end instead of refused; the row count itself is
    // allowed and means after the last row.
    row = std::clamp(row, 0, int(m_entries.size()));
    beginInsertRows(QModelIndex(), row, row);
    m_entries.insert(row, entry);
    m_missing.insert(row, missingFlags({entry}).front());
    addKeys({entry});
    endInsertRows();
}

// Levels are stored as given, without the settling that removeMarked() and reorder() do. A list
// shorter than the rows leaves the rest alone, and only rows whose level differs are repainted.
void BookModel::setLevels(const QList<int> &levels) {
    for (int row = 0; row < m_entries.size() && row < levels.size(); ++row) {
        if (m_entries[row].level == levels[row])
            continue;
        m_entries[row].level = levels[row];
        emit dataChanged(index(row, TitleColumn), index(row, TitleColumn));
    }
}

void BookModel::setDepth(int row, int depth) {
    // A heading has no source, hence no bookmarks of its own to limit; an unchanged depth sends no
    // signal.
    if (row < 0 || row >= m_entries.size() || m_entries[row].isHeading() ||
        m_entries[row].depth == depth)
        return;
    m_entries[row].depth = depth;
    emit dataChanged(index(row, TitleColumn), index(row, TitleColumn));
}

void BookModel::setRotate(int row, int degrees) {
    // A turn that isPageTurn() does not accept is ignored silently, as is one for a heading.
    if (row < 0 || row >= m_entries.size() || m_entries[row].isHeading() ||
        m_entries[row].rotate == degrees || !qs::isPageTurn(degrees))
        return;
    m_entries[row].rotate = degrees;
    // The pages' cells and the preview show the turn.
    emit dataChanged(index(row, PagesColumn), index(row, PageCountColumn));
}

void BookModel::setBacks(int row, const QString &backs, bool forward) {
    // A source cannot be its own backs. Path keys are compared rather than the texts, so a
    // different spelling with the same key is refused too.
    if (row < 0 || row >= m_entries.size() || m_entries[row].isHeading() ||
        qs::pathKey(backs) == qs::pathKey(m_entries[row].path))
        return;
    qs::BookEntry &entry = m_entries[row];
    if (entry.backs == backs && entry.backsForward == forward)
        return;
    // Must run before the backs are replaced, since it reads the old path from the entry. The
    // source's own key is dropped here and added again below, so its count ends unchanged.
    dropKeys(entry);
    entry.backs = backs;
    // Without backs the direction is always stored as false.
    entry.backsForward = !backs.isEmpty() && forward;
    addKeys({entry});
    emit dataChanged(index(row, FileNameColumn), index(row, PageCountColumn));
}

void BookModel::removeMarked(const QList<bool> &marked) {
    if (!marked.contains(true))
        return;
    // One reset rather than a change per run of rows: the list's bookkeeping is redone once.
    beginResetModel();
    QList<qs::BookEntry> kept;
    QList<bool> keptMissing;
    for (int row = 0; row < m_entries.size(); ++row) {
        // Rows beyond the end of the flags count as unmarked and stay.
        if (row < marked.size() && marked[row]) {
            dropKeys(m_entries[row]);
        } else {
            kept.append(m_entries[row]);
            keptMissing.append(m_missing[row]);
        }
    }
    m_entries = kept;
    m_missing = keptMissing;
    // Taking rows out can leave those after them at levels the rule no longer allows, so levels
    // are settled before the views read the new rows.
    qs::setLevels(m_entries, qs::settledLevels(qs::levelsOf(m_entries)));
    endResetModel();
}

// The order must name each row exactly once, as its values are used as indexes without a check.
// The path keys need no update because the same entries remain.
void BookModel::reorder(const QList<int> &order) {
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // Where each row goes, so the list's persistent indexes (selection, current) follow.
    QList<int> placeOf(order.size());
    // Inverts the order: {2, 0, 1} gives places {1, 2, 0}, so a selection on row 2 moves to row 0.
    for (int place = 0; place < order.size(); ++place)
        placeOf[order[place]] = place;
    // Read only after layoutAboutToBeChanged, because views and selection models may create
    // persistent indexes in answer to that signal.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &index : before)
        after.append(index.isValid() ? this->index(placeOf[index.row()], index.column())
                                     : QModelIndex());
    m_entries = qs::permuted(m_entries, order);
    m_missing = qs::permuted(m_missing, order);
    qs::setLevels(m_entries, qs::settledLevels(qs::levelsOf(m_entries)));
    // The indexes must be moved before layoutChanged, when listeners start using them again.
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void BookModel::setTitle(int row, qs::TitleKind kind, const QString &text) {
    if (row < 0 || row >= m_entries.size())
        return;
    qs::BookEntry &entry = m_entries[row];
    entry.titleKind = kind;
    // Text is kept only for the kind that uses it, so no stale title lingers behind the other
    // kinds.
    entry.titleText = kind == qs::TitleKind::Text ? text : QString();
    emit dataChanged(index(row, TitleColumn), index(row, TitleColumn));
}

void BookModel::setPages(int row, const QString &pages) {
    if (row < 0 || row >= m_entries.size() || m_entries[row].pages == pages)
        return;
    m_entries[row].pages = pages;
    emit dataChanged(index(row, PagesColumn), index(row, PagesColumn));
}

// Checks every row in both directions, so a file that has come back loses its mark as well. A
// flipped flag repaints the whole row, since both the text colour and the tooltip of each cell
// depend on it.
void BookModel::recheckFiles() {
    const QList<bool> missing = missingFlags(m_entries);
    for (int row = 0; row < missing.size(); ++row) {
        if (missing[row] != m_missing[row]) {
            m_missing[row] = missing[row];
            emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
        }
    }
}

void BookModel::setPageCounts(const qs::PageCountCache *counts) {
    // Only the pointer is kept and data() reads through it, so the cache must stay alive until it
    // is replaced here.
    m_pageCounts = counts;
    pageCountsChanged();
}

void BookModel::pageCountsChanged() {
    // An empty list has no last row to build an index from.
    if (!m_entries.isEmpty())
        emit dataChanged(index(0, PageCountColumn), index(rowCount() - 1, PageCountColumn),
                         {Qt::DisplayRole, Qt::ToolTipRole});
}

int BookModel::rowCount(const QModelIndex &parent) const {
    // Rows have no children, so a valid parent has none to report; this keeps the model a flat
    // table.
    return parent.isValid() ? 0 : int(m_entries.size());
}

int BookModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant BookModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid() || index.row() >= m_entries.size())
        return QVariant();
    const qs::BookEntry &entry = m_entries[index.row()];
    const bool missing = m_missing[index.row()];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case FileNameColumn:
            return entry.backs.isEmpty()
                       ? entry.fileName()
                       : tr("%1 + %2").arg(entry.fileName(), qs::fileNamePart(entry.backs));
        case TitleColumn:
            return entry.title();
        case PathColumn:
            return entry.path;
        case PagesColumn:
            return entry.pages;
        case PageCountColumn:
            return pageCountCell(entry).text;
        }
        break;
    case Qt::ToolTipRole:
        // Comes before the column tips, so a missing file is named wherever the mouse rests. If
        // the fronts still exist, the backs must be the missing half; if both are gone, the fronts
        // are named.
        if (missing)
            return tr("This file does not exist: %1")
                .arg(qs::namesExistingFile(entry.path) ? entry.backs : entry.path);
        if (index.column() == PageCountColumn)
            return pageCountCell(entry).toolTip;
        if (index.column() == TitleColumn)
            return outlineTip(entry);
        // For a pair this tip takes the place of the count's note on the file name.
        if (!entry.backs.isEmpty() &&
            (index.column() == FileNameColumn || index.column() == PathColumn))
            return (entry.backsForward ? tr("Fronts \"%1\", interleaved with the backs \"%2\", "
                                            "first page first")
                                       : tr("Fronts \"%1\", interleaved with the backs \"%2\", "
                                            "last page first"))
                .arg(entry.path, entry.backs);
        // The page count's note on a signed or locked file shows on its name too.
        if (index.column() == FileNameColumn && !entry.isHeading() && m_pageCounts)
            if (const qs::PageCount *count = m_pageCounts->find(entry.path))
                if (const QString note = qs::countNotes(*count); !note.isEmpty())
                    return note;
        break;
    case Qt::TextAlignmentRole:
        if (index.column() == PageCountColumn)
            return int(Qt::AlignRight | Qt::AlignVCenter);
        break;
    case Qt::FontRole:
        if (entry.isHeading() && index.column() == TitleColumn) {
            QFont font = QGuiApplication::font();
            font.setBold(true);
            return font;
        }
        break;
    case LevelRole:
        return entry.level;
    case Qt::ForegroundRole:
        // The palette is read on each call, so the colour follows a change of theme.
        if (missing)
            return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
        break;
    }
    return QVariant();
}

QVariant BookModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QVariant();
    switch (section) {
    case FileNameColumn:
        return tr("File name");
    case TitleColumn:
        return tr("Bookmark title");
    case PathColumn:
        return tr("Full file path");
    case PagesColumn:
        return tr("Pages");
    case PageCountColumn:
        return tr("Page count");
    }
    return QVariant();
}

qs::PageCountCell BookModel::pageCountCell(const qs::BookEntry &entry) const {
    if (!m_pageCounts)
        return {};
    // The lookup uses the source's path alone, and its result may be null when the cache holds no
    // count for it.
    return qs::pageCountCell(entry, m_pageCounts->find(entry.path), qs::groupingLocale());
}

// A pair's backs are listed too: the duplicate guard keeps them from coming in twice.
void BookModel::addKeys(const QList<qs::BookEntry> &entries) {
    for (const qs::BookEntry &entry : entries) {
        // A key seen for the first time starts at zero in the hash and becomes 1.
        ++m_keys[qs::pathKey(entry.path)];
        if (!entry.backs.isEmpty())
            ++m_keys[qs::pathKey(entry.backs)];
    }
}

void BookModel::dropKeys(const qs::BookEntry &entry) {
    QStringList paths{entry.path};
    if (!entry.backs.isEmpty())
        paths.append(entry.backs);
    for (const QString &path : std::as_const(paths)) {
        const QString key = qs::pathKey(path);
        // isListed() tests for the key's presence, so a count of zero must not stay behind. A path
        // held by two rows goes from 2 to 1 and is still listed; the next drop removes it.
        if (--m_keys[key] <= 0)
            m_keys.remove(key);
    }
}

// A heading names no file and is never missing; a pair is missing when either of its files is.
// Each call asks the file system, which is why the results are stored per row.
QList<bool> BookModel::missingFlags(const QList<qs::BookEntry> &entries) const {
    QList<bool> missing;
    missing.reserve(entries.size());
    for (const qs::BookEntry &entry : entries)
        missing.append(!entry.isHeading() &&
                       (!qs::namesExistingFile(entry.path) ||
                        (!entry.backs.isEmpty() && !qs::namesExistingFile(entry.backs))));
    return missing;
}

Qt::ItemFlags BookModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    // The empty area below the rows gives an invalid index and cannot start a drag.
    if (index.isValid())
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}
