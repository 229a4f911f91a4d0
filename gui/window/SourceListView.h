#pragma once

#include <QStringList>
#include <QTreeView>

// The source list: a report list of the book's rows that takes files dropped on it.
// Rows are 21 pixels high, whole rows are selected, several at once.
class SourceListView : public QTreeView {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 21;

    explicit SourceListView(QWidget *parent = nullptr);
    // Shows the model with the list's first column widths.
    void setModel(QAbstractItemModel *model) override;

signals:
    // Local files dropped on the list, in the drop's order, names whole.
    void filesDropped(const QStringList &paths);
    // Any mouse button released over the rows, after the list has updated its selection.
    void mouseReleased(const QPoint &viewportPos);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};
