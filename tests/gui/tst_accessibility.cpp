#include "ScriptedPrompts.h"
#include "TestEnv.h"
#include "WindowParts.h"
#include "gui/common/PasswordDialog.h"
#include "gui/common/Translations.h"
#include "gui/dialogs/AboutDlg.h"
#include "gui/dialogs/DocPropertiesDlg.h"
#include "gui/dialogs/HelpWindow.h"
#include "gui/dialogs/PageNumbersDlg.h"
#include "gui/dialogs/PageSizeDlg.h"
#include "gui/dialogs/toolsetting.h"
#include "gui/window/Main.h"

#include <QAccessible>
#include <QLineEdit>
#include <QMenuBar>
#include <QtTest>

namespace {
QString nameOf(QWidget *widget) {
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    return accessible ? accessible->text(QAccessible::Name).trimmed() : QString();
}

QString describe(const QWidget *widget) {
    return QString("%1 \"%2\" in %3")
        .arg(widget->metaObject()->className(), widget->objectName(),
             widget->parentWidget() ? widget->parentWidget()->objectName() : QString());
}

// Every control a keyboard can reach, as a screen reader would be asked about it.
QStringList unnamedControls(QWidget *top) {
    QStringList unnamed;
    for (QWidget *widget : top->findChildren<QWidget *>()) {
        // A control whose focus goes elsewhere is spoken as that one.
        // A control's popup (a combo box's list) is its own window, spoken as its items.
        if (!(widget->focusPolicy() & Qt::TabFocus) || widget->focusProxy() ||
            widget->window() != top)
            continue;
        if (nameOf(widget).isEmpty())
            unnamed.append(describe(widget));
    }
    return unnamed;
}

// The letters after '&' in the texts; empty where a text has none.
QStringList mnemonics(const QStringList &texts) {
    QStringList letters;
    for (const QString &text : texts) {
        const qsizetype at = text.indexOf('&');
        letters.append(at >= 0 && at + 1 < text.size() ? text.mid(at + 1, 1).toLower() : QString());
    }
    return letters;
}
} // namespace

class TestAccessibility : public QObject {
    Q_OBJECT
    TestEnv env;
    ScriptedPrompts prompts;

private slots:
    // Each window and dialog: no control is left without a name to be spoken by.
    void everyControlHasAName() {
        TFormMain window(prompts);
        window.addSourceFiles({env.writeFile("a.pdf", "%PDF"), env.writeFile("b.pdf", "%PDF")});
        TDialogToolsSettings tools(prompts, &window);
        PageNumbersDlg numbers(window.currentBook(), {3, 4}, &window);
        DocPropertiesDlg properties({}, &window);
        PageSizeDlg size({}, &window);
        TFormAboutDlg about(prompts, &window);
        PasswordDialog password("\"/s/a.pdf\" can only be opened with a password.\n\nPassword:",
                                "Password needed", &window);
        HelpWindow help(QS_BIN_DIR "/help/window.md", &window);
        for (QWidget *top : std::initializer_list<QWidget *>{
                 &window, &tools, &numbers, &size, &properties, &about, &password, &help}) {
            const QStringList unnamed = unnamedControls(top);
            QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join('\n')));
        }
    }

    // Tab goes round the window's controls, the list and every button that works, and
    // each stop has a name.
    void tabWalksTheWindow() {
        TFormMain window(prompts);
        window.addSourceFiles({env.writeFile("a.pdf", "%PDF"), env.writeFile("b.pdf", "%PDF")});
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(QApplication::focusWidget(), sourceListOf(&window));
        QList<QWidget *> stops;
        for (int i = 0; i < 40; ++i) {
            QWidget *now = QApplication::focusWidget();
            if (stops.contains(now))
                break;
            stops.append(now);
            QVERIFY2(!nameOf(now).isEmpty(), qPrintable(describe(now)));
            QTest::keyClick(now, Qt::Key_Tab);
        }
        QCOMPARE(stops.first(), sourceListOf(&window));
        for (const char *name : {"ButtonCancel", "ButtonAdd", "ButtonRemoveAll", "ButtonSort"})
            QVERIFY2(stops.contains(buttonOf(&window, name)), name);
        // The button that closes the window is not the first stop after the list.
        QCOMPARE(stops.value(1), buttonOf(&window, "ButtonAdd"));
        QVERIFY(stops.indexOf(buttonOf(&window, "ButtonCancel")) >
                stops.indexOf(buttonOf(&window, "ButtonSort")));
    }

    // Alt and a letter reach each menu and each button of the window, in English and in
    // German: one letter each, none taken twice.
    void mnemonicsAreWholeAndDistinct_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::newRow("English") << QLocale::c();
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany);
    }
    void mnemonicsAreWholeAndDistinct() {
        QFETCH(QLocale, locale);
        const Translations translations(locale, QS_BIN_DIR "/translations");
        TFormMain window(prompts);
        QStringList texts;
        for (const QAction *menu : window.menuBar()->actions())
            texts.append(menu->text());
        for (const char *name : {"ButtonCancel", "ButtonAdd", "ButtonRemove", "ButtonRemoveAll",
                                 "ButtonSort", "ButtonMoveUp", "ButtonMoveDown", "ButtonRun"})
            texts.append(buttonOf(&window, name)->text());
        const QStringList letters = mnemonics(texts);
        QVERIFY2(!letters.contains(QString()), qPrintable(texts.join(", ")));
        QCOMPARE(QSet<QString>(letters.cbegin(), letters.cend()).size(), letters.size());
    }

    // The Pages cell opens from the keyboard as a click opens it.
    void pagesCellOpensFromTheKeyboard() {
        TFormMain window(prompts);
        window.addSourceFiles({env.writeFile("a.pdf", "%PDF")});
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        sourceListOf(&window)->setCurrentIndex(sourceListOf(&window)->model()->index(0, 0));
        QTest::keyClick(sourceListOf(&window), Qt::Key_F2, Qt::ShiftModifier);
        QLineEdit *pages = pagesEditorOf(&window);
        QVERIFY(pages->isVisible());
        QCOMPARE(QApplication::focusWidget(), pages);
        QTest::keyClicks(pages, "2-");
        QTest::keyClick(pages, Qt::Key_Return);
        QCOMPARE(window.currentBook().entries.at(0).pages, QString("2-"));
        QCOMPARE(QApplication::focusWidget(), sourceListOf(&window));
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
