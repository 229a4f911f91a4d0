/*
 * Sends mouse clicks and key presses to a shown TFormMain and reads the results back from its
 * list, its title editor and its scroll bars. Each test starts with a new window and an empty set
 * of scripted answers; add queues the paths that the Add button's file prompt will return. A first
 * click on a row makes it current and a further click on its title opens the editor, so many tests
 * depend on which row is current beforehand. Editor and focus changes may arrive late, which is
 * why they are awaited with the QTRY macros.
 */
#include "ListRows.h"
#include "ScriptedPrompts.h"
#include "TestEnv.h"
#include "gui/dialogs/toolsetting.h"
#include "gui/window/Main.h"
#include "support/WindowParts.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

using IntList = QList<int>;

// Drives the real window with the mouse and keys: title editing and column sorting.
class TestListEditing : public QObject {
    Q_OBJECT
    TestEnv env;
    ScriptedPrompts prompts;
    std::unique_ptr<TFormMain> window;

    QTreeView *list() const { return sourceListOf(window.get()); }
    QComboBox *editor() const { return titleEditorOf(window.get()); }
    QPushButton *button(const char *name) const { return buttonOf(window.get(), name); }

    // The point is in viewport coordinates, as the mouse events need; a row scrolled out of view
    // gives a point outside the viewport.
    QPoint cellCenter(int row, int column) const {
        return list()->visualRect(list()->model()->index(row, column)).center();
    }
    void clickCell(int row, int column) {
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {}, cellCenter(row, column));
    }
    void clickHeader(int column) {
        QHeaderView *header = list()->header();
        // Ten pixels into the section keeps the click off its edge, where a header takes a press
        // as the start of a resize.
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
    }
    // A click on a row that is not current makes it current; one more opens the editor.
    void openEditorOn(int row) {
        clickCell(row, 1);
        // If the row was current already, the first click may have opened the editor, and a second
        // is not sent.
        if (!editor()->isVisible())
            clickCell(row, 1);
        QTRY_VERIFY(editor()->isVisible());
        QTRY_VERIFY(editor()->lineEdit()->hasFocus());
    }
    QStringList column(int c) const { return columnTexts(list(), c); }
    QString title(int row) const { return cellText(list(), row, 1); }
    void add(const QStringList &paths) {
        // The answer has to be queued before the click, which asks for it.
        prompts.openAnswers.append(paths);
        button("ButtonAdd")->click();
    }
    // The :: reaches the free helper; without it the name would find this member, which takes no
    // argument.
    IntList selectedRows() const { return ::selectedRows(list()); }

private slots:
    void init() {
        // Drops answers the previous test left unused. The object stays the same one, and cleanup
        // has already destroyed the window that was given it.
        prompts = ScriptedPrompts();
        window = std::make_unique<TFormMain>(prompts);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        // Keyboard focus needs an active window, and the tests check focus.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup() { window.reset(); }

    void secondClickOnTitleCellOpensTheEditor() {
        add({"/x/scan.2011.pdf", "/x/b.pdf"});
        clickCell(0, 1);
        QVERIFY(!editor()->isVisible());
        QCOMPARE(selectedRows(), IntList{0});
        clickCell(0, 1);
        QTRY_VERIFY(editor()->isVisible());
        QCOMPARE(editor()->currentText(), QString("scan.2011"));
        QTRY_VERIFY(editor()->lineEdit()->hasFocus());
        // It covers the title cell exactly.
        const QRect cell = list()->visualRect(list()->model()->index(0, 1));
        // visualRect speaks in viewport coordinates and geometry in those of the editor's parent,
        // so the corner is mapped before the two are compared.
        const QPoint at = list()->viewport()->mapTo(editor()->parentWidget(), cell.topLeft());
        QCOMPARE(editor()->geometry(), QRect(at, QSize(list()->columnWidth(1), cell.height())));
    }

    void secondClickElsewhereDoesNotOpen() {
        add({"/x/a.pdf", "/x/b.pdf"});
        clickCell(0, 0);
        clickCell(0, 0);
        QVERIFY(!editor()->isVisible());
        // Row 0 is current by now, so it is the column alone that keeps the editor shut.
        clickCell(0, 2);
        QVERIFY(!editor()->isVisible());
        clickCell(1, 1); // another row: a first click
        QVERIFY(!editor()->isVisible());
    }

    void leavingStoresTheValue_data() {
        QTest::addColumn<QString>("how");  // tab, enter, focus, row
        QTest::addColumn<QString>("edit"); // typed, entry0, entry1, empty, none
        QTest::addColumn<QString>("stored");
        // Choosing the second entry stores an empty title, while typing its text "<None>" stores
        // those characters. With four ways to leave, the five edits make 20 rows.
        const QMap<QString, QString> stored{{"typed", "New title"},
                                            {"entry0", "scan.2011"},
                                            {"entry1", ""},
                                            {"empty", ""},
                                            {"none", "<None>"}};
        for (const QString how : {"tab", "enter", "focus", "row"})
            for (auto it = stored.cbegin(); it != stored.cend(); ++it)
                QTest::newRow(qPrintable(how + " " + it.key())) << how << it.key() << it.value();
    }
    void leavingStoresTheValue() {
        QFETCH(QString, how);
        QFETCH(QString, edit);
        QFETCH(QString, stored);
        add({"/x/scan.2011.pdf", "/x/other.pdf"});
        openEditorOn(0);
        QWidget *field = editor()->lineEdit();
        // The opened editor has its whole text selected: typing replaces "scan.2011" and a single
        // Backspace empties it. No entry is chosen yet, so one Down reaches entry 0 and two reach
        // entry 1.
        if (edit == "typed")
            QTest::keyClicks(field, "New title");
        else if (edit == "none")
            QTest::keyClicks(field, "<None>");
        else if (edit == "empty")
            QTest::keyClick(field, Qt::Key_Backspace);
        else // the drop-down entries, chosen with the arrow keys
            for (int i = 0; i <= (edit == "entry1" ? 1 : 0); ++i)
                QTest::keyClick(field, Qt::Key_Down);

        if (how == "tab") {
            QTest::keyClick(field, Qt::Key_Tab);
            QTRY_VERIFY(list()->hasFocus());
        } else if (how == "enter") {
            QTest::keyClick(field, Qt::Key_Return);
            QTRY_VERIFY(list()->hasFocus());
        } else if (how == "focus") {
            // Focus is moved without a click, so no file prompt opens.
            button("ButtonAdd")->setFocus();
        } else {
            // Column 0 of another row takes the focus without opening an editor there.
            clickCell(1, 0);
        }
        QTRY_VERIFY(!editor()->isVisible());
        QCOMPARE(title(0), stored);
        // The current row may have changed before the value is stored; it must still go to the row
        // that was edited.
        QCOMPARE(title(1), QString("other"));
    }

    void escapeCancelsNothing() {
        add({"/x/a.pdf", "/x/b.pdf"});
        openEditorOn(0);
        QTest::keyClicks(editor()->lineEdit(), "Typed");
        QTest::keyClick(editor()->lineEdit(), Qt::Key_Escape);
        QVERIFY(editor()->isVisible());
        QCOMPARE(title(0), QString("a"));
        // Escape neither closes the editor nor discards the text, so losing the focus stores
        // "Typed" as usual.
        button("ButtonRemoveAll")->setFocus();
        QTRY_COMPARE(title(0), QString("Typed"));
    }

    void titleReadingLikeAnEntrySelectsIt() {
        add({"/x/a.pdf", "/x/b.pdf"});
        openEditorOn(0);
        // Typed in lower case, the text is stored as it stands. On reopening it matches entry 1
        // regardless of case, and leaving then stores that entry's value, an empty title.
        QTest::keyClicks(editor()->lineEdit(), "<none>");
        QTest::keyClick(editor()->lineEdit(), Qt::Key_Tab);
        QCOMPARE(title(0), QString("<none>"));
        openEditorOn(0);
        QCOMPARE(editor()->currentIndex(), 1);
        QTest::keyClick(editor()->lineEdit(), Qt::Key_Tab);
        QCOMPARE(title(0), QString());
    }

    void editorFollowsItsCell() {
        add({"/x/a.pdf", "/x/b.pdf"});
        openEditorOn(1);
        const int x = editor()->x();
        list()->header()->resizeSection(0, list()->columnWidth(0) + 100);
        QTRY_COMPARE(editor()->x(), x + 100);
        list()->horizontalScrollBar()->setValue(40);
        // The scroll bar limits the 40 to its range, so the expected shift uses the value it
        // really took.
        QTRY_COMPARE(editor()->x(), x + 100 - list()->horizontalScrollBar()->value());
    }

    void aSettingsSaveMakesTheNextClickAFirst() {
        add({"/x/a.pdf", "/x/b.pdf"});
        clickCell(0, 1); // row 0 is now current
        const QString tool = env.writeScript("tool", "exit 0\n");
        // Must be queued before the trigger below: the modal dialog runs its own event loop, and
        // this call fires inside it to fill in the paths and press OK.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<TDialogToolsSettings *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->setPdftkPath(tool);
            dialog->setBeCyPdfMetaEditPath(tool);
            dialog->findChild<QPushButton *>("ButtonOk")->click();
        });
        window->findChild<QAction *>("MenuItemExecutorSettings")->trigger();
        // Without the save this would be the second click on row 0 and would open the editor.
        clickCell(0, 1);
        QVERIFY(!editor()->isVisible());
        clickCell(0, 1);
        QTRY_VERIFY(editor()->isVisible());
    }

    // Each command leaves in view the row it scrolled to last: for a move, the end of the
    // selection that trails the move; for Remove, the row it selects.
    void commandsScrollTheirRowIntoView_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<int>("shown");
        // Of 60 rows, 10 to 49 are selected. Moved down they fill 11 to 50, and the trailing end
        // is 11; moved up they fill 9 to 48, and it is 48. Removing them leaves 20 rows, with the
        // former row 50 now at 10.
        QTest::newRow("down") << "ButtonMoveDown" << 10 << 49 << 11;
        QTest::newRow("up") << "ButtonMoveUp" << 10 << 49 << 48;
        QTest::newRow("remove") << "ButtonRemove" << 10 << 49 << 10;
    }
    void commandsScrollTheirRowIntoView() {
        QFETCH(QString, command);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(int, shown);
        QStringList paths;
        for (int i = 0; i < 60; ++i)
            paths.append(QString("/s/%1.pdf").arg(i));
        add(paths);
        // Spans columns 0 to 2 so that whole rows are selected.
        QItemSelection selection(list()->model()->index(first, 0), list()->model()->index(last, 2));
        list()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        // Starts at the far end, so the command has to bring back a row near the top.
        list()->scrollToBottom();
        button(qPrintable(command))->click();
        const QRect row = list()->visualRect(list()->model()->index(shown, 0));
        // The row must lie wholly inside the viewport; a partly cut row fails.
        QVERIFY2(row.top() >= 0 && row.bottom() < list()->viewport()->height(),
                 qPrintable(QString("row %1 at %2..%3 of %4")
                                .arg(shown)
                                .arg(row.top())
                                .arg(row.bottom())
                                .arg(list()->viewport()->height())));
    }

    void commandsInViewKeepTheScrollPosition_data() {
        QTest::addColumn<QString>("command");
        for (const char *command : {"ButtonMoveDown", "ButtonMoveUp", "ButtonRemove"})
            QTest::newRow(command) << command;
    }
    void commandsInViewKeepTheScrollPosition() {
        QFETCH(QString, command);
        QStringList paths;
        for (int i = 0; i < 60; ++i)
            paths.append(QString("/s/%1.pdf").arg(i));
        add(paths);
        QScrollBar *scroll = list()->verticalScrollBar();
        scroll->setValue(scroll->maximum() / 2);
        const int top = scroll->value();
        // Picks the row two row heights and 5 pixels below the top edge, so that a move by one row
        // either way stays in view.
        list()->setCurrentIndex(list()->indexAt(
            QPoint(5, 5 + 2 * list()->visualRect(list()->model()->index(0, 0)).height())));
        button(qPrintable(command))->click();
        // Lets any posted layout or scroll work run first, since it could still shift the
        // position.
        QCoreApplication::processEvents();
        QCOMPARE(scroll->value(), top);
    }

    void sortButtonSortsThenReverses() {
        add({"/s/b.pdf", "/s/A.pdf", "/s/c.pdf"});
        selectRow(list(), 0); // b
        button("ButtonSort")->click();
        QCOMPARE(column(0), QStringList({"A.pdf", "b.pdf", "c.pdf"}));
        // The selection follows b from row 0 to row 1; reversing three rows then leaves it in the
        // middle.
        QCOMPARE(selectedRows(), IntList{1});
        button("ButtonSort")->click();
        QCOMPARE(column(0), QStringList({"c.pdf", "b.pdf", "A.pdf"}));
        QCOMPARE(selectedRows(), IntList{1});
        // Whole rows move: the paths keep to their file names.
        QCOMPARE(column(2), QStringList({"/s/c.pdf", "/s/b.pdf", "/s/A.pdf"}));
    }

    void headerClicksSortByTheirColumn() {
        add({"/q/b.pdf", "/p/c.pdf", "/r/a.pdf"});
        // With this option off, the next file is added with an empty title, which sorts before the
        // others.
        window->findChild<QAction *>("MenuItemFileNameAsBookMark")->setChecked(false);
        add({"/z/untitled.pdf"});
        clickHeader(1);
        QCOMPARE(column(1), QStringList({"", "a", "b", "c"}));
        clickHeader(1);
        QCOMPARE(column(1), QStringList({"c", "b", "a", ""}));
        // A column clicked for the first time sorts upward and the second click reverses it, so
        // the paths end up running from /z to /p. The single click on column 0 below starts upward
        // again.
        clickHeader(2);
        clickHeader(2);
        QCOMPARE(column(2), QStringList({"/z/untitled.pdf", "/r/a.pdf", "/q/b.pdf", "/p/c.pdf"}));
        clickHeader(0);
        QCOMPARE(column(0), QStringList({"a.pdf", "b.pdf", "c.pdf", "untitled.pdf"}));
        // The list does not stay sorted: new rows go to the end, edits stay put.
        add({"/a/0.pdf"});
        QCOMPARE(column(0).last(), QString("0.pdf"));
        openEditorOn(0);
        QTest::keyClicks(editor()->lineEdit(), "zzz");
        QTest::keyClick(editor()->lineEdit(), Qt::Key_Return);
        QCOMPARE(title(0), QString("zzz"));
        QCOMPARE(column(0).first(), QString("a.pdf"));
    }

    void headerClickWithOneRowStillFlipsTheDirection() {
        add({"/s/b.pdf"});
        clickHeader(0); // same column as before: the direction flips to ascending
        // The new rows are appended unsorted, as b, a, c. The earlier header click had nothing to
        // reorder but still counted, so Sort now gives c, b, a where a first Sort would give a, b,
        // c.
        add({"/s/a.pdf", "/s/c.pdf"});
        button("ButtonSort")->click(); // flips again: descending
        QCOMPARE(column(0), QStringList({"c.pdf", "b.pdf", "a.pdf"}));
    }
};

QTEST_MAIN(TestListEditing)
#include "tst_listediting.moc"
