/*
 * Drives the main window through its menu actions and reads the outcome back from currentBook(),
 * so the checks cover the way from menu item to book and, on undo or opening, from the book back
 * to the check marks. One test builds the settings up step by step and unwinds them; the other
 * starts from a book file written without the window. Each test gets a fresh window from init(),
 * and its prompts are scripted.
 */
#include "ScriptedPrompts.h"
#include "TestEnv.h"
#include "core/book/BookJson.h"
#include "core/platform/Folders.h"
#include "gui/window/Main.h"
#include "support/WindowParts.h"

#include <QAction>
#include <QInputDialog>
#include <QMenu>
#include <QTimer>
#include <QtTest>

// The contents page's items in the Options menu: they change the book, one undo step
// each, mark a saved book changed, and show what an opened book holds.
class TestContentsMenu : public QObject {
    Q_OBJECT

    TestEnv env;
    // Declared before the window, which is constructed with it: members are destroyed in reverse
    // order, so the window goes first.
    ScriptedPrompts prompts;
    std::unique_ptr<TFormMain> window;

    QAction *action(const QString &name) const { return actionOf(window.get(), name); }
    qs::ContentsOptions contents() const { return window->currentBook().options.contents; }
    QString source(const QString &name) const { return env.writeFile("book/" + name, "%PDF"); }

private slots:
    void init() {
        prompts = ScriptedPrompts();
        window = std::make_unique<TFormMain>(prompts);
    }
    void cleanup() {
        // The window goes before the settings file is removed, so the next test starts from
        // default settings whatever this one stored.
        window.reset();
        QFile::remove(qs::settingsFile(qs::programName()));
    }

    void eachItemIsAnUndoStepOfTheBook() {
        QVERIFY(!contents().enabled);
        QVERIFY(!action("MenuItemContentsAfterFirst")->isEnabled());
        action("MenuItemContentsPage")->trigger();
        action("MenuItemContentsAfterFirst")->trigger();
        action("MenuItemContentsDepth3")->trigger();
        // Queued before the trigger because the title item opens a modal dialog: the zero timer
        // fires inside that dialog's event loop and answers it. Started afterwards, it would never
        // get its turn.
        QTimer::singleShot(0, this, [] {
            auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->setTextValue("Inhalt");
            dialog->accept();
        });
        action("MenuItemContentsTitle")->trigger();
        QVERIFY(action("MenuItemContentsNumbersAuto")->isChecked());
        action("MenuItemContentsNumbersPages")->trigger();
        qs::ContentsOptions expected;
        expected.enabled = true;
        expected.afterFirst = true;
        expected.depth = 3;
        expected.title = "Inhalt";
        expected.numbers = qs::ContentsNumbers::Pages;
        QCOMPARE(contents(), expected);
        QCOMPARE(action("MenuItemUndo")->text(), QString("Undo Contents Page Numbers"));
        QVERIFY(!action("MenuItemContentsNumbersAuto")->isChecked());

        // One undo for each of the five changes above: page, position, depth, title and numbers.
        // The single redo further down then brings back only the first, the page itself.
        for (int step = 0; step < 5; ++step)
            action("MenuItemUndo")->trigger();
        QCOMPARE(contents(), qs::ContentsOptions());
        QVERIFY(!action("MenuItemContentsPage")->isChecked());
        QVERIFY(action("MenuItemContentsDepth2")->isChecked());
        QVERIFY(action("MenuItemContentsNumbersAuto")->isChecked());
        QVERIFY(!action("MenuItemContentsNumbersPages")->isChecked());
        action("MenuItemRedo")->trigger();
        QVERIFY(contents().enabled);
        QVERIFY(action("MenuItemContentsPage")->isChecked());
    }

    void anOpenedBookShowsItsSettingsAndChangesMarkIt() {
        qs::Book book;
        book.entries = {qs::sourceEntry(source("a.pdf")), qs::sourceEntry(source("b.pdf"))};
        // Depth 4 and Labels differ from a new book's 2 and Auto, so the check marks tested below
        // must come from the file.
        book.options.contents = {true, false, 4, "Übersicht", qs::ContentsNumbers::Labels};
        const QString path = env.work() + "/book/thesis.quire";
        qs::writeBookFile(book, path);
        window->openBook(path);
        QCOMPARE(contents(), book.options.contents);
        QVERIFY(action("MenuItemContentsDepth4")->isChecked());
        QVERIFY(action("MenuItemContentsNumbersLabels")->isChecked());
        QVERIFY(!window->isBookModified());
        action("MenuItemContentsPage")->trigger();
        QVERIFY(window->isBookModified());
        // Undoing returns to the state as opened, which also leaves New with no unsaved changes to
        // ask about.
        action("MenuItemUndo")->trigger();
        QVERIFY(!window->isBookModified());
        // New starts without a contents page.
        action("MenuItemNew")->trigger();
        QCOMPARE(contents(), qs::ContentsOptions());
    }
};

QTEST_MAIN(TestContentsMenu)
#include "tst_contentsmenu.moc"
