#include "gui/window/SourceListView.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QUrl>
#include <QUuid>

namespace {
class FixedRowHeight : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(SourceListView::kRowHeight);
        return size;
    }
};

constexpr const char *kRowsMime = "application/x-quiresmith-rows";

QStringList localFiles(const QMimeData *mime) {
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl &url : mime->urls())
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    return paths;
}
} // namespace

SourceListView::SourceListView(QWidget *parent)
    : QTreeView(parent), m_dragMark(QUuid::createUuid().toByteArray()) {
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setItemDelegate(new FixedRowHeight(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The list is sorted once per command, never kept sorted. Turning sorting off also
    // makes the headers unclickable, so they are made clickable after it.
    setSortingEnabled(false);
    header()->setSectionsClickable(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    // Rows are dragged within the list; its own indicator shows where they would go.
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);

    // The selection stays visible when the list loses the focus.
    QPalette pal = palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        pal.setColor(QPalette::Inactive, role, pal.color(QPalette::Active, role));
    setPalette(pal);
}

void SourceListView::setModel(QAbstractItemModel *model) {
    QTreeView::setModel(model);
    for (const auto &[column, width] : {std::pair{0, 200}, {1, 200}, {2, 250}, {3, 100}})
        setColumnWidth(column, width);
}

QMimeData *SourceListView::rowDragData() const {
    auto *mime = new QMimeData;
    mime->setData(kRowsMime, m_dragMark);
    return mime;
}

bool SourceListView::isRowDrag(const QMimeData *mime) const {
    return mime && mime->data(kRowsMime) == m_dragMark;
}

int SourceListView::dropRowAt(const QPoint &viewportPos) const {
    const QModelIndex index = indexAt(viewportPos);
    if (!index.isValid())
        return model() ? model()->rowCount() : 0;
    const QRect rect = visualRect(index);
    return index.row() + (viewportPos.y() > rect.center().y() ? 1 : 0);
}

void SourceListView::startDrag(Qt::DropActions) {
    if (!selectionModel() || !selectionModel()->hasSelection())
        return;
    auto *drag = new QDrag(this);
    drag->setMimeData(rowDragData());
    drag->exec(Qt::MoveAction);
    endRowDrag();
}

void SourceListView::endRowDrag() {
    stopAutoScroll();
    setState(NoState);
    m_dropRow = -1;
    viewport()->update();
}

void SourceListView::dragEnterEvent(QDragEnterEvent *event) {
    if (isRowDrag(event->mimeData())) {
        setState(DraggingState);
        event->acceptProposedAction();
    } else if (localFiles(event->mimeData()).isEmpty()) {
        event->ignore();
    } else {
        event->acceptProposedAction();
    }
}

void SourceListView::dragMoveEvent(QDragMoveEvent *event) {
    if (isRowDrag(event->mimeData())) {
        const QPoint pos = event->position().toPoint();
        m_dropRow = dropRowAt(pos);
        // Scrolls while the drag is near the top or bottom edge.
        const int margin = autoScrollMargin();
        if (pos.y() < margin || pos.y() > viewport()->height() - margin)
            startAutoScroll();
        viewport()->update();
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else if (localFiles(event->mimeData()).isEmpty()) {
        event->ignore();
    } else {
        event->acceptProposedAction();
    }
}

void SourceListView::dragLeaveEvent(QDragLeaveEvent *event) {
    QTreeView::dragLeaveEvent(event);
    endRowDrag();
}

void SourceListView::dropEvent(QDropEvent *event) {
    if (isRowDrag(event->mimeData())) {
        const int before = dropRowAt(event->position().toPoint());
        event->setDropAction(Qt::MoveAction);
        event->accept();
        endRowDrag();
        emit rowsDropped(before);
        return;
    }
    const QStringList paths = localFiles(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit filesDropped(paths);
}

void SourceListView::paintEvent(QPaintEvent *event) {
    QTreeView::paintEvent(event);
    QPainter painter(viewport());
    if (model() && model()->rowCount() == 0) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(viewport()->rect().adjusted(8, 8, -8, -8),
                         Qt::AlignCenter | Qt::TextWordWrap, kEmptyHint);
    }
    if (m_dropRow >= 0 && model()) {
        // A line between the rows where the dragged rows would go.
        const int rows = model()->rowCount();
        int y = 0;
        if (m_dropRow < rows)
            y = visualRect(model()->index(m_dropRow, 0)).top();
        else if (rows > 0)
            y = visualRect(model()->index(rows - 1, 0)).bottom() + 1;
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.drawLine(0, y, viewport()->width(), y);
    }
}

void SourceListView::mouseReleaseEvent(QMouseEvent *event) {
    QTreeView::mouseReleaseEvent(event);
    emit mouseReleased(event->position().toPoint());
}
