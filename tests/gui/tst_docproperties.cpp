#include "ScriptedPrompts.h"
#include "TestEnv.h"
#include "core/book/BookJson.h"
#include "core/platform/Folders.h"
#include "core/settings/IniDocument.h"
#include "gui/dialogs/DocPropertiesDlg.h"
#include "gui/window/Main.h"
#include "support/WindowParts.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// File > Document Properties and Options > Start Each Source on an Odd Page: both belong
// to the book, go through the undo stack, mark it modified and travel in its file.
class TestDocProperties : public QObject {
    Q_OBJECT
    TestEnv env;
    ScriptedPrompts prompts;
    std::unique_ptr<TFormMain> window;

    QAction *action(const char *name) const { return actionOf(window.get(), name); }

    // Opens the dialog, types the fields (null: leave as shown) and presses OK or Cancel.
    QStringList editProperties(const QStringList &typed, bool accept) {
        QStringList shown;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<DocPropertiesDlg *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            const char *names[] = {"EditTitle", "EditAuthor", "EditSubject", "EditKeywords"};
            for (int i = 0; i < 4; ++i) {
                auto *edit = dialog->findChild<QLineEdit *>(names[i]);
                shown.append(edit->text());
                if (!typed.at(i).isNull())
                    edit->setText(typed.at(i));
            }
            auto *buttons = dialog->findChild<QDialogButtonBox *>("Buttons");
            buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        action("MenuItemDocProperties")->trigger();
        return shown;
    }
    qs::DocumentProperties properties() const { return window->currentBook().options.properties; }

private slots:
    void init() {
        prompts = ScriptedPrompts();
        window = std::make_unique<TFormMain>(prompts);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() { window.reset(); }

    void propertiesAreABookChange() {
        const QString book = env.work() + "/props.quire";
        prompts.saveAnswers.append(book);
        action("MenuItemSaveAs")->trigger();
        QVERIFY(!window->isBookModified());

        // Cancel changes nothing; OK is one undo step with blanks at the ends cut.
        editProperties({"x", "y", "z", "w"}, false);
        QCOMPARE(properties(), qs::DocumentProperties());
        QCOMPARE(editProperties({" Größe ✓ 日本 ", "Zoë", QString(), QString()}, true),
                 QStringList({"", "", "", ""}));
        QCOMPARE(properties(), (qs::DocumentProperties{"Größe ✓ 日本", "Zoë", "", ""}));
        QVERIFY(window->isBookModified());
        QVERIFY(window->isWindowModified());
        QCOMPARE(action("MenuItemUndo")->text(), QString("Undo Document Properties"));

        // The dialog shows what the book holds.
        QCOMPARE(editProperties({QString(), QString(), QString(), QString()}, false),
                 QStringList({"Größe ✓ 日本", "Zoë", "", ""}));

        action("MenuItemUndo")->trigger();
        QCOMPARE(properties(), qs::DocumentProperties());
        QVERIFY(!window->isBookModified());
        action("MenuItemRedo")->trigger();
        QCOMPARE(properties().title, QString("Größe ✓ 日本"));

        // Odd starts: a check mark the book keeps, undone like the other options.
        action("MenuItemOddStarts")->trigger();
        QVERIFY(window->currentBook().options.oddStarts);
        QCOMPARE(action("MenuItemUndo")->text(), QString("Undo Options"));
        // The paper of image sources: one choice of three, kept by the book.
        QVERIFY(action("MenuItemImagePageImage")->isChecked());
        action("MenuItemImagePageA4")->trigger();
        QCOMPARE(window->currentBook().options.imagePage, qs::ImagePage::A4);
        QCOMPARE(action("MenuItemUndo")->text(), QString("Undo Image Pages"));

        // The output's form: compact on and linearized off by default, each change one
        // undo step.
        QVERIFY(action("MenuItemCompactOutput")->isChecked());
        QVERIFY(window->currentBook().options.compact);
        QVERIFY(!action("MenuItemOptimiseForWeb")->isChecked());
        action("MenuItemCompactOutput")->trigger();
        action("MenuItemOptimiseForWeb")->trigger();
        QCOMPARE(action("MenuItemUndo")->text(), QString("Undo Optimise for Web"));
        action("MenuItemUndo")->trigger();
        QVERIFY(!window->currentBook().options.linearize);
        QVERIFY(!action("MenuItemOptimiseForWeb")->isChecked());
        QCOMPARE(action("MenuItemUndo")->text(), QString("Undo Compact Output"));
        action("MenuItemRedo")->trigger();
        QVERIFY(!window->currentBook().options.compact);
        QVERIFY(window->currentBook().options.linearize);
        action("MenuItemSave")->trigger();
        QVERIFY(!window->isBookModified());

        // Saved, dropped by New, back with the book.
        action("MenuItemNew")->trigger();
        QCOMPARE(properties(), qs::DocumentProperties());
        window->openBook(book);
        QCOMPARE(properties(), (qs::DocumentProperties{"Größe ✓ 日本", "Zoë", "", ""}));
        QVERIFY(window->currentBook().options.oddStarts);
        QVERIFY(action("MenuItemOddStarts")->isChecked());
        QVERIFY(action("MenuItemImagePageA4")->isChecked());
        QVERIFY(!action("MenuItemImagePageImage")->isChecked());
        QVERIFY(!action("MenuItemCompactOutput")->isChecked());
        QVERIFY(!window->currentBook().options.compact);
        QVERIFY(action("MenuItemOptimiseForWeb")->isChecked());
    }

    // Keep Page Labels is the machine's: on by default, no part of the book.
    void keepPageLabelsIsNoBookOption() {
        QAction *keep = action("MenuItemKeepPageLabels");
        QVERIFY(keep->isCheckable());
        QVERIFY(keep->isChecked());
        const qs::Book before = window->currentBook();
        keep->trigger();
        QVERIFY(!keep->isChecked());
        QCOMPARE(window->currentBook(), before);
        QVERIFY(!action("MenuItemUndo")->isEnabled());
    }

    // A book that says whether to keep page labels is followed, and then the mark changes
    // the book; the machine's own setting stays as it was, in the window and its file.
    void aBookThatSaysGoesOverTheSetting() {
        QAction *keep = action("MenuItemKeepPageLabels");
        const bool machine = keep->isChecked();
        const QString settings = qs::settingsFile(qs::programName());
        window->close(); // the settings file as the window leaves it
        const QString stored = qs::IniDocument::load(settings).value("Output", "KeepPageLabels");
        init();
        keep = action("MenuItemKeepPageLabels");
        qs::Book book;
        book.entries = {qs::sourceEntry(env.writeFile("labels/a.pdf", "%PDF"))};
        book.options.pageLabels = !machine;
        const QString path = env.work() + "/labels/book.quire";
        qs::writeBookFile(book, path);
        window->openBook(path);
        QCOMPARE(keep->isChecked(), !machine);
        keep->trigger();
        QCOMPARE(window->currentBook().options.pageLabels, std::optional<bool>(machine));
        QVERIFY(window->isBookModified());
        action("MenuItemUndo")->trigger();
        QCOMPARE(keep->isChecked(), !machine);
        QVERIFY(!window->isBookModified());
        // A new book says nothing: the machine's setting shows again.
        action("MenuItemNew")->trigger();
        QVERIFY(!window->currentBook().options.pageLabels.has_value());
        QCOMPARE(keep->isChecked(), machine);
        window->openBook(path);
        window->close();
        QCOMPARE(qs::IniDocument::load(settings).value("Output", "KeepPageLabels"), stored);
    }
};

QTEST_MAIN(TestDocProperties)
#include "tst_docproperties.moc"
