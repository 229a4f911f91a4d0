/*
 * Checks the command lines built for pdftk, MuPDFTool and the bookmark tool, and the names of the
 * files that go with them. Each ToolCommand has two forms: render() gives one line of text with
 * quotes, and arguments() gives the list without them. The table pairs a command with both forms,
 * and lines() compares them exactly, since order, spaces and quotes all count. Nothing is started
 * and no file is touched; paths are plain strings in Windows and Unix style.
 */
#include "core/pipeline/Assemblers.h"
#include "core/pipeline/BookmarkStage.h"

#include <QtTest>

// The one-line forms, byte for byte, and the arguments the tool really gets.
class TestToolCommands : public QObject {
    Q_OBJECT
private slots:
    void lines_data() {
        QTest::addColumn<qs::ToolCommand>("command");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("arguments");
        const QString a = "C:\\S\\a.pdf", b = "C:\\S\\b.pdf", out = "C:\\O\\x.pdf";

        QTest::newRow("pdftk query") << qs::pdftkQueryCommand("C:\\T\\pdftk.exe", a)
                                     << R"("C:\T\pdftk.exe" "C:\S\a.pdf" dump_data output -)"
                                     << QStringList{a, "dump_data", "output", "-"};
        // Without ranges pdftk gets the bare file names and no handles, so this overload yields a
        // shorter line than the one with a list of ranges.
        QTest::newRow("pdftk cat")
            << qs::pdftkCatCommand("C:\\T\\pdftk.exe", {a, b}, out)
            << R"("C:\T\pdftk.exe" "C:\S\a.pdf" "C:\S\b.pdf" cat output "C:\O\x.pdf")"
            << QStringList{a, b, "cat", "output", out};
        // With ranges: handles, and every range after cat; a source without any goes whole.
        QTest::newRow("pdftk cat with ranges")
            << qs::pdftkCatCommand("/b/pdftk", {a, b}, {QString(), "3-1,5"}, out)
            << R"("/b/pdftk" "A=C:\S\a.pdf" "B=C:\S\b.pdf" cat A B3-1 B5 output "C:\O\x.pdf")"
            << QStringList{"A=" + a, "B=" + b, "cat", "A", "B3-1", "B5", "output", out};
        // MuPDFTool wants the output before the sources and a range after each of them. An empty
        // range becomes "1-", the whole file, where pdftk simply gets the bare handle.
        QTest::newRow("MuPDFTool copy with ranges")
            << qs::muPDFToolCopyCommand("/b/m", {a, b}, {"2", QString()}, out)
            << R"("/b/m" edit -o "C:\O\x.pdf" copy "C:\S\a.pdf" 2 "C:\S\b.pdf" 1- )"
            << QStringList{"edit", "-o", out, "copy", a, "2", b, "1-"};
        QTest::newRow("MuPDFTool query")
            << qs::muPDFToolQueryCommand("C:\\T\\MuPDFTool.exe", b)
            << R"("C:\T\MuPDFTool.exe" info -m "C:\S\b.pdf")" << QStringList{"info", "-m", b};
        // The rendered line ends in a space after the last range, and the comparison includes it;
        // the arguments have no such space.
        QTest::newRow("MuPDFTool copy")
            << qs::muPDFToolCopyCommand("C:\\T\\MuPDFTool.exe", {a, b}, out)
            << R"("C:\T\MuPDFTool.exe" edit -o "C:\O\x.pdf" copy "C:\S\a.pdf" 1- "C:\S\b.pdf" 1- )"
            << QStringList{"edit", "-o", out, "copy", a, "1-", b, "1-"};
        // The quotes around > and o exist in the one-line form alone. The tool gets the bare
        // characters, as no shell takes part in reading the list.
        QTest::newRow("bookmark export")
            << qs::bookmarkExportCommand("C:\\T\\meta.exe", a)
            << R"("C:\T\meta.exe" "C:\S\a.pdf" -tf ">" -tm "o" -M auto -q)"
            << QStringList{a, "-tf", ">", "-tm", "o", "-M", "auto", "-q"};
        // The folder already ends in a slash and the name adds another, so the path holds "//".
        // The expected line keeps it as it is.
        const QString outline = qs::mergedOutlinePath("/tmp/{G}/");
        QTest::newRow("bookmark import, page mode 2")
            << qs::bookmarkImportCommand("C:\\T\\meta.exe", out, '2', outline)
            << R"("C:\T\meta.exe" "C:\O\x.pdf" -PM 2 -tf "/tmp/{G}//outline.txt.ini" -tm "o" -q)"
            << QStringList{out, "-PM", "2", "-tf", outline, "-tm", "o", "-q"};
        QTest::newRow("bookmark import, page mode 0")
            << qs::bookmarkImportCommand("/usr/bin/t", "/o/x.pdf", '0', "/t//outline.txt.ini")
            << R"("/usr/bin/t" "/o/x.pdf" -PM 0 -tf "/t//outline.txt.ini" -tm "o" -q)"
            << QStringList{"/o/x.pdf", "-PM", "0", "-tf", "/t//outline.txt.ini", "-tm", "o", "-q"};
        // Nothing is escaped in the one-line form; the arguments carry the names whole.
        const QString odd = QString::fromUtf8("/d/-\"q\" $x 'é'.pdf");
        // The name holds quotes itself, so its rendered line could not be split back into
        // arguments at the quotes. That is why both forms are compared.
        QTest::newRow("odd name") << qs::pdftkQueryCommand("/p k/pdftk", odd)
                                  << QString::fromUtf8(
                                         R"("/p k/pdftk" "/d/-"q" $x 'é'.pdf" dump_data output -)")
                                  << QStringList{odd, "dump_data", "output", "-"};
    }
    void lines() {
        QFETCH(qs::ToolCommand, command);
        QFETCH(QString, line);
        QFETCH(QStringList, arguments);
        QCOMPARE(command.render(), line);
        QCOMPARE(command.arguments(), arguments);
    }

    void pdftkHandlesGoOnPastZ() {
        QCOMPARE(qs::pdftkHandle(0), QString("A"));
        QCOMPARE(qs::pdftkHandle(25), QString("Z"));
        // Handles count like spreadsheet columns: 26 of one letter take the indexes 0 to 25, then
        // 26 * 26 = 676 of two letters take 26 to 701, so index 702 is the first with three.
        QCOMPARE(qs::pdftkHandle(26), QString("AA"));
        QCOMPARE(qs::pdftkHandle(27), QString("AB"));
        QCOMPARE(qs::pdftkHandle(26 + 26 * 26), QString("AAA"));
    }

    void fileNames() {
        // The ending is added to the full name, not put in place of ".pdf", and the backup adds
        // its own fixed ending to that. Changing either would leave files of the old name
        // unmatched.
        QCOMPARE(qs::exportFileName("/d/a.pdf"), QString("/d/a.pdf.ini"));
        QCOMPARE(qs::exportBackupName("/d/a.pdf"),
                 QString("/d/a.pdf.ini-4C7A20D5-61E9-4b2f-9D13-A85F0E6B27C4.backup"));
        QCOMPARE(qs::mergedOutlinePath("/t/{G}/"), QString("/t/{G}//outline.txt.ini"));
    }
};

// The tested functions just build strings, so no application object is needed.
QTEST_APPLESS_MAIN(TestToolCommands)
#include "tst_toolcommands.moc"
