#pragma once

#include <QStyledItemDelegate>

// Draws the Bookmark title cell indented by the row's level, so the list shows the
// outline's shape.
class LevelIndentDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Pixels per level below the top.
    static constexpr int kIndent = 16;

    using QStyledItemDelegate::QStyledItemDelegate;

    // How far the cell's text starts right of the cell's edge.
    static int indentOf(const QModelIndex &index);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
