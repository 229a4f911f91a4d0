#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTreeView>

class QMimeData;

// The source list: a report list of the book's rows that takes files dropped on it and
// whose rows are dragged into another order. Rows are 21 pixels high, whole rows are
// selected, several at once; an empty list says what to do.
class SourceListView : public QTreeView {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 21;
    // No column starts, fits or comes back narrower than this.
    static constexpr int kNarrowest = 40;

    explicit SourceListView(QWidget *parent = nullptr);
    // Shows the model with the list's first column widths.
    void setModel(QAbstractItemModel *model) override;
    // Texts of the column too long for it lose their middle, keeping both ends.
    void setMiddleElided(int column);
    // Until a width is set otherwise (the user's drag, saved widths), the columns fit the
    // list's width: the others as they start, shrunk alike when the list is narrow, and
    // this column takes what is left.
    void fitColumns(int column);
    // Widths the user left, in column order; a sliver comes back wide enough to be seen,
    // and widths that together overflow the list as it first shows (a smaller screen, a
    // larger font) shrink alike until every column is in view.
    void restoreColumnWidths(const QList<int> &widths);
    // What a drag of the selected rows carries: a mark that only this list takes as a move.
    QMimeData *rowDragData() const;
    // The row a drop at this point of the viewport goes before (the row count: at the end).
    int dropRowAt(const QPoint &viewportPos) const;

    static constexpr const char *kEmptyHint =
        QT_TR_NOOP("Drop PDF files or a book here, or click Add");

signals:
    // Local files dropped on the list, in the drop's order, names whole.
    void filesDropped(const QStringList &paths);
    // The selected rows dragged within the list, to go before the row `before`.
    void rowsDropped(int before);
    // Any mouse button released over the rows, after the list has updated its selection.
    void mouseReleased(const QPoint &viewportPos);

protected:
    // A column's width at the first start: as planned, or as its heading needs.
    int firstWidth(int column) const;
    void fitRestoredWidths();

    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool isRowDrag(const QMimeData *mime) const;
    void endRowDrag();

    // Tells this list's own row drags from any other list's, even another window's.
    QByteArray m_dragMark;
    // Where the drag in progress would drop, for the indicator; -1 none.
    int m_dropRow = -1;
    void applyFit();
    // The column that takes what the others leave while the columns fit; -1 once a
    // width was set otherwise.
    int m_fitColumn = -1;
    bool m_fitting = false;
    // Widths came back from the settings and the list has not been shown at its size yet.
    bool m_restored = false;
};
