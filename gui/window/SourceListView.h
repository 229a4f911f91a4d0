#pragma once

#include <QStringList>
#include <QTreeWidget>

// The source list: a three-column report list that takes files dropped on it.
// Rows are 21 pixels high, whole rows are selected, several at once.
class SourceListView : public QTreeWidget {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 21;
    // The columns: a row's caption, then its two sub-items.
    enum Column { FileNameColumn = 0, TitleColumn = 1, PathColumn = 2, ColumnCount = 3 };

    explicit SourceListView(QWidget *parent = nullptr);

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
