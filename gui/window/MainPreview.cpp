// The main window's page counts, status line and preview pane: what a user sees of each
// source before any Run.
#include "gui/window/Main.h"

#include "core/book/SourcePages.h"
#include "core/names/FileNames.h"
#include "core/settings/FoundTools.h"
#include "gui/window/BookModel.h"
#include "gui/window/PageCounter.h"
#include "gui/window/PreviewPane.h"
#include "gui/window/SourceListView.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTimer>

namespace {
// From this width on the preview is shown unless the user has chosen otherwise.
constexpr int kWideEnough = 900;
constexpr int kPreviewWidth = 320;
constexpr int kRoomyScreen = 1280;
} // namespace

// The list with the preview pane on its right; the list takes what the window gains.
QSplitter *TFormMain::setupPreview(QWidget *parent) {
    SplitterPreview = new QSplitter(Qt::Horizontal, parent);
    SplitterPreview->setObjectName("SplitterPreview");
    SplitterPreview->setChildrenCollapsible(false);
    PanePreview = new PreviewPane(SplitterPreview);
    SplitterPreview->addWidget(ListView);
    SplitterPreview->addWidget(PanePreview);
    SplitterPreview->setStretchFactor(0, 1);
    SplitterPreview->setStretchFactor(1, 0);
    PanePreview->hide();
    connect(ListView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { updatePreview(); });
    return SplitterPreview;
}

void TFormMain::setupPageCounts() {
    m_pageCounter = new PageCounter(
        [this] {
            return CountTool::choose(qs::foundTools(), QStandardPaths::findExecutable("mutool"),
                                     toolPaths(), MenuItemUsePdftk->isChecked());
        },
        this);
    FBook->setPageCounts(&m_pageCounter->counts());

    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName("LabelStatus");
    statusBar()->setObjectName("StatusBar");
    statusBar()->setSizeGripEnabled(false);
    statusBar()->addWidget(LabelStatus, 1);
    // One summary per turn of the event loop, however many changes came in it.
    m_statusDelay = new QTimer(this);
    m_statusDelay->setSingleShot(true);
    m_statusDelay->setInterval(0);
    connect(m_statusDelay, &QTimer::timeout, this, [this] {
        updateStatusLine();
        updatePreview();
    });
    auto later = [this] {
        m_statusDelay->start();
    };
    connect(m_pageCounter, &PageCounter::countsChanged, this, [this, later] {
        FBook->pageCountsChanged();
        later();
    });
    // New rows are looked at when listed; a list that was only reordered or retitled keeps
    // its counts.
    connect(FBook, &QAbstractItemModel::rowsInserted, this, [this] { lookAtSources(false); });
    connect(FBook, &QAbstractItemModel::modelReset, this, [this] { lookAtSources(false); });
    connect(FBook, &QAbstractItemModel::rowsInserted, this, later);
    connect(FBook, &QAbstractItemModel::rowsRemoved, this, later);
    connect(FBook, &QAbstractItemModel::modelReset, this, later);
    connect(FBook, &QAbstractItemModel::layoutChanged, this, later);
    connect(FBook, &QAbstractItemModel::dataChanged, this,
            [later](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                if (topLeft.column() <= BookModel::PagesColumn &&
                    bottomRight.column() >= BookModel::PagesColumn)
                    later();
            });
    updateStatusLine();
}

void TFormMain::buildViewMenu() {
    TopMenuItemView = menuBar()->addMenu("View");
    TopMenuItemView->setObjectName("TopMenuItemView");
    MenuItemPreview = TopMenuItemView->addAction("Preview");
    MenuItemPreview->setObjectName("MenuItemPreview");
    MenuItemPreview->setCheckable(true);
    MenuItemPreview->setShortcut(QKeySequence("F3"));
    connect(MenuItemPreview, &QAction::triggered, this, [this] { MenuItemPreviewClick(); });
}

// again: every listed file is looked at anew, so files changed on disk are counted again.
void TFormMain::lookAtSources(bool again) {
    QStringList paths;
    paths.reserve(FBook->entries().size());
    for (const qs::BookEntry &entry : FBook->entries())
        paths.append(entry.path);
    m_pageCounter->look(paths, again);
}

void TFormMain::updateStatusLine() {
    LabelStatus->setText(
        qs::sourcesSummary(FBook->entries(), m_pageCounter->counts(), qs::groupingLocale()));
}

// The current row's first selected page, once its count is known.
void TFormMain::updatePreview() {
    if (PanePreview->isHidden())
        return;
    const int row = ListView->currentIndex().row();
    if (row < 0 || row >= rowCount() || FBook->entry(row).path.isEmpty()) {
        PanePreview->showMessage("No source chosen");
        return;
    }
    const qs::BookEntry &entry = FBook->entry(row);
    const qs::PageCount *count = m_pageCounter->counts().find(entry.path);
    const QString name = qs::fileNamePart(entry.path);
    if (!count || count->state == qs::PageCount::State::Counting) {
        PanePreview->showMessage(QString("Reading \"%1\"...").arg(name));
        return;
    }
    if (count->state == qs::PageCount::State::Unreadable) {
        PanePreview->showMessage(count->reason);
        return;
    }
    QString error;
    const qint64 page = qs::firstSelectedPage(entry, count, &error);
    if (page < 1) {
        PanePreview->showMessage(error.isEmpty() ? QString("\"%1\" shows no page.").arg(name)
                                                 : error);
        return;
    }
    PanePreview->showPage(entry.path, page);
}

void TFormMain::MenuItemPreviewClick() {
    const bool shown = MenuItemPreview->isChecked();
    if (shown && FPreviewWidth > 0) {
        const int total = SplitterPreview->width();
        SplitterPreview->setSizes({qMax(1, total - FPreviewWidth), FPreviewWidth});
    }
    if (!shown && !PanePreview->isHidden())
        FPreviewWidth = PanePreview->width();
    PanePreview->setVisible(shown);
    updatePreview();
}

// Shown as it was left; never chosen, shown when the window is wide enough for it. A first
// window on a screen with room to spare is made wide enough.
void TFormMain::restorePreview() {
    const QScreen *screen = this->screen();
    if (FWindowGeometry.isEmpty() && FPreviewShown < 0 && screen &&
        screen->availableGeometry().width() >= kRoomyScreen && width() < kWideEnough) {
        resize(width() + kPreviewWidth, height());
        move(screen->availableGeometry().center() - rect().center());
    }
    const bool shown = FPreviewShown < 0 ? width() >= kWideEnough : FPreviewShown == 1;
    const int previewWidth = FPreviewWidth > 0 ? FPreviewWidth : kPreviewWidth;
    SplitterPreview->setSizes({qMax(1, width() - previewWidth), previewWidth});
    MenuItemPreview->setChecked(shown);
    PanePreview->setVisible(shown);
    updatePreview();
}

void TFormMain::rememberPreview() {
    FPreviewShown = MenuItemPreview->isChecked() ? 1 : 0;
    if (!PanePreview->isHidden())
        FPreviewWidth = PanePreview->width();
}
