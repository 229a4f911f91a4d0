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

#include <algorithm>
#include <iterator>

namespace {
class FixedRowHeight : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(SourceListView::kRowHeight);
        return size;
    }
    int middleElided = -1;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() == middleElided)
            option->textElideMode = Qt::ElideMiddle;
    }
};

// The widths the columns start with, the last one at the header's default.
constexpr int kFirstWidths[] = {200, 200, 250, 100};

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
    // A width set by anyone but the fit (the user's drag, saved widths) ends the fitting.
    connect(header(), &QHeaderView::sectionResized, this, [this] {
        if (m_fitColumn < 0 || m_fitting)
            return;
        m_fitColumn = -1;
        header()->setStretchLastSection(true);
    });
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
    for (int column = 0; column < int(std::size(kFirstWidths)); ++column)
        setColumnWidth(column, firstWidth(column));
}

void SourceListView::setMiddleElided(int column) {
    static_cast<FixedRowHeight *>(itemDelegate())->middleElided = column;
    viewport()->update();
}

// Never narrower than the heading, whatever the language or the font.
int SourceListView::firstWidth(int column) const {
    const int planned = column < int(std::size(kFirstWidths)) ? kFirstWidths[column]
                                                              : header()->defaultSectionSize();
    return std::max(planned, header()->sectionSizeHint(column));
}

void SourceListView::restoreColumnWidths(const QList<int> &widths) {
    for (int column = 0; column < widths.size() && column < header()->count(); ++column)
        setColumnWidth(column, std::max(kNarrowest, widths[column]));
    m_restored = !widths.isEmpty();
}

void SourceListView::fitRestoredWidths() {
    m_restored = false;
    const int available = viewport()->width();
    int total = 0;
    for (int column = 0; column < header()->count(); ++column)
        total += columnWidth(column);
    if (total <= available || total <= 0)
        return;
    const double scale = double(available) / total;
    for (int column = 0; column < header()->count(); ++column)
        setColumnWidth(column, std::max(kNarrowest, int(columnWidth(column) * scale)));
}

void SourceListView::fitColumns(int column) {
    m_fitColumn = column;
    header()->setStretchLastSection(false);
    applyFit();
}

void SourceListView::resizeEvent(QResizeEvent *event) {
    QTreeView::resizeEvent(event);
    if (m_fitColumn >= 0)
        applyFit();
    else if (m_restored && isVisible())
        fitRestoredWidths();
}

// The other columns keep their first widths while the fitted one can have a third of
// the list; narrower lists shrink them alike. The fitted column takes what is left.
void SourceListView::applyFit() {
    if (!model())
        return;
    const int columns = header()->count();
    const int available = viewport()->width();
    int others = 0;
    for (int column = 0; column < columns; ++column)
        if (column != m_fitColumn)
            others += firstWidth(column);
    const int least = available / 3;
    const double scale =
        others > 0 && available - others < least ? double(available - least) / others : 1.0;
    m_fitting = true;
    int used = 0;
    for (int column = 0; column < columns; ++column) {
        if (column == m_fitColumn)
            continue;
        const int first = firstWidth(column);
        // Shrunk with the list, but never below its heading.
        const int width =
            std::max({kNarrowest, int(first * scale), header()->sectionSizeHint(column)});
        setColumnWidth(column, width);
        used += width;
    }
    setColumnWidth(m_fitColumn, std::max(kNarrowest, available - used));
    m_fitting = false;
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
                         Qt::AlignCenter | Qt::TextWordWrap, tr(kEmptyHint));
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
