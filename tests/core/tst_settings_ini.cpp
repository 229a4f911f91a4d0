/*
 * Checks the INI document class on its own: parsing bytes, looking values up, changing them, and
 * loading and saving files. The tables compare exact bytes, which fixes both the tidy form that
 * serialize writes and the parts that must survive untouched, such as comments, unknown lines and
 * bytes that are not valid text. Tests that set values also parse the result again, since a
 * written value has to read back the same. The file tests work in a TestEnv folder and expect
 * failures as qs::Error.
 */
#include "core/platform/Error.h"
#include "core/settings/IniDocument.h"

#include "support/TestEnv.h"

#include <QtTest>

using qs::IniDocument;

#include <unistd.h>

namespace {
using Op = QStringList; // section, key, value

// Byte strings that may hold NUL.
template <qsizetype N> QByteArray bytes(const char (&text)[N]) {
    // N counts the NUL that ends the literal, hence the minus one. Taking the length from the
    // array keeps a NUL in the middle, where a constructor given just a pointer would stop.
    return QByteArray(text, N - 1);
}
} // namespace

class TestIniDocument : public QObject {
    Q_OBJECT
private slots:
    // The output form is the same for each input: CRLF line ends, one blank line between blocks,
    // no other blank lines, and no blanks around names, '=' or values.
    void rewrite_data() {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QByteArray>("out");
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("only blank lines") << QByteArray("\r\n \t\r\n\n") << QByteArray();
        // The comment above the first section forms a block of its own and gets a blank line after
        // it. "plain text" is no entry but keeps its place between the entries.
        QTest::newRow("comments and unknown lines keep their order")
            << QByteArray(
                   "; top\r\n[Options]\r\n; why\r\nFoo = bar \r\nplain text\r\nStayOnTop=1\r\n"
                   "\r\n\r\n[Other]\r\nx=y\r\n")
            << QByteArray("; top\r\n\r\n[Options]\r\n; why\r\nFoo=bar\r\nplain text\r\n"
                          "StayOnTop=1\r\n\r\n[Other]\r\nx=y\r\n");
        // A lone LF, a lone CR and CRLF each end one line, so "a=1\rb=2" is two entries, and the
        // last line counts without a line end.
        QTest::newRow("LF, CR and no final line end") << QByteArray("[A]\na=1\rb=2\r\n[B]\nc=3")
                                                      << QByteArray("[A]\r\na=1\r\nb=2\r\n\r\n"
                                                                    "[B]\r\nc=3\r\n");
        // Control characters such as 0x01 and 0x7f are trimmed together with blanks, also inside
        // the brackets of a header.
        QTest::newRow("blanks and control characters around names and values")
            << QByteArray("  [ Options ]\t\r\n\x01 Key \t=\t value \x7f\r\n")
            << QByteArray("[Options]\r\nKey=value\r\n");
        QTest::newRow("empty sections stay")
            << QByteArray("[A]\r\n[B]\r\n") << QByteArray("[A]\r\n\r\n[B]\r\n");
        // Blanks outside the quotes go but the quotes stay: removing them is left to value, so
        // rewriting a file does not change how its values read.
        QTest::newRow("quotes are kept as written")
            << QByteArray("[A]\r\nk= \"a b\" \r\n") << QByteArray("[A]\r\nk=\"a b\"\r\n");
        // Outside a section the line is text and keeps its blanks. Inside one, "a = b" would come
        // out as "a=b".
        QTest::newRow("entry-like lines before any section stay as text")
            << QByteArray("a = b\r\n[A]\r\n") << QByteArray("a = b\r\n\r\n[A]\r\n");
        // The first line contains "[A]" but does not consist of it, so it must not open a section.
        // The bytes 0x80 and 0x81 are not valid UTF-8 and come through unchanged, so rewriting
        // cannot go by way of decoded text.
        QTest::newRow("binary junk survives")
            << bytes("\xff\xfe[A]\x00z\r\n[A]\r\n\x80=\x81\r\n")
            << bytes("\xff\xfe[A]\x00z\r\n\r\n[A]\r\n\x80=\x81\r\n");
    }
    void rewrite() {
        QFETCH(QByteArray, in);
        QFETCH(QByteArray, out);
        QCOMPARE(IniDocument::parse(in).serialize(), out);
    }

    void value_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QByteArray simple("[Options]\r\nStayOnTop=1\r\n");
        QTest::newRow("plain") << simple << "Options"
                               << "StayOnTop"
                               << "1";
        QTest::newRow("names in any case")
            << QByteArray("[oPTIONS]\r\nstayontop=1\r\n") << "Options"
            << "StayOnTop"
            << "1";
        QTest::newRow("blanks and controls dropped")
            << QByteArray("[Options]\r\n\t StayOnTop \x01= \t1 \x02\r\n") << "Options"
            << "StayOnTop"
            << "1";
        QTest::newRow("double quotes") << QByteArray("[P]\r\nk=\" a b \"\r\n") << "P"
                                       << "k"
                                       << " a b ";
        QTest::newRow("single quotes") << QByteArray("[P]\r\nk='x'\r\n") << "P"
                                       << "k"
                                       << "x";
        QTest::newRow("empty quotes") << QByteArray("[P]\r\nk=\"\"\r\n") << "P"
                                      << "k"
                                      << "";
        // Quotes are removed just when the first and last characters are the same kind of quote.
        QTest::newRow("mixed quotes stay") << QByteArray("[P]\r\nk=\"x'\r\n") << "P"
                                           << "k"
                                           << "\"x'";
        // A single quote character is both the first and the last of its value, so a pair needs at
        // least two characters.
        QTest::newRow("one quote stays") << QByteArray("[P]\r\nk=\"\r\n") << "P"
                                         << "k"
                                         << "\"";
        QTest::newRow("only one pair removed") << QByteArray("[P]\r\nk=\"\"x\"\"\r\n") << "P"
                                               << "k"
                                               << "\"x\"";
        QTest::newRow("equals in value") << QByteArray("[P]\r\nk=a=b\r\n") << "P"
                                         << "k"
                                         << "a=b";
        QTest::newRow("UTF-8") << QByteArray("[P]\r\nk=/h\xc3\xbc/x\r\n") << "P"
                               << "k"
                               << "/h\u00fc/x";
        // An absent key, an absent section and an empty value give the same empty text; value
        // alone does not tell them apart.
        QTest::newRow("missing key") << simple << "Options"
                                     << "Assembler"
                                     << "";
        QTest::newRow("missing section") << simple << "Paths"
                                         << "StayOnTop"
                                         << "";
        QTest::newRow("commented out") << QByteArray("[Options]\r\n;StayOnTop=1\r\n") << "Options"
                                       << "StayOnTop"
                                       << "";
        QTest::newRow("first of a twice-named section counts")
            << QByteArray("[A]\r\nk=1\r\n[a]\r\nk=2\r\n") << "A"
            << "k"
            << "1";
        QTest::newRow("first of a twice-named key counts")
            << QByteArray("[A]\r\nk=1\r\nK=2\r\n") << "A"
            << "k"
            << "1";
        // An entry above the first header belongs to no section, and asking with an empty section
        // name does not reach it.
        QTest::newRow("no section, no entries") << QByteArray("k=1\r\n") << ""
                                                << "k"
                                                << "";
    }
    void value() {
        QFETCH(QByteArray, file);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QCOMPARE(IniDocument::parse(file).value(section, key), expected);
    }

    void setValue_data() {
        QTest::addColumn<QByteArray>("in");
        QTest::addColumn<QList<Op>>("ops");
        QTest::addColumn<QByteArray>("out");
        // Setting an empty value in a section that does not exist creates nothing, so no [Paths]
        // header appears.
        QTest::newRow("first start")
            << QByteArray() << QList<Op>{{"Options", "a", "1"}, {"Paths", "p", ""}}
            << QByteArray("[Options]\r\na=1\r\n");
        QTest::newRow("existing key keeps its place and spelling")
            << QByteArray("[options]\r\nstayontop=0\r\nX=1\r\n")
            << QList<Op>{{"Options", "StayOnTop", "1"}}
            << QByteArray("[options]\r\nstayontop=1\r\nX=1\r\n");
        // The new line goes after the section's last line, here a comment, and before the blank
        // line that parts it from [Paths].
        QTest::newRow("new key at the end of its section")
            << QByteArray("[Options]\r\na=1\r\n; end\r\n\r\n[Paths]\r\np=x\r\n")
            << QList<Op>{{"Options", "b", "2"}}
            << QByteArray("[Options]\r\na=1\r\n; end\r\nb=2\r\n\r\n[Paths]\r\np=x\r\n");
        QTest::newRow("new section at the end of the file")
            << QByteArray("; c\r\n[Paths]\r\np=x\r\n")
            << QList<Op>{{"Options", "a", "1"}, {"Options", "b", "0"}}
            << QByteArray("; c\r\n\r\n[Paths]\r\np=x\r\n\r\n[Options]\r\na=1\r\nb=0\r\n");
        QTest::newRow("empty value removes the line, header stays")
            << QByteArray("[Paths]\r\npdftk=/a\r\n; c\r\n") << QList<Op>{{"Paths", "PDFTK", ""}}
            << QByteArray("[Paths]\r\n; c\r\n");
        // Names match in any case, so k and K are one key. If just the first line went, K=2 would
        // become the first match and the key would read as 2, not as empty.
        QTest::newRow("empty value removes every line of the key")
            << QByteArray("[P]\r\nk=1\r\nK=2\r\nj=3\r\n") << QList<Op>{{"P", "k", ""}}
            << QByteArray("[P]\r\nj=3\r\n");
        // Lookups use the first section of a name, so writing there is enough for the new value to
        // be found; the second section keeps its old entry.
        QTest::newRow("only the first of a twice-named section is written")
            << QByteArray("[A]\r\nk=1\r\n\r\n[A]\r\nk=2\r\n") << QList<Op>{{"A", "k", "3"}}
            << QByteArray("[A]\r\nk=3\r\n\r\n[A]\r\nk=2\r\n");
        // Quotes are added just where reading would alter the value: a and b would be trimmed, c
        // and d would lose their own quotes. Reading c as ""q"" takes off the outer pair and gives
        // "q" with its quotes. The mismatched pair in e and the lone quote in f read back as they
        // are.
        QTest::newRow("values that would read back otherwise get quotes")
            << QByteArray() << QList<Op>{{"P", "a", " x"},  {"P", "b", "x\t"},  {"P", "c", "\"q\""},
                                         {"P", "d", "'q'"}, {"P", "e", "\"q'"}, {"P", "f", "\""}}
            << QByteArray("[P]\r\na=\" x\"\r\nb=\"x\t\"\r\nc=\"\"q\"\"\r\nd=\"'q'\"\r\n"
                          "e=\"q'\r\nf=\"\r\n");
    }
    void setValue() {
        QFETCH(QByteArray, in);
        QFETCH(QList<Op>, ops);
        QFETCH(QByteArray, out);
        IniDocument doc = IniDocument::parse(in);
        for (const Op &op : ops)
            doc.setValue(op[0], op[1], op[2]);
        QCOMPARE(doc.serialize(), out);
        // What was set reads back unchanged.
        const IniDocument reread = IniDocument::parse(doc.serialize());
        for (const Op &op : ops)
            QCOMPARE(reread.value(op[0], op[1]), op[2]);
    }

    void lineBreakInValueIsRefused() {
        IniDocument doc;
        // A line break inside a value would end its line in the file and turn the rest into a
        // separate line, so both LF and CR must raise an error whose message includes the value.
        for (const QString value : {"a\nb", "a\rb"}) {
            try {
                doc.setValue("Paths", "pdftk", value);
                QFAIL("no error");
            } catch (const qs::Error &e) {
                QVERIFY(e.message().contains(value));
            }
        }
        // The refusal must come before the document is touched: not even an empty [Paths] header
        // may be left behind.
        QCOMPARE(doc.serialize(), QByteArray());
    }

    void hasSection() {
        // A header behind a comment sign does not count, while a real one is found in any case.
        const IniDocument doc = IniDocument::parse("; [Options]\r\n[paths]\r\n");
        QVERIFY(doc.hasSection("Paths"));
        QVERIFY(!doc.hasSection("Options"));
    }

    void loadAndSave() {
        TestEnv env;
        const QString path = env.work() + "/a.cfg";
        // A file that does not exist loads as an empty document and not as an error, which is what
        // makes a first start possible.
        QCOMPARE(IniDocument::load(path).serialize(), QByteArray()); // missing file
        IniDocument doc;
        doc.setValue("Options", "k", "v");
        doc.save(path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("[Options]\r\nk=v\r\n"));
        QCOMPARE(IniDocument::load(path).value("options", "K"), QString("v"));
    }

    // canLoad differs because a path in a missing folder is simply a missing file to load, whereas
    // a folder in the file's place cannot be read. Saving must fail in both rows.
    void unusableFileNamesTheFile_data() {
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<bool>("canLoad");
        QTest::newRow("a folder in its place") << "folder.cfg" << false;
        QTest::newRow("settings folder missing") << "missing/a.cfg" << true;
    }
    void unusableFileNamesTheFile() {
        QFETCH(QString, relativePath);
        QFETCH(bool, canLoad);
        TestEnv env;
        QDir(env.work()).mkdir("folder.cfg");
        const QString path = env.work() + "/" + relativePath;
        try {
            IniDocument::load(path);
            // Reached when load did not throw, so it fails the row that expected an error; the
            // handler checks the opposite case.
            QVERIFY(canLoad);
        } catch (const qs::Error &e) {
            QVERIFY(!canLoad);
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
        }
        IniDocument doc;
        doc.setValue("Options", "k", "v");
        try {
            doc.save(path);
            QFAIL("no error");
        } catch (const qs::Error &e) {
            QVERIFY2(e.message().contains(path), qPrintable(e.message()));
        }
    }

    void noRightToReadOrWrite() {
        // Root may read and write whatever the permission bits say, so the expected errors would
        // not occur.
        if (::geteuid() == 0)
            QSKIP("file rights do not bind root");
        TestEnv env;
        const QString path = env.writeFile("locked.cfg", "[Options]\r\nk=v\r\n");
        QFile::setPermissions(path, QFileDevice::Permissions());
        QVERIFY_THROWS_EXCEPTION(qs::Error, IniDocument::load(path));
        QFile::setPermissions(path, QFileDevice::ReadOwner);
        // Taking the write right from the folder as well means that save can neither write to the
        // file in place nor create another one beside it.
        QFile::setPermissions(env.work(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QVERIFY_THROWS_EXCEPTION(qs::Error, IniDocument::parse("").save(path));
        // Files in a folder cannot be deleted without the right to write to it, so the right is
        // given back before the test ends.
        QFile::setPermissions(env.work(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
    }

    void hostileContentLoadsAndKeepsWhatItCan() {
        TestEnv env;
        QByteArray junk;
        // Since 7 and 256 share no factor, each run of 256 steps yields every byte value once, and
        // 4096 steps make sixteen such runs. Step 37, for example, gives 259 % 256 = 3.
        for (int i = 0; i < 4096; ++i)
            junk += char(i * 7 % 256);
        // 4 << 20 is 4194304 bytes, used below as a key and again as its value, so one line is
        // over eight million bytes long.
        const QByteArray longLine(4 << 20, 'x');
        QByteArray tail = junk;
        // Line feeds are replaced so that they do not end the pdftk line, but carriage returns
        // stay and end it too. The value is therefore cut somewhere in the junk, and the check
        // below asks just for its beginning.
        tail.replace('\n', ' ');
        const QByteArray content = junk + "\n[Options]\nStayOnTop=1\n" + longLine + "=" + longLine +
                                   "\n[Paths]\npdftk=/p" + tail;
        const QString path = env.writeFile("hostile.cfg", content);
        const IniDocument doc = IniDocument::load(path);
        QCOMPARE(doc.value("Options", "StayOnTop"), QString("1"));
        QVERIFY(doc.value("Paths", "pdftk").startsWith("/p"));
        QCOMPARE(doc.value("Options", QString::fromLatin1(longLine)),
                 QString::fromLatin1(longLine));
        const QByteArray rewritten = doc.serialize();
        QVERIFY(rewritten.contains(longLine + "=" + longLine + "\r\n"));
        // Junk may be tidied on the first rewrite, but a second one must change nothing, or a file
        // would keep changing from save to save.
        QCOMPARE(IniDocument::parse(rewritten).serialize(), rewritten);
    }
};

QTEST_APPLESS_MAIN(TestIniDocument)
#include "tst_settings_ini.moc"
