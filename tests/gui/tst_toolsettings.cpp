/*
 * Drives the tool settings dialog through its setters and through clicks and keys on its controls,
 * which child() finds by object name. ScriptedPrompts takes the place of message boxes and file
 * choosers: it supplies prepared answers and records what was asked, so a test can compare the
 * messages afterwards. TestEnv supplies a work folder in which pathOf() makes the paths that OK is
 * to accept or refuse. The tests cover layout in two languages, the link between radio buttons and
 * path rows, the checks behind OK, and the buttons that fill in paths.
 */
#include "gui/common/Translations.h"
#include "gui/dialogs/FileNameEdit.h"
#include "gui/dialogs/toolsetting.h"

#include "support/ScriptedPrompts.h"
#include "support/TestEnv.h"

#include <QtTest>
#include <QtWidgets>

namespace {

// Written as caption, bar, text, the form in which prompts.messages() returns a message. The
// caption is the same for all three, so only the text tells which path was refused.
const QString kBadPdftk = "Bad path|The path of pdftk is invalid.";
const QString kBadMuPdf = "Bad path|The path of quiresmith-mupdf is invalid.";
const QString kBadBeCy = "Bad path|The path of the bookmark tool (quiresmith-outline) is invalid.";

// Never returns null, so callers use the result directly. A control of another type counts as
// missing too, because findChild matches type and name. qFatal ends the whole program; QVERIFY
// would not compile here, as it returns without a value.
template <typename Widget> Widget *child(const QWidget &dialog, const QString &name) {
    auto *widget = dialog.findChild<Widget *>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

// A path of the given kind: "file" exists, "folder" is a folder, "missing" is not there,
// "" is empty.
QString pathOf(const TestEnv &env, const QString &kind, const QString &name) {
    if (kind == "file")
        return env.writeScript(name, "exit 0\n");
    if (kind == "folder") {
        QDir(env.work()).mkpath(name);
        return env.work() + "/" + name;
    }
    // An unknown kind also ends up as the empty path, so a misspelt word in a table row behaves
    // like "".
    return kind == "missing" ? env.work() + "/" + name : QString();
}

// One answer for label and field together: if they differ there is no meaningful result, so the
// run is ended. Works before the dialog is shown, since being enabled does not depend on being
// visible.
bool rowEnabled(const QWidget &dialog, const QString &label, const QString &edit) {
    const bool labelOn = child<QLabel>(dialog, label)->isEnabled();
    const bool editOn = child<FileNameEdit>(dialog, edit)->isEnabled();
    if (labelOn != editOn)
        qFatal("%s and %s disagree", qPrintable(label), qPrintable(edit));
    return editOn;
}

} // namespace

// Has no members: every test, and every row of a table, builds its own prompts and dialog, so a
// test can be run alone by name.
class TestToolSettings : public QObject {
    Q_OBJECT
private slots:
    // The labels name the programs as installed here; in English and in German every
    // control shows whole, and the four path fields line up under one another.
    void controlsAndCaptions_data() {
        QTest::addColumn<QLocale>("locale");
        // The window title comes first, then one caption for each entry of names in
        // controlsAndCaptions, in the same order. A control added to one list needs its place in
        // the other.
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("English") << QLocale::c()
                                 << QStringList{"Executors Settings",
                                                "Assembler",
                                                "Use &pdftk as assembler",
                                                "Pa&th of pdftk:",
                                                "Use &MuPDFTool as assembler",
                                                "Path of &quiresmith-mupdf:",
                                                "Bookmarks and Images",
                                                "Path of the &bookmark tool (quiresmith-outline):",
                                                "Path of &img2pdf (for images):",
                                                "&Find Tools",
                                                "OK",
                                                "Cancel"};
        // An empty list skips the comparison of texts; the German row checks only sizes and
        // positions.
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << QStringList();
    }
    void controlsAndCaptions() {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, captions);
        // Declared before the dialog so that the translated texts are in place while its controls
        // are built, and so that it outlives them.
        const Translations translations(locale, QS_BIN_DIR "/translations");
        ScriptedPrompts prompts;
        // Must also come before the dialog: locals are destroyed in reverse order, so the dialog
        // leaves its parent first. The other way round, the owner would delete a child that lives
        // on the stack.
        QWidget owner;
        TDialogToolsSettings dialog(prompts, &owner);
        QCOMPARE(dialog.parentWidget(), &owner); // kept above its owner
        // As tall as its rows, and wider at will for long paths.
        QCOMPARE(dialog.minimumHeight(), dialog.maximumHeight());
        QVERIFY(dialog.maximumWidth() > dialog.minimumWidth());
        QVERIFY(dialog.width() >= 577 && dialog.height() >= 325);

        const QStringList names{"GroupboxAssembler",
                                "RadioButtonUsePdftk",
                                "LabelPathPdftk",
                                "RadioButtonUseMuPdfTool",
                                "LabelPathMuPDFTool",
                                "GroupboxOtherTools",
                                "LabelPathBeCyPDFMetaEdit",
                                "LabelPathImg2pdf",
                                "ButtonFindTools",
                                "ButtonOk",
                                "Button1"};
        // Taking the title off the front lines the two lists up: twelve captions become eleven,
        // and captions[0], "Assembler", now belongs to names[0], "GroupboxAssembler".
        if (!captions.isEmpty())
            QCOMPARE(dialog.windowTitle(), captions.takeFirst());
        dialog.show();
        // The layout gives the controls their final sizes when the dialog is shown, so geometry is
        // measured only from here on.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (qsizetype i = 0; i < names.size(); ++i) {
            QWidget *widget = child<QWidget>(dialog, names[i]);
            // A group box keeps its caption in "title", the labels and buttons in "text". Reading
            // it as a property by name lets one loop serve them all.
            const char *property = qobject_cast<QGroupBox *>(widget) ? "title" : "text";
            if (!captions.isEmpty())
                QCOMPARE(widget->property(property).toString(), captions[i]);
            // Nothing cut off: each control gets at least the room it asks for, inside the
            // dialog.
            QVERIFY2(widget->width() >= widget->sizeHint().width(), qPrintable(names[i]));
            // A widget's own position is relative to its parent, which may be a group box, so it
            // is mapped to the dialog before the two are compared.
            const QRect inDialog(widget->mapTo(&dialog, QPoint(0, 0)), widget->size());
            QVERIFY2(dialog.rect().contains(inDialog), qPrintable(names[i]));
        }
        QList<QRect> fields;
        for (const QString name : {"FileNameEditPdftk", "FileNameEditMuPDFTool",
                                   "FileNameEditBeCyPDFMetaEdit", "FileNameEditImg2pdf"}) {
            auto *edit = child<FileNameEdit>(dialog, name);
            QVERIFY(edit->findChild<QLineEdit *>()->width() > 150);
            QVERIFY(edit->findChild<QToolButton *>("BrowseButton")->isVisible());
            fields.append(QRect(edit->mapTo(&dialog, QPoint(0, 0)), edit->size()));
        }
        // Both edges are compared with those of the first field; equal left edges alone would let
        // the widths differ.
        for (const QRect &field : fields)
            QVERIFY2(field.left() == fields.first().left() &&
                         field.right() == fields.first().right(),
                     qPrintable(QString("%1-%2 against %3-%4")
                                    .arg(field.left())
                                    .arg(field.right())
                                    .arg(fields.first().left())
                                    .arg(fields.first().right())));
        QVERIFY(child<QPushButton>(dialog, "ButtonOk")->isDefault());
        // Top to bottom as listed, OK left of Cancel.
        const auto top = [&](const char *name) {
            return child<QWidget>(dialog, name)->mapTo(&dialog, QPoint(0, 0));
        };
        QVERIFY(top("RadioButtonUsePdftk").y() < top("FileNameEditPdftk").y());
        QVERIFY(top("FileNameEditPdftk").y() < top("RadioButtonUseMuPdfTool").y());
        QVERIFY(top("RadioButtonUseMuPdfTool").y() < top("FileNameEditMuPDFTool").y());
        QVERIFY(top("FileNameEditMuPDFTool").y() < top("FileNameEditBeCyPDFMetaEdit").y());
        QVERIFY(top("FileNameEditBeCyPDFMetaEdit").y() < top("FileNameEditImg2pdf").y());
        QVERIFY(top("FileNameEditImg2pdf").y() < top("ButtonOk").y());
        QVERIFY(top("ButtonOk").x() < top("Button1").x());
        QVERIFY(top("ButtonFindTools").x() < top("ButtonOk").x());
        // The path row is indented under the radio button it belongs to.
        QVERIFY(top("LabelPathPdftk").x() > top("RadioButtonUsePdftk").x());
    }

    void rowsFollowTheRadioButtons_data() {
        QTest::addColumn<bool>("usePdftk");
        QTest::addColumn<bool>("useMuPdfTool");
        QTest::newRow("as created") << true << false;
        QTest::newRow("MuPDFTool") << false << true;
        // Both off is a state of its own. Qt's radio buttons are exclusive by default, and the
        // checked one of such a group ignores setChecked(false), so the setters have to make this
        // state reachable.
        QTest::newRow("neither") << false << false;
    }
    void rowsFollowTheRadioButtons() {
        QFETCH(bool, usePdftk);
        QFETCH(bool, useMuPdfTool);
        ScriptedPrompts prompts;
        TDialogToolsSettings dialog(prompts);
        dialog.setPdftkPath("/p");
        dialog.setMuPdfToolPath("/m");
        // The order matters for what is tested: in the first row the second call passes false and
        // must leave pdftk chosen.
        dialog.setUsePdftk(usePdftk);
        dialog.setUseMuPdfTool(useMuPdfTool);
        QCOMPARE(dialog.usePdftk(), usePdftk);
        QCOMPARE(dialog.useMuPdfTool(), useMuPdfTool);
        QCOMPARE(rowEnabled(dialog, "LabelPathPdftk", "FileNameEditPdftk"), usePdftk);
        QCOMPARE(rowEnabled(dialog, "LabelPathMuPDFTool", "FileNameEditMuPDFTool"), useMuPdfTool);
        // The bookmark tool is needed with either assembler, so its row stays enabled in all three
        // rows.
        QVERIFY(rowEnabled(dialog, "LabelPathBeCyPDFMetaEdit", "FileNameEditBeCyPDFMetaEdit"));
        // A disabled row keeps its text for the caller.
        QCOMPARE(dialog.pdftkPath(), QString("/p"));
        QCOMPARE(dialog.muPdfToolPath(), QString("/m"));
    }

    void userSwitchesTheAssembler() {
        ScriptedPrompts prompts;
        TDialogToolsSettings dialog(prompts);
        dialog.setUsePdftk(false); // both off, as a stored setting may leave them
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto *muPdf = child<QRadioButton>(dialog, "RadioButtonUseMuPdfTool");
        auto *pdftk = child<QRadioButton>(dialog, "RadioButtonUsePdftk");
        // From both off, the first click has to choose one. The click on the other button further
        // down then has to clear it again, which shows that the two are still exclusive after the
        // setter has unchecked one.
        muPdf->click();
        QVERIFY(dialog.useMuPdfTool() && !dialog.usePdftk());
        QVERIFY(rowEnabled(dialog, "LabelPathMuPDFTool", "FileNameEditMuPDFTool"));
        pdftk->click();
        QVERIFY(dialog.usePdftk() && !dialog.useMuPdfTool());
        QVERIFY(rowEnabled(dialog, "LabelPathPdftk", "FileNameEditPdftk"));
        QVERIFY(!rowEnabled(dialog, "LabelPathMuPDFTool", "FileNameEditMuPDFTool"));
        pdftk->click(); // a click on the checked one keeps it
        QVERIFY(dialog.usePdftk());
    }

    // OK checks the path of the chosen assembler, then that of the bookmark tool, and stops at the
    // first bad one. The path of an assembler that is not chosen is ignored. The pdftk, muPdf and
    // beCy columns hold kinds for pathOf(), not paths.
    void okChecksInOrder_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("pdftk");
        QTest::addColumn<QString>("muPdf");
        QTest::addColumn<QString>("beCy");
        QTest::addColumn<QString>("message"); // empty: OK accepted
        QTest::addColumn<QString>("focused");
        // Both paths that count are missing here, yet only the pdftk message is expected.
        QTest::newRow("pdftk and BeCy wrong: pdftk first")
            << "pdftk"
            << "missing"
            << "file"
            << "missing" << kBadPdftk << "FileNameEditPdftk";
        // A folder exists but is no program, so a test for mere existence would not be enough.
        QTest::newRow("pdftk a folder") << "pdftk"
                                        << "folder"
                                        << ""
                                        << "file" << kBadPdftk << "FileNameEditPdftk";
        QTest::newRow("pdftk fine, BeCy empty") << "pdftk"
                                                << "file"
                                                << ""
                                                << "" << kBadBeCy << "FileNameEditBeCyPDFMetaEdit";
        QTest::newRow("MuPDFTool missing, BeCy missing")
            << "mupdf"
            << "file"
            << "missing"
            << "missing" << kBadMuPdf << "FileNameEditMuPDFTool";
        QTest::newRow("BeCy a folder") << "mupdf"
                                       << ""
                                       << "file"
                                       << "folder" << kBadBeCy << "FileNameEditBeCyPDFMetaEdit";
        QTest::newRow("neither chosen, BeCy empty")
            << "neither"
            << "file"
            << "file"
            << "" << kBadBeCy << "FileNameEditBeCyPDFMetaEdit";
        QTest::newRow("MuPDFTool with empty pdftk") << "mupdf"
                                                    << ""
                                                    << "file"
                                                    << "file"
                                                    << ""
                                                    << "";
        QTest::newRow("pdftk with a wrong MuPDFTool") << "pdftk"
                                                      << "file"
                                                      << "missing"
                                                      << "file"
                                                      << ""
                                                      << "";
        // With neither chosen, the missing pdftk and the empty MuPDFTool path are both skipped;
        // the bookmark tool is a file, so OK accepts.
        QTest::newRow("neither chosen, only BeCy") << "neither"
                                                   << "missing"
                                                   << ""
                                                   << "file"
                                                   << ""
                                                   << "";
    }
    void okChecksInOrder() {
        QFETCH(QString, chosen);
        QFETCH(QString, pdftk);
        QFETCH(QString, muPdf);
        QFETCH(QString, beCy);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        TestEnv env;
        ScriptedPrompts prompts;
        TDialogToolsSettings dialog(prompts);
        // "neither" matches none of the two comparisons, so both are switched off.
        dialog.setUsePdftk(chosen == "pdftk");
        dialog.setUseMuPdfTool(chosen == "mupdf");
        dialog.setPdftkPath(pathOf(env, pdftk, "pdftk"));
        // The space and the letter outside ASCII must not make a good path fail the check.
        dialog.setMuPdfToolPath(pathOf(env, muPdf, "m\u00fcpdf tool"));
        dialog.setBeCyPdfMetaEditPath(pathOf(env, beCy, "becy"));
        dialog.show();
        // Waits for the window to be active, not just shown: QApplication::focusWidget() is null
        // while no window of the program is active.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        // The focus starts away from the path fields, so finding it in one of them after the click
        // is the work of OK.
        child<QPushButton>(dialog, "Button1")->setFocus();

        QTest::mouseClick(child<QPushButton>(dialog, "ButtonOk"), Qt::LeftButton);

        // Acceptance means silence as well: no message was shown, and the dialog has closed
        // itself.
        if (message.isEmpty()) {
            QVERIFY(prompts.asked.isEmpty());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
            QVERIFY(!dialog.isVisible());
            return;
        }
        QCOMPARE(prompts.messages(), QStringList{message});
        QCOMPARE(prompts.asked[0].icon, qs::MessageIcon::Stop);
        QCOMPARE(prompts.asked[0].buttons, qs::MessageButtons::Ok);
        QVERIFY(dialog.isVisible());
        // The keyboard focus sits in the line edit inside the FileNameEdit, not in the outer
        // widget. It is waited for, as a change of focus may need the event loop.
        QTRY_COMPARE(QApplication::focusWidget(),
                     child<FileNameEdit>(dialog, focused)->findChild<QLineEdit *>());
    }

    // Three clicks on one dialog give two messages. The first finds no pdftk; once that is mended,
    // the second reaches the empty bookmark tool path; with both in place, the third accepts. A
    // refusal must therefore leave the dialog ready for another try.
    void eachOkNamesTheNextProblem() {
        TestEnv env;
        ScriptedPrompts prompts;
        TDialogToolsSettings dialog(prompts);
        dialog.setPdftkPath(env.work() + "/nothing");
        dialog.show();
        auto *ok = child<QPushButton>(dialog, "ButtonOk");
        QTest::mouseClick(ok, Qt::LeftButton);
        dialog.setPdftkPath(pathOf(env, "file", "pdftk"));
        QTest::mouseClick(ok, Qt::LeftButton);
        dialog.setBeCyPdfMetaEditPath(pathOf(env, "file", "becy"));
        QVERIFY(dialog.isVisible());
        QTest::mouseClick(ok, Qt::LeftButton);
        // The extra parentheses keep the comma inside the braces from being read as one between
        // macro arguments.
        QCOMPARE(prompts.messages(), (QStringList{kBadPdftk, kBadBeCy}));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void enterPressesOkAndCancelChangesNothing() {
        ScriptedPrompts prompts;
        TDialogToolsSettings dialog(prompts);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        child<FileNameEdit>(dialog, "FileNameEditBeCyPDFMetaEdit")->setFocus();
        // The key goes to whatever widget inside the FileNameEdit took the focus, and Return must
        // travel on from there to the default button. No path has been set, and a new dialog has
        // pdftk chosen, so the pdftk message proves that OK was pressed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(prompts.messages(), QStringList{kBadPdftk});
        QTest::mouseClick(child<QPushButton>(dialog, "Button1"), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(!dialog.isVisible());
        // Still the one message from OK: Cancel closes the dialog without checking the paths,
        // though they are as bad as before.
        QCOMPARE(prompts.messages().size(), 1);
    }

    // Only what is found replaces a field; the rest stays as typed.
    void findToolsFillsTheFieldsWithTheToolsFound() {
        TestEnv env;
        const QString pathDir = env.work() + "/path";
        const QString pdftk = env.writeScript("path/pdftk", "exit 0\n");
        const QString outline = env.writeScript("path/quiresmith-outline", "exit 0\n");
        // Replaces PATH instead of adding to it, so tools installed in the usual folders cannot be
        // picked up. Only pdftk and quiresmith-outline exist in the new folder, which is why the
        // MuPDFTool field has to keep its typed path.
        qputenv("PATH", pathDir.toLocal8Bit());
        ScriptedPrompts prompts;
        TDialogToolsSettings dialog(prompts);
        dialog.setPdftkPath("/typed/pdftk");
        dialog.setMuPdfToolPath("/typed/mupdf");
        dialog.setUsePdftk(false); // a disabled row is filled too
        child<QPushButton>(dialog, "ButtonFindTools")->click();
        QCOMPARE(dialog.pdftkPath(), pdftk);
        QCOMPARE(dialog.muPdfToolPath(), QString("/typed/mupdf"));
        QCOMPARE(dialog.beCyPdfMetaEditPath(), outline);
        QVERIFY(prompts.asked.isEmpty());
        // Finding tools only fills in fields; accepting them is still up to the user.
        QVERIFY(dialog.result() != QDialog::Accepted);
    }

    void browsePutsTheChosenFileInTheField() {
        ScriptedPrompts prompts;
        // One answer for each click on Browse. The first holds two files, of which the field takes
        // only the first; the second is empty, which stands for a cancelled chooser and must leave
        // the field alone.
        prompts.openAnswers = {{"/opt/tools/becy", "/other"}, {}};
        TDialogToolsSettings dialog(prompts);
        dialog.setBeCyPdfMetaEditPath("/old");
        auto *edit = child<FileNameEdit>(dialog, "FileNameEditBeCyPDFMetaEdit");
        edit->findChild<QToolButton *>("BrowseButton")->click();
        QCOMPARE(dialog.beCyPdfMetaEditPath(), QString("/opt/tools/becy"));
        edit->findChild<QToolButton *>("BrowseButton")->click(); // cancelled
        QCOMPARE(dialog.beCyPdfMetaEditPath(), QString("/opt/tools/becy"));
        const auto asked = prompts.of("openFiles");
        QCOMPARE(asked.size(), 2);
        QCOMPARE(asked[0].caption, QString());
        // The field held "/old" at this first click, but the chooser is not given it as a starting
        // folder.
        QCOMPARE(asked[0].folder, QString());
        QCOMPARE(asked[0].text, QString()); // no filter
    }
};

// Real widgets are shown here, so unlike a guiless test this one needs a full application and a
// platform to show them on.
QTEST_MAIN(TestToolSettings)
#include "tst_toolsettings.moc"
