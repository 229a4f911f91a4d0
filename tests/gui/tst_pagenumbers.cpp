#include "MiniImages.h"
#include "ScriptedPrompts.h"
#include "TestEnv.h"
#include "core/book/BookJson.h"
#include "gui/dialogs/PageNumbersDlg.h"
#include "gui/window/BookModel.h"
#include "gui/window/Main.h"
#include "support/ListRows.h"
#include "support/WindowParts.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>

// Options > Page Numbers: the stamp the book prints on its pages, set in a dialog whose
// example follows every change, applied as one step of the undo stack.
class TestPageNumbers : public QObject {
    Q_OBJECT
    TestEnv env;
    ScriptedPrompts prompts;
    std::unique_ptr<TFormMain> window;

    QAction *action(const char *name) const { return actionOf(window.get(), name); }
    qs::PageStamp bookStamp() const { return window->currentBook().options.stamp; }

    template <typename T> static T *part(const QWidget *dialog, const char *name) {
        T *found = dialog->findChild<T *>(name);
        if (!found)
            qFatal("no %s in the dialog", name);
        return found;
    }
    static QLineEdit *patternEdit(const QWidget *d) { return part<QLineEdit>(d, "EditPattern"); }
    static QString exampleOf(const QWidget *d) { return part<QLabel>(d, "LabelExample")->text(); }
    static QPushButton *button(const QWidget *d, QDialogButtonBox::StandardButton which) {
        return part<QDialogButtonBox>(d, "Buttons")->button(which);
    }

    // Opens the dialog from the menu, lets `work` set it up and presses OK or Cancel.
    void inDialog(const std::function<void(PageNumbersDlg *)> &work, bool accept = true) {
        bool opened = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<PageNumbersDlg *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            opened = true;
            work(dialog);
            button(dialog, accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
        });
        action("MenuItemPageNumbers")->trigger();
        QVERIFY(opened);
    }

    // A book of two sources, for the dialog alone: with the pages {1, 0, 3}, a one-page
    // cover, a heading and a source of three pages.
    static qs::Book twoSources() {
        qs::Book book;
        book.entries = {qs::sourceEntry("/s/intro.pdf"), qs::headingEntry("Part"),
                        qs::sourceEntry("/s/main.pdf")};
        return book;
    }

private slots:
    void init() {
        prompts = ScriptedPrompts();
        window = std::make_unique<TFormMain>(prompts);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    void cleanup() { window.reset(); }

    // OK applies the whole stamp as one step; undo and redo take it back and forth; Cancel
    // and an OK that changes nothing leave the book alone; the book's file keeps it.
    void theStampIsOneBookChange() {
        const QString path = env.work() + "/stamped.quire";
        prompts.saveAnswers.append(path);
        action("MenuItemSaveAs")->trigger();
        QAction *item = action("MenuItemPageNumbers");
        QVERIFY(!item->isChecked());

        qs::PageStamp wanted;
        wanted.pattern = "Page {page} of {total}";
        wanted.vertical = qs::stamp::Vertical::Top;
        wanted.horizontal = qs::stamp::Horizontal::Outer;
        wanted.size = 12;
        wanted.margin = 30.5;
        wanted.start = 5;
        wanted.skipCover = wanted.skipBlanks = true;
        wanted.labelsFollow = true;
        inDialog([&](PageNumbersDlg *d) {
            QVERIFY(!part<QWidget>(d, "PanelStamp")->isEnabled());
            part<QCheckBox>(d, "CheckBoxNumberPages")->setChecked(true);
            QCOMPARE(patternEdit(d)->text(), QString("{page}")); // offered when turned on
            QVERIFY(part<QCheckBox>(d, "CheckBoxLabelsFollow")->isEnabled());
            patternEdit(d)->setText(wanted.pattern);
            auto *vertical = part<QComboBox>(d, "ComboBoxVertical");
            vertical->setCurrentIndex(vertical->findText("Top"));
            auto *horizontal = part<QComboBox>(d, "ComboBoxHorizontal");
            horizontal->setCurrentIndex(horizontal->findText("Outer Edge"));
            part<QDoubleSpinBox>(d, "SpinBoxSize")->setValue(12);
            part<QDoubleSpinBox>(d, "SpinBoxMargin")->setValue(30.5);
            part<QDoubleSpinBox>(d, "SpinBoxStart")->setValue(5);
            part<QCheckBox>(d, "CheckBoxSkipCover")->setChecked(true);
            part<QCheckBox>(d, "CheckBoxSkipBlanks")->setChecked(true);
            part<QCheckBox>(d, "CheckBoxLabelsFollow")->setChecked(true);
        });
        QCOMPARE(bookStamp(), wanted);
        QVERIFY(item->isChecked());
        QVERIFY(window->isBookModified());
        QCOMPARE(action("MenuItemUndo")->text(), QString("Undo Page Numbers"));
        action("MenuItemUndo")->trigger();
        QCOMPARE(bookStamp(), qs::PageStamp());
        QVERIFY(!item->isChecked());
        QVERIFY(!window->isBookModified());
        QVERIFY(!action("MenuItemUndo")->isEnabled());
        action("MenuItemRedo")->trigger();
        QCOMPARE(bookStamp(), wanted);
        QVERIFY(item->isChecked());

        // Cancel drops every change; the click on the item leaves its mark as it was.
        inDialog([](PageNumbersDlg *d) { patternEdit(d)->setText("{n}"); }, false);
        QCOMPARE(bookStamp(), wanted);
        QVERIFY(item->isChecked());
        // The dialog shows the book's stamp; OK with nothing changed is no new step.
        inDialog([&](PageNumbersDlg *d) {
            QCOMPARE(patternEdit(d)->text(), wanted.pattern);
            QCOMPARE(part<QComboBox>(d, "ComboBoxHorizontal")->currentText(),
                     QString("Outer Edge"));
            QVERIFY(part<QCheckBox>(d, "CheckBoxSkipCover")->isChecked());
            QVERIFY(!part<QCheckBox>(d, "CheckBoxSkipContents")->isChecked());
            QCOMPARE(d->stamp(), wanted);
        });
        action("MenuItemSave")->trigger();
        action("MenuItemUndo")->trigger();
        QCOMPARE(bookStamp(), qs::PageStamp());
        action("MenuItemRedo")->trigger();

        // Saved, gone with New, back with the book, mark and all.
        action("MenuItemNew")->trigger();
        QVERIFY(!item->isChecked());
        window->openBook(path);
        QCOMPARE(bookStamp(), wanted);
        QVERIFY(item->isChecked());

        // Off is no stamp at all, whatever the other settings showed.
        inDialog([](PageNumbersDlg *d) {
            part<QCheckBox>(d, "CheckBoxNumberPages")->setChecked(false);
            QVERIFY(!part<QWidget>(d, "ComboBoxPattern")->isEnabled());
        });
        QCOMPARE(bookStamp(), qs::PageStamp());
        QVERIFY(!item->isChecked());
    }

    // A size or margin the spin boxes can only show rounded is kept unless changed, so
    // an OK that changes nothing leaves the book unmodified.
    void valuesShownRoundedAreKept() {
        qs::Book book;
        book.options.stamp.pattern = "{page}";
        book.options.stamp.size = 10.25;
        book.options.stamp.margin = 20.125;
        const QString path = env.work() + "/rounded.quire";
        qs::writeBookFile(book, path);
        window->openBook(path);
        inDialog([](PageNumbersDlg *) {});
        QCOMPARE(bookStamp(), book.options.stamp);
        QVERIFY(!window->isBookModified());
        inDialog([](PageNumbersDlg *d) { part<QDoubleSpinBox>(d, "SpinBoxSize")->setValue(11); });
        QCOMPARE(bookStamp().size, 11.0);
        QCOMPARE(bookStamp().margin, 20.125);
    }

    // The first pages' stamps as the pattern, start and skips make them, for a book of
    // two sources (one page, then three) with a heading between them.
    void theExampleFollowsTheSettings_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("skips");
        QTest::addColumn<bool>("oddStarts");
        QTest::addColumn<bool>("contents");
        QTest::addColumn<QString>("example");
        const QString plain = "Page 1: \"1\"\nPage 2: \"2\"\nPage 3: \"3\"";
        QTest::newRow("page") << "{page}" << 1 << "" << false << false << plain;
        QTest::newRow("total and braces")
            << "{{{page}}} of {total}" << 1 << "" << false << false
            << "Page 1: \"{1} of 4\"\nPage 2: \"{2} of 4\"\nPage 3: \"{3} of 4\"";
        QTest::newRow("source") << "{source}" << 1 << "" << false << false
                                << "Page 1: \"intro\"\nPage 2: \"main\"\nPage 3: \"main\"";
        QTest::newRow("label is the number before a Run")
            << "{label}" << 1 << "" << false << false << plain;
        QTest::newRow("Bates past the cover")
            << "ACME-{n:6}" << 7 << "cover" << false << false
            << "Page 1: no stamp\nPage 2: \"ACME-000007\"\nPage 3: \"ACME-000008\"";
        QTest::newRow("blank of an odd start stamped")
            << "{n}" << 0 << "" << true << false << "Page 1: \"0\"\nPage 2: \"1\"\nPage 3: \"2\"";
        QTest::newRow("blank of an odd start skipped")
            << "{n}" << 0 << "blanks" << true << false
            << "Page 1: \"0\"\nPage 2: no stamp\nPage 3: \"1\"";
        QTest::newRow("contents page skipped") << "{page}" << 1 << "contents" << false << true
                                               << "Page 1: no stamp\nPage 2: \"2\"\nPage 3: \"3\"";
        QTest::newRow("contents page stamped") << "{page}" << 1 << "" << false << true << plain;
        QTest::newRow("markup shown as typed") << "<b>{page}</b>" << 1 << "" << false << false
                                               << "Page 1: \"<b>1</b>\"\nPage 2: \"<b>2</b>\"\n"
                                                  "Page 3: \"<b>3</b>\"";
    }
    void theExampleFollowsTheSettings() {
        QFETCH(QString, pattern);
        QFETCH(int, start);
        QFETCH(QString, skips);
        QFETCH(bool, oddStarts);
        QFETCH(bool, contents);
        QFETCH(QString, example);
        qs::Book book = twoSources();
        book.options.oddStarts = oddStarts;
        book.options.contents.enabled = contents;
        PageNumbersDlg dialog(book, {1, 0, 3});
        QCOMPARE(exampleOf(&dialog), QString("The pages carry no stamp."));
        part<QCheckBox>(&dialog, "CheckBoxNumberPages")->setChecked(true);
        QCOMPARE(exampleOf(&dialog), QString("Page 1: \"1\"\nPage 2: \"2\"\nPage 3: \"3\""));
        // Each control is set as a user would, the example following each.
        patternEdit(&dialog)->setText(pattern);
        part<QDoubleSpinBox>(&dialog, "SpinBoxStart")->setValue(start);
        qs::PageStamp skip;
        QVERIFY(qs::stampSkipNamed(skips, skip).isEmpty());
        part<QCheckBox>(&dialog, "CheckBoxSkipCover")->setChecked(skip.skipCover);
        part<QCheckBox>(&dialog, "CheckBoxSkipContents")->setChecked(skip.skipContents);
        part<QCheckBox>(&dialog, "CheckBoxSkipBlanks")->setChecked(skip.skipBlanks);
        QCOMPARE(exampleOf(&dialog), example);
        QVERIFY(button(&dialog, QDialogButtonBox::Ok)->isEnabled());
        QCOMPARE(dialog.stamp().pattern, pattern);
        QCOMPARE(qs::stampSkipText(dialog.stamp()), skips);
    }

    // A pattern that cannot be used shows why, naming the place, in place of the example,
    // and OK waits until it is mended or numbering is turned off.
    void aBadPatternHoldsOk_data() {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("why");
        QTest::newRow("unknown field") << "p. {pag}"
                                       << "unknown field \"{pag}\" at character 4";
        QTest::newRow("left open") << "Page {page"
                                   << "\"{\" at character 6 is not closed";
        QTest::newRow("lone closing") << "x}"
                                      << "\"}\" at character 2 has no \"{\"";
        QTest::newRow("empty") << ""
                               << "empty";
    }
    void aBadPatternHoldsOk() {
        QFETCH(QString, pattern);
        QFETCH(QString, why);
        qs::Book book = twoSources();
        book.options.stamp.pattern = "{page}";
        PageNumbersDlg dialog(book, {});
        QPushButton *ok = button(&dialog, QDialogButtonBox::Ok);
        patternEdit(&dialog)->setText(pattern);
        QVERIFY(!ok->isEnabled());
        QVERIFY2(exampleOf(&dialog).contains(why), qPrintable(exampleOf(&dialog)));
        QVERIFY(exampleOf(&dialog).contains(QString("\"%1\"").arg(pattern)));
        part<QCheckBox>(&dialog, "CheckBoxNumberPages")->setChecked(false);
        QVERIFY(ok->isEnabled());
        part<QCheckBox>(&dialog, "CheckBoxNumberPages")->setChecked(true);
        QVERIFY(!ok->isEnabled() || pattern.isEmpty()); // an empty one is offered "{page}"
        patternEdit(&dialog)->setText("{page}");
        QVERIFY(ok->isEnabled());
        // Rows not counted yet stand for a page each.
        QCOMPARE(exampleOf(&dialog), QString("Page 1: \"1\"\nPage 2: \"2\""));
    }

    // The window hands the dialog the pages it has counted, page ranges applied.
    void theExampleUsesTheCountedPages() {
        const QString tiff = env.writeFile(
            "work/scan.tiff", miniimages::tiff({{40, 50}, {40, 50}, {40, 50}, {40, 50}}, 72));
        const QString png = env.writeFile("work/photo.png", miniimages::png(20, 20, false));
        window->addSourceFiles({tiff, png});
        auto *list = sourceListOf(window.get());
        QTRY_COMPARE(cellText(list, 0, 4), QString("4"));
        QTRY_COMPARE(cellText(list, 1, 4), QString("1"));
        qobject_cast<BookModel *>(list->model())->setPages(0, "2-3");
        inDialog(
            [](PageNumbersDlg *d) {
                part<QCheckBox>(d, "CheckBoxNumberPages")->setChecked(true);
                patternEdit(d)->setText("{page}/{total} {source}");
                QCOMPARE(exampleOf(d), QString("Page 1: \"1/3 scan\"\nPage 2: \"2/3 scan\"\n"
                                               "Page 3: \"3/3 photo\""));
            },
            false);
    }
    // With large text on a small screen (this test's screen is 800 by 600), the dialog fits
    // the screen and every wrapped help text shows whole: no label is given less height
    // than its lines need.
    void helpTextsShowWholeAtLargeText() {
        const QFont before = QApplication::font();
        QFont large = before;
        large.setPointSizeF(before.pointSizeF() * 1.5);
        QApplication::setFont(large);
        const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
        {
            PageNumbersDlg dialog(qs::Book{}, {3, 4});
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QVERIFY(dialog.height() <= dialog.screen()->availableGeometry().height());
            for (QLabel *label : dialog.findChildren<QLabel *>()) {
                if (!label->wordWrap() || label->isHidden() || label->text().isEmpty())
                    continue;
                QVERIFY2(label->height() >= label->heightForWidth(label->width()),
                         qPrintable(QString("%1: %2 < %3")
                                        .arg(label->objectName())
                                        .arg(label->height())
                                        .arg(label->heightForWidth(label->width()))));
            }
        }
    }
};

QTEST_MAIN(TestPageNumbers)
#include "tst_pagenumbers.moc"
