/*
 * Builds the main window and ties its parts together: source list, command buttons, menus,
 * document and Run controller. The constructor makes the widgets, then the menus, then the
 * document's connections, and reads the settings last, because they set marks and texts on what
 * the earlier steps made. Clicks and drops call command methods; the document's signals come back
 * to refresh the caption, the buttons and the Edit menu. Closing by the Cancel button takes the
 * same path as closing the window itself, through the questions in closeEvent.
 */
#include "gui/window/Main.h"

#include "core/platform/Folders.h"
#include "core/platform/Identity.h"
#include "core/settings/FoundTools.h"
#include "gui/common/ErrorReport.h"
#include "gui/dialogs/AboutDlg.h"
#include "gui/dialogs/HelpWindow.h"
#include "gui/window/BookDocument.h"
#include "gui/window/BookModel.h"
#include "gui/window/BookRecovery.h"
#include "gui/window/CellEditors.h"
#include "gui/window/LevelIndent.h"
#include "gui/window/ListSelection.h"
#include "gui/window/RunController.h"
#include "gui/window/RunProgressPanel.h"
#include "gui/window/SourceListView.h"
#include "gui/window/SourceWatch.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QUndoStack>
#include <QVBoxLayout>

TFormMain::TFormMain(qs::Prompts &prompts, QWidget *parent)
    : QMainWindow(parent), m_prompts(prompts), m_document(new BookDocument(this)) {
    setObjectName("FormMain");
    // The document already exists here, made in the initialiser list, because the layout takes its
    // model at once. FormCreate stays last: reading the settings needs the note label and the menu
    // actions.
    buildLayout();
    buildMenus();
    connectDocument();
    FormCreate();
}

// QWidget's own destructor deletes the parts long after this window's members are gone:
// nothing they announce may reach it any more. The editors go with the members.
TFormMain::~TFormMain() {
    // A disconnect covers one sender at a time, so the undo stack and the selection model are
    // listed beside their owners. It cuts the connections that name this window as receiver or
    // context, which is why the lambdas below are connected with "this" as their third argument;
    // one connected without it would stay live.
    for (QObject *part :
         {static_cast<QObject *>(m_document), static_cast<QObject *>(m_document->undoStack()),
          static_cast<QObject *>(ListView->selectionModel()), static_cast<QObject *>(m_run)})
        disconnect(part, nullptr, this, nullptr);
}

void TFormMain::buildLayout() {
    setWindowTitle("QSM");
    auto *central = new QWidget(this);
    auto *column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    ListView = new SourceListView(central);
    ListView->setObjectName("ListView");
    // What a screen reader says of the controls that show no caption of their own.
    ListView->setAccessibleName(tr("Sources"));
    ListView->setAccessibleDescription(tr("The files to bind, in order, with their bookmark "
                                          "titles and pages"));
    // Setting a model gives the view a new selection model, so this must come before anything
    // connects to selectionModel(). A later change of model would need those connections made
    // again.
    ListView->setModel(m_document->model());
    // The view does not take ownership of a delegate; the parent given here is what deletes it.
    ListView->setItemDelegateForColumn(BookModel::TitleColumn, new LevelIndentDelegate(ListView));
    m_rows = std::make_unique<ListSelection>(ListView, m_document->model());
    // Page counts by our MuPDF adapter, else mutool, else the assembler in use.
    m_watch = new SourceWatch(m_document->model(), ListView, central, statusBar(), [this] {
        return CountTool::choose(qs::foundTools(), QStandardPaths::findExecutable("mutool"),
                                 toolPaths(),
                                 m_document->options().assembler == qs::Assembler::Pdftk);
    });
    column->addWidget(m_watch->splitter(), 1);
    // The editors keep references to the document and to m_rows, so both must exist first and stay
    // in place while the editors live. Their parent is the central widget, not the list, so they
    // can lie over the list.
    m_editors = std::make_unique<CellEditors>(*m_document, *m_rows, ListView, central, m_prompts);

    PanelInfo = new QFrame(central);
    PanelInfo->setObjectName("PanelInfo");
    auto *noteLayout = new QVBoxLayout(PanelInfo);
    noteLayout->setContentsMargins(6, 4, 6, 4);
    LabelPanelInfo = new QLabel(tr("Note"), PanelInfo);
    LabelPanelInfo->setObjectName("LabelPanelInfo");
    LabelPanelInfo->setAccessibleName(tr("Note"));
    LabelPanelInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelPanelInfo->setWordWrap(true);
    // Plain text shows characters such as < and & in a note as they are, instead of reading them
    // as markup.
    LabelPanelInfo->setTextFormat(Qt::PlainText);
    QPalette notePalette = LabelPanelInfo->palette();
    notePalette.setColor(QPalette::WindowText, notePalette.color(QPalette::Link));
    LabelPanelInfo->setPalette(notePalette);
    noteLayout->addWidget(LabelPanelInfo);
    // The run controller is handed this panel, so the panel is made first. The order of the
    // addWidget calls sets the order on screen: list, progress, note, buttons.
    PanelRunProgress = new RunProgressPanel(central);
    column->addWidget(PanelRunProgress);
    m_run = new RunController(*m_document, m_prompts, PanelRunProgress, this);
    column->addWidget(PanelInfo);

    Panel1 = new QFrame(central);
    Panel1->setObjectName("Panel1");
    Panel1->setFixedHeight(60);
    auto *bar = new QHBoxLayout(Panel1);
    bar->setContentsMargins(8, 0, 8, 0);
    // The last argument is the state before the first UpdateButtons: with an empty list only
    // Cancel and Add have something to do. The letters marked with & differ from button to button,
    // and a new caption needs a free one, or its Alt key becomes ambiguous.
    auto button = [this](const char *name, const QString &caption, bool enabled) {
        auto *b = new QPushButton(caption, Panel1);
        b->setObjectName(name);
        b->setEnabled(enabled);
        b->setAutoDefault(false);
        // Wide enough for its caption whatever the font: never cut a caption short.
        b->setMinimumWidth(b->fontMetrics().horizontalAdvance(caption) + 24);
        return b;
    };
    ButtonCancel = button("ButtonCancel", tr("&Cancel"), true);
    ButtonAdd = button("ButtonAdd", tr("&Add"), true);
    ButtonRemove = button("ButtonRemove", tr("Re&move"), false);
    ButtonRemoveAll = button("ButtonRemoveAll", tr("Remove A&ll"), false);
    ButtonSort = button("ButtonSort", tr("Sor&t / Reverse"), false);
    ButtonMoveUp = button("ButtonMoveUp", tr("Move U&p"), false);
    ButtonMoveDown = button("ButtonMoveDown", tr("Move Do&wn"), false);
    ButtonRun = button("ButtonRun", tr("&Run"), false);
    bar->addWidget(ButtonCancel);
    // The stretch takes the spare width, which keeps Cancel at the left edge and the other buttons
    // together at the right.
    bar->addStretch(1);
    for (QPushButton *b : {ButtonAdd, ButtonRemove, ButtonRemoveAll, ButtonSort, ButtonMoveUp,
                           ButtonMoveDown, ButtonRun})
        bar->addWidget(b);
    // Tab goes from the list through the list's commands to Run; Cancel, which closes the
    // window, comes last rather than first.
    setTabOrder(ButtonRun, ButtonCancel);
    column->addWidget(Panel1);

    setCentralWidget(central);

    connect(ButtonCancel, &QPushButton::clicked, this, [this] { ButtonCancelClick(); });
    // An exception must not escape into Qt's event loop, so the list's commands run inside
    // qs::guarded, which reports a failure through the prompts. Cancel above goes without it, as
    // it merely asks the window to close.
    connect(ButtonAdd, &QPushButton::clicked, this,
            [this] { qs::guarded(m_prompts, [this] { ButtonAddClick(); }); });
    connect(ButtonRemove, &QPushButton::clicked, this,
            [this] { qs::guarded(m_prompts, [this] { ButtonRemoveClick(); }); });
    connect(ButtonRemoveAll, &QPushButton::clicked, this,
            [this] { qs::guarded(m_prompts, [this] { ButtonRemoveAllClick(); }); });
    connect(ButtonRun, &QPushButton::clicked, this,
            [this] { qs::guarded(m_prompts, [this] { ButtonRunClick(); }); });
    connect(ButtonSort, &QPushButton::clicked, this,
            [this] { qs::guarded(m_prompts, [this] { ButtonSortClick(); }); });
    connect(ListView->header(), &QHeaderView::sectionClicked, this,
            [this](int column) { qs::guarded(m_prompts, [&] { ListViewColumnClick(column); }); });
    connect(ButtonMoveUp, &QPushButton::clicked, this,
            [this] { qs::guarded(m_prompts, [this] { ButtonMoveUpClick(); }); });
    connect(ButtonMoveDown, &QPushButton::clicked, this,
            [this] { qs::guarded(m_prompts, [this] { ButtonMoveDownClick(); }); });
    connect(ListView, &SourceListView::filesDropped, this, [this](const QStringList &paths) {
        qs::guarded(m_prompts, [&] { ListViewDragOver(paths); });
    });
    connect(ListView, &SourceListView::rowsDropped, this,
            [this](int before) { qs::guarded(m_prompts, [&] { ListViewRowsDropped(before); }); });
    connect(ListView->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { UpdateButtons(); });
    connect(m_run, &RunController::runningChanged, this,
            [this](bool running) { setRunning(running); });
    setAcceptDrops(true);

    // A lower bound for now; FormCreate raises it when the captions need more.
    setMinimumWidth(620);
}

void TFormMain::connectDocument() {
    // An undo step keeps the selection as well as the rows. The document reaches it through these
    // two hooks and so needs no knowledge of the list; both go through m_rows, which buildLayout
    // has made.
    m_document->setSelectionHooks({[this] { return m_rows->capture(); },
                                   [this](const BookSelection &selection) {
                                       m_rows->restore(selection);
                                   }});
    // The title editor remembers a row number, which could point at another source once the rows
    // are put back, so it is closed beforehand.
    connect(m_document, &BookDocument::aboutToRestore, this,
            [this] { m_editors->closeTitleEditor(); });
    connect(m_document, &BookDocument::optionsChanged, this, [this] { showBookOptions(); });
    // The caption, the buttons and the Edit menu follow every change of the book.
    connect(m_document, &BookDocument::changed, this, [this] {
        updateCaption();
        UpdateButtons();
    });
    // The index moves on a new change, an undo and a redo alike, so this one signal keeps the Edit
    // menu current.
    connect(m_document->undoStack(), &QUndoStack::indexChanged, this, [this] { updateEditMenu(); });
}

void TFormMain::buildMenus() {
    QMenuBar *MainMenu = menuBar();
    MainMenu->setObjectName("MainMenu");
    buildFileMenu();
    buildEditMenu();
    buildViewMenu();

    TopMenuItemOptions = MainMenu->addMenu(tr("&Options"));
    TopMenuItemOptions->setObjectName("TopMenuItemOptions");
    // Makes an entry at the end of the Options menu, so the order of the calls is the order on
    // screen. The check mark given is the starting value, which stands until FormCreate reads the
    // settings.
    auto item = [this](const char *name, const QString &caption, bool checkable, bool checked) {
        QAction *action = TopMenuItemOptions->addAction(caption);
        action->setObjectName(name);
        action->setCheckable(checkable);
        action->setChecked(checked);
        return action;
    };
    MenuItemFileNameAsBookMark =
        item("MenuItemFileNameAsBookMark", tr("Filename as Default Bookmark"), true, false);
    MenuItemPageModeBookmark =
        item("MenuItemPageModeBookmark", tr("Set PageMode to Bookmark"), true, false);
    MenuItemPageModeBookmark->setStatusTip(tr("Effective on Adobe Reader"));
    MenuItemPageModeBookmark->setToolTip(tr("Effective on Adobe Reader"));
    MenuItemOddStarts =
        item("MenuItemOddStarts", tr("Start Each Source on an Odd Page"), true, false);
    MenuItemKeepPageLabels = item("MenuItemKeepPageLabels", tr("Keep Page Labels"), true, true);
    MenuItemCompactOutput = item("MenuItemCompactOutput", tr("Compact Output"), true, true);
    MenuItemCompactOutput->setStatusTip(
        tr("Store a font or image that several sources share once, and pack small objects"));
    MenuItemOptimiseForWeb = item("MenuItemOptimiseForWeb", tr("Optimise for Web"), true, false);
    MenuItemOptimiseForWeb->setStatusTip(tr("Linearize the output for fast web view"));
    MenuItemPageNumbers = item("MenuItemPageNumbers", tr("Page Numbers..."), true, false);
    MenuItemPageNumbers->setStatusTip(tr("Print page numbers or Bates numbers on the bound pages"));
    MenuItemPageSize = item("MenuItemPageSize", tr("Page Size..."), true, false);
    MenuItemPageSize->setStatusTip(tr("Give every page of the book one size"));
    TopMenuItemOptions->addSeparator()->setObjectName("MenuItem1");
    MenuItemUsePdftk = item("MenuItemUsePdftk", tr("Use pdftk as Assembler"), true, true);
    MenuItemUseMuPDFTool =
        item("MenuItemUseMuPDFTool", tr("Use MuPDFTool as Assembler"), true, false);
    // Plain Exclusive: code may still leave both unchecked, and a click on the
    // checked item leaves it checked.
    assemblerGroup = new QActionGroup(this);
    assemblerGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    assemblerGroup->addAction(MenuItemUsePdftk);
    assemblerGroup->addAction(MenuItemUseMuPDFTool);
    MenuItemExecutorSettings =
        item("MenuItemExecutorSettings", tr("Executors Settings ..."), false, false);
    buildContentsMenu();
    TopMenuItemOptions->addSeparator()->setObjectName("MenuItem4");
    MenuItemOpenResult = item("MenuItemOpenResult", tr("Open Result if Succeed"), true, true);
    MenuItemStayOnTop = item("MenuItemStayOnTop", tr("Stay on Top"), true, false);

    TopMenuItemHelp = MainMenu->addMenu(tr("&Help"));
    TopMenuItemHelp->setObjectName("TopMenuItemHelp");
    MenuItemHelp = TopMenuItemHelp->addAction(tr("Quiresmith Help"));
    MenuItemHelp->setObjectName("MenuItemHelp");
    // This standard key follows the platform, for example F1 on Windows.
    MenuItemHelp->setShortcut(QKeySequence::HelpContents);
    connect(MenuItemHelp, &QAction::triggered, this,
            [this] { qs::guarded(m_prompts, [this] { MenuItemHelpClick(); }); });
    MenuItemAbout = TopMenuItemHelp->addAction(tr("About"));
    MenuItemAbout->setObjectName("MenuItemAbout");
    connect(MenuItemAbout, &QAction::triggered, this,
            [this] { qs::guarded(m_prompts, [this] { MenuItemAboutClick(); }); });
    // These come last, when the Options entries they may refer to have all been made.
    connectOptionsMenu();
    connectContentsMenu();
}

void TFormMain::FormCreate() {
    setWindowTitle(qs::kAppName + " v" + qs::kAppVersion);
    FLastDir.clear();

    FTempDir = qs::tempWorkDir();
    qs::createPrivateFolder(FTempDir);

    const QString program = qs::programName();
    FConfigDir = qs::configDir(program);
    // The user's config home is made when missing, as the system makes the
    // application-data folder; our own folder is one level below it.
    QDir().mkpath(QFileInfo(QDir::cleanPath(FConfigDir)).absolutePath());
    QDir().mkdir(FConfigDir);
    FConfigFile = qs::settingsFile(program);

    // Sets the option check marks, the tool paths, the note and FToolsReady. A file
    // that cannot be read or written is reported; the window still comes up whole.
    qs::guarded(m_prompts, [this] { ReadWriteSettings(true); });
    m_recovery = new BookRecovery(*m_document, FConfigDir, this);

    // The buttons otherwise follow changes of the book and the selection; this call brings them in
    // line with the settings just read.
    UpdateButtons();
    FSortDescending = true;

    // The form's size, or wider where the system font needs it to show every caption whole.
    const QSize least = minimumSizeHint();
    // If the captions need 700 pixels, both the minimum and the opening width become 700; if they
    // need 600, the minimum stays 620 and the window opens at 664.
    setMinimumWidth(qMax(620, least.width()));
    resize(qMax(664, least.width()),
           268 + menuBar()->sizeHint().height() + statusBar()->sizeHint().height());
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    // Follows the default size and place, so that what was remembered can override them.
    restoreWindow();
    // Keys go to the list from the start.
    ListView->setFocus();
}

void TFormMain::closeEvent(QCloseEvent *event) {
    // A Run at work is asked about first: its output may be what the book is saved for.
    if ((runInProgress() && !stopRunForClose()) || !maybeSaveBook()) {
        event->ignore();
        return;
    }
    // The questions were asked and answered: what was not saved is let go.
    m_recovery->discard();
    FormClose();
    QMainWindow::closeEvent(event);
}

void TFormMain::FormClose() {
    // Comes before the base class handles the close, while the window still has its size and
    // place.
    rememberWindow();
    // A save that fails is reported; the window closes all the same.
    qs::guarded(m_prompts, [this] { ReadWriteSettings(false); });
}

void TFormMain::ButtonCancelClick() {
    // Goes through closeEvent, so Cancel can also be refused there.
    close();
}

void TFormMain::MenuItemHelpClick() {
    // One help window serves every request while it is open. It deletes itself on close, so m_help
    // has to read as null afterwards for the next request to make a new one.
    if (!m_help) {
        const QString guide = HelpWindow::installedGuide();
        // An empty path means no guide was found; the message then names the last of the guide
        // folders, and no window is made.
        if (guide.isEmpty()) {
            m_prompts.message(tr("The help is not installed with this copy of Quiresmith. It "
                                 "is docs/window.md in Quiresmith's source; an installed "
                                 "Quiresmith keeps it in %1.")
                                  .arg(HelpWindow::guideFolders().constLast()),
                              tr("Quiresmith Help"), qs::MessageIcon::Information,
                              qs::MessageButtons::Ok);
            return;
        }
        m_help = new HelpWindow(guide, this);
        m_help->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_help->show();
    // For a help window that is already open, show() changes nothing; these two calls bring it to
    // the front and give it the keys.
    m_help->raise();
    m_help->activateWindow();
}

void TFormMain::MenuItemAboutClick() {
    TFormAboutDlg dialog(m_prompts, this);
    // exec() returns when the dialog is closed, so the dialog can live on the stack.
    dialog.exec();
}
