#pragma once

#include "core/book/Book.h"
#include "core/pipeline/RunRequest.h"
#include "core/platform/Prompts.h"
#include "core/settings/Settings.h"
#include "gui/window/BookCommands.h"

#include <QMainWindow>
#include <QSet>
#include <QStringList>

#include <functional>

class QAction;
class QBoxLayout;
class QActionGroup;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class PageCounter;
class PreviewPane;
class QUndoStack;
class QTimer;
class BookModel;
class RunProgressPanel;
class SourceListView;

namespace qs {
class BindJob;
}

// The main window: the source list, its buttons, the note and the menus. It owns
// all state of the program; the book's rows live in its BookModel, which the list shows.
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(qs::Prompts &prompts, QWidget *parent = nullptr);
    ~TFormMain() override;

    // Read-only views of the state the window's handlers share.
    const QString &pageModeCode() const { return FPageModeCode; }
    bool toolsReady() const { return FToolsReady; }
    // The executors in use: each path the settings hold, else the tool found.
    qs::ToolPaths toolPaths() const;
    const QList<qint32> &pageCounts() const { return FPageCounts; }
    bool runInProgress() const { return m_run != nullptr; }
    // Ends a Run at work, if any, as Cancel does, and waits until it has cleaned up;
    // for a stop signal, which asks nothing.
    void stopRunNow();

    // Adds one row for the path unless it is listed already (letter case ignored).
    void AddSourceFile(const QString &path);
    // Adds a row for each path that is not listed yet, in order and in one change of
    // the list, and updates the buttons.
    void addSourceFiles(const QStringList &paths);

    // The book as the window holds it: the rows, the options of the Options menu that a
    // book keeps, and the output file of the last Run.
    qs::Book currentBook() const;
    // The open book's file; empty when none is open.
    const QString &bookPath() const { return m_bookPath; }
    // True when the open book has changes that are not saved.
    bool isBookModified() const;
    // Opens the book, after asking to save the open one's changes.
    void openBook(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Layout and start-up.
    void buildLayout();
    void buildMenus();
    void FormCreate();
    void FormClose();

    // Source list commands.
    // A run of adjacent rows, first to last.
    struct RowBlock {
        int first;
        int last;
    };
    void UpdateButtons();
    void ButtonAddClick();
    void ButtonRemoveClick();
    void ButtonRemoveAllClick();
    void ButtonMoveUpClick();
    void ButtonMoveDownClick();
    void ButtonCancelClick();
    void ListViewDragOver(const QStringList &paths);
    void ListViewSelectItem();
    void moveSelectedRows(int step);
    void scrollIntoView(int row);
    int rowCount() const;
    bool hasSelectedRows() const;
    bool isRowSelected(int row) const;
    QList<bool> selectedFlags() const;
    QList<RowBlock> selectedBlocks() const;
    // The runs of adjacent marked rows, top to bottom.
    static QList<RowBlock> runsOf(const QList<bool> &marked);
    void selectBlocks(const QList<RowBlock> &blocks);
    void placeCurrentRow(int row);

    // Edit menu: undo, redo and the list's commands with their keys.
    void buildEditMenu();
    void updateEditMenu();
    void MenuItemEditTitleClick();
    void MenuItemSelectAllClick();
    void ListViewRowsDropped(int before);
    BookState bookState() const;
    void applyBookState(const BookState &state);
    // Makes the change and puts it on the undo stack under the text, if it changed the book.
    void recordChange(const QString &text, const std::function<void()> &change);
    void optionsChanged();
    void resetUndo();

    // Outline: headings, levels and how much of a source's own outline is kept; in the
    // Edit menu and the list's context menu.
    void buildOutlineActions();
    void updateOutlineActions();
    void MenuItemInsertHeadingClick();
    void shiftSelectedLevels(int step);
    void setSelectedDepth(int depth);
    void ListViewContextMenu(const QPoint &pos);

    // Column sorting.
    void ListViewColumnClick(int column);
    void ButtonSortClick();
    void sortRows();

    // Bookmark title editor.
    void setupTitleEditor();
    void ListViewMouseUp(const QPoint &pos);
    int currentRow() const;
    QRect titleCellRect(int row) const;
    void openTitleEditor(int row);
    void placeTitleEditor(int row);
    void followCell();
    void setTitle(int row, const QString &title);
    void ComboBoxBookMarkEditExit();
    void storeEditedTitle();
    bool isInTitleEditor(const QWidget *widget) const;
    void editorFocusChanged(QWidget *old, QWidget *now);
    bool titleEditorKey(QKeyEvent *event);

    // Page ranges editor: a line over the "Pages" cell, like the title editor.
    void setupPagesEditor();
    QRect pagesCellRect(int row) const;
    void openPagesEditor(int row);
    // Takes the typed ranges when they parse; else says what is wrong and keeps the old.
    void pagesEditorExit();
    bool pagesEditorKey(QKeyEvent *event);

    // Run: the work goes on on a thread of its own while the window shows its progress.
    void setupRunProgress(QBoxLayout *column);
    qs::RunRequest runRequest() const;
    void ButtonRunClick();
    void ButtonRunCancelClick();
    void RunFinished();
    void setRunning(bool running);
    // Asked when the window closes during a Run; true once the Run has stopped.
    bool stopRunForClose();

    // The book file: File menu, the title bar's name and mark, the questions before a
    // change would be lost.
    void buildFileMenu();
    void MenuItemNewClick();
    void MenuItemOpenClick();
    bool MenuItemSaveClick();
    bool MenuItemSaveAsClick();
    void MenuRecentShow();
    void MenuItemDocPropertiesClick();
    void openBookAsked(const QString &path);
    void loadBook(const QString &path);
    bool writeBook(const QString &path);
    // True when the caller may go on: nothing unsaved, saved, or the user let it go.
    bool maybeSaveBook();
    void setBookOptions(const qs::BookOptions &options);
    void markSaved(const QString &path);
    void rememberRecentBook(const QString &path);
    void rememberOutput(const QString &output);
    void bookChanged();
    void updateCaption();

    // Settings, Options menu and note.
    void ReadWriteSettings(bool load);
    void restoreWindow();
    void rememberWindow();
    void UpdatePageModeCode();
    void UpdateNote();
    void setStayOnTop(bool onTop);
    void connectOptionsMenu();
    void TopMenuItemOptionsClick();
    void MenuItemPageModeBookmarkClick();
    void MenuItemStayOnTopClick();
    void MenuItemUsePdftkClick();
    void MenuItemUseMuPDFToolClick();
    void MenuItemExecutorSettingsClick();
    void MenuItemAboutClick();

    // Page counts in the background, the status line and the preview pane (View menu).
    QSplitter *setupPreview(QWidget *parent);
    void setupPageCounts();
    void buildViewMenu();
    void lookAtSources(bool again);
    void updateStatusLine();
    void updatePreview();
    void MenuItemPreviewClick();
    void restorePreview();
    void rememberPreview();
    // The contents page's settings (MainContents.cpp): the book's, shown in the Options
    // menu; each change is a step of the undo stack.
    void buildContentsMenu();
    void connectContentsMenu();
    void setContentsOptions(const qs::ContentsOptions &contents);
    void changeContents(const QString &text, const qs::ContentsOptions &contents);
    void MenuItemContentsPageClick();
    void MenuItemContentsAfterFirstClick();
    void MenuItemContentsDepthClick(int depth);
    void MenuItemContentsTitleClick();

    qs::Prompts &m_prompts;
    QMetaObject::Connection m_focusWatch;

    // Controls, named as in the form.
    SourceListView *ListView = nullptr;
    QComboBox *ComboBoxBookMarkEdit = nullptr;
    QLineEdit *EditPages = nullptr;
    int FPagesRow = -1;
    QFrame *PanelInfo = nullptr;
    QLabel *LabelPanelInfo = nullptr;
    QFrame *Panel1 = nullptr;
    QPushButton *ButtonCancel = nullptr;
    QPushButton *ButtonAdd = nullptr;
    QPushButton *ButtonRemove = nullptr;
    QPushButton *ButtonRemoveAll = nullptr;
    QPushButton *ButtonSort = nullptr;
    QPushButton *ButtonMoveUp = nullptr;
    QPushButton *ButtonMoveDown = nullptr;
    QPushButton *ButtonRun = nullptr;
    RunProgressPanel *PanelRunProgress = nullptr;

    QMenu *TopMenuItemFile = nullptr;
    QAction *MenuItemNew = nullptr;
    QAction *MenuItemOpen = nullptr;
    QMenu *MenuRecent = nullptr;
    QAction *MenuItemSave = nullptr;
    QAction *MenuItemSaveAs = nullptr;
    QAction *MenuItemDocProperties = nullptr;
    QMenu *TopMenuItemEdit = nullptr;
    QAction *MenuItemUndo = nullptr;
    QAction *MenuItemRedo = nullptr;
    QAction *MenuItemAdd = nullptr;
    QAction *MenuItemRemove = nullptr;
    QAction *MenuItemRemoveAll = nullptr;
    QAction *MenuItemMoveUp = nullptr;
    QAction *MenuItemMoveDown = nullptr;
    QAction *MenuItemSort = nullptr;
    QAction *MenuItemEditTitle = nullptr;
    QAction *MenuItemSelectAll = nullptr;
    QAction *MenuItemInsertHeading = nullptr;
    QAction *MenuItemIndent = nullptr;
    QAction *MenuItemOutdent = nullptr;
    QMenu *MenuOutlineDepth = nullptr;
    QMenu *ListContextMenu = nullptr;
    QMenu *TopMenuItemOptions = nullptr;
    QAction *MenuItemFileNameAsBookMark = nullptr;
    QAction *MenuItemPageModeBookmark = nullptr;
    QAction *MenuItemOddStarts = nullptr;
    QAction *MenuItemKeepPageLabels = nullptr;
    QMenu *MenuContents = nullptr;
    QAction *MenuItemContentsPage = nullptr;
    QAction *MenuItemContentsAfterFirst = nullptr;
    QMenu *MenuContentsDepth = nullptr;
    QList<QAction *> MenuItemsContentsDepth; // depth 1 first
    QAction *MenuItemContentsTitle = nullptr;
    QActionGroup *assemblerGroup = nullptr;
    QAction *MenuItemUsePdftk = nullptr;
    QAction *MenuItemUseMuPDFTool = nullptr;
    QAction *MenuItemExecutorSettings = nullptr;
    QAction *MenuItemOpenResult = nullptr;
    QAction *MenuItemStayOnTop = nullptr;
    QMenu *TopMenuItemView = nullptr;
    QAction *MenuItemPreview = nullptr;
    QSplitter *SplitterPreview = nullptr;
    PreviewPane *PanePreview = nullptr;
    QLabel *LabelStatus = nullptr;
    PageCounter *m_pageCounter = nullptr;
    // The preview as the settings keep it: shown (1), hidden (0) or never chosen (-1),
    // and its width (0: not kept).
    int FPreviewShown = -1;
    int FPreviewWidth = 0;
    QTimer *m_statusDelay = nullptr;
    QMenu *TopMenuItemHelp = nullptr;
    QAction *MenuItemAbout = nullptr;

    // Working locations.
    QString FTempDir;
    QString FConfigDir;
    QString FConfigFile;

    // Source list state: the book's rows.
    BookModel *FBook = nullptr;
    QString FLastDir;
    bool FSortDescending = true;
    int FSortColumn = 0; // 0 "File name", 1 "Bookmark title", 2 "Full file path"

    // Executor paths the user saved, in the system's code page; empty means not set
    // (the tool found is then used, see toolPaths()).
    QString FPdftkPath;
    QString FMuPDFToolPath;
    QString FBeCyPDFMetaEditPath;
    QString FPageModeCode = "2";

    // The open book: its file (empty: none is open), the book as last saved or opened,
    // the output of the last Run, and the books opened last, newest first.
    QString m_bookPath;
    qs::Book m_savedBook;
    QString m_bookOutput;
    QStringList m_recentBooks;
    // The window's geometry (base64) and column widths as the settings keep them.
    QString FWindowGeometry;
    QList<int> FColumnWidths;
    static constexpr int kRecentBooks = 8;

    // The undo stack of the book's changes; the options as the last change left them (the
    // Options menu's marks change before the window hears of it); nesting of recordChange.
    QUndoStack *m_undo = nullptr;
    qs::Assembler m_knownAssembler = qs::Assembler::None;
    qs::PageMode m_knownPageMode = qs::PageMode::Default;
    bool m_knownOddStarts = false;
    // The book's document properties (File > Document Properties).
    qs::DocumentProperties m_properties;
    int m_recording = 0;
    // The book's contents page settings, which the Options menu shows.
    qs::ContentsOptions m_contents;

    // True when every executor the current options need names an existing file.
    bool FToolsReady = false;

    // One page count per source (headings have none), in list order, as the last Run's
    // assembler read them.
    QList<qint32> FPageCounts;
    // The Run at work, if any.
    qs::BindJob *m_run = nullptr;

    // The row the title editor edits: the current row at the last mouse-up on the list.
    static constexpr int kNoRow = -2;
    int FEditRow = kNoRow;
    // The editor's chosen entry: -1 none (typed text), 0 "<Same as Fille Name>", 1 "<None>".
    int FEditorEntry = -1;
};
