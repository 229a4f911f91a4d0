/*
 * Checks how settings are read from and written to an INI document, and what the program says
 * about the external tools those settings point to. Most tests are table-driven: a function ending
 * in _data fills rows, and the function of the same name runs once per row. The settings half
 * feeds bytes through IniDocument::parse and readSettings, or through writeSettings and serialize,
 * and compares exact bytes or whole Settings values. The tool half builds real files and folders
 * in a TestEnv, turns them into ToolPaths and checks the note, the install hint and the enabled
 * options.
 */
#include "core/settings/IniDocument.h"
#include "core/settings/Settings.h"
#include "core/settings/ToolNote.h"

#include "support/TestEnv.h"

#include <QtTest>

using qs::IniDocument;
using qs::Settings;

// Settings and OptionsEnabled are used as column types in the test tables, and QtTest keeps such
// cells as metatypes, so both have to be declared here.
Q_DECLARE_METATYPE(Settings)
Q_DECLARE_METATYPE(qs::OptionsEnabled)

namespace {

// The exact bytes expected after a first start. Key order and CRLF line ends count, because
// several rows compare against this text as it stands or build longer files from it.
const QByteArray kFirstStart("[Options]\r\n"
                             "FileNameAsBookmark=1\r\n"
                             "PageModeAsBookmark=1\r\n"
                             "OpenResult=1\r\n"
                             "StayOnTop=0\r\n"
                             "Assembler=1\r\n");

// Loads the file as a start does; `file` becomes what is on disk afterwards.
Settings loadAtStart(QByteArray &file) {
    // settingsAtStart may add lines to doc and reports that through changed. Without a change the
    // bytes in file are left as they were, so hand-written spacing such as "StayOnTop = 1"
    // survives a start even though serialize would tidy it.
    IniDocument doc = IniDocument::parse(file);
    bool changed = false;
    const Settings settings = qs::settingsAtStart(doc, changed);
    if (changed)
        file = doc.serialize();
    return settings;
}

// Changes named "field=value" as a user would make them between load and save.
void change(Settings &s, const QString &what) {
    // The text is cut at the first '=', so the value may hold further ones. "pdftk=" gives an
    // empty value, which is how a row clears a path.
    const QString field = what.section('=', 0, 0);
    const QString value = what.section('=', 1);
    if (field == "stayOnTop")
        s.stayOnTop = value == "1";
    else if (field == "assembler") {
        // Both flags are assigned together, so choosing one assembler drops the other:
        // "assembler=mupdf" on default settings turns usePdftk off and useMuPdfTool on.
        s.usePdftk = value == "pdftk";
        s.useMuPdfTool = value == "mupdf";
    } else if (field == "pdftk")
        s.paths.pdftk = value;
    else if (field == "mupdf")
        s.paths.muPdfTool = value;
    else
        qFatal("unknown change %s", qPrintable(what));
}

} // namespace

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    // Each value is expected twice because the result can depend on the key's default. The two
    // expectations differ just for the empty value and for empty quotes, which fall back to the
    // default.
    void booleans_data() {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("whenDefaultTrue");
        QTest::addColumn<bool>("whenDefaultFalse");
        QTest::newRow("1") << QByteArray("1") << true << true;
        // Text that begins with 1 counts as true here even when more follows, while words such as
        // "true" and "yes" count as false, whatever the default is.
        QTest::newRow("10") << QByteArray("10") << true << true;
        QTest::newRow("1abc") << QByteArray("1abc") << true << true;
        QTest::newRow("0") << QByteArray("0") << false << false;
        QTest::newRow("true") << QByteArray("true") << false << false;
        QTest::newRow("yes") << QByteArray("yes") << false << false;
        QTest::newRow("quoted 1") << QByteArray("\"1\"") << true << true;
        QTest::newRow("blanks around 1") << QByteArray(" \t1 ") << true << true;
        QTest::newRow("empty") << QByteArray("") << true << false;
        QTest::newRow("empty quotes") << QByteArray("''") << true << false;
    }
    void booleans() {
        QFETCH(QByteArray, value);
        QFETCH(bool, whenDefaultTrue);
        QFETCH(bool, whenDefaultFalse);
        // The same value goes into four keys at once. The first three default to true and
        // StayOnTop to false, so one row covers both kinds of default.
        const Settings s = qs::readSettings(IniDocument::parse(
            "[Options]\r\nFileNameAsBookmark=" + value + "\r\nPageModeAsBookmark=" + value +
            "\r\nOpenResult=" + value + "\r\nStayOnTop=" + value + "\r\n"));
        QCOMPARE(s.fileNameAsBookmark, whenDefaultTrue);
        QCOMPARE(s.pageModeAsBookmark, whenDefaultTrue);
        QCOMPARE(s.openResult, whenDefaultTrue);
        QCOMPARE(s.stayOnTop, whenDefaultFalse);
    }

    // Expects 1 to choose pdftk, 2 to choose MuPDFTool and other whole numbers to choose neither.
    // Text that is no whole number falls back to the default, pdftk, so "0" and "x" give different
    // results.
    void assembler_data() {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("usePdftk");
        QTest::addColumn<bool>("useMuPdfTool");
        QTest::newRow("1") << QByteArray("Assembler=1") << true << false;
        QTest::newRow("2") << QByteArray("Assembler=2") << false << true;
        QTest::newRow("0") << QByteArray("Assembler=0") << false << false;
        QTest::newRow("3") << QByteArray("Assembler=3") << false << false;
        QTest::newRow("-2") << QByteArray("Assembler=-2") << false << false;
        QTest::newRow("x") << QByteArray("Assembler=x") << true << false;
        QTest::newRow("2.0") << QByteArray("Assembler=2.0") << true << false;
        // 99999999999 does not fit in a 32-bit int, so it is treated like text that is no number
        // and not like an unknown number such as 3.
        QTest::newRow("too big") << QByteArray("Assembler=99999999999") << true << false;
        QTest::newRow("empty") << QByteArray("Assembler=") << true << false;
        // An empty line leaves a document with just the section header, so this row covers an
        // absent key, as opposed to the key without a value above.
        QTest::newRow("missing") << QByteArray() << true << false;
        QTest::newRow("any case, quoted") << QByteArray("aSSEMBLER='2'") << false << true;
    }
    void assembler() {
        QFETCH(QByteArray, line);
        QFETCH(bool, usePdftk);
        QFETCH(bool, useMuPdfTool);
        const Settings s = qs::readSettings(IniDocument::parse("[options]\r\n" + line));
        QCOMPARE(s.usePdftk, usePdftk);
        QCOMPARE(s.useMuPdfTool, useMuPdfTool);
    }

    void paths() {
        // Section and key names are matched in any case, and blanks around '=' are dropped. Quotes
        // protect the blank at the end of "/opt/mu tool ", which would otherwise be trimmed, and a
        // path without a line reads as empty.
        const Settings s = qs::readSettings(IniDocument::parse(
            "[PATHS]\r\nPDFTK = /usr/bin/pdftk\r\nmupdftool=\"/opt/mu tool \"\r\n"));
        QCOMPARE(s.paths.pdftk, QString("/usr/bin/pdftk"));
        QCOMPARE(s.paths.muPdfTool, QString("/opt/mu tool "));
        QCOMPARE(s.paths.beCyPdfMetaEdit, QString());
    }

    void firstStartFileByteForByte() {
        QByteArray file;
        // loadAtStart rewrites file through its reference, so this comparison has to run before
        // the one on the bytes. An empty file must yield plain defaults and also cause a write.
        QCOMPARE(loadAtStart(file), Settings());
        QCOMPARE(file, kFirstStart);
    }

    // Each row gives the file before the start, the user's changes, the bytes expected right after
    // the start and the bytes expected after the save at close.
    void loadAndSave_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QByteArray>("atStart");
        QTest::addColumn<QByteArray>("atClose");
        QTest::newRow("first start, then nothing changed")
            << QByteArray() << QStringList() << kFirstStart << kFirstStart;
        // Without an [Options] section the start writes the defaults, even though the file is not
        // empty. They go after the existing section, parted from it by one blank line.
        QTest::newRow("only Paths: defaults written at start after it")
            << QByteArray("[Paths]\r\npdftk=/p\r\n") << QStringList()
            << "[Paths]\r\npdftk=/p\r\n\r\n" + kFirstStart
            << "[Paths]\r\npdftk=/p\r\n\r\n" + kFirstStart;
        // This file has an [Options] section that lacks most keys, one key the settings do not
        // know, comments and a foreign section. The start must leave it alone since [Options] is
        // present.
        const QByteArray edited("; my settings\r\n"
                                "[Options]\r\n"
                                "; keep me\r\n"
                                "StayOnTop = 1\r\n"
                                "Colour=red\r\n"
                                "\r\n"
                                "[Extra]\r\n"
                                "a=b\r\n");
        // At close StayOnTop is replaced where it stands, the missing keys are added at the end of
        // [Options] in their fixed order, and [Paths] is created at the end of the file. Comments,
        // Colour and [Extra] stay.
        QTest::newRow("hand-edited: nothing at start, missing keys at close")
            << edited << QStringList{"stayOnTop=0", "pdftk=/p"} << edited
            << QByteArray("; my settings\r\n\r\n"
                          "[Options]\r\n; keep me\r\nStayOnTop=0\r\nColour=red\r\n"
                          "FileNameAsBookmark=1\r\nPageModeAsBookmark=1\r\nOpenResult=1\r\n"
                          "Assembler=1\r\n\r\n"
                          "[Extra]\r\na=b\r\n\r\n"
                          "[Paths]\r\npdftk=/p\r\n");
        const QByteArray full(kFirstStart + "\r\n[Paths]\r\npdftk=/p\r\nMuPDFTool=/m\r\n");
        // The constant is copied first because replace works in place. Clearing both paths removes
        // their lines but leaves the bare [Paths] header.
        QTest::newRow("emptied path loses its line, Paths stays")
            << full << QStringList{"pdftk=", "mupdf=", "assembler=mupdf"} << full
            << QByteArray(kFirstStart).replace("Assembler=1", "Assembler=2") + "\r\n[Paths]\r\n";
        // Assembler=3 reads as neither tool chosen. Saving that unchanged choice must leave the 3
        // in the file, while the absent keys are still added after it.
        QTest::newRow("unknown assembler number kept")
            << QByteArray("[Options]\r\nAssembler=3\r\n") << QStringList()
            << QByteArray("[Options]\r\nAssembler=3\r\n")
            << QByteArray("[Options]\r\nAssembler=3\r\nFileNameAsBookmark=1\r\n"
                          "PageModeAsBookmark=1\r\nOpenResult=1\r\nStayOnTop=0\r\n");
    }
    void loadAndSave() {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, changes);
        QFETCH(QByteArray, atStart);
        QFETCH(QByteArray, atClose);
        // loadAtStart changes file here, so the next comparison sees what a start would have left
        // on disk.
        Settings settings = loadAtStart(file);
        QCOMPARE(file, atStart);
        for (const QString &what : changes)
            change(settings, what);
        // The save works on a document parsed from the file's text, not on an empty one. That is
        // what carries comments and unknown keys over into the result.
        IniDocument onClose = IniDocument::parse(atStart);
        qs::writeSettings(settings, onClose);
        QCOMPARE(onClose.serialize(), atClose);
        // Reading the closing bytes must give back the settings in memory, so a line that was
        // removed or left out has to read as the value it stood for.
        QCOMPARE(qs::readSettings(IniDocument::parse(atClose)), settings);
    }

    void writtenSettingsReadBackTheSame_data() {
        QTest::addColumn<Settings>("settings");
        QTest::newRow("defaults") << Settings();
        // The values are given by position, so a change to the order of the fields in Settings
        // changes what this row sets. The booleans are the reverse of the defaults, to show that
        // none of them is lost by falling back.
        Settings flipped{false,          false, false, true, false, true, {"/a", "/b", "/c", "/d"},
                         {"/r/x.quire"}, {},    {}};
        QTest::newRow("everything flipped") << flipped;
        Settings neither;
        neither.usePdftk = false;
        QTest::newRow("no assembler") << neither;
        Settings awkward;
        // Plain trimming would lose the leading blank and the trailing tab, and unquoting would
        // turn '/quoted' in its quotes into the bare path. Writing has to protect such values for
        // the comparison to hold.
        awkward.paths = {" /lead", "/trail\t", "'/quoted'", "/img 2pdf"};
        QTest::newRow("awkward paths") << awkward;
        Settings unicode;
        // The third path holds '=', ';', '[' and ']', which mean something elsewhere in an INI
        // file but must be plain text inside a value.
        unicode.paths = {"/h\u00fcbsch/pdftk", "/\u65e5\u672c/mutool", "/x=y;z/[a]",
                         "/i\u00e4/img2pdf"};
        QTest::newRow("unicode and INI characters") << unicode;
        Settings window;
        // The geometry text itself ends in '=', so it comes back whole only if an entry is split
        // at its first '='.
        window.windowGeometry = "AdnQywADAAAAAAAA+/=";
        window.columnWidths = {200, 180, 1};
        QTest::newRow("window remembered") << window;
        // A row stores a copy of the settings, so changing window here does not affect the row
        // added before it.
        window.previewShown = 1;
        window.previewWidth = 280;
        QTest::newRow("window with its preview") << window;
        window.previewShown = 0;
        QTest::newRow("window, preview hidden") << window;
        Settings noLabels;
        noLabels.keepPageLabels = false;
        QTest::newRow("page labels off") << noLabels;
    }

    // Keep Page Labels lives in [Output], written only once it was turned off, so a first
    // start's file stays as it always was.
    void outputSection() {
        IniDocument doc = IniDocument::parse(kFirstStart);
        Settings settings = qs::readSettings(doc);
        QVERIFY(settings.keepPageLabels);
        // Writing the default must leave the section out. The same doc is used throughout, so each
        // later step builds on what the earlier ones wrote.
        qs::writeSettings(settings, doc);
        QVERIFY(!doc.hasSection("Output"));
        settings.keepPageLabels = false;
        qs::writeSettings(settings, doc);
        QCOMPARE(doc.serialize(), kFirstStart + "\r\n[Output]\r\nKeepPageLabels=0\r\n");
        QVERIFY(!qs::readSettings(doc).keepPageLabels);
        // Turning the option back on after the section exists writes an explicit 1 and does not
        // take the key away again.
        settings.keepPageLabels = true;
        qs::writeSettings(settings, doc);
        QCOMPARE(doc.value("Output", "KeepPageLabels"), QString("1"));
        QVERIFY(qs::readSettings(doc).keepPageLabels);
    }

    // The window's section: widths that are not all sound are all dropped.
    void windowSection() {
        // Returns the column widths read from a [Window] section that holds just this Columns
        // text, so each check below starts from a fresh document.
        const auto widths = [](const QByteArray &columns) {
            return qs::readSettings(IniDocument::parse("[Window]\r\nColumns=" + columns + "\r\n"))
                .columnWidths;
        };
        // Blanks around a number are accepted. In the lists after this one, a word, a negative
        // number or a number beyond 32 bits costs the whole list, including sound neighbours such
        // as 200.
        QCOMPARE(widths("200, 180,250"), QList<int>({200, 180, 250}));
        QCOMPARE(widths("200,abc,250"), QList<int>());
        QCOMPARE(widths("200,-3"), QList<int>());
        QCOMPARE(widths("99999999999"), QList<int>());
        // Forty times "1," makes forty sound numbers and an empty item after the last comma. The
        // result must be an empty list, not the numbers that could be read.
        QCOMPARE(widths(QByteArray("1,").repeated(40)), QList<int>());
        // The preview: a width that is not one sound number is not kept.
        const auto preview = [](const QByteArray &lines) {
            const Settings read = qs::readSettings(IniDocument::parse("[Window]\r\n" + lines));
            return std::pair{read.previewShown, read.previewWidth};
        };
        QCOMPARE(preview("Preview=1\r\nPreviewWidth=300\r\n"), std::pair(1, 300));
        // The two keys are judged separately: "300,2" is no single number and gives width 0, while
        // Preview=0 is still read.
        QCOMPARE(preview("Preview=0\r\nPreviewWidth=300,2\r\n"), std::pair(0, 0));
        // An absent Preview key reads as -1, which keeps "never stored" apart from 0, the value
        // for a hidden preview.
        QCOMPARE(preview("PreviewWidth=-4\r\n"), std::pair(-1, 0));
        // Nothing to remember writes no section.
        IniDocument doc;
        qs::writeSettings(Settings(), doc);
        QVERIFY(!doc.hasSection("Window"));
    }
    void writtenSettingsReadBackTheSame() {
        QFETCH(Settings, settings);
        IniDocument doc;
        qs::writeSettings(settings, doc);
        // The settings go through real bytes and a second parse, not through the document they
        // were written to, so quoting and encoding are tested as well.
        QCOMPARE(qs::readSettings(IniDocument::parse(doc.serialize())), settings);
    }

    // Two forms of text are expected. The general note appears when none of the three tools is
    // usable; once one is, the note lists what the current choice still lacks, BeCyPDFMetaEdit
    // before the assembler.
    void note_data() {
        QTest::addColumn<QString>("beCy");
        QTest::addColumn<QString>("pdftk");
        QTest::addColumn<QString>("muPdf");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QString>("text");
        const QString general("NOTE:\r\nThe Path of each task's executor must be given (by "
                              "'Options->Executors settings') before running.");
        // Each line begins with its own line break, so lines can be joined straight after "NOTE:"
        // and the text ends without a break.
        const auto line = [](const QString &exe) {
            return "\r\nThe Path of " + exe +
                   " must be given (by 'Options->Executors settings') before running.";
        };
        const QString beCyLine = line("BeCyPDFMetaEdit.exe");
        const QString pdftkLine = line("pdftk.exe");
        const QString muPdfLine = line("MuPDFTool.exe");
        // Paths: "file" exists, "folder" is a folder, "missing" is not there, "" is unset.
        QTest::newRow("nothing set, pdftk") << ""
                                            << ""
                                            << ""
                                            << "pdftk" << false << general;
        QTest::newRow("nothing set, MuPDFTool") << ""
                                                << ""
                                                << ""
                                                << "mupdf" << false << general;
        QTest::newRow("nothing set, neither") << ""
                                              << ""
                                              << ""
                                              << "neither" << false << general;
        // A path that leads to a folder or to nothing counts like an unset one, so this row gets
        // the general note although all three paths are filled in.
        QTest::newRow("only folders and missing files") << "folder"
                                                        << "missing"
                                                        << "folder"
                                                        << "pdftk" << false << general;
        QTest::newRow("only BeCy, pdftk") << "file"
                                          << ""
                                          << ""
                                          << "pdftk" << false << "NOTE:" + pdftkLine;
        // MuPDFTool is not the chosen assembler, yet its being there is enough to switch from the
        // general note to separate lines. It does not stand in for pdftk, which is still asked
        // for.
        QTest::newRow("only MuPDFTool, pdftk")
            << ""
            << ""
            << "file"
            << "pdftk" << false << "NOTE:" + beCyLine + pdftkLine;
        QTest::newRow("MuPDFTool chosen without BeCy") << "missing"
                                                       << ""
                                                       << "file"
                                                       << "mupdf" << false << "NOTE:" + beCyLine;
        // A usable pdftk does not help when MuPDFTool is chosen: just the chosen assembler is
        // checked and named.
        QTest::newRow("MuPDFTool chosen, missing") << "file"
                                                   << "file"
                                                   << "missing"
                                                   << "mupdf" << false << "NOTE:" + muPdfLine;
        QTest::newRow("BeCy is a folder") << "folder"
                                          << "file"
                                          << ""
                                          << "pdftk" << false << "NOTE:" + beCyLine;
        QTest::newRow("pdftk ready") << "file"
                                     << "file"
                                     << ""
                                     << "pdftk" << true << "";
        QTest::newRow("MuPDFTool ready") << "file"
                                         << ""
                                         << "file"
                                         << "mupdf" << true << "";
        // With no assembler chosen BeCyPDFMetaEdit alone is enough. The earlier "neither" row
        // differs by lacking it, and gets the general note.
        QTest::newRow("neither chosen needs only BeCy") << "file"
                                                        << ""
                                                        << ""
                                                        << "neither" << true << "";
    }
    void note() {
        QFETCH(QString, beCy);
        QFETCH(QString, pdftk);
        QFETCH(QString, muPdf);
        QFETCH(QString, chosen);
        QFETCH(bool, ready);
        QFETCH(QString, text);
        TestEnv env;
        // "neither" matches neither comparison, so both flags are false for those rows.
        const qs::ToolNote note =
            qs::toolNote(toolPaths(env, beCy, pdftk, muPdf), chosen == "pdftk", chosen == "mupdf");
        QCOMPARE(note.toolsReady, ready);
        QCOMPARE(note.text, text);
    }

    // The converter is needed only once an image is listed; then the note names it.
    void noteNamesTheImageConverter() {
        TestEnv env;
        // toolPaths leaves the converter's path empty. The tools are therefore ready without
        // images, not ready once the last argument says an image is listed, and ready again when
        // the path is filled in below.
        qs::ToolPaths paths = toolPaths(env, "file", "file", "");
        QVERIFY(qs::toolNote(paths, true, false, false).toolsReady);
        const qs::ToolNote missing = qs::toolNote(paths, true, false, true);
        QVERIFY(!missing.toolsReady);
        QVERIFY2(missing.text.contains("img2pdf"), qPrintable(missing.text));
        paths.img2pdf = toolPath(env, "file", "img2pdf");
        QVERIFY(qs::toolNote(paths, true, false, true).toolsReady);
    }

    // The note ends with the packages that bring what is missing, each named once.
    void installHintNamesThePackages_data() {
        QTest::addColumn<QString>("beCy");
        QTest::addColumn<QString>("pdftk");
        QTest::addColumn<QString>("muPdf");
        QTest::addColumn<bool>("images");
        QTest::addColumn<QString>("hint");
        QTest::newRow("nothing missing") << "file"
                                         << "file"
                                         << "" << false << "";
        QTest::newRow("pdftk") << "file"
                               << "missing"
                               << "" << false
                               << "\r\nOn Debian, the package pdftk-java brings it: "
                                  "sudo apt install pdftk-java";
        // BeCyPDFMetaEdit and MuPDFTool are both lacking and share the package quiresmith, which
        // must appear once. With img2pdf that makes two packages, so the sentence takes its plural
        // form.
        QTest::newRow("ours twice, and the converter")
            << ""
            << ""
            << "missing" << true
            << "\r\nOn Debian, the packages quiresmith, img2pdf bring them: "
               "sudo apt install quiresmith img2pdf";
    }
    void installHintNamesThePackages() {
        QFETCH(QString, beCy);
        QFETCH(QString, pdftk);
        QFETCH(QString, muPdf);
        QFETCH(bool, images);
        QFETCH(QString, hint);
        TestEnv env;
        // The assembler chosen is the one the row gives a path for.
        QCOMPARE(qs::installHint(toolPaths(env, beCy, pdftk, muPdf), !pdftk.isEmpty(),
                                 !muPdf.isEmpty(), images),
                 hint);
    }

    // The first two flags go with BeCyPDFMetaEdit and the last two with the assemblers. The folder
    // in the second row must not switch an assembler's options on.
    void optionsEnabled_data() {
        QTest::addColumn<QString>("beCy");
        QTest::addColumn<QString>("pdftk");
        QTest::addColumn<QString>("muPdf");
        QTest::addColumn<qs::OptionsEnabled>("expected");
        QTest::newRow("nothing set") << ""
                                     << ""
                                     << "" << qs::OptionsEnabled{};
        QTest::newRow("only BeCy") << "file"
                                   << ""
                                   << "folder" << qs::OptionsEnabled{true, true, false, false};
        QTest::newRow("only assemblers") << "missing"
                                         << "file"
                                         << "file" << qs::OptionsEnabled{false, false, true, true};
    }
    void optionsEnabled() {
        QFETCH(QString, beCy);
        QFETCH(QString, pdftk);
        QFETCH(QString, muPdf);
        QFETCH(qs::OptionsEnabled, expected);
        TestEnv env;
        QCOMPARE(qs::optionsEnabled(toolPaths(env, beCy, pdftk, muPdf)), expected);
    }

    void pageModeCode() {
        QCOMPARE(qs::pageModeCode(true), QString("2"));
        QCOMPARE(qs::pageModeCode(false), QString("0"));
    }

private:
    // Turns a word from a table into a path: "file" writes a small script and "folder" makes a
    // directory, while "missing" names a path without creating it. Other text, including the empty
    // cell, gives an empty path.
    static QString toolPath(const TestEnv &env, const QString &kind, const QString &name) {
        if (kind == "file")
            return env.writeScript(name, "exit 0\n");
        if (kind == "folder") {
            QDir(env.work()).mkpath(name);
            return env.work() + "/" + name;
        }
        return kind == "missing" ? env.work() + "/" + name : QString();
    }
    // The tables list BeCy first, but ToolPaths is filled by position with pdftk first, so the
    // order changes here. The last field, the image converter, stays empty until a test sets it.
    static qs::ToolPaths toolPaths(const TestEnv &env, const QString &beCy, const QString &pdftk,
                                   const QString &muPdf) {
        return {toolPath(env, pdftk, "pdftk"), toolPath(env, muPdf, "mutool"),
                toolPath(env, beCy, "becy"), QString()};
    }
};

QTEST_APPLESS_MAIN(TestSettings)
#include "tst_settings.moc"
