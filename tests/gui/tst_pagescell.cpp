/*
 * Drives the main window with simulated clicks and keys to check how a page range typed into a
 * list cell is taken, refused or dropped. Before each test a fresh window is filled with two
 * sources through a scripted file prompt, giving the rows 0 and 1 that the tests use. A test opens
 * the cell's editor, types, leaves it in some way, waits for the editor to hide, then compares the
 * cell's text and the messages the prompts recorded.
 */
#include "ListRows.h"
#include "ScriptedPrompts.h"
#include "gui/window/Main.h"
#include "support/WindowParts.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QtTest>

// The "Pages" cell of the source list, edited like the bookmark title: ranges that
// parse are kept as typed, others are refused with a message and the cell keeps its text.
class TestPagesCell : public QObject {
    Q_OBJECT
    ScriptedPrompts prompts;
    // Declared after the prompts it is given, so it is destroyed before them.
    std::unique_ptr<TFormMain> window;
    static constexpr int kPages = 3;

    QTreeView *list() const { return sourceListOf(window.get()); }
    QLineEdit *editor() const { return pagesEditorOf(window.get()); }
    void clickCell(int row, int column) {
        // The click goes to the viewport because visualRect() answers in viewport coordinates.
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, {},
                          list()->visualRect(list()->model()->index(row, column)).center());
    }
    void openEditorOn(int row) {
        clickCell(row, kPages);
        // The second click is sent only while the editor is still hidden, so it cannot land on an
        // editor that the first one opened.
        if (!editor()->isVisible())
            clickCell(row, kPages);
        QTRY_VERIFY(editor()->isVisible());
        QTRY_VERIFY(editor()->hasFocus());
    }
    QString pages(int row) const { return cellText(list(), row, kPages); }

private slots:
    void init() {
        prompts = ScriptedPrompts();
        window = std::make_unique<TFormMain>(prompts);
        // Wide enough to show the last column without scrolling.
        window->resize(1000, 500);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->activateWindow();
        // The editor can take keyboard focus, which openEditorOn() waits for, only in an active
        // window.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // The answer must be queued before the click, which asks for the files.
        prompts.openAnswers.append(QStringList{"/x/a.pdf", "/x/b.pdf"});
        window->findChild<QPushButton *>("ButtonAdd")->click();
    }
    void cleanup() { window.reset(); }

    void theColumnIsNamedAndEmptyForAllPages() {
        QCOMPARE(list()->model()->headerData(kPages, Qt::Horizontal).toString(), QString("Pages"));
        QCOMPARE(pages(0), QString());
    }

    void leavingTakesRangesThatParse_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("enter") << "enter";
        QTest::newRow("tab") << "tab";
        QTest::newRow("another row") << "row";
    }
    void leavingTakesRangesThatParse() {
        QFETCH(QString, how);
        openEditorOn(0);
        // A descending range and one with an open end both parse, and the cell must keep this very
        // text.
        QTest::keyClicks(editor(), "3-1, 5-");
        if (how == "enter")
            QTest::keyClick(editor(), Qt::Key_Return);
        else if (how == "tab")
            QTest::keyClick(editor(), Qt::Key_Tab);
        else
            clickCell(1, 0);
        QTRY_VERIFY(!editor()->isVisible());
        QCOMPARE(pages(0), QString("3-1, 5-"));
        // Leaving by a click on row 1 must not put the text there.
        QCOMPARE(pages(1), QString());
        QVERIFY(prompts.messages().isEmpty());
        // The edit is one step to take back.
        auto *undo = window->findChild<QAction *>("MenuItemUndo");
        QCOMPARE(undo->text(), QString("Undo Pages"));
        undo->trigger();
        QCOMPARE(pages(0), QString());
    }

    void textThatDoesNotParseIsRefused_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("complaint");
        QTest::newRow("letters") << "2-x"
                                 << "\"x\" is not a page number";
        QTest::newRow("zero") << "0"
                              << "pages are counted from 1";
        QTest::newRow("empty field") << "1,,2"
                                     << "between two commas is empty";
    }
    void textThatDoesNotParseIsRefused() {
        QFETCH(QString, typed);
        QFETCH(QString, complaint);
        openEditorOn(0);
        // A valid value goes in first, so that a refusal which restores the old text can be told
        // from one that clears the cell.
        QTest::keyClicks(editor(), "4");
        QTest::keyClick(editor(), Qt::Key_Return);
        QTRY_COMPARE(pages(0), QString("4"));
        openEditorOn(0);
        // Typing has to replace the old text: "0" added after "4" would read 40 and not be the
        // zero under test.
        editor()->selectAll();
        QTest::keyClicks(editor(), typed);
        QTest::keyClick(editor(), Qt::Key_Return);
        QTRY_VERIFY(!editor()->isVisible());
        QCOMPARE(pages(0), QString("4"));
        QCOMPARE(prompts.messages().size(), 1);
        QVERIFY2(prompts.messages().first().contains(complaint),
                 qPrintable(prompts.messages().first()));
    }

    void escapeKeepsTheOldText() {
        openEditorOn(1);
        // "7" would be accepted on Enter, so an empty cell afterwards shows that Escape dropped
        // it.
        QTest::keyClicks(editor(), "7");
        QTest::keyClick(editor(), Qt::Key_Escape);
        QTRY_VERIFY(!editor()->isVisible());
        QCOMPARE(pages(1), QString());
    }
};

QTEST_MAIN(TestPagesCell)
#include "tst_pagescell.moc"
