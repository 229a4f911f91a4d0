#include "ListRows.h"
#include "ScriptedPrompts.h"
#include "TestEnv.h"
#include "core/book/BookJson.h"
#include "gui/window/Main.h"
#include "gui/window/SourceListView.h"
#include "support/WindowParts.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using IntList = QList<int>;

// Headings, levels and outline depths in the window: the keys and the context menu,
// undo and redo, levels kept valid by moves and removals, and the book the window
// saves being the one the command line describes.
class TestOutlineEditing : public QObject {
    Q_OBJECT
    TestEnv env;
    ScriptedPrompts prompts;
    std::unique_ptr<TFormMain> window;

    SourceListView *list() const { return sourceListOf(window.get()); }
    QComboBox *editor() const { return titleEditorOf(window.get()); }
    QAction *action(const char *name) const { return actionOf(window.get(), name); }
    QString undoText() const { return action("MenuItemUndo")->text(); }

    IntList levels() const {
        IntList result;
        for (int row = 0; row < rowCountOf(list()); ++row)
            result.append(list()->model()->index(row, 0).data(BookModel::LevelRole).toInt());
        return result;
    }
    QStringList titles() const { return columnTexts(list(), BookModel::TitleColumn); }
    void select(const IntList &rows) {
        list()->clearSelection();
        for (int row : rows)
            selectRow(list(), row);
        if (!rows.isEmpty())
            setCurrentRow(list(), rows.first());
    }
    void press(const QKeySequence &key) {
        list()->setFocus();
        QTest::keySequence(list(), key);
    }
    void add(const QStringList &names) {
        QStringList paths;
        for (const QString &name : names)
            paths.append(env.writeFile(name + ".pdf", "%PDF-1.4\n"));
        window->addSourceFiles(paths);
    }
    // Types the title into the open title editor and stores it with Enter.
    void typeTitle(const QString &title) {
        QTRY_VERIFY(editor()->isVisible());
        editor()->lineEdit()->clear();
        QTest::keyClicks(editor()->lineEdit(), title);
        QTest::keyClick(editor()->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(!editor()->isVisible());
    }

private slots:
    void init() {
        prompts = ScriptedPrompts();
        window = std::make_unique<TFormMain>(prompts);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup() { window.reset(); }

    void keysAndMenusOfTheOutline() {
        const QList<std::pair<const char *, QStringList>> keys = {
            {"MenuItemInsertHeading", {"Ctrl+H"}},
            {"MenuItemIndent", {"Alt+Right", "Ctrl+]"}},
            {"MenuItemOutdent", {"Alt+Left", "Ctrl+["}}};
        for (const auto &[name, wanted] : keys) {
            QVERIFY2(action(name), name);
            QStringList shortcuts;
            for (const QKeySequence &key : action(name)->shortcuts())
                shortcuts.append(key.toString());
            QCOMPARE(shortcuts, wanted);
        }
        auto *menu = window->findChild<QMenu *>("ListContextMenu");
        QVERIFY(menu);
        QStringList captions;
        for (QAction *item : menu->actions())
            if (!item->isSeparator())
                captions.append(item->text());
        QCOMPARE(captions.mid(0, 4),
                 (QStringList{"Insert Heading", "Indent", "Outdent", "Source Bookmarks"}));
        // Tab keeps moving the focus out of the list.
        add({"a", "b"});
        list()->setFocus();
        QTest::keyClick(list(), Qt::Key_Tab);
        QVERIFY(!list()->hasFocus());
    }

    void insertHeadingIsUndone() {
        add({"a", "b", "c"});
        select({1});
        press(QKeySequence("Ctrl+H"));
        // The heading goes above the current row and its title editor opens, without
        // the entries a source's title has.
        QTRY_VERIFY(editor()->isVisible());
        QCOMPARE(editor()->count(), 0);
        QCOMPARE(titles(), (QStringList{"a", "New Heading", "b", "c"}));
        QCOMPARE(cellText(list(), 1, BookModel::FileNameColumn), QString());
        QCOMPARE(cellText(list(), 1, BookModel::PagesColumn), QString());
        // A heading is no missing file.
        QVERIFY(!list()->model()->index(1, 0).data(Qt::ForegroundRole).isValid());
        typeTitle("Part One");
        QCOMPARE(titles(), (QStringList{"a", "Part One", "b", "c"}));
        QCOMPARE(undoText(), QString("Undo Title"));
        // An empty title keeps the heading's.
        press(QKeySequence(Qt::Key_F2));
        typeTitle("");
        QCOMPARE(cellText(list(), 1, BookModel::TitleColumn), QString("Part One"));
        // So does one of zero-width spaces, which shows nothing either.
        press(QKeySequence(Qt::Key_F2));
        QTRY_VERIFY(editor()->isVisible());
        // Typed as pasted: key clicks carry Latin-1 only.
        editor()->lineEdit()->setText(QString(QChar(0x200B)) + QChar(0xFEFF));
        QTest::keyClick(editor()->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(!editor()->isVisible());
        QCOMPARE(cellText(list(), 1, BookModel::TitleColumn), QString("Part One"));

        action("MenuItemUndo")->trigger();
        QCOMPARE(undoText(), QString("Undo Insert Heading"));
        action("MenuItemUndo")->trigger();
        QCOMPARE(titles(), (QStringList{"a", "b", "c"}));
        action("MenuItemRedo")->trigger();
        QCOMPARE(titles(), (QStringList{"a", "New Heading", "b", "c"}));
        QCOMPARE(selectedRows(list()), IntList{1});
        // The Run counts files only.
        QVERIFY(window->findChild<QPushButton *>("ButtonRun")->isEnabled() == window->toolsReady());
    }

    void indentAndOutdentAreUndone() {
        add({"a", "b", "c", "d"});
        const QString book = env.work() + "/levels.quire";
        prompts.saveAnswers.append(book);
        action("MenuItemSaveAs")->trigger();
        QVERIFY(!window->isBookModified());

        select({1, 2});
        press(QKeySequence("Alt+Right"));
        QCOMPARE(levels(), (IntList{1, 2, 2, 1}));
        QCOMPARE(undoText(), QString("Undo Indent"));
        QVERIFY(window->isBookModified());
        select({2});
        press(QKeySequence("Ctrl+]"));
        QCOMPARE(levels(), (IntList{1, 2, 3, 1}));
        // No deeper than one below the row above: nothing changes, nothing to undo.
        press(QKeySequence("Ctrl+]"));
        QCOMPARE(levels(), (IntList{1, 2, 3, 1}));
        QVERIFY(!action("MenuItemIndent")->isEnabled());
        // Outdent takes the nested row along.
        select({1});
        press(QKeySequence("Alt+Left"));
        QCOMPARE(levels(), (IntList{1, 1, 2, 1}));
        QCOMPARE(undoText(), QString("Undo Outdent"));
        press(QKeySequence("Ctrl+["));
        QCOMPARE(levels(), (IntList{1, 1, 2, 1}));

        action("MenuItemUndo")->trigger();
        QCOMPARE(levels(), (IntList{1, 2, 3, 1}));
        action("MenuItemUndo")->trigger();
        action("MenuItemUndo")->trigger();
        QCOMPARE(levels(), (IntList{1, 1, 1, 1}));
        QVERIFY(!window->isBookModified());
        action("MenuItemRedo")->trigger();
        QCOMPARE(levels(), (IntList{1, 2, 2, 1}));
    }

    // Moves, drags, removals and sorts leave levels that keep the rule, shape kept.
    void orderChangesSettleLevels() {
        add({"a", "b", "c", "d"});
        select({1, 2});
        press(QKeySequence("Alt+Right"));
        select({2});
        press(QKeySequence("Alt+Right"));
        QCOMPARE(levels(), (IntList{1, 2, 3, 1}));
        // The first row removed: its children come up with their own below them.
        select({0});
        press(QKeySequence(Qt::Key_Delete));
        QCOMPARE(titles(), (QStringList{"b", "c", "d"}));
        QCOMPARE(levels(), (IntList{1, 2, 1}));
        action("MenuItemUndo")->trigger();
        QCOMPARE(levels(), (IntList{1, 2, 3, 1}));
        // A nested row moved to the top goes to level 1.
        select({2});
        press(QKeySequence("Alt+Up"));
        press(QKeySequence("Alt+Up"));
        QCOMPARE(titles(), (QStringList{"c", "a", "b", "d"}));
        QCOMPARE(levels(), (IntList{1, 1, 2, 1}));
        // Sorting keeps headings in place and sorts the sources between them.
        select({2});
        press(QKeySequence("Ctrl+H"));
        typeTitle("H");
        QCOMPARE(titles(), (QStringList{"c", "a", "H", "b", "d"}));
        window->findChild<QPushButton *>("ButtonSort")->click();
        window->findChild<QPushButton *>("ButtonSort")->click();
        QCOMPARE(titles(), (QStringList{"c", "a", "H", "d", "b"}));
        QCOMPARE(undoText(), QString("Undo Sort"));
    }

    void depthIsChosenFromTheContextMenu() {
        add({"a", "b"});
        select({0, 1});
        auto *menu = window->findChild<QMenu *>("MenuOutlineDepth");
        QVERIFY(menu->isEnabled());
        action("MenuItemDepth1")->trigger();
        QCOMPARE(undoText(), QString("Undo Source Bookmarks"));
        QVERIFY(list()
                    ->model()
                    ->index(0, BookModel::TitleColumn)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains("top level"));
        QVERIFY(action("MenuItemDepth1")->isChecked());
        action("MenuItemUndo")->trigger();
        QVERIFY(action("MenuItemDepthAll")->isChecked());
        // A heading alone offers no depth.
        select({0});
        press(QKeySequence("Ctrl+H"));
        typeTitle("H");
        select({0});
        QVERIFY(!menu->isEnabled());
    }

    // The window's book and the command line's are the same book.
    void theWindowSavesTheBookTheCommandLineDescribes() {
        add({"a", "b", "c"});
        select({0});
        press(QKeySequence("Ctrl+H"));
        typeTitle("Part One");
        select({1, 2});
        press(QKeySequence("Alt+Right"));
        select({2});
        action("MenuItemDepth2")->trigger();
        select({3});
        press(QKeySequence("Ctrl+H"));
        typeTitle("Part Two");
        select({4});
        press(QKeySequence("Alt+Right"));
        action("MenuItemDepthNone")->trigger();
        const QString fromWindow = env.work() + "/window.quire";
        prompts.saveAnswers.append(fromWindow);
        action("MenuItemSaveAs")->trigger();

        const QString fromCli = env.work() + "/cli.quire";
        QProcess bind;
        bind.start(QS_BIN_DIR "/quiresmith-bind",
                   {"--save-project", fromCli, "--heading", "Part One", "--level", "2",
                    env.work() + "/a.pdf", "--level", "2", "--depth", "2", env.work() + "/b.pdf",
                    "--heading", "Part Two", "--level", "2", "--depth", "0",
                    env.work() + "/c.pdf"});
        QVERIFY(bind.waitForFinished(60000));
        QCOMPARE(bind.exitCode(), 0);
        QCOMPARE(qs::readBookFile(fromWindow).entries, qs::readBookFile(fromCli).entries);
    }
};

QTEST_MAIN(TestOutlineEditing)
#include "tst_outlineediting.moc"
