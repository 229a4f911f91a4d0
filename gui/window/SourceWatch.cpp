#include "gui/window/SourceWatch.h"

#include "core/book/SourcePages.h"
#include "core/names/FileNames.h"
#include "gui/window/BookModel.h"
#include "gui/window/PreviewPane.h"
#include "gui/window/SourceListView.h"

#include <QLabel>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>

SourceWatch::SourceWatch(BookModel *model, SourceListView *list, QWidget *parent,
                         QStatusBar *statusBar, ChooseTool chooseTool)
    : QObject(parent), m_model(model), m_list(list) {
    // The list with the preview pane on its right; the list takes what the window gains.
    SplitterPreview = new QSplitter(Qt::Horizontal, parent);
    SplitterPreview->setObjectName("SplitterPreview");
    SplitterPreview->setChildrenCollapsible(false);
    PanePreview = new PreviewPane(SplitterPreview);
    SplitterPreview->addWidget(m_list);
    SplitterPreview->addWidget(PanePreview);
    SplitterPreview->setStretchFactor(0, 1);
    SplitterPreview->setStretchFactor(1, 0);
    PanePreview->hide();
    connect(m_list->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { updatePreview(); });

    m_pageCounter = new PageCounter(std::move(chooseTool), this);
    m_model->setPageCounts(&m_pageCounter->counts());

    LabelStatus = new QLabel(statusBar);
    LabelStatus->setObjectName("LabelStatus");
    statusBar->setObjectName("StatusBar");
    statusBar->setSizeGripEnabled(false);
    statusBar->addWidget(LabelStatus, 1);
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
        m_model->pageCountsChanged();
        later();
    });
    // New rows are looked at when listed; a list that was only reordered or retitled keeps
    // its counts.
    connect(m_model, &QAbstractItemModel::rowsInserted, this, [this] { lookAtSources(false); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { lookAtSources(false); });
    connect(m_model, &QAbstractItemModel::rowsInserted, this, later);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, later);
    connect(m_model, &QAbstractItemModel::modelReset, this, later);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, later);
    connect(m_model, &QAbstractItemModel::dataChanged, this,
            [later](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                if (topLeft.column() <= BookModel::PagesColumn &&
                    bottomRight.column() >= BookModel::PagesColumn)
                    later();
            });
    updateStatusLine();
}

void SourceWatch::recheck() {
    m_model->recheckFiles();
    lookAtSources(true);
}

void SourceWatch::lookAtSources(bool again) {
    QStringList paths;
    paths.reserve(m_model->entries().size());
    for (const qs::BookEntry &entry : m_model->entries())
        paths.append(entry.path);
    m_pageCounter->look(paths, again);
}

void SourceWatch::updateStatusLine() {
    LabelStatus->setText(
        qs::sourcesSummary(m_model->entries(), m_pageCounter->counts(), qs::groupingLocale()));
}

void SourceWatch::updatePreview() {
    if (PanePreview->isHidden())
        return;
    const int row = m_list->currentIndex().row();
    if (row < 0 || row >= m_model->rowCount() || m_model->entry(row).path.isEmpty()) {
        PanePreview->showMessage(tr("No source chosen"));
        return;
    }
    const qs::BookEntry &entry = m_model->entry(row);
    const qs::PageCount *count = m_pageCounter->counts().find(entry.path);
    const QString name = qs::fileNamePart(entry.path);
    if (!count || count->state == qs::PageCount::State::Counting) {
        PanePreview->showMessage(tr("Reading \"%1\"...").arg(name));
        return;
    }
    if (count->state == qs::PageCount::State::Unreadable) {
        PanePreview->showMessage(count->reason);
        return;
    }
    QString error;
    const qint64 page = qs::firstSelectedPage(entry, count, &error);
    if (page < 1) {
        PanePreview->showMessage(error.isEmpty() ? tr("\"%1\" shows no page.").arg(name) : error);
        return;
    }
    const auto [file, shown] = qs::filePage(entry, page, count->pages);
    PanePreview->showPage(file, shown, entry.rotate);
}

void SourceWatch::showPreview(bool shown, int &width) {
    if (shown && width > 0) {
        const int total = SplitterPreview->width();
        SplitterPreview->setSizes({qMax(1, total - width), width});
    }
    if (!shown && !PanePreview->isHidden())
        width = PanePreview->width();
    PanePreview->setVisible(shown);
    updatePreview();
}

QList<qint64> SourceWatch::rowPages() const {
    QList<qint64> pages;
    for (const qs::BookEntry &entry : m_model->entries()) {
        const qs::PageCount *count = m_pageCounter->counts().find(entry.path);
        qint64 given = 0;
        if (!entry.isHeading() && count && count->state == qs::PageCount::State::Counted) {
            const qs::ResolvedPages selection =
                qs::sourceSelection(entry, qs::boundPages(entry, count->pages));
            if (selection.error.isEmpty())
                given = qs::selectedCount(selection.ranges);
        }
        pages.append(given);
    }
    return pages;
}
