#pragma once

#include "core/book/Book.h"
#include "core/book/PageCountCache.h"
#include "core/book/SourcePages.h"

#include <QAbstractTableModel>
#include <QHash>

// The book's sources as the list shows them: one row per entry, a column per field.
// The entries live here only; the list and every command work through this model.
class BookModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column {
        FileNameColumn = 0,
        TitleColumn = 1,
        PathColumn = 2,
        PagesColumn = 3,
        PageCountColumn = 4,
        ColumnCount = 5
    };

    // The row's level (1 at the top), for the title cell's indentation.
    static constexpr int LevelRole = Qt::UserRole + 1;

    explicit BookModel(QObject *parent = nullptr);

    const QList<qs::BookEntry> &entries() const { return m_entries; }
    const qs::BookEntry &entry(int row) const { return m_entries.at(row); }
    // Replaces every row.
    void setEntries(const QList<qs::BookEntry> &entries);
    // The duplicate guard: a path already listed, letter case ignored.
    bool isListed(const QString &path) const { return m_keys.contains(qs::pathKey(path)); }
    // Appends the entries in one change.
    void append(const QList<qs::BookEntry> &entries);
    // Puts the entry in at the row (the row count: at the end).
    void insert(int row, const qs::BookEntry &entry);
    // The rows' levels, one per row; they must keep the rule of Levels.h.
    void setLevels(const QList<int> &levels);
    // How many levels of a source's own bookmarks are kept (qs::kAllLevels: all).
    void setDepth(int row, int depth);
    // How far a source's pages turn, clockwise: 0, 90, 180 or 270.
    void setRotate(int row, int degrees);
    // The backs interleaved with the row's source (empty: none) and their direction.
    void setBacks(int row, const QString &backs, bool forward);
    // Removes the marked rows (one flag per row) in one change.
    void removeMarked(const QList<bool> &marked);
    // Puts the rows in the given order (order[i] is the row that goes to place i); the
    // selection and the current row travel with their rows. Levels are settled after it,
    // as after a removal, so that they keep the rule of Levels.h.
    void reorder(const QList<int> &order);
    void setTitle(int row, qs::TitleKind kind, const QString &text);
    // The page ranges as typed; empty for every page.
    void setPages(int row, const QString &pages);
    // Looks again whether each source still exists, for the rows shown as missing.
    void recheckFiles();

    // The page counts the "Page count" column shows (none: that column stays empty), and
    // the call that repaints it when they change.
    void setPageCounts(const qs::PageCountCache *counts);
    void pageCountsChanged();

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // Rows can be dragged (to another place in the list).
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    qs::PageCountCell pageCountCell(const qs::BookEntry &entry) const;
    void addKeys(const QList<qs::BookEntry> &entries);
    void dropKeys(const qs::BookEntry &entry);
    QList<bool> missingFlags(const QList<qs::BookEntry> &entries) const;

    QList<qs::BookEntry> m_entries;
    // One flag per row: the source no longer names an existing file.
    QList<bool> m_missing;
    // How many rows hold each path key.
    QHash<QString, int> m_keys;
    const qs::PageCountCache *m_pageCounts = nullptr;
};
