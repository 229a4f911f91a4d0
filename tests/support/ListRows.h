#pragma once

#include "gui/window/BookModel.h"

#include <QAbstractItemView>
#include <QList>
#include <QStringList>

// Reading and driving the source list as a user sees it: for window tests only.
inline int rowCountOf(const QAbstractItemView *list) {
    return list->model()->rowCount();
}

inline QString cellText(const QAbstractItemView *list, int row, int column) {
    return list->model()->index(row, column).data().toString();
}

inline QStringList columnTexts(const QAbstractItemView *list, int column) {
    QStringList texts;
    for (int i = 0; i < rowCountOf(list); ++i)
        texts.append(cellText(list, i, column));
    return texts;
}

inline QList<int> selectedRows(const QAbstractItemView *list) {
    QList<int> rows;
    for (int i = 0; i < rowCountOf(list); ++i)
        if (list->selectionModel()->isRowSelected(i, QModelIndex()))
            rows.append(i);
    return rows;
}

// Adds the row to the selection, as a Ctrl+click does.
inline void selectRow(QAbstractItemView *list, int row) {
    list->selectionModel()->select(list->model()->index(row, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

inline void
setCurrentRow(QAbstractItemView *list, int row,
              QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::NoUpdate) {
    list->selectionModel()->setCurrentIndex(list->model()->index(row, 0), flags);
}

// Gives the row a typed bookmark title, as the title editor stores one.
inline void setTitleText(QAbstractItemView *list, int row, const QString &title) {
    qobject_cast<BookModel *>(list->model())->setTitle(row, qs::TitleKind::Text, title);
}
