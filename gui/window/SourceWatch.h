#pragma once

#include "gui/window/PageCounter.h"

#include <QObject>

#include <functional>

class BookModel;
class PreviewPane;
class QLabel;
class QSplitter;
class QStatusBar;
class QTimer;
class QWidget;
class SourceListView;

// What a user sees of each source before any Run: the page counts, counted in the
// background once per file version, the status line's summary, and the preview pane
// beside the list with the current row's first chosen page.
class SourceWatch : public QObject {
    Q_OBJECT
public:
    // The tool that counts pages, chosen afresh for each file.
    using ChooseTool = std::function<CountTool()>;

    // Puts the list into a splitter with the preview pane (made under the parent) and
    // the summary into the status bar.
    SourceWatch(BookModel *model, SourceListView *list, QWidget *parent, QStatusBar *statusBar,
                ChooseTool chooseTool);

    QSplitter *splitter() const { return SplitterPreview; }
    PreviewPane *pane() const { return PanePreview; }

    // Files moved, deleted or changed while nobody looked: shown as missing, counted again.
    void recheck();
    // Shows or hides the preview. width: the pane's width as last shown (0: none), which
    // it takes again and which is kept when it is hidden.
    void showPreview(bool shown, int &width);
    // The current row's first selected page, once its count is known.
    void updatePreview();
    // The pages each row gives to the output as far as the counts go: a source's chosen
    // pages once counted; 0 for a heading and for a source not counted yet or whose pages
    // cannot be bound.
    QList<qint64> rowPages() const;

private:
    // again: every listed file is looked at anew, so files changed on disk are counted again.
    void lookAtSources(bool again);
    void updateStatusLine();

    BookModel *m_model;
    SourceListView *m_list;
    QSplitter *SplitterPreview = nullptr;
    PreviewPane *PanePreview = nullptr;
    QLabel *LabelStatus = nullptr;
    PageCounter *m_pageCounter = nullptr;
    QTimer *m_statusDelay = nullptr;
};
