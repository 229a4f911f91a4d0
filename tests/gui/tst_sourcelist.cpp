/*
 * Drives the main window's source list the way a user would, through button clicks, scripted Add
 * dialogs and synthetic drops, then compares cell texts, selection and button states. The tests
 * share one window and one set of scripted prompts, both renewed before each test and each data
 * row. Numbered files give rows whose names record their starting place, so a reordering or
 * removal can be read straight from the file name column. Several tests end by adding the same
 * files again: an unchanged row count shows that listed paths still block duplicates and removed
 * ones do not.
 */
#include "ListRows.h"
#include "ScriptedPrompts.h"
#include "TestEnv.h"
#include "gui/window/Main.h"
#include "support/WindowParts.h"

#include <QAction>
#include <QMimeData>
#include <QPushButton>
#include <QTreeView>
#include <QUrl>
#include <QtTest>

using IntList = QList<int>;

class TestSourceList : public QObject {
    Q_OBJECT

    TestEnv env;
    ScriptedPrompts prompts;
    // Built from prompts and asks them for its dialog answers, so it has to go first; being
    // declared after them ensures that even without cleanup().
    std::unique_ptr<TFormMain> window;

    QTreeView *list() const { return sourceListOf(window.get()); }
    QPushButton *button(const char *name) const { return buttonOf(window.get(), name); }
    QAction *action(const char *name) const { return actionOf(window.get(), name); }

    QStringList column(int c) const { return columnTexts(list(), c); }
    // The rows' file names without ".pdf", in list order.
    QStringList names() const {
        QStringList result;
        // Cuts four characters whatever they are, so this suits only lists where every name ends
        // in ".pdf": "12.pdf" gives "12", but "folder" would give "fo".
        for (const QString &name : column(0))
            result.append(name.chopped(4));
        return result;
    }
    // The leading :: reaches the free helper; without it the name would find this member, which
    // takes no argument.
    IntList selectedRows() const { return ::selectedRows(list()); }
    void select(const IntList &rows) {
        // The helper adds to the selection row by row, so the old one must go first. An empty list
        // of rows therefore leaves nothing selected.
        list()->clearSelection();
        for (int row : rows)
            selectRow(list(), row);
    }
    // The folder that the next Add dialog opens in.
    QString lastDir() {
        button("ButtonAdd")->click(); // no answer scripted: cancelled
        // The prompt is recorded even when cancelled, so its folder can be read without adding a
        // file. This holds only while no open answer is left over, or the click would use it up
        // and add rows.
        return prompts.of("openFiles").last().folder;
    }
    // Adds rows named "0.pdf" ... through the Add dialog, so paths are "/s/0.pdf" ...
    void addNumbered(int count) {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths.append(QString("/s/%1.pdf").arg(i));
        // The whole list is one answer, used up by the click below. With a count of 0 the dialog
        // returns an empty list and no row appears.
        prompts.openAnswers.append(paths);
        button("ButtonAdd")->click();
    }
    void drop(const QStringList &paths, const QList<QUrl> &extra = {}) {
        // The events keep only a pointer to this data, so it must live until both have been
        // handled.
        auto *mime = new QMimeData;
        QList<QUrl> urls;
        for (const QString &p : paths)
            urls.append(QUrl::fromLocalFile(p));
        mime->setUrls(urls + extra);
        QWidget *target = list()->viewport();
        // Qt passes a drop on only to a widget that has accepted the drag, so the enter event has
        // to come first. Both go to the viewport, which is where an item view receives them.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QDropEvent dropEvent(QPointF(5, 5), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &dropEvent);
        delete mime;
    }

private slots:
    void init() {
        prompts = ScriptedPrompts();
        window = std::make_unique<TFormMain>(prompts);
        // Titles are taken from file names from here on; moveRows() relies on that when it matches
        // each title with its file.
        action("MenuItemFileNameAsBookMark")->setChecked(true);
    }
    void cleanup() { window.reset(); }

    void addThroughDialogSkipsDuplicatesIgnoringCase() {
        // One inner list per click. The second offers "/docs/a.PDF", which differs from
        // "/Docs/A.pdf" only in case, so four offered paths make three rows.
        prompts.openAnswers = {{"/Docs/A.pdf", "/Docs/b.pdf"}, {"/docs/a.PDF", "/x/c.pdf"}};
        button("ButtonAdd")->click();
        button("ButtonAdd")->click();
        QCOMPARE(column(0), QStringList({"A.pdf", "b.pdf", "c.pdf"}));
        QCOMPARE(column(2), QStringList({"/Docs/A.pdf", "/Docs/b.pdf", "/x/c.pdf"}));
        const auto dialogs = prompts.of("openFiles");
        QCOMPARE(dialogs.size(), 2);
        QCOMPARE(dialogs[0].caption, QString("Add PDF File(s)"));
        QCOMPARE(dialogs[0].folder, QString());
        QCOMPARE(dialogs[1].folder, QString("/Docs"));
        // The second answer began in /docs and ended in /x; the folder of its last file is the one
        // remembered.
        QCOMPARE(lastDir(), QString("/x"));
        // Every listed path guards against itself in any letter case.
        prompts.openAnswers = {{"/docs/B.PDF", "/X/C.pdf", "/docs/a.pdf"}};
        button("ButtonAdd")->click();
        QCOMPARE(column(2), QStringList({"/Docs/A.pdf", "/Docs/b.pdf", "/x/c.pdf"}));
    }

    void duplicateStillMovesLastDir() {
        window->AddSourceFile("/Docs/A.pdf");
        window->AddSourceFile("/docs/a.PDF");
        QCOMPARE(rowCountOf(list()), 1);
        // The lower-case spelling shows that the folder came from the refused second path, not
        // from the listed "/Docs/A.pdf".
        QCOMPARE(lastDir(), QString("/docs"));
    }

    void cancelledDialogChangesNothing() {
        addNumbered(2);
        select({0});
        button("ButtonAdd")->click(); // no answer scripted: cancelled
        QCOMPARE(rowCountOf(list()), 2);
        QCOMPARE(selectedRows(), IntList({0}));
    }

    void defaultTitleFollowsOption() {
        window->AddSourceFile("/x/report.final.pdf");
        action("MenuItemFileNameAsBookMark")->setChecked(false);
        window->AddSourceFile("/x/other.pdf");
        // The option counts at the moment of adding: the first row keeps its title after the
        // switch goes off. Only the last suffix is cut, so "report.final.pdf" becomes
        // "report.final".
        QCOMPARE(column(1), QStringList({"report.final", ""}));
    }

    void droppedFilesArriveInOrderWhole() {
        addNumbered(2);
        const QString longName = "/deep/" + QString(300, 'n') + ".pdf";
        // "/s/0.pdf" and "/S/1.PDF" are already listed and the web address is no local file, so
        // five paths and one link add three rows. None of the paths needs to exist, and the
        // 300-letter name must arrive uncut.
        drop({"/s/5.pdf", "/s/0.pdf", "/s/folder", "/S/1.PDF", longName},
             {QUrl("https://example.org/x.pdf")});
        QCOMPARE(column(2),
                 QStringList({"/s/0.pdf", "/s/1.pdf", "/s/5.pdf", "/s/folder", longName}));
        QCOMPARE(column(0).at(3), QString("folder"));
        QVERIFY(button("ButtonRemoveAll")->isEnabled());
    }

    void removeSelectsTheRowBelow_data() {
        QTest::addColumn<IntList>("selected");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<IntList>("selectedAfter");
        QTest::newRow("block in the middle")
            << IntList{1, 2} << QStringList{"0", "3", "4"} << IntList{1};
        // The row that followed the last removed one gets selected, at its new place: after
        // removing 1 and 3 that is file "4", at 3 + 1 - 2 = 2.
        QTest::newRow("two apart") << IntList{1, 3} << QStringList{"0", "2", "4"} << IntList{2};
        QTest::newRow("first") << IntList{0} << QStringList{"1", "2", "3", "4"} << IntList{0};
        // Nothing follows the last row, so the selection falls back to the new last one, 3.
        QTest::newRow("last") << IntList{4} << QStringList{"0", "1", "2", "3"} << IntList{3};
        QTest::newRow("all") << IntList{0, 1, 2, 3, 4} << QStringList{} << IntList{};
    }
    void removeSelectsTheRowBelow() {
        QFETCH(IntList, selected);
        QFETCH(QStringList, left);
        QFETCH(IntList, selectedAfter);
        addNumbered(5);
        select(selected);
        button("ButtonRemove")->click();
        QCOMPARE(names(), left);
        QCOMPARE(selectedRows(), selectedAfter);
        // Removed paths can be added again.
        addNumbered(5);
        // Kept paths are refused and removed ones accepted, so the total is five again. Fewer
        // would mean a removed path still blocks, more that a kept one no longer does.
        QCOMPARE(rowCountOf(list()), 5);
    }

    void removeAllKeepsLastDirAndFreesPaths() {
        addNumbered(3);
        button("ButtonRemoveAll")->click();
        QCOMPARE(rowCountOf(list()), 0);
        QCOMPARE(lastDir(), QString("/s"));
        for (const char *name : {"ButtonRemove", "ButtonRemoveAll", "ButtonSort", "ButtonMoveUp",
                                 "ButtonMoveDown", "ButtonRun"})
            QVERIFY2(!button(name)->isEnabled(), name);
        addNumbered(3);
        QCOMPARE(rowCountOf(list()), 3);
    }

    void moveRows_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<IntList>("selected");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<IntList>("selectedAfter");
        QTest::newRow("block up") << "ButtonMoveUp" << IntList{1, 2}
                                  << QStringList{"1", "2", "0", "3", "4"} << IntList{0, 1};
        QTest::newRow("block down") << "ButtonMoveDown" << IntList{1, 2}
                                    << QStringList{"0", "3", "1", "2", "4"} << IntList{2, 3};
        // Each selected row changes places with the unselected one above it: 1 passes 0 and 3
        // passes 2, giving 1, 0, 3, 2, 4.
        QTest::newRow("apart up") << "ButtonMoveUp" << IntList{1, 3}
                                  << QStringList{"1", "0", "3", "2", "4"} << IntList{0, 2};
        QTest::newRow("apart down") << "ButtonMoveDown" << IntList{1, 3}
                                    << QStringList{"0", "2", "1", "4", "3"} << IntList{2, 4};
    }
    void moveRows() {
        QFETCH(QString, command);
        QFETCH(IntList, selected);
        QFETCH(QStringList, order);
        QFETCH(IntList, selectedAfter);
        addNumbered(5);
        select(selected);
        button(qPrintable(command))->click();
        QCOMPARE(names(), order);
        QCOMPARE(selectedRows(), selectedAfter);
        // Contents travel whole: every row's title and path still belong to its file name.
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(cellText(list(), i, 1) + ".pdf", cellText(list(), i, 0));
            QCOMPARE(cellText(list(), i, 2), "/s/" + cellText(list(), i, 0));
        }
        // Moving changes no path: every row still guards against itself.
        addNumbered(5);
        QCOMPARE(rowCountOf(list()), 5);
    }

    void duplicateGuardFoldsEveryLetterCase() {
        // These pairs lie outside ASCII, so folding only A to Z would list the same file twice.
        window->AddSourceFile("/Ä/Straße Ω.pdf");
        window->AddSourceFile("/ä/STRAẞE ω.PDF");
        window->AddSourceFile("/ä/straße ω.pdf");
        window->AddSourceFile("/a/straße ω.pdf"); // A without its dots: another file
        QCOMPARE(column(2), QStringList({"/Ä/Straße Ω.pdf", "/a/straße ω.pdf"}));
        // Removing a row frees its path in any letter case, and only its path.
        select({0});
        button("ButtonRemove")->click();
        window->AddSourceFile("/ä/straße ω.pdf");
        // Still refused, since "/a/straße ω.pdf" stayed in the list when the other row was
        // removed.
        window->AddSourceFile("/A/STRAẞE Ω.pdf");
        QCOMPARE(column(2), QStringList({"/a/straße ω.pdf", "/ä/straße ω.pdf"}));
    }

    void moveSeveralBlocks_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<IntList>("selected");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<IntList>("selectedAfter");
        // Each block moves as a whole over the one row beyond it: 3 goes above 1 and 2, 6 above 5,
        // and 9 above 7 and 8.
        QTest::newRow("down") << "ButtonMoveDown" << IntList{1, 2, 5, 7, 8}
                              << QStringList{"0", "3", "1", "2", "4", "6", "5", "9", "7", "8"}
                              << IntList{2, 3, 6, 8, 9};
        QTest::newRow("up") << "ButtonMoveUp" << IntList{1, 2, 5, 7, 8}
                            << QStringList{"1", "2", "0", "3", "5", "4", "7", "8", "6", "9"}
                            << IntList{0, 1, 4, 6, 7};
        // A single row separates the blocks, and it must pass only the block above it: 1 goes over
        // 0, 4 over 2 and 3, 6 over 5.
        QTest::newRow("down, blocks one row apart")
            << "ButtonMoveDown" << IntList{0, 2, 3, 5}
            << QStringList{"1", "0", "4", "2", "3", "6", "5", "7", "8", "9"} << IntList{1, 3, 4, 6};
    }
    void moveSeveralBlocks() {
        QFETCH(QString, command);
        QFETCH(IntList, selected);
        QFETCH(QStringList, order);
        QFETCH(IntList, selectedAfter);
        addNumbered(10);
        select(selected);
        // Selected in all three data rows, so the focus is expected on row 6 after a move down and
        // on row 4 after a move up.
        const int current = 5;
        setCurrentRow(list(), current);
        button(qPrintable(command))->click();
        QCOMPARE(names(), order);
        QCOMPARE(selectedRows(), selectedAfter);
        // The focus goes with the row it was on, so the arrow keys go on from there.
        QCOMPARE(list()->currentIndex().row(), selected.contains(current)
                                                   ? current + (command == "ButtonMoveUp" ? -1 : 1)
                                                   : current);
        // A move is possible only while the selection leaves room at that end, so a block that has
        // just reached row 0 or row 9 turns its own button off.
        QCOMPARE(button("ButtonMoveUp")->isEnabled(), !selectedAfter.contains(0));
        QCOMPARE(button("ButtonMoveDown")->isEnabled(), !selectedAfter.contains(9));
        addNumbered(10);
        QCOMPARE(rowCountOf(list()), 10);
    }

    void sortCarriesSelectionAndCurrentRow() {
        prompts.openAnswers = {{"/s/d.pdf", "/s/b.pdf", "/s/e.pdf", "/s/a.pdf", "/s/c.pdf"}};
        button("ButtonAdd")->click();
        select({0, 2, 3});        // d, e, a
        // Moves the focus alone; b stays out of the selection, as the rows expected after the sort
        // show.
        setCurrentRow(list(), 1); // b
        button("ButtonSort")->click();
        QCOMPARE(column(0), QStringList({"a.pdf", "b.pdf", "c.pdf", "d.pdf", "e.pdf"}));
        // The selection follows the files, not the row numbers: a, d and e now stand at 0, 3 and
        // 4.
        QCOMPARE(selectedRows(), IntList({0, 3, 4}));
        // The current index may lie in any column, so the file name is read from column 0 of its
        // row.
        QCOMPARE(list()->currentIndex().siblingAtColumn(0).data().toString(), QString("b.pdf"));
        QVERIFY(!button("ButtonMoveDown")->isEnabled());
    }

    void buttonsFollowListAndSelection_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<IntList>("selected");
        QTest::addColumn<QString>("enabled"); // R=Remove A=Remove All S=Sort U=Up D=Down
        QTest::newRow("empty") << 0 << IntList{} << "";
        // Sorting needs at least two rows but no selection, so S is missing here and present for
        // two unselected rows.
        QTest::newRow("one row") << 1 << IntList{} << "A";
        QTest::newRow("one row selected") << 1 << IntList{0} << "RA";
        QTest::newRow("first of three") << 3 << IntList{0} << "RASD";
        QTest::newRow("middle of three") << 3 << IntList{1} << "RASUD";
        QTest::newRow("last of three") << 3 << IntList{2} << "RASU";
        // With every row selected there is no row left to pass, so both move buttons are off.
        QTest::newRow("all of three") << 3 << IntList{0, 1, 2} << "RAS";
        QTest::newRow("two, none selected") << 2 << IntList{} << "AS";
    }
    void buttonsFollowListAndSelection() {
        QFETCH(int, rows);
        QFETCH(IntList, selected);
        QFETCH(QString, enabled);
        addNumbered(rows);
        select(selected);
        QCOMPARE(button("ButtonRemove")->isEnabled(), enabled.contains('R'));
        QCOMPARE(button("ButtonRemoveAll")->isEnabled(), enabled.contains('A'));
        QCOMPARE(button("ButtonSort")->isEnabled(), enabled.contains('S'));
        QCOMPARE(button("ButtonMoveUp")->isEnabled(), enabled.contains('U'));
        QCOMPARE(button("ButtonMoveDown")->isEnabled(), enabled.contains('D'));
        // No executor is set up here, so Run stays off however many rows there are.
        QVERIFY(!button("ButtonRun")->isEnabled());
        QVERIFY(button("ButtonAdd")->isEnabled());
        QVERIFY(button("ButtonCancel")->isEnabled());
    }
};

// Supplies main() with a QApplication and runs the private slots. The .moc include after it is
// needed because the Q_OBJECT class is declared in a source file, not in a header.
QTEST_MAIN(TestSourceList)
#include "tst_sourcelist.moc"
