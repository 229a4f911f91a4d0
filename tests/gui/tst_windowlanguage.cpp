/*
 * Checks that the main window comes up in the user's language. Each test creates a Translations
 * object for a locale before it constructs a TFormMain, then reads the captions back from the
 * finished window. The German test also builds a window before any catalogue is loaded and
 * compares the two by object name, so a caption left in English is found without listing the texts
 * here. The data-driven test looks only at the first menu title, which is enough to tell which
 * language won.
 */
#include "ScriptedPrompts.h"
#include "TestEnv.h"
#include "WindowParts.h"
#include "gui/common/Translations.h"
#include "gui/window/BookModel.h"
#include "gui/window/Main.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

namespace {
// The path is joined from adjacent literals, so QS_BIN_DIR has to be defined as a string literal.
const QString kCatalogues = QStringLiteral(QS_BIN_DIR "/translations");

// Titles keep their "&" mnemonics and menu bar order, so a comparison covers both.
QStringList menuTitles(const TFormMain &window) {
    QStringList titles;
    for (const QAction *action : window.menuBar()->actions())
        titles.append(action->text());
    return titles;
}

// Every action's and button's text by its name, the texts a translator has to cover.
QMap<QString, QString> namedTexts(const TFormMain &window) {
    QMap<QString, QString> texts;
    // Unnamed actions would all land on the one empty key, and an empty text has nothing to
    // translate.
    for (const QAction *action : window.findChildren<QAction *>())
        if (!action->objectName().isEmpty() && !action->text().isEmpty())
            texts.insert(action->objectName(), action->text());
    for (const QPushButton *button : window.findChildren<QPushButton *>())
        texts.insert(button->objectName(), button->text());
    return texts;
}
} // namespace

class TestWindowLanguage : public QObject {
    Q_OBJECT
    TestEnv env;
    ScriptedPrompts prompts;

private slots:
    void germanUserGetsGermanWindow() {
        // Must run before the German catalogue is loaded; the window dies with the lambda and only
        // its texts are kept.
        const QMap<QString, QString> english = [this] {
            TFormMain window(prompts);
            return namedTexts(window);
        }();
        const Translations german(QLocale(QLocale::German, QLocale::Germany), kCatalogues);
        QVERIFY2(german.installed(), qPrintable("no German catalogue in " + kCatalogues));
        TFormMain window(prompts);
        QCOMPARE(menuTitles(window),
                 QStringList({"&Datei", "&Bearbeiten", "&Ansicht", "&Optionen", "&Hilfe"}));
        QCOMPARE(buttonOf(&window, "ButtonRun")->text(), QString("A&usführen"));
        // The list's first widths leave each German heading whole.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QHeaderView *header = sourceListOf(&window)->header();
        for (int column = 0; column < BookModel::ColumnCount; ++column)
            QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column),
                     qPrintable(QString("column %1: %2 < %3")
                                    .arg(column)
                                    .arg(header->sectionSize(column))
                                    .arg(header->sectionSizeHint(column))));
        QCOMPARE(window.findChild<BookModel *>()->headerData(BookModel::TitleColumn, Qt::Horizontal,
                                                             Qt::DisplayRole),
                 QVariant("Lesezeichentitel"));
        // The catalogue is whole: no caption stays English, but those that read the same.
        const QMap<QString, QString> shown = namedTexts(window);
        const QStringList alike = {"MenuItemContentsTitle"}; // "Title: Contents ..." holds data
        QStringList untranslated;
        // Misses are collected rather than failing at the first, so one run names them all. A name
        // absent from the German window yields an empty string and is not reported as
        // untranslated.
        for (auto it = english.cbegin(); it != english.cend(); ++it)
            if (shown.value(it.key()) == it.value() && !alike.contains(it.key()))
                untranslated.append(it.key() + ": " + it.value());
        QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join('\n')));
    }

    // A regional variant falls back to the language; a language without a catalogue and
    // the C locale keep the English texts, which the rest of the tests compare.
    void otherLocalesAsExpected_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("file");
        QTest::newRow("Austrian German") << QLocale(QLocale::German, QLocale::Austria) << "&Datei";
        // Runs after the Austrian row, so it also needs that row's German texts to be gone.
        QTest::newRow("C") << QLocale::c() << "&File";
        QTest::newRow("Japanese") << QLocale(QLocale::Japanese, QLocale::Japan) << "&File";
    }
    void otherLocalesAsExpected() {
        QFETCH(QLocale, locale);
        QFETCH(QString, file);
        const Translations translations(locale, kCatalogues);
        TFormMain window(prompts);
        // value(0) gives an empty string for an empty menu bar, so the comparison fails instead of
        // an index assertion.
        QCOMPARE(menuTitles(window).value(0), file);
    }
};

QTEST_MAIN(TestWindowLanguage)
#include "tst_windowlanguage.moc"
