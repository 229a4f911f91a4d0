#pragma once

#include <QList>
#include <QStringList>
#include <QTreeWidget>

// Reading the source list as a user sees it: for window tests only.
inline QStringList columnTexts(const QTreeWidget *list, int column) {
    QStringList texts;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        texts.append(list->topLevelItem(i)->text(column));
    return texts;
}

inline QList<int> selectedRows(const QTreeWidget *list) {
    QList<int> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected())
            rows.append(i);
    return rows;
}
