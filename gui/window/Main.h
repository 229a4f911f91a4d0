#pragma once

#include "core/book/Book.h"
#include "core/pipeline/RunRequest.h"
#include "core/platform/Prompts.h"
#include "core/settings/Settings.h"

#include <QDialog>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>

class QAction;
class QBoxLayout;
class QActionGroup;
class QFrame;
class QLabel;
class QMenu;
class QPushButton;
class BookDocument;
class BookRecovery;
class CellEditors;
class ListSelection;
class RunController;
class RunProgressPanel;
class SourceListView;
class SourceWatch;

// The main window: it shows the open book (a BookDocument) in the source list with its
// buttons, the note and the menus, asks the user's questions and wires the parts together:
// the cell editors, the Run and the watch over the sources each live in a class of their own.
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
    const QList<qint32> &pageCounts() const;
    bool runInProgress() const;
    // Ends a Run at work, if any, as Cancel does, and waits until it has cleaned up;
    // for a stop signal, which asks nothing.
    void stopRunNow();

    // Adds one row for the path unless it is listed already (letter case ignored).
    void AddSourceFile(const QString &path);
    // Adds a row for each path that is not listed yet, in order and in one change of
    // the list, and updates the buttons.
    void addSourceFiles(const QStringList &paths);

    // The open book: its rows, its options and the output file of the last Run.
    qs::Book currentBook() const;
    // The open book's file; empty when none is open.
    const QString &bookPath() const;
    // True when the open book has changes that are not saved.
    bool isBookModified() const;
    // Opens the book, after asking to save the open one's changes.
    void openBook(const QString &path);
    // At start: offers back the unsaved work of a program that ended without the window's
    // questions (killed, crashed, logged out).
    void offerRecovery();
    // For a stop signal or the session's end: the unsaved work is kept for the next start.
    void keepWorkForNextStart();

protected:
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Layout and start-up.
    void buildLayout();
    void buildMenus();
    void FormCreate();
    void FormClose();
    // The document's announcements, each connected once.
    void connectDocument();

    // Source list commands.
    void UpdateButtons();
    void ButtonAddClick();
    void ButtonRemoveClick();
    void ButtonRemoveAllClick();
    void ButtonMoveUpClick();
    void ButtonMoveDownClick();
    void ButtonCancelClick();
    void ListViewDragOver(const QStringList &paths);
    void moveSelectedRows(int step);

    // Edit menu: undo, redo and the list's commands with their keys.
    void buildEditMenu();
    void updateEditMenu();
    void MenuItemEditTitleClick();
    void MenuItemEditPagesClick();
    void MenuItemSelectAllClick();
    void ListViewRowsDropped(int before);

    // Outline: headings, levels and how much of a source's own outline is kept; in the
    // Edit menu and the list's context menu.
    void buildOutlineActions();
    void updateOutlineActions();
    void MenuItemInsertHeadingClick();
    void shiftSelectedLevels(int step);
    void setSelectedDepth(int depth);
    void ListViewContextMenu(const QPoint &pos);

    // The shape of the selected sources' pages: their turn, and two one-sided scans
    // interleaved into one row; in the Edit menu and the list's context menu.
    void buildShapeActions();
    void updateShapeActions();
    void turnSelected(int degrees);
    void interleaveSelected();
    void setSelectedBacksForward(bool forward);
    void splitSelected();

    // Column sorting.
    void ListViewColumnClick(int column);
    void ButtonSortClick();
    void sortRows();

    // Run: the work goes on on a thread of its own while the window shows its progress.
    qs::RunRequest runRequest() const;
    void ButtonRunClick();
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
    void rememberRecentBook(const QString &path);
    void updateCaption();
    // The book's name in the caption and the questions: "Untitled" before its first save.
    QString shownBookName() const;

    // Settings, Options menu and note.
    void ReadWriteSettings(bool load);
    void restoreWindow();
    void rememberWindow();
    // The book's options as the Options menu's marks, the page mode code and the note.
    void showBookOptions();
    void UpdatePageModeCode();
    void UpdateNote();
    void setStayOnTop(bool onTop);
    void connectOptionsMenu();
    void connectImagePagesMenu();
    void TopMenuItemOptionsClick();
    void MenuItemStayOnTopClick();
    // The book's options with a change made, as one step of the undo stack.
    void changeOptions(const QString &text, const std::function<void(qs::BookOptions &)> &edit);
    void MenuItemExecutorSettingsClick();
    void MenuItemPageNumbersClick();
    void MenuItemPageSizeClick();
    void MenuItemAboutClick();
    void MenuItemHelpClick();

    // The View menu's preview pane.
    void buildViewMenu();
    void MenuItemPreviewClick();
    void restorePreview();
    void rememberPreview();
    // The contents page's settings (MainContents.cpp): the book's, shown in the Options
    // menu; each change is a step of the undo stack.
    void buildContentsMenu();
    void connectContentsMenu();
    void showContentsOptions(const qs::ContentsOptions &contents);
    void changeContents(const QString &text, const qs::ContentsOptions &contents);
    void MenuItemContentsPageClick();
    void MenuItemContentsAfterFirstClick();
    void MenuItemContentsDepthClick(int depth);
    void MenuItemContentsTitleClick();
    void MenuItemContentsNumbersClick(qs::ContentsNumbers numbers);

    qs::Prompts &m_prompts;

    // The open book, and the parts of the window that work on it.
    BookDocument *m_document = nullptr;
    BookRecovery *m_recovery = nullptr;
    std::unique_ptr<ListSelection> m_rows;
    std::unique_ptr<CellEditors> m_editors;
    RunController *m_run = nullptr;
    SourceWatch *m_watch = nullptr;

    // Controls, named as in the form.
    SourceListView *ListView = nullptr;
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
    QAction *MenuItemQuit = nullptr;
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
    QAction *MenuItemEditPages = nullptr;
    QAction *MenuItemSelectAll = nullptr;
    QAction *MenuItemInsertHeading = nullptr;
    QAction *MenuItemIndent = nullptr;
    QAction *MenuItemOutdent = nullptr;
    QMenu *MenuOutlineDepth = nullptr;
    QAction *MenuItemRotateRight = nullptr;
    QAction *MenuItemRotateLeft = nullptr;
    QAction *MenuItemInterleave = nullptr;
    QAction *MenuItemBacksForward = nullptr;
    QAction *MenuItemSplitScans = nullptr;
    QMenu *ListContextMenu = nullptr;
    QMenu *TopMenuItemOptions = nullptr;
    QAction *MenuItemFileNameAsBookMark = nullptr;
    QAction *MenuItemPageModeBookmark = nullptr;
    QAction *MenuItemOddStarts = nullptr;
    QAction *MenuItemKeepPageLabels = nullptr;
    QActionGroup *MenuImagePages = nullptr; // the Image Pages submenu's choices
    QAction *MenuItemCompactOutput = nullptr;
    QAction *MenuItemOptimiseForWeb = nullptr;
    QAction *MenuItemPageNumbers = nullptr; // checked while the book stamps its pages
    QAction *MenuItemPageSize = nullptr;    // checked while the book gives its pages one size
    QMenu *MenuContents = nullptr;
    QAction *MenuItemContentsPage = nullptr;
    QAction *MenuItemContentsAfterFirst = nullptr;
    QMenu *MenuContentsDepth = nullptr;
    QList<QAction *> MenuItemsContentsDepth; // depth 1 first
    QAction *MenuItemContentsTitle = nullptr;
    QMenu *MenuContentsNumbers = nullptr;
    QList<QAction *> MenuItemsContentsNumbers; // Automatic, Labels, Page Numbers
    QActionGroup *assemblerGroup = nullptr;
    QAction *MenuItemUsePdftk = nullptr;
    QAction *MenuItemUseMuPDFTool = nullptr;
    QAction *MenuItemExecutorSettings = nullptr;
    QAction *MenuItemOpenResult = nullptr;
    QAction *MenuItemStayOnTop = nullptr;
    QMenu *TopMenuItemView = nullptr;
    QAction *MenuItemPreview = nullptr;
    QMenu *TopMenuItemHelp = nullptr;
    QAction *MenuItemHelp = nullptr;
    QAction *MenuItemAbout = nullptr;
    QPointer<QDialog> m_help; // the guide, open beside the window while the user reads it

    // Working locations.
    QString FTempDir;
    QString FConfigDir;
    QString FConfigFile;

    // The last folder a file was chosen in, and how the list was sorted last.
    QString FLastDir;
    bool FSortDescending = true;
    int FSortColumn = 0; // 0 "File name", 1 "Bookmark title", 2 "Full file path"

    // What the settings file keeps that no check mark shows: the executor paths the user
    // saved (empty: the tool found is used, see toolPaths()), the recent books, the
    // window's geometry and column widths, and the preview pane's state.
    qs::Settings m_settings;
    static constexpr int kRecentBooks = 8;
    QString FPageModeCode = "2";

    // True when every executor the current options need names an existing file.
    bool FToolsReady = false;
};
