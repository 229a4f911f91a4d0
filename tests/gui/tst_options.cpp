/*
 * Drives the main window's options and tool paths through its settings file, menus and Executors
 * Settings dialog. A test typically writes a settings file or puts scripts on a private PATH,
 * builds a window, and compares the note, the menu checks, the Run button and the bytes left on
 * disk. The settings file and the PATH folder are shared by the tests, so both must be prepared
 * before the window is constructed, and they are reset ahead of each test and data row.
 */
#include "ScriptedPrompts.h"
#include "TestEnv.h"
#include "core/platform/Folders.h"
#include "gui/dialogs/toolsetting.h"
#include "gui/window/Main.h"

#include "ListRows.h"
#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

namespace {
// Compared byte for byte, so key order and CRLF endings are part of the expectation. Assembler=1
// is the pdftk choice and 2 the MuPDF one.
const QByteArray kFirstStartFile = "[Options]\r\nFileNameAsBookmark=1\r\nPageModeAsBookmark=1\r\n"
                                   "OpenResult=1\r\nStayOnTop=0\r\nAssembler=1\r\n";
// Replaces the per-tool lines when none of the tools is there; it is never combined with them.
const QString kGeneral = "NOTE:\r\nThe Path of each task's executor must be given (by "
                         "'Options->Executors settings') before running.";
// Starts with its own line break so that it can be appended to "NOTE:". When both lines are due,
// this one comes before the pdftk line.
const QString kBeCyLine = "\r\nThe Path of BeCyPDFMetaEdit.exe must be given (by "
                          "'Options->Executors settings') before running.";
const QString kPdftkLine = "\r\nThe Path of pdftk.exe must be given (by "
                           "'Options->Executors settings') before running.";
} // namespace

class TestOptions : public QObject {
    Q_OBJECT
    TestEnv env;
    // Outlives the windows built from it, so a test can still read the recorded messages after
    // closing one.
    ScriptedPrompts prompts;

    // The program name serves twice, as the folder and as the file's base name.
    QString settingsFile() const {
        return env.configHome() + "/" + qs::programName() + "/" + qs::programName() + ".cfg";
    }
    // Opened without text mode, so CRLF reaches the disk unchanged, and an existing file is
    // replaced. A failed QVERIFY leaves only this helper: the test is marked failed, but the
    // caller runs on.
    void writeSettings(const QByteArray &content) {
        QDir().mkpath(QFileInfo(settingsFile()).absolutePath());
        QFile file(settingsFile());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    // A file that cannot be opened reads as empty, so a missing file and an empty one look the
    // same here.
    QByteArray readSettings() const {
        QFile file(settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The file without the [Window] section that a close appends (place, size, widths).
    QByteArray settingsLeftAside() const {
        const QByteArray file = readSettings();
        // The match starts at the blank line before the section, so the last line ahead of it
        // keeps its own CRLF. Without a [Window] section the whole file is returned.
        const qsizetype at = file.indexOf("\r\n[Window]\r\n");
        return at < 0 ? file : file.left(at);
    }
    // Creates a script that just succeeds and returns its path. Its folder is not on PATH, so a
    // window knows this tool only through a saved path or the dialog.
    QString tool(const QString &name) const { return env.writeScript("tools/" + name, "exit 0\n"); }
    // The only folder on PATH: the tests put there what the window is to find. The
    // window's own folder (the tests') holds none of our tools.
    QString pathDir() const { return env.work() + "/path"; }
    QString onPath(const QString &name) const {
        return env.writeScript("path/" + name, "exit 0\n");
    }
    void
    putOnPath(const QString &which) const { // p pdftk, m quiresmith-mupdf, b quiresmith-outline
        // Emptied first, so that a tool from an earlier call cannot be found again. PATH itself
        // stays the same; only the folder's content changes.
        QDir(pathDir()).removeRecursively();
        QDir().mkpath(pathDir());
        if (which.contains('p'))
            onPath("pdftk");
        if (which.contains('m'))
            onPath("quiresmith-mupdf");
        if (which.contains('b'))
            onPath("quiresmith-outline");
    }
    // The window accepts paths that need not exist. Two sources and a selected row leave the tools
    // as the deciding factor for Run.
    static void addTwoSources(TFormMain &w) {
        w.AddSourceFile("/s/a.pdf");
        w.AddSourceFile("/s/b.pdf");
        selectRow(w.findChild<QTreeView *>("ListView"), 0);
    }
    static bool runEnabled(TFormMain &w) {
        return w.findChild<QPushButton *>("ButtonRun")->isEnabled();
    }
    // Answers the Executors Settings dialog when it opens.
    template <typename Answer> static void whenDialogOpens(Answer answer) {
        // Must be queued before the action that opens the dialog is triggered: trigger() blocks in
        // the dialog's own event loop, and that loop fires this timer. The answer has to close the
        // dialog, or trigger() never returns. As it runs while the caller is still blocked, it may
        // capture the test's locals by reference.
        QTimer::singleShot(0, [answer] {
            auto *dialog = qobject_cast<TDialogToolsSettings *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            answer(*dialog);
        });
    }
    static QAction *action(TFormMain &w, const char *name) { return w.findChild<QAction *>(name); }
    // One digit per item in the order of the list. "111010" means both bookmark options on, pdftk
    // chosen, MuPDF not, open result on, stay on top off.
    static QString checks(TFormMain &w) {
        QString marks;
        for (const char *name :
             {"MenuItemFileNameAsBookMark", "MenuItemPageModeBookmark", "MenuItemUsePdftk",
              "MenuItemUseMuPDFTool", "MenuItemOpenResult", "MenuItemStayOnTop"})
            marks += action(w, name)->isChecked() ? '1' : '0';
        return marks;
    }
    // The note without its last line, the packages to install (checked on its own).
    static QString note(TFormMain &w) {
        // isHidden() is true only for an explicitly hidden panel. These windows are never shown,
        // so isVisible() would be false for a panel with a note as well.
        return w.findChild<QFrame *>("PanelInfo")->isHidden()
                   ? QString("hidden")
                   : fullNote(w).section("\r\nOn Debian, ", 0, 0);
    }
    static QString fullNote(TFormMain &w) {
        return w.findChild<QLabel *>("LabelPanelInfo")->text();
    }

private slots:
    // Runs once, before the first window exists. The folder need not be there yet, since init
    // creates it.
    void initTestCase() { qputenv("PATH", pathDir().toLocal8Bit()); }
    // Runs before each test function and each data row, so no row sees the settings, prompts or
    // found tools of the one before.
    void init() {
        prompts = ScriptedPrompts();
        QFile::remove(settingsFile());
        putOnPath("");
    }

    void firstStartWritesTheDefaults() {
        TFormMain window(prompts);
        QCOMPARE(readSettings(), kFirstStartFile);
        QCOMPARE(checks(window), QString("111010"));
        QCOMPARE(note(window), kGeneral);
        // "2" stands for the page mode option being on; switching it off gives "0".
        QCOMPARE(window.pageModeCode(), QString("2"));
        // Nothing is set up: the items that rely on an executor cannot be clicked.
        emit window.findChild<QMenu *>("TopMenuItemOptions")->aboutToShow();
        // The enabled state is brought up to date by the menu's aboutToShow, hence the emit above.
        // Three of these items are disabled although they are checked: availability does not alter
        // the stored choice.
        for (const char *name : {"MenuItemFileNameAsBookMark", "MenuItemPageModeBookmark",
                                 "MenuItemUsePdftk", "MenuItemUseMuPDFTool"})
            QVERIFY2(!action(window, name)->isEnabled(), name);
        QVERIFY(action(window, "MenuItemOpenResult")->isEnabled());
    }

    void storedValuesAreRead_data() {
        QTest::addColumn<QByteArray>("options");
        QTest::addColumn<QString>("marks");
        QTest::newRow("mupdf, on top") << QByteArray("Assembler=2\r\nStayOnTop=1\r\n") << "110111";
        // 3 and 0 are numbers that choose neither tool, so both marks are 0. The "x" below is no
        // number and falls back to the default, pdftk.
        QTest::newRow("assembler 3") << QByteArray("Assembler=3\r\n") << "110010";
        QTest::newRow("assembler 0") << QByteArray("Assembler=0\r\n") << "110010";
        QTest::newRow("assembler x") << QByteArray("Assembler=x\r\n") << "111010";
        // "10" counts as on, while "true", "yes" and an empty value count as off. That gives 0, 1,
        // then the default pdftk pair 1 and 0, then 0 and 0.
        QTest::newRow("booleans") << QByteArray(
                                         "FileNameAsBookmark=true\r\nPageModeAsBookmark=10\r\n"
                                         "OpenResult=yes\r\nStayOnTop=\r\n")
                                  << "011000";
        // Spaces around name and value and either kind of quotes are dropped: the name option
        // reads 0 and the assembler 2, and the rest keep their defaults, hence 010110.
        QTest::newRow("names in any case, quotes")
            << QByteArray(" fileNAMEasbookmark = '0' \r\nASSEMBLER=\"2\"\r\n") << "010110";
    }
    void storedValuesAreRead() {
        QFETCH(QByteArray, options);
        QFETCH(QString, marks);
        writeSettings("[options]\r\n" + options);
        TFormMain window(prompts);
        QCOMPARE(checks(window), marks);
        // Stay on top is the last mark, so the same string also predicts the window flag.
        QCOMPARE(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint), marks.endsWith('1'));
        QCOMPARE(readSettings(), "[options]\r\n" + options); // the section exists: nothing written
    }

    // Saving must keep what the program does not know: the comment, the Colour key and the [Extra]
    // section. Missing options are added at the end of [Options], after the user's own lines, and
    // Assembler=3 is not corrected.
    void handEditedFileSurvivesLoadAndSave() {
        const QByteArray original = "; my notes\r\n[Options]\r\nAssembler=3\r\nColour=blue\r\n"
                                    "\r\n[Extra]\r\nkey=value\r\n";
        writeSettings(original);
        {
            // The inner scope destroys the first window, so the later one starts from the saved
            // file alone.
            TFormMain window(prompts);
            window.close();
        }
        QVERIFY(readSettings().contains("\r\n[Window]\r\nGeometry="));
        QCOMPARE(settingsLeftAside(), QByteArray("; my notes\r\n\r\n[Options]\r\nAssembler=3\r\n"
                                                 "Colour=blue\r\nFileNameAsBookmark=1\r\n"
                                                 "PageModeAsBookmark=1\r\nOpenResult=1\r\n"
                                                 "StayOnTop=0\r\n\r\n[Extra]\r\nkey=value\r\n"));
        TFormMain again(prompts);
        QCOMPARE(checks(again), QString("110010"));
    }

    // The defaults are written when the [Options] section is missing, not only when the file is.
    // They go after a blank line, and the saved path stays as it was.
    void pathsOnlyFileGetsTheDefaultsAtStart() {
        const QString pdftk = tool("pdftk");
        writeSettings("[Paths]\r\npdftk=" + pdftk.toUtf8() + "\r\n");
        TFormMain window(prompts);
        QCOMPARE(readSettings(),
                 "[Paths]\r\npdftk=" + pdftk.toUtf8() + "\r\n\r\n" + kFirstStartFile);
        QCOMPARE(window.toolPaths().pdftk, pdftk);
    }

    void notes_data() {
        QTest::addColumn<QString>("present"); // which tools exist: b=BeCy, p=pdftk, m=MuPDF
        QTest::addColumn<int>("assembler");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << "" << 1 << kGeneral;
        QTest::newRow("only bookmark tool") << "b" << 1 << "NOTE:" + kPdftkLine;
        // MuPDF is there but not chosen, so it does not stand in for pdftk. One present tool is
        // enough to replace the general text with the lines for what is missing.
        QTest::newRow("only mupdf, pdftk chosen") << "m" << 1 << "NOTE:" + kBeCyLine + kPdftkLine;
        QTest::newRow("all for pdftk") << "bp" << 1 << "hidden";
        QTest::newRow("mupdf chosen, missing")
            << "bp" << 2
            << "NOTE:\r\nThe Path of MuPDFTool.exe must be given (by 'Options->Executors "
               "settings') before running.";
        // Without a chosen assembler only the bookmark tool is needed, so the absent pdftk is not
        // asked for.
        QTest::newRow("no assembler chosen") << "b" << 3 << "hidden";
    }
    void notes() {
        QFETCH(QString, present);
        QFETCH(int, assembler);
        QFETCH(QString, expected);
        // A path that is set but names nothing, which must count as a missing tool.
        const QString missing = env.work() + "/missing";
        // The first arg() fills %1. The three paths then go in through a single call, so a percent
        // sign inside one path is not taken for another placeholder.
        writeSettings(QString("[Options]\r\nAssembler=%1\r\n[Paths]\r\npdftk=%2\r\n"
                              "MuPDFTool=%3\r\nBeCyPDFMetaEdit=%4\r\n")
                          .arg(assembler)
                          .arg(present.contains('p') ? tool("pdftk") : missing,
                               present.contains('m') ? tool("mutool") : missing,
                               present.contains('b') ? tool("outline") : missing)
                          .toUtf8());
        TFormMain window(prompts);
        QCOMPARE(note(window), expected);
        // The note and toolsReady() must agree: the note is hidden exactly when the tools suffice.
        QCOMPARE(window.toolsReady(), expected == "hidden");
    }

    // Tools found on PATH count as set ones, and the file stays as a first start writes it.
    void foundToolsNeedNoSettings_data() {
        QTest::addColumn<QString>("found"); // p pdftk, m quiresmith-mupdf, b quiresmith-outline
        QTest::addColumn<int>("assembler");
        QTest::addColumn<QString>("expected");
        QTest::newRow("all found") << "pmb" << 1 << "hidden";
        QTest::newRow("pdftk and outline found") << "pb" << 1 << "hidden";
        QTest::newRow("outline not found") << "pm" << 1 << "NOTE:" + kBeCyLine;
        QTest::newRow("mupdf chosen, not found")
            << "pb" << 2
            << "NOTE:\r\nThe Path of MuPDFTool.exe must be given (by 'Options->Executors "
               "settings') before running.";
        QTest::newRow("nothing found") << "" << 1 << kGeneral;
    }
    void foundToolsNeedNoSettings() {
        QFETCH(QString, found);
        QFETCH(int, assembler);
        QFETCH(QString, expected);
        putOnPath(found);
        // For assembler 1 no file is prepared and the window writes this content itself. For 2 the
        // file is written beforehand with all the options present, so the window has nothing to
        // add and the comparisons below hold in both cases.
        const QByteArray file = assembler == 1 ? kFirstStartFile
                                               : QString("[Options]\r\nFileNameAsBookmark=1\r\n"
                                                         "PageModeAsBookmark=1\r\nOpenResult=1\r\n"
                                                         "StayOnTop=0\r\nAssembler=%1\r\n")
                                                     .arg(assembler)
                                                     .toUtf8();
        if (assembler != 1)
            writeSettings(file);
        TFormMain window(prompts);
        QCOMPARE(note(window), expected);
        QCOMPARE(window.toolsReady(), expected == "hidden");
        addTwoSources(window);
        // The two sources are in the list by now, so a disabled Run can be put down to the missing
        // tools.
        QCOMPARE(runEnabled(window), expected == "hidden");
        if (found.contains('p'))
            QCOMPARE(window.toolPaths().pdftk, pathDir() + "/pdftk");
        // The menu items follow found tools as they follow set ones.
        emit window.findChild<QMenu *>("TopMenuItemOptions")->aboutToShow();
        // Availability is separate from choice: with "pb" and assembler 2 the MuPDF item is
        // disabled although it is the chosen one.
        QCOMPARE(action(window, "MenuItemUsePdftk")->isEnabled(), found.contains('p'));
        QCOMPARE(action(window, "MenuItemUseMuPDFTool")->isEnabled(), found.contains('m'));
        QCOMPARE(action(window, "MenuItemFileNameAsBookMark")->isEnabled(), found.contains('b'));
        QCOMPARE(readSettings(), file);
        window.close();
        QCOMPARE(settingsLeftAside(), file); // found paths are never written
    }

    // A saved path wins over the found tool, even once it names nothing.
    void savedPathWinsOverTheFoundOne_data() {
        QTest::addColumn<bool>("savedExists");
        QTest::newRow("saved tool there") << true;
        QTest::newRow("saved tool gone") << false;
    }
    void savedPathWinsOverTheFoundOne() {
        QFETCH(bool, savedExists);
        putOnPath("pmb");
        // The "gone" folder is never created, so the saved path points at nothing while a working
        // pdftk is on PATH.
        const QString saved = savedExists ? tool("pdftk") : env.work() + "/gone/pdftk";
        writeSettings("[Paths]\r\npdftk=" + saved.toUtf8() + "\r\n");
        TFormMain window(prompts);
        QCOMPARE(window.toolPaths().pdftk, saved);
        // With the saved tool gone the window asks for pdftk and does not fall back to the found
        // one.
        QCOMPARE(note(window), savedExists ? QString("hidden") : "NOTE:" + kPdftkLine);
    }

    void choosingAnAssemblerRecomputesTheNote() {
        writeSettings(("[Paths]\r\nMuPDFTool=" + tool("mutool") + "\r\n").toUtf8());
        TFormMain window(prompts);
        // No assembler is stored, so the default pdftk applies and the MuPDF path alone satisfies
        // nothing. Choosing MuPDF below drops the pdftk line and its package, pdftk-java, and
        // leaves the bookmark tool's.
        QCOMPARE(note(window), "NOTE:" + kBeCyLine + kPdftkLine);
        QVERIFY2(fullNote(window).endsWith("sudo apt install quiresmith pdftk-java"),
                 qPrintable(fullNote(window)));
        action(window, "MenuItemUseMuPDFTool")->trigger();
        // The two assembler items exclude each other: triggering one unchecks the other.
        QVERIFY(!action(window, "MenuItemUsePdftk")->isChecked());
        QCOMPARE(note(window), "NOTE:" + kBeCyLine);
        QVERIFY2(fullNote(window).endsWith("sudo apt install quiresmith"),
                 qPrintable(fullNote(window)));
        // A click on the checked item leaves it checked.
        action(window, "MenuItemUseMuPDFTool")->trigger();
        QVERIFY(action(window, "MenuItemUseMuPDFTool")->isChecked());
    }

    // Run follows the assembler at once, both ways.
    void choosingAnAssemblerUpdatesRun() {
        // All that is missing is pdftk, the default choice, so Run starts disabled and depends on
        // the assembler alone.
        putOnPath("mb");
        TFormMain window(prompts);
        addTwoSources(window);
        QVERIFY(!runEnabled(window));
        action(window, "MenuItemUseMuPDFTool")->trigger();
        QVERIFY(runEnabled(window));
        action(window, "MenuItemUsePdftk")->trigger();
        QVERIFY(!runEnabled(window));
    }

    void executorsDialogOkSavesAndRunFollowsAtOnce() {
        const QString pdftk = tool("pdftk"), outline = tool("outline");
        TFormMain window(prompts);
        addTwoSources(window);
        QVERIFY(!runEnabled(window));
        // Set up before the trigger below, which returns only after the OK click. What follows
        // therefore sees the result of the dialog.
        whenDialogOpens([&](TDialogToolsSettings &dialog) {
            dialog.setPdftkPath(pdftk);
            dialog.setBeCyPdfMetaEditPath(outline);
            dialog.findChild<QPushButton *>("ButtonOk")->click();
        });
        action(window, "MenuItemExecutorSettings")->trigger();
        QCOMPARE(note(window), QString("hidden"));
        // The MuPDF field was left empty and gets no line, so the two stored keys are adjacent.
        QVERIFY(readSettings().contains("[Paths]\r\npdftk=" + pdftk.toUtf8() +
                                        "\r\nBeCyPDFMetaEdit=" + outline.toUtf8() + "\r\n"));
        QVERIFY2(runEnabled(window), "Run follows the tools at once");
    }

    // The dialog shows the tools found; OK stores only the fields the user changed, so an
    // unchanged one keeps following the found tool.
    void executorsDialogShowsFoundToolsAndStoresOnlyChanges() {
        putOnPath("pmb");
        const QString other = tool("pdftk");
        TFormMain window(prompts);
        whenDialogOpens([&](TDialogToolsSettings &dialog) {
            // The fields start with the found paths although nothing is saved. Only pdftk is
            // changed, so after OK the file holds that key alone.
            QCOMPARE(dialog.pdftkPath(), pathDir() + "/pdftk");
            QCOMPARE(dialog.muPdfToolPath(), pathDir() + "/quiresmith-mupdf");
            QCOMPARE(dialog.beCyPdfMetaEditPath(), pathDir() + "/quiresmith-outline");
            dialog.setPdftkPath(other);
            dialog.findChild<QPushButton *>("ButtonOk")->click();
        });
        action(window, "MenuItemExecutorSettings")->trigger();
        QCOMPARE(readSettings(),
                 kFirstStartFile + "\r\n[Paths]\r\npdftk=" + other.toUtf8() + "\r\n");
        QCOMPARE(window.toolPaths().pdftk, other);

        // "Find Tools" puts the found one back; stored, it is no path of the user's.
        whenDialogOpens([&](TDialogToolsSettings &dialog) {
            QCOMPARE(dialog.pdftkPath(), other);
            dialog.findChild<QPushButton *>("ButtonFindTools")->click();
            QCOMPARE(dialog.pdftkPath(), pathDir() + "/pdftk");
            dialog.findChild<QPushButton *>("ButtonOk")->click();
        });
        action(window, "MenuItemExecutorSettings")->trigger();
        // The key is removed because its value equals the found path again; the emptied [Paths]
        // header stays.
        QCOMPARE(readSettings(), kFirstStartFile + "\r\n[Paths]\r\n");
        QCOMPARE(window.toolPaths().pdftk, pathDir() + "/pdftk");
    }

    void executorsDialogCancelChangesNothing() {
        TFormMain window(prompts);
        const QByteArray before = readSettings();
        // The path is changed before the dialog is rejected, so the test shows that an edit is
        // dropped, not merely that an untouched dialog saves nothing.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<TDialogToolsSettings *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->setPdftkPath("/changed");
            dialog->reject();
        });
        action(window, "MenuItemExecutorSettings")->trigger();
        // Empty because nothing is saved and init left the PATH folder without tools.
        QCOMPARE(window.toolPaths().pdftk, QString());
        QCOMPARE(readSettings(), before);
    }

    void menuOptionsActAtOnceAndAreSavedAtClose() {
        TFormMain window(prompts);
        action(window, "MenuItemPageModeBookmark")->trigger();
        QCOMPARE(window.pageModeCode(), QString("0"));
        action(window, "MenuItemStayOnTop")->trigger();
        QVERIFY(window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        // Both options have already taken effect in the window, yet the file is still the one from
        // the first start.
        QCOMPARE(readSettings(), kFirstStartFile); // written only at close
        action(window, "MenuItemStayOnTop")->trigger();
        QVERIFY(!window.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        window.close();
        QVERIFY(readSettings().contains("PageModeAsBookmark=0\r\n"));
    }

    void unreadableSettingsAreReportedAndTheWindowStaysUsable() {
        // A folder of that name can be neither read nor written as a file, so loading and saving
        // both fail.
        QDir().mkpath(settingsFile()); // a folder in the file's place
        TFormMain window(prompts);
        // One message from loading, naming the path. The window still takes sources afterwards and
        // enables Sort.
        QCOMPARE(prompts.of("message").size(), 1);
        QCOMPARE(prompts.of("message")[0].caption, QString("Error"));
        QVERIFY(prompts.of("message")[0].text.contains(settingsFile()));
        window.AddSourceFile("/s/a.pdf");
        window.AddSourceFile("/s/b.pdf");
        selectRow(window.findChild<QTreeView *>("ListView"), 0);
        QVERIFY(window.findChild<QPushButton *>("ButtonSort")->isEnabled());
        window.close();
        QCOMPARE(prompts.of("message").size(), 2); // the save at close is reported too
        // Has to be removed here: init deletes the settings with QFile::remove, which does not
        // remove a folder, and later tests need the path for a file.
        QDir(settingsFile()).removeRecursively();
    }
};

// Supplies main() with a QApplication and runs the private slots in the order they are declared.
// The moc file is included below because the Q_OBJECT class lives in this source file and not in a
// header.
QTEST_MAIN(TestOptions)
#include "tst_options.moc"
