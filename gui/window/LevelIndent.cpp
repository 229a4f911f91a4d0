/*
 * Indents a cell's text by its outline level while its background still fills the whole cell. One
 * static function turns the level into pixels, and both painting and size hints use it, so the
 * width asked for matches the text as drawn.
 */
#include "gui/window/LevelIndent.h"

#include "gui/window/BookModel.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>

int LevelIndentDelegate::indentOf(const QModelIndex &index) {
    // A bound keeps a deep outline's titles in sight.
    constexpr int kDeepestShown = 20;
    const int level = index.data(BookModel::LevelRole).toInt();
    // Level 1, and a missing level, which reads as 0, give no indent; level 3 gives 32 pixels, and
    // level 30 stops at 320.
    return kIndent * std::clamp(level - 1, 0, kDeepestShown);
}

void LevelIndentDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const {
    const int indent = indentOf(index);
    if (indent == 0) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // The background (and the selection's) spans the whole cell...
    QStyleOptionViewItem background = cell;
    background.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
    // ...and the text starts further in, over it.
    QStyleOptionViewItem text = cell;
    text.rect.setLeft(text.rect.left() + indent);
    // The first pass has already drawn the focus mark around the full cell; a second one would
    // frame the shifted part.
    text.state &= ~QStyle::State_HasFocus;
    style->drawControl(QStyle::CE_ItemViewItem, &text, painter, widget);
}

QSize LevelIndentDelegate::sizeHint(const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rwidth() += indentOf(index);
    return size;
}
