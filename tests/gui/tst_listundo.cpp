#include "ListRows.h"
#include "ScriptedPrompts.h"
#include "TestEnv.h"
#include "core/platform/Folders.h"
#include "gui/window/BookModel.h"
#include "gui/window/Main.h"
#include "gui/window/SourceListView.h"
#include "support/WindowParts.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeView>
#include <QUrl>
#include <QtTest>

using IntList = QList<int>;

// The list as a desktop user drives it: keys, undo and redo, drags within the list.
class TestListUndo : public QObject {
    Q_OBJECT
    TestEnv env;
    ScriptedPrompts prompts;
    std::unique_ptr<TFormMain> window;

    SourceListView *list() const { return sourceListOf(window.get()); }
    QComboBox *editor() const { return titleEditorOf(window.get()); }
    QPushButton *button(const char *name) const { return buttonOf(window.get(), name); }
    QAction *action(const char *name) const { return actionOf(window.get(), name); }

    // The rows' file names without ".pdf", in list order.
    QStringList names() const {
        QStringList result;
        for (const QString &name : columnTexts(list(), 0))
            result.append(name.chopped(4));
        return result;
    }
    IntList selectedRows() const { return ::selectedRows(list()); }
    void select(const IntList &rows) {
        list()->clearSelection();
        for (int row : rows)
            selectRow(list(), row);
        if (!rows.isEmpty())
            setCurrentRow(list(), rows.first());
    }
    void addNumbered(int count) {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths.append(QString("/s/%1.pdf").arg(i));
        prompts.openAnswers.append(paths);
        button("ButtonAdd")->click();
    }
    QStringList numbered(const IntList &order) const {
        QStringList result;
        for (int i : order)
            result.append(QString::number(i));
        return result;
    }
    // The key as the user presses it on the focused list: shortcuts first, as Qt delivers it.
    void press(const QKeySequence &key) {
        list()->setFocus();
        QTest::keySequence(list(), key);
    }
    // A drag of the selected rows, let go at the point of the list's viewport.
    void dragSelectedTo(const QPoint &at) {
        std::unique_ptr<QMimeData> mime(list()->rowDragData());
        QWidget *target = list()->viewport();
        QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDragMoveEvent move(at, Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &move);
        QDropEvent drop(QPointF(at), Qt::MoveAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
    }
    // Points on the upper and lower half of a row.
    QPoint upperHalf(int row) const {
        const QRect rect = list()->visualRect(list()->model()->index(row, 0));
        return QPoint(rect.center().x(), rect.top() + 2);
    }
    QPoint lowerHalf(int row) const {
        const QRect rect = list()->visualRect(list()->model()->index(row, 0));
        return QPoint(rect.center().x(), rect.bottom() - 2);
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

    // Every command of the Edit menu shows its key.
    void menuCommandsShowTheirKeys() {
        const QList<std::pair<const char *, QString>> keys = {
            {"MenuItemUndo", "Ctrl+Z"},      {"MenuItemRedo", "Ctrl+Shift+Z"},
            {"MenuItemAdd", "Ctrl+Shift+A"}, {"MenuItemRemove", "Del"},
            {"MenuItemMoveUp", "Alt+Up"},    {"MenuItemMoveDown", "Alt+Down"},
            {"MenuItemEditTitle", "F2"},     {"MenuItemSelectAll", "Ctrl+A"}};
        for (const auto &[name, key] : keys) {
            QVERIFY2(action(name), name);
            QCOMPARE(action(name)->shortcut().toString(), key);
        }
        QVERIFY(action("MenuItemRedo")->shortcuts().contains(QKeySequence("Ctrl+Y")));
        QVERIFY(action("MenuItemAdd")->shortcuts().contains(QKeySequence(Qt::Key_Insert)));
        // Add does not take a key of the File menu.
        QVERIFY(action("MenuItemOpen")->shortcut() != action("MenuItemAdd")->shortcut());
    }

    void keysDriveTheList() {
        prompts.openAnswers.append(QStringList{"/s/0.pdf", "/s/1.pdf"});
        press(QKeySequence("Ctrl+Shift+A"));
        prompts.openAnswers.append(QStringList{"/s/2.pdf", "/s/3.pdf"});
        press(QKeySequence(Qt::Key_Insert));
        QCOMPARE(names(), numbered({0, 1, 2, 3}));
        select({1});
        press(QKeySequence("Alt+Down"));
        QCOMPARE(names(), numbered({0, 2, 1, 3}));
        QCOMPARE(selectedRows(), IntList{2});
        press(QKeySequence("Alt+Up"));
        press(QKeySequence("Alt+Up"));
        QCOMPARE(names(), numbered({1, 0, 2, 3}));
        press(QKeySequence(Qt::Key_Delete));
        QCOMPARE(names(), numbered({0, 2, 3}));
        press(QKeySequence("Ctrl+A"));
        QCOMPARE(selectedRows(), IntList({0, 1, 2}));
        press(QKeySequence(Qt::Key_Delete));
        QCOMPARE(rowCountOf(list()), 0);
    }

    // F2 opens the title editor on the selected row; Enter stores, as after a click.
    void f2EditsTheTitle() {
        addNumbered(3);
        select({1});
        press(QKeySequence(Qt::Key_F2));
        QTRY_VERIFY(editor()->isVisible());
        QTRY_VERIFY(editor()->lineEdit()->hasFocus());
        const QString title = cellText(list(), 1, 1);
        QCOMPARE(editor()->currentText(), title);
        QTest::keyClicks(editor()->lineEdit(), "Chapter");
        QTest::keyClick(editor()->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(!editor()->isVisible());
        QCOMPARE(cellText(list(), 1, 1), QString("Chapter"));
        QCOMPARE(action("MenuItemUndo")->text(), QString("Undo Title"));
        press(QKeySequence("Ctrl+Z"));
        QCOMPARE(cellText(list(), 1, 1), title);
        // With nothing selected F2 opens nothing.
        list()->clearSelection();
        press(QKeySequence(Qt::Key_F2));
        QVERIFY(!editor()->isVisible());
    }

    // Each kind of change is undone and redone, named in the menu, selection and all.
    void everyChangeIsUndone_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("add") << "Undo Add 2 Sources" << numbered({0, 1, 2, 3, 4, 5, 6});
        QTest::newRow("remove") << "Undo Remove 2 Sources" << numbered({0, 2, 4});
        QTest::newRow("remove all") << "Undo Remove All" << QStringList();
        QTest::newRow("move") << "Undo Move" << numbered({1, 0, 3, 2, 4});
        QTest::newRow("sort") << "Undo Sort" << numbered({4, 3, 2, 1, 0});
        QTest::newRow("drag") << "Undo Move" << numbered({0, 2, 4, 1, 3});
    }
    void everyChangeIsUndone() {
        QFETCH(QString, text);
        QFETCH(QStringList, after);
        addNumbered(5);
        select({1, 3});
        const QString tag = QTest::currentDataTag();
        if (tag == "add")
            window->addSourceFiles({"/s/5.pdf", "/s/6.pdf", "/S/0.PDF"});
        else if (tag == "remove")
            button("ButtonRemove")->click();
        else if (tag == "remove all")
            button("ButtonRemoveAll")->click();
        else if (tag == "move")
            button("ButtonMoveUp")->click();
        else if (tag == "sort") // the first click sorts upward, as the rows are already
            for (int click = 0; click < 2; ++click)
                button("ButtonSort")->click();
        else if (tag == "drag")
            dragSelectedTo(lowerHalf(4));
        QCOMPARE(names(), after);
        QCOMPARE(action("MenuItemUndo")->text(), text);
        const IntList selectedAfter = selectedRows();

        action("MenuItemUndo")->trigger();
        QCOMPARE(names(), numbered({0, 1, 2, 3, 4}));
        QCOMPARE(selectedRows(), IntList({1, 3}));
        QCOMPARE(action("MenuItemUndo")->text(), QString("Undo Add 5 Sources"));
        QCOMPARE(action("MenuItemRedo")->text(), "Redo" + text.mid(4));
        QCOMPARE(button("ButtonRemove")->isEnabled(), true);

        action("MenuItemRedo")->trigger();
        QCOMPARE(names(), after);
        QCOMPARE(selectedRows(), selectedAfter);
    }

    // The keys walk back and forth through the changes, one change a step.
    void undoAndRedoKeysWalkTheHistory() {
        addNumbered(2);
        window->addSourceFiles({"/s/2.pdf"});
        select({0});
        button("ButtonMoveDown")->click();
        QCOMPARE(names(), numbered({1, 0, 2}));
        press(QKeySequence("Ctrl+Z"));
        press(QKeySequence("Ctrl+Z"));
        QCOMPARE(names(), numbered({0, 1}));
        press(QKeySequence("Ctrl+Y"));
        QCOMPARE(names(), numbered({0, 1, 2}));
        press(QKeySequence("Ctrl+Shift+Z"));
        QCOMPARE(names(), numbered({1, 0, 2}));
        // A change that changes nothing is not a step of its own.
        select({0});
        button("ButtonMoveUp")->click();
        QCOMPARE(action("MenuItemUndo")->text(), QString("Undo Move"));
        press(QKeySequence("Ctrl+Z"));
        QCOMPARE(names(), numbered({0, 1, 2}));
    }

    // The book's unsaved mark follows undo: back at the saved state, it clears.
    void modifiedMarkFollowsUndo() {
        const QString a = env.writeFile("book/a.pdf", "%PDF");
        const QString b = env.writeFile("book/b.pdf", "%PDF");
        window->AddSourceFile(a);
        prompts.saveAnswers.append(env.work() + "/book/thesis");
        action("MenuItemSaveAs")->trigger();
        QVERIFY(!window->isWindowModified());
        window->AddSourceFile(b);
        QVERIFY(window->isWindowModified());
        action("MenuItemUndo")->trigger();
        QVERIFY(!window->isWindowModified());
        action("MenuItemRedo")->trigger();
        QVERIFY(window->isWindowModified());
        action("MenuItemUndo")->trigger();
        // An option the book keeps is undone too.
        action("MenuItemUseMuPDFTool")->trigger();
        QVERIFY(window->isWindowModified());
        QCOMPARE(action("MenuItemUndo")->text(), QString("Undo Options"));
        action("MenuItemUndo")->trigger();
        QVERIFY(action("MenuItemUsePdftk")->isChecked());
        QVERIFY(!action("MenuItemUseMuPDFTool")->isChecked());
        QVERIFY(!window->isWindowModified());
        // A book opened afresh has nothing to undo.
        action("MenuItemNew")->trigger();
        QVERIFY(!action("MenuItemUndo")->isEnabled());
    }

    void dragsReorderTheRows_data() {
        QTest::addColumn<IntList>("rows");
        QTest::addColumn<int>("onto");
        QTest::addColumn<bool>("lower");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<IntList>("selectedAfter");
        QTest::newRow("down") << IntList{0} << 3 << true << numbered({1, 2, 3, 0, 4}) << IntList{3};
        QTest::newRow("up") << IntList{4} << 1 << false << numbered({0, 4, 1, 2, 3}) << IntList{1};
        QTest::newRow("non-adjacent")
            << IntList{0, 2, 4} << 1 << true << numbered({1, 0, 2, 4, 3}) << IntList{1, 2, 3};
        QTest::newRow("on itself")
            << IntList{1, 2} << 2 << false << numbered({0, 1, 2, 3, 4}) << IntList{1, 2};
    }
    void dragsReorderTheRows() {
        QFETCH(IntList, rows);
        QFETCH(int, onto);
        QFETCH(bool, lower);
        QFETCH(QStringList, after);
        QFETCH(IntList, selectedAfter);
        addNumbered(5);
        select(rows);
        const QString undoBefore = action("MenuItemUndo")->text();
        dragSelectedTo(lower ? lowerHalf(onto) : upperHalf(onto));
        QCOMPARE(names(), after);
        QCOMPARE(selectedRows(), selectedAfter);
        // A drop on itself changes nothing, so there is nothing new to undo.
        if (after == numbered({0, 1, 2, 3, 4}))
            QCOMPARE(action("MenuItemUndo")->text(), undoBefore);
    }

    // Files dragged in from outside are still added, and a drag of rows is no file drop.
    void filesFromOutsideStillAdd() {
        addNumbered(2);
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile("/s/9.pdf")});
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list()->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list()->viewport(), &drop);
        QCOMPARE(names(), numbered({0, 1, 9}));
        QCOMPARE(action("MenuItemUndo")->text(), QString("Undo Add Source"));
        // Rows dragged from another list (another window) are not taken as a move here.
        SourceListView other;
        std::unique_ptr<QMimeData> foreign(other.rowDragData());
        select({0});
        QDropEvent strange(QPointF(5, 5), Qt::MoveAction, foreign.get(), Qt::LeftButton,
                           Qt::NoModifier);
        QCoreApplication::sendEvent(list()->viewport(), &strange);
        QCOMPARE(names(), numbered({0, 1, 9}));
    }

    // The window comes back with the size and column widths it was left with.
    void windowComesBackAsLeft() {
        window->resize(900, 400);
        list()->setColumnWidth(0, 123);
        list()->setColumnWidth(1, 77);
        QVERIFY(window->close());
        window = std::make_unique<TFormMain>(prompts);
        QCOMPARE(window->size(), QSize(900, 400));
        QCOMPARE(list()->columnWidth(0), 123);
        QCOMPARE(list()->columnWidth(1), 77);
        // A column left a sliver wide comes back wide enough to be seen and taken hold of.
        list()->setColumnWidth(2, 1);
        QVERIFY(window->close());
        window = std::make_unique<TFormMain>(prompts);
        QCOMPARE(list()->columnWidth(2), SourceListView::kNarrowest);
        // Widths wider together than the list (left on a larger screen) shrink into view.
        for (int column = 0; column < BookModel::ColumnCount; ++column)
            list()->setColumnWidth(column, 700);
        QVERIFY(window->close());
        window = std::make_unique<TFormMain>(prompts);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        int total = 0;
        for (int column = 0; column < BookModel::ColumnCount; ++column)
            total += list()->columnWidth(column);
        QVERIFY2(total <= list()->viewport()->width(), qPrintable(QString::number(total)));
        QCOMPARE(list()->horizontalScrollBar()->maximum(), 0);
    }

    // At first start every column shows, the path taking what the others leave; once
    // the user sizes a column, the widths are the user's and stay so.
    void firstStartFitsTheColumns() {
        QFile::remove(qs::settingsFile(qs::programName()));
        window = std::make_unique<TFormMain>(prompts);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->AddSourceFile(env.writeFile("fit/" + QString(120, 'x') + ".pdf", "%PDF"));
        const auto fits = [this] {
            int sum = 0;
            for (int column = 0; column < BookModel::ColumnCount; ++column)
                sum += list()->columnWidth(column);
            return sum == list()->viewport()->width() &&
                   list()->horizontalScrollBar()->maximum() == 0;
        };
        for (const QSize size : {QSize(984, 306), QSize(700, 306), QSize(1400, 500)}) {
            window->resize(size);
            QTRY_VERIFY2(fits(), qPrintable(QString("%1 wide").arg(size.width())));
            QVERIFY(list()->columnWidth(BookModel::PathColumn) >= list()->viewport()->width() / 3);
        }
        list()->header()->resizeSection(BookModel::TitleColumn, 321);
        const int pages = list()->columnWidth(BookModel::PagesColumn);
        window->resize(900, 306);
        QTRY_COMPARE(window->width(), 900);
        QCOMPARE(list()->columnWidth(BookModel::TitleColumn), 321);
        QCOMPARE(list()->columnWidth(BookModel::PagesColumn), pages);
        prompts.messageAnswers = {qs::MessageAnswer::Discard}; // the untitled list
        QVERIFY(window->close());
        window = std::make_unique<TFormMain>(prompts);
        QCOMPARE(list()->columnWidth(BookModel::TitleColumn), 321);
    }

    // An empty list asks for files; the commands that need rows wait for them.
    void emptyListSaysWhatToDo() {
        QCOMPARE(QString(SourceListView::kEmptyHint),
                 QString("Drop PDF files or a book here, or click Add"));
        // The hint is drawn in the empty list, and goes with the first row.
        const auto inked = [this] {
            const QImage image = list()->viewport()->grab().toImage();
            const QColor base = image.pixelColor(1, 1);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixelColor(x, y) != base)
                        return true;
            return false;
        };
        QVERIFY(inked());
        addNumbered(1);
        list()->clearSelection();
        window->findChild<QPushButton *>("ButtonRemoveAll")->click();
        QVERIFY(inked());
        QVERIFY(!action("MenuItemRemove")->isEnabled());
        QVERIFY(!action("MenuItemSelectAll")->isEnabled());
        QVERIFY(action("MenuItemAdd")->isEnabled());
    }
};

QTEST_MAIN(TestListUndo)
#include "tst_listundo.moc"
