#pragma once

#include "core/pipeline/RunRequest.h"
#include "core/platform/Prompts.h"
#include "core/settings/Settings.h"

#include <QMainWindow>
#include <QSet>
#include <QStringList>

class QAction;
class QCollatorSortKey;
class QBoxLayout;
class QCollator;
class QActionGroup;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QMenu;
class QPushButton;
class QTreeWidgetItem;
class RunProgressPanel;
class SourceListView;

namespace qs {
class BindJob;
}

// The main window: the source list, its buttons, the note and the menus. It owns
// all state of the program; the list's rows are the store of the sources.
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

protected:
    void closeEvent(QCloseEvent *event) override;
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
    QList<QTreeWidgetItem *> takeAllRows();
    // The runs of adjacent marked rows, top to bottom.
    static QList<RowBlock> runsOf(const QList<bool> &marked);
    void selectBlocks(const QList<RowBlock> &blocks);
    void placeCurrentRow(int row);

    // Column sorting.
    void ListViewColumnClick(int column);
    void ButtonSortClick();
    int ListViewCompare(const QCollatorSortKey &first, const QCollatorSortKey &second) const;
    QString sortKey(const QTreeWidgetItem *row) const;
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
    bool isInTitleEditor(const QWidget *widget) const;
    void editorFocusChanged(QWidget *old, QWidget *now);
    bool titleEditorKey(QKeyEvent *event);

    // Run: the work goes on on a thread of its own while the window shows its progress.
    void setupRunProgress(QBoxLayout *column);
    qs::RunRequest runRequest() const;
    void ButtonRunClick();
    void ButtonRunCancelClick();
    void RunFinished();
    void setRunning(bool running);
    // Asked when the window closes during a Run; true once the Run has stopped.
    bool stopRunForClose();

    // Settings, Options menu and note.
    void ReadWriteSettings(bool load);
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

    qs::Prompts &m_prompts;
    QMetaObject::Connection m_focusWatch;

    // Controls, named as in the form.
    SourceListView *ListView = nullptr;
    QComboBox *ComboBoxBookMarkEdit = nullptr;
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

    QMenu *TopMenuItemOptions = nullptr;
    QAction *MenuItemFileNameAsBookMark = nullptr;
    QAction *MenuItemPageModeBookmark = nullptr;
    QActionGroup *assemblerGroup = nullptr;
    QAction *MenuItemUsePdftk = nullptr;
    QAction *MenuItemUseMuPDFTool = nullptr;
    QAction *MenuItemExecutorSettings = nullptr;
    QAction *MenuItemOpenResult = nullptr;
    QAction *MenuItemStayOnTop = nullptr;
    QMenu *TopMenuItemHelp = nullptr;
    QAction *MenuItemAbout = nullptr;

    // Working locations.
    QString FTempDir;
    QString FConfigDir;
    QString FConfigFile;

    // Source list state.
    QString FLastDir;
    // The duplicate guard: the FullPath of every row with its letter case folded, one
    // entry per row, kept in step with the rows by every command that adds or removes one.
    QSet<QString> FAddedPaths;
    bool FSortDescending = true;
    int FSortColumn = 0; // 0 "File name", 1 "Bookmark title", 2 "Full file path"

    // Executor paths the user saved, in the system's code page; empty means not set
    // (the tool found is then used, see toolPaths()).
    QString FPdftkPath;
    QString FMuPDFToolPath;
    QString FBeCyPDFMetaEditPath;
    QString FPageModeCode = "2";

    // True when every executor the current options need names an existing file.
    bool FToolsReady = false;

    // One page count per source, in list order, as the last Run's assembler read them.
    QList<qint32> FPageCounts;
    // The Run at work, if any.
    qs::BindJob *m_run = nullptr;

    // The row the title editor edits: the current row at the last mouse-up on the list.
    static constexpr int kNoRow = -2;
    int FEditRow = kNoRow;
    // The editor's chosen entry: -1 none (typed text), 0 "<Same as Fille Name>", 1 "<None>".
    int FEditorEntry = -1;
};
