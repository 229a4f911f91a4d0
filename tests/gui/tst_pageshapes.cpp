#include "ListRows.h"
#include "ScriptedPrompts.h"
#include "TestEnv.h"
#include "core/book/BookJson.h"
#include "gui/dialogs/PageSizeDlg.h"
#include "gui/window/Main.h"
#include "gui/window/SourceListView.h"
#include "support/WindowParts.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using IntList = QList<int>;

// The shape of a source's pages in the window: its turn from the keys and the context
// menu, one undo step for the selection, shown in the page count, kept by the book the
// window saves and opens, and the same book the command line describes.
class TestPageShapes : public QObject {
    Q_OBJECT
    TestEnv env;
    ScriptedPrompts prompts;
    std::unique_ptr<TFormMain> window;

    SourceListView *list() const { return sourceListOf(window.get()); }
    QAction *action(const char *name) const { return actionOf(window.get(), name); }
    QString undoText() const { return action("MenuItemUndo")->text(); }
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
    IntList turns() const {
        IntList result;
        for (const qs::BookEntry &entry : qs::readBookFile(saved()).entries)
            result.append(entry.rotate);
        return result;
    }
    QString saved() const { return env.work() + "/window.quire"; }
    void save() {
        prompts.saveAnswers.append(saved());
        action("MenuItemSaveAs")->trigger();
    }

    // Opens Options > Page Size, lets `work` set it up and presses OK or Cancel.
    void inPageSizeDialog(const std::function<void(PageSizeDlg *)> &work, bool accept = true) {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<PageSizeDlg *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            opened = true;
            work(dialog);
            dialog->findChild<QDialogButtonBox *>("Buttons")
                ->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)
                ->click();
        });
        action("MenuItemPageSize")->trigger();
        QVERIFY(opened);
    }
    static void choose(PageSizeDlg *dialog, const char *box, const QVariant &data) {
        auto *combo = dialog->findChild<QComboBox *>(box);
        combo->setCurrentIndex(combo->findData(data));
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

    void turnsAreOneUndoStepAndKeptInTheBook() {
        QCOMPARE(action("MenuItemRotateRight")->shortcut(), QKeySequence("Ctrl+R"));
        QCOMPARE(action("MenuItemRotateLeft")->shortcut(), QKeySequence("Ctrl+Shift+R"));
        auto *menu = window->findChild<QMenu *>("ListContextMenu");
        QVERIFY(menu->actions().contains(action("MenuItemRotateRight")));
        add({"a", "b", "c"});
        select({2});
        press(QKeySequence("Ctrl+H"));
        QTRY_VERIFY(titleEditorOf(window.get())->isVisible());
        QTest::keyClick(titleEditorOf(window.get())->lineEdit(), Qt::Key_Return);
        QTRY_VERIFY(!titleEditorOf(window.get())->isVisible());
        // a heading above c: it has no pages to turn
        select({2});
        QVERIFY(!action("MenuItemRotateRight")->isEnabled());
        select({0, 2, 3});
        press(QKeySequence("Ctrl+R"));
        QCOMPARE(undoText(), QString("Undo Rotate Clockwise"));
        QVERIFY2(
            cellText(list(), 0, BookModel::PageCountColumn).endsWith(QString::fromUtf8("↻90°")),
            qPrintable(cellText(list(), 0, BookModel::PageCountColumn)));
        QCOMPARE(cellText(list(), 1, BookModel::PageCountColumn).contains("°"), false);
        select({0, 1});
        press(QKeySequence("Ctrl+Shift+R"));
        press(QKeySequence("Ctrl+Shift+R"));
        save();
        QCOMPARE(turns(), (IntList{270, 180, 0, 90}));
        // One step undoes the whole selection's turn.
        action("MenuItemUndo")->trigger();
        save();
        QCOMPARE(turns(), (IntList{0, 270, 0, 90}));

        // The book opens with its turns, and the command line writes the same book.
        window->openBook(saved());
        QVERIFY2(
            cellText(list(), 1, BookModel::PageCountColumn).endsWith(QString::fromUtf8("↻270°")),
            qPrintable(cellText(list(), 1, BookModel::PageCountColumn)));
        const QString fromCli = env.work() + "/cli.quire";
        QProcess bind;
        bind.start(QS_BIN_DIR "/quiresmith-bind",
                   {"--save-project", fromCli, env.work() + "/a.pdf", "--rotate", "-90",
                    env.work() + "/b.pdf", "--heading", "New Heading", "--rotate", "90",
                    env.work() + "/c.pdf"});
        QVERIFY(bind.waitForFinished(60000));
        QCOMPARE(bind.exitCode(), 0);
        QCOMPARE(qs::readBookFile(saved()).entries, qs::readBookFile(fromCli).entries);
    }

    // Options > Page Size sets the book's one size as one undo step; a size of one's own
    // that cannot be used keeps OK off; the book keeps the size, and the command line
    // writes the same.
    void onePageSizeIsOneUndoStepAndKeptInTheBook() {
        add({"a", "b"});
        QVERIFY(!action("MenuItemPageSize")->isChecked());
        inPageSizeDialog([](PageSizeDlg *d) {
            choose(d, "ComboBoxSize", "custom");
            auto *edit = d->findChild<QLineEdit *>("EditCustomSize");
            auto *ok = d->findChild<QDialogButtonBox *>("Buttons")->button(QDialogButtonBox::Ok);
            for (const char *bad : {"", "210x297", "0x297mm", "b5"}) {
                edit->setText(bad);
                QVERIFY2(!ok->isEnabled(), bad);
            }
            edit->setText("6x9in");
            QVERIFY(ok->isEnabled());
            choose(d, "ComboBoxFit", int(qs::PageFit::Fit));
        });
        QCOMPARE(undoText(), QString("Undo Page Size"));
        QVERIFY(action("MenuItemPageSize")->isChecked());
        const qs::BookPageSize custom{.size = "6x9in", .fit = qs::PageFit::Fit};
        QCOMPARE(window->currentBook().options.pageSize, custom);
        // Cancel changes nothing; a named size replaces the custom one in one step.
        inPageSizeDialog([](PageSizeDlg *d) { choose(d, "ComboBoxSize", ""); }, false);
        QCOMPARE(window->currentBook().options.pageSize, custom);
        inPageSizeDialog([](PageSizeDlg *d) {
            QCOMPARE(d->findChild<QLineEdit *>("EditCustomSize")->text(), QString("6x9in"));
            choose(d, "ComboBoxSize", "a4");
            choose(d, "ComboBoxFit", int(qs::PageFit::Shrink));
        });
        const qs::BookPageSize a4{.size = "a4", .fit = qs::PageFit::Shrink};
        QCOMPARE(window->currentBook().options.pageSize, a4);
        action("MenuItemUndo")->trigger();
        QCOMPARE(window->currentBook().options.pageSize, custom);
        save();
        QCOMPARE(qs::readBookFile(saved()).options.pageSize, custom);

        // The book opens with its size; each page's own size takes it away.
        window->openBook(saved());
        QVERIFY(action("MenuItemPageSize")->isChecked());
        inPageSizeDialog([](PageSizeDlg *d) { choose(d, "ComboBoxSize", ""); });
        QCOMPARE(window->currentBook().options.pageSize, qs::BookPageSize());
        QVERIFY(!action("MenuItemPageSize")->isChecked());

        const QString fromCli = env.work() + "/cli.quire";
        QProcess bind;
        bind.start(QS_BIN_DIR "/quiresmith-bind",
                   {"--save-project", fromCli, "--page-size", "6X9IN", "--page-fit", "fit",
                    env.work() + "/a.pdf", env.work() + "/b.pdf"});
        QVERIFY(bind.waitForFinished(60000));
        QCOMPARE(bind.exitCode(), 0);
        QCOMPARE(qs::readBookFile(fromCli).options.pageSize, custom);
    }

    // Two selected rows become one pair, the upper the fronts; its backs' direction and
    // the split back into two rows are one undo step each; the book keeps the pair.
    void twoScansBecomeOneRowAndSplitAgain() {
        add({"fronts", "backs", "other"});
        select({0});
        QVERIFY(!action("MenuItemInterleave")->isEnabled());
        QVERIFY(!action("MenuItemSplitScans")->isEnabled());
        select({0, 1});
        QVERIFY(action("MenuItemInterleave")->isEnabled());
        action("MenuItemInterleave")->trigger();
        QCOMPARE(undoText(), QString("Undo Interleave Scans"));
        QCOMPARE(columnTexts(list(), BookModel::FileNameColumn),
                 (QStringList{"fronts.pdf + backs.pdf", "other.pdf"}));
        QCOMPARE(selectedRows(list()), IntList{0});
        action("MenuItemUndo")->trigger();
        QCOMPARE(columnTexts(list(), BookModel::FileNameColumn),
                 (QStringList{"fronts.pdf", "backs.pdf", "other.pdf"}));
        action("MenuItemRedo")->trigger();
        QCOMPARE(rowCountOf(list()), 2);
        // The backs are listed: adding them again is refused as a duplicate.
        window->addSourceFiles({env.work() + "/backs.pdf"});
        QCOMPARE(rowCountOf(list()), 2);
        // A pair is not interleaved again.
        select({0, 1});
        QVERIFY(!action("MenuItemInterleave")->isEnabled());
        QVERIFY(!action("MenuItemBacksForward")->isChecked());
        action("MenuItemBacksForward")->trigger();
        save();
        qs::Book book = qs::readBookFile(saved());
        QCOMPARE(book.entries.size(), 2);
        QCOMPARE(book.entries[0].backs, env.work() + "/backs.pdf");
        QVERIFY(book.entries[0].backsForward);

        const QString fromCli = env.work() + "/cli.quire";
        QProcess bind;
        bind.start(QS_BIN_DIR "/quiresmith-bind",
                   {"--save-project", fromCli, "--interleave-forward", env.work() + "/fronts.pdf",
                    env.work() + "/backs.pdf", env.work() + "/other.pdf"});
        QVERIFY(bind.waitForFinished(60000));
        QCOMPARE(bind.exitCode(), 0);
        QCOMPARE(book.entries, qs::readBookFile(fromCli).entries);
        // The book the window opens shows the pair.
        window->openBook(saved());
        QCOMPARE(columnTexts(list(), BookModel::FileNameColumn),
                 (QStringList{"fronts.pdf + backs.pdf", "other.pdf"}));

        select({0});
        action("MenuItemSplitScans")->trigger();
        QCOMPARE(undoText(), QString("Undo Split Scans"));
        QCOMPARE(columnTexts(list(), BookModel::FileNameColumn),
                 (QStringList{"fronts.pdf", "backs.pdf", "other.pdf"}));
        action("MenuItemUndo")->trigger();
        QCOMPARE(columnTexts(list(), BookModel::FileNameColumn),
                 (QStringList{"fronts.pdf + backs.pdf", "other.pdf"}));
    }
};

QTEST_MAIN(TestPageShapes)
#include "tst_pageshapes.moc"
