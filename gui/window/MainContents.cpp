/*
 * Builds the contents page's submenu and carries its choices to and from the open book's options.
 * A click copies the document's current ContentsOptions, changes one field and passes the copy to
 * changeContents, which stores it together with the text for the undo step. showContentsOptions
 * works the other way and turns options into marks, captions and enabled states. The menu must be
 * built before it is connected, and the Options menu and the document must exist before either.
 * Position i in the action lists stands for depth i + 1 and for kMenuNumbers[i], so the lists'
 * order carries meaning.
 */
#include "gui/window/Main.h"

#include "gui/common/ErrorReport.h"
#include "gui/window/BookDocument.h"

#include <QAction>
#include <QActionGroup>
#include <QInputDialog>
#include <QMenu>

// The contents page's items in the Options menu: on or off, after the first source (a
// cover), the depth it lists, its title and what it prints beside each entry. They are the book's,
// so every change is a step of the undo stack and marks the book changed.

namespace {
// The depths offered in the menu; a book may hold a deeper one (from the command line
// or the file), which then shows no mark and is kept.
constexpr int kMenuDepths = 6;
// The Page Numbers items, in menu order.
constexpr qs::ContentsNumbers kMenuNumbers[] = {
    qs::ContentsNumbers::Auto, qs::ContentsNumbers::Labels, qs::ContentsNumbers::Pages};
} // namespace

void TFormMain::buildContentsMenu() {
    MenuContents = TopMenuItemOptions->addMenu(tr("Contents Page"));
    MenuContents->setObjectName("MenuContents");
    // Makes the two on/off items only; the title item opens a dialog and so is not checkable, and
    // the depth and number items join groups of their own.
    auto item = [this](const char *name, const QString &caption) {
        QAction *action = MenuContents->addAction(caption);
        action->setObjectName(name);
        action->setCheckable(true);
        return action;
    };
    MenuItemContentsPage = item("MenuItemContentsPage", tr("Contents Page"));
    MenuItemContentsPage->setStatusTip(
        tr("Pages at the front that list the bookmarks, each line a link to its page"));
    MenuItemContentsAfterFirst =
        item("MenuItemContentsAfterFirst", tr("After the First Source (a Cover)"));
    MenuContentsDepth = MenuContents->addMenu(tr("Depth"));
    MenuContentsDepth->setObjectName("MenuContentsDepth");
    // The exclusive group lets a click mark one depth and clear the former one; clicking the
    // marked depth again leaves it marked. The window owns the group.
    auto *depths = new QActionGroup(this);
    depths->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (int depth = 1; depth <= kMenuDepths; ++depth) {
        QAction *action =
            MenuContentsDepth->addAction(depth == 1 ? tr("1 Level") : tr("%1 Levels").arg(depth));
        action->setObjectName(QString("MenuItemContentsDepth%1").arg(depth));
        action->setCheckable(true);
        depths->addAction(action);
        MenuItemsContentsDepth.append(action);
    }
    MenuItemContentsTitle = MenuContents->addAction(tr("Title ..."));
    MenuItemContentsTitle->setObjectName("MenuItemContentsTitle");
    MenuContentsNumbers = MenuContents->addMenu(tr("Page Numbers"));
    MenuContentsNumbers->setObjectName("MenuContentsNumbers");
    auto *numbers = new QActionGroup(this);
    numbers->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    // These entries must stay in the order of kMenuNumbers, because connecting and marking find
    // the value by the action's index. Swapping two here alone would make an item set another
    // item's value.
    for (const auto &[name, caption, tip] :
         {std::tuple{
              "MenuItemContentsNumbersAuto", QT_TR_NOOP("Automatic"),
              QT_TR_NOOP(
                  "The page labels where each leads to one page alone, else the page numbers")},
          std::tuple{
              "MenuItemContentsNumbersLabels", QT_TR_NOOP("Labels"),
              QT_TR_NOOP("The page labels the pages carry, even where several pages share one")},
          std::tuple{"MenuItemContentsNumbersPages", QT_TR_NOOP("Page Numbers"),
                     "The page's number in the output, counted from its first page"}}) {
        // QT_TR_NOOP only marks a text for translation; the lookup happens here, when the menu is
        // built.
        QAction *action = MenuContentsNumbers->addAction(tr(caption));
        action->setObjectName(name);
        action->setCheckable(true);
        action->setStatusTip(tr(tip));
        numbers->addAction(action);
        MenuItemsContentsNumbers.append(action);
    }
    // The marks start from the document's options, so the menu is right before the first change.
    showContentsOptions(m_document->options().contents);
}

// Connects to triggered, which a user's click sends but setChecked does not. Marks set by
// showContentsOptions therefore never come back as changes of the book.
void TFormMain::connectContentsMenu() {
    auto handle = [this](QAction *item, const std::function<void()> &handler) {
        connect(item, &QAction::triggered, this,
                [this, handler] { qs::guarded(m_prompts, [&] { handler(); }); });
    };
    handle(MenuItemContentsPage, [this] { MenuItemContentsPageClick(); });
    handle(MenuItemContentsAfterFirst, [this] { MenuItemContentsAfterFirstClick(); });
    // The index is captured by value and turned into a depth: the first action, i = 0, gives 1
    // level and the last, i = 5, gives 6.
    for (int i = 0; i < MenuItemsContentsDepth.size(); ++i)
        handle(MenuItemsContentsDepth.at(i), [this, i] { MenuItemContentsDepthClick(i + 1); });
    handle(MenuItemContentsTitle, [this] { MenuItemContentsTitleClick(); });
    for (int i = 0; i < MenuItemsContentsNumbers.size(); ++i)
        handle(MenuItemsContentsNumbers.at(i),
               [this, i] { MenuItemContentsNumbersClick(kMenuNumbers[i]); });
}

// The menu's marks; the items beside the switch follow it.
void TFormMain::showContentsOptions(const qs::ContentsOptions &contents) {
    // Options can be shown before the menu is built; buildContentsMenu then catches up with its
    // own call at the end.
    if (!MenuContents)
        return;
    MenuItemContentsPage->setChecked(contents.enabled);
    MenuItemContentsAfterFirst->setChecked(contents.afterFirst);
    // A mark is set only where the depth matches exactly. Depth 3 marks the action at i = 2; a
    // depth of 8 matches none of the six, so the marks are all cleared and the book's value is
    // left alone.
    for (int i = 0; i < MenuItemsContentsDepth.size(); ++i)
        MenuItemsContentsDepth.at(i)->setChecked(contents.depth == i + 1);
    // The caption carries the present title, so it can be read without opening the dialog.
    MenuItemContentsTitle->setText(tr("Title: %1 ...").arg(contents.title));
    for (int i = 0; i < MenuItemsContentsNumbers.size(); ++i)
        MenuItemsContentsNumbers.at(i)->setChecked(contents.numbers == kMenuNumbers[i]);
    // Switching the page off only greys these out; title, depth and the rest keep their values and
    // apply again when it is switched on.
    for (QAction *action : {MenuItemContentsAfterFirst, MenuItemContentsTitle})
        action->setEnabled(contents.enabled);
    MenuContentsDepth->setEnabled(contents.enabled);
    MenuContentsNumbers->setEnabled(contents.enabled);
}

// setOptions takes the book's whole set of options, so the current set is copied and only its
// contents part replaced. The text names the step.
void TFormMain::changeContents(const QString &text, const qs::ContentsOptions &contents) {
    qs::BookOptions options = m_document->options();
    options.contents = contents;
    m_document->setOptions(text, options);
}

void TFormMain::MenuItemContentsPageClick() {
    qs::ContentsOptions contents = m_document->options().contents;
    // Qt flips a checkable action before it sends triggered, so isChecked already gives the state
    // the user asked for.
    contents.enabled = MenuItemContentsPage->isChecked();
    changeContents(tr("Contents Page"), contents);
}

void TFormMain::MenuItemContentsAfterFirstClick() {
    qs::ContentsOptions contents = m_document->options().contents;
    contents.afterFirst = MenuItemContentsAfterFirst->isChecked();
    changeContents(tr("Contents After the First Source"), contents);
}

// A depth beyond the menu's range is replaced once the user picks one here; the other contents
// settings stay as they are.
void TFormMain::MenuItemContentsDepthClick(int depth) {
    qs::ContentsOptions contents = m_document->options().contents;
    contents.depth = depth;
    changeContents(tr("Contents Depth"), contents);
}

void TFormMain::MenuItemContentsNumbersClick(qs::ContentsNumbers numbers) {
    qs::ContentsOptions contents = m_document->options().contents;
    contents.numbers = numbers;
    changeContents(tr("Contents Page Numbers"), contents);
}

// Asks with the present title filled in. The ok flag is needed because a cancelled dialog also
// returns an empty text, which would otherwise be taken for a cleared title and reset to the
// default. Trimming serves only the test for blanks: a title with text in it is stored as typed,
// outer spaces included.
void TFormMain::MenuItemContentsTitleClick() {
    bool ok = false;
    const QString title = QInputDialog::getText(
        this, tr("Contents Title"), tr("The contents page's heading and bookmark:"),
        QLineEdit::Normal, m_document->options().contents.title, &ok);
    if (!ok)
        return;
    // The options are read after the dialog has closed, so the title is put into the state the
    // book has then.
    qs::ContentsOptions contents = m_document->options().contents;
    // A blank title would print nothing above the list: the default stands in.
    contents.title = title.trimmed().isEmpty() ? qs::ContentsOptions::defaultTitle() : title;
    changeContents(tr("Contents Title"), contents);
}
