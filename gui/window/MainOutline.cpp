// The main window's outline commands: Insert Heading, Indent and Outdent, and how many
// levels of a source's own bookmarks the output keeps; in the Edit menu and the list's
// context menu.
#include "gui/window/Main.h"

#include "core/book/Levels.h"
#include "gui/common/ErrorReport.h"
#include "gui/window/BookDocument.h"
#include "gui/window/BookModel.h"
#include "gui/window/CellEditors.h"
#include "gui/window/ListSelection.h"
#include "gui/window/SourceListView.h"

#include <QAction>
#include <QMenu>

#include <optional>

namespace {
// The depth choices: caption and the depth kept.
struct DepthChoice {
    const char *name;
    const char *caption;
    int depth;
};
constexpr DepthChoice kDepthChoices[] = {
    {"MenuItemDepthAll", QT_TRANSLATE_NOOP("TFormMain", "All Levels"), qs::kAllLevels},
    {"MenuItemDepth1", QT_TRANSLATE_NOOP("TFormMain", "Top Level Only"), 1},
    {"MenuItemDepth2", QT_TRANSLATE_NOOP("TFormMain", "Top 2 Levels"), 2},
    {"MenuItemDepth3", QT_TRANSLATE_NOOP("TFormMain", "Top 3 Levels"), 3},
    {"MenuItemDepthNone", QT_TRANSLATE_NOOP("TFormMain", "None"), 0},
};
} // namespace

void TFormMain::buildOutlineActions() {
    TopMenuItemEdit->addSeparator();
    auto item = [this](QMenu *menu, const char *name, const QString &caption,
                       QList<QKeySequence> keys, const std::function<void()> &handler) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(name);
        action->setShortcuts(keys);
        connect(action, &QAction::triggered, this, [this, handler] {
            qs::guarded(m_prompts, [&] {
                // The title editor's text is stored first, as for the other list commands.
                m_editors->storeOpenTitle();
                handler();
            });
        });
        return action;
    };
    MenuItemInsertHeading =
        item(TopMenuItemEdit, "MenuItemInsertHeading", tr("Insert Heading"),
             {QKeySequence("Ctrl+H")}, [this] { MenuItemInsertHeadingClick(); });
    // Tab keeps moving the focus, as keyboard users expect; these keys change the level.
    MenuItemIndent = item(TopMenuItemEdit, "MenuItemIndent", tr("Indent"),
                          {QKeySequence("Alt+Right"), QKeySequence("Ctrl+]")},
                          [this] { shiftSelectedLevels(+1); });
    MenuItemOutdent = item(TopMenuItemEdit, "MenuItemOutdent", tr("Outdent"),
                           {QKeySequence("Alt+Left"), QKeySequence("Ctrl+[")},
                           [this] { shiftSelectedLevels(-1); });
    MenuOutlineDepth = TopMenuItemEdit->addMenu(tr("Source Bookmarks"));
    MenuOutlineDepth->setObjectName("MenuOutlineDepth");
    for (const DepthChoice &choice : kDepthChoices) {
        QAction *action = item(MenuOutlineDepth, choice.name, tr(choice.caption), {},
                               [this, depth = choice.depth] { setSelectedDepth(depth); });
        action->setCheckable(true);
        action->setData(choice.depth);
    }

    ListContextMenu = new QMenu(this);
    ListContextMenu->setObjectName("ListContextMenu");
    ListContextMenu->addActions({MenuItemInsertHeading, MenuItemIndent, MenuItemOutdent});
    ListContextMenu->addSeparator();
    ListContextMenu->addMenu(MenuOutlineDepth);
    ListContextMenu->addSeparator();
    ListContextMenu->addActions({MenuItemEditTitle, MenuItemEditPages, MenuItemRemove});
    ListView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ListView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { ListViewContextMenu(pos); });
}

// Each command is offered only where it would change something.
void TFormMain::updateOutlineActions() {
    const bool idle = !runInProgress();
    const QList<int> levels = qs::levelsOf(m_document->model()->entries());
    const QList<bool> selected = m_rows->selectedFlags();
    MenuItemInsertHeading->setEnabled(idle);
    MenuItemIndent->setEnabled(idle && qs::shiftedLevels(levels, selected, +1) != levels);
    MenuItemOutdent->setEnabled(idle && qs::shiftedLevels(levels, selected, -1) != levels);
    // The depth of the selected sources, checked when they all have the same.
    bool anySource = false;
    std::optional<int> shared;
    bool mixed = false;
    for (int row = 0; row < selected.size(); ++row) {
        if (!selected[row] || m_document->model()->entry(row).isHeading())
            continue;
        const int depth = m_document->model()->entry(row).depth;
        mixed = mixed || (anySource && shared != depth);
        shared = depth;
        anySource = true;
    }
    MenuOutlineDepth->setEnabled(idle && anySource);
    for (QAction *action : MenuOutlineDepth->actions())
        action->setChecked(anySource && !mixed && shared == action->data().toInt());
}

void TFormMain::ListViewContextMenu(const QPoint &pos) {
    if (runInProgress())
        return;
    updateEditMenu();
    ListContextMenu->popup(ListView->viewport()->mapToGlobal(pos));
}

// A heading goes in above the current row, at its level (at the end, at the top level,
// with no row selected), and its title editor opens.
void TFormMain::MenuItemInsertHeadingClick() {
    const int current = m_rows->currentRow();
    const int row = current >= 0 ? current : m_rows->rowCount();
    const int level = current >= 0 ? m_document->model()->entry(current).level : 1;
    m_document->change(tr("Insert Heading"), [&] {
        m_document->model()->insert(row, qs::headingEntry(tr("New Heading"), level));
        m_rows->selectBlocks({{row, row}});
        m_rows->placeCurrentRow(row);
    });
    m_editors->editTitle(row);
}

void TFormMain::shiftSelectedLevels(int step) {
    const QList<int> levels = qs::levelsOf(m_document->model()->entries());
    const QList<int> shifted = qs::shiftedLevels(levels, m_rows->selectedFlags(), step);
    if (shifted == levels)
        return;
    m_document->change(step > 0 ? tr("Indent") : tr("Outdent"),
                       [&] { m_document->model()->setLevels(shifted); });
}

void TFormMain::setSelectedDepth(int depth) {
    const QList<bool> selected = m_rows->selectedFlags();
    m_document->change(tr("Source Bookmarks"), [&] {
        for (int row = 0; row < selected.size(); ++row)
            if (selected[row])
                m_document->model()->setDepth(row, depth);
    });
}
