/*
 * Checks how the text lines of the outline tool become SourceLook records, and which messages and
 * command are built around them. parseSourceLooks takes the whole output and the number of sources
 * asked about, and either returns one record per line or throws a qs::Error that names the tool.
 * Single lines go through the table in answers_data(); the other cases cover several lines, damage
 * words, line counts, the texts for the user and the decrypt command. The cases work on literal
 * text, so no tool runs and no PDF is opened.
 */
#include "core/pipeline/SourceLookStage.h"
#include "core/platform/Error.h"

#include <QtTest>

using Lock = qs::SourceLook::Lock;

// The bookmark tool's look at the sources as the Run reads it, and what the Run then
// tells the user.
class TestSourceLook : public QObject {
    Q_OBJECT

private slots:
    void answers_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("lock"); // -1: refused
        QTest::addColumn<bool>("isSigned");
        QTest::addColumn<int>("attachments");
        QTest::newRow("plain") << "plain" << int(Lock::Plain) << false << 0;
        // The number after "attachments" belongs to that word: here 12 becomes the count. The rows
        // further down leave it out, spell it with a letter or make it negative, and the line is
        // then refused as a whole.
        QTest::newRow("all") << "encrypted signed attachments 12" << int(Lock::Encrypted) << true
                             << 12;
        QTest::newRow("locked") << "locked" << int(Lock::Locked) << false << 0;
        QTest::newRow("unreadable") << "unreadable" << int(Lock::Unreadable) << false << 0;
        QTest::newRow("unknown state") << "opened" << -1 << false << 0;
        QTest::newRow("unknown word") << "plain shiny" << -1 << false << 0;
        QTest::newRow("count missing") << "plain attachments" << -1 << false << 0;
        QTest::newRow("count not a number") << "plain attachments x" << -1 << false << 0;
        QTest::newRow("negative count") << "plain attachments -1" << -1 << false << 0;
        QTest::newRow("empty") << "" << -1 << false << 0;
        // Damage words leave the lock at Plain. answers() compares the lock, the signature and the
        // attachments, so the damage flags and the page count are left to damage().
        QTest::newRow("damaged") << "plain damaged irregular loops pages 3" << int(Lock::Plain)
                                 << false << 0;
        // After "broken" the rest of the line is free text, so "unable" is not refused as an
        // unknown word the way "shiny" is after "plain".
        QTest::newRow("broken, qpdf's words kept")
            << "broken unable to find trailer dictionary" << int(Lock::Broken) << false << 0;
        QTest::newRow("pages missing") << "plain pages" << -1 << false << 0;
        QTest::newRow("pages negative") << "plain pages -2" << -1 << false << 0;
    }

    // What a repair is told by, and the words a refusal gives before qpdf's own.
    void damage() {
        // Each line ends in CR LF, the last one too. That last ending must not start a fourth,
        // empty source, since an empty line is refused and the count asked for is 3.
        const QList<qs::SourceLook> looks = qs::parseSourceLooks(
            "plain damaged irregular loops pages 3\r\nbroken unable to find trailer "
            "dictionary\r\nplain pages 0\r\n",
            3);
        QVERIFY(looks.at(0).damaged && looks.at(0).irregular && looks.at(0).loops);
        QCOMPARE(looks.at(0).pages, 3);
        QCOMPARE(looks.at(1).broken, QString("unable to find trailer dictionary"));
        // Zero is a page count the parser takes; the table's -2 is not.
        QCOMPARE(looks.at(2).pages, 0);
        QVERIFY(!looks.at(2).damaged && !looks.at(2).irregular && !looks.at(2).loops);
        QCOMPARE(qs::unrepairableText("/d/a.pdf", "unable to find trailer dictionary"),
                 QString("\"/d/a.pdf\" is damaged and could not be repaired: its cross-reference "
                         "table and trailer are missing. qpdf said: unable to find trailer "
                         "dictionary"));
        // Words of qpdf's that have no explanation of their own get the general one, so the user
        // still reads a whole sentence.
        QVERIFY(qs::unrepairableText("/d/a.pdf", "odd").contains(": qpdf cannot read it. "));
    }
    void answers() {
        QFETCH(QString, line);
        QFETCH(int, lock);
        QFETCH(bool, isSigned);
        QFETCH(int, attachments);
        try {
            const QList<qs::SourceLook> looks = qs::parseSourceLooks(line + "\r\n", 1);
            // Reaching this line means the parser took the text, so a row marked -1 fails here
            // with "taken". A refusal goes to the handler instead, where a row with a real lock
            // fails and shows the error's message.
            QVERIFY2(lock >= 0, "taken");
            QCOMPARE(int(looks.at(0).lock), lock);
            QCOMPARE(looks.at(0).isSigned, isSigned);
            QCOMPARE(looks.at(0).attachments, attachments);
        } catch (const qs::Error &e) {
            QVERIFY2(lock < 0, qPrintable(e.message()));
            QVERIFY(e.message().contains("quiresmith-outline"));
        }
    }

    // One line per source, no more, no fewer.
    void lineCountMustFit() {
        QCOMPARE(qs::parseSourceLooks("plain\r\nlocked\r\n", 2).size(), 2);
        // Too few lines and too many are both errors: a record is matched to its source by
        // position alone, so a wrong count could put one file's state on another.
        QVERIFY_THROWS_EXCEPTION(qs::Error, qs::parseSourceLooks("plain\r\n", 2));
        QVERIFY_THROWS_EXCEPTION(qs::Error, qs::parseSourceLooks("plain\r\nplain\r\n", 1));
    }

    void messages() {
        // With no signed source the text is empty, not a sentence about no files.
        QCOMPARE(qs::signedSourcesWarning({}), QString());
        QCOMPARE(qs::signedSourcesWarning({"/d/a.pdf"}),
                 QString("\"/d/a.pdf\" is signed. The bound file holds its signature as it was, "
                         "but a signature covers only the file it was made for: viewers will "
                         "show it as broken."));
        // Two files change the grammar as well as the list: "are signed" and "their signature" in
        // place of "is" and "its".
        QVERIFY(qs::signedSourcesWarning({"/d/a.pdf", "/d/b.pdf"})
                    .startsWith("\"/d/a.pdf\", \"/d/b.pdf\" are signed. The bound file holds "
                                "their signature"));
        QCOMPARE(qs::passwordNeededText({"/d/a.pdf", "/d/b.pdf"}),
                 QString("\"/d/a.pdf\", \"/d/b.pdf\" can only be opened with a password. Give "
                         "the password to bind them."));
    }

    // The password goes to the tool's input, never onto its command line.
    void passwordNeverAnArgument() {
        // The call takes a flag, not the password itself. With the flag true the list carries
        // --password-stdin, which tells the tool where to read it.
        const qs::ToolCommand command =
            qs::decryptCommand("/bin/quiresmith-outline", "/d/a.pdf", "/r/1/a.pdf", true);
        QCOMPARE(command.arguments(),
                 (QStringList{"/d/a.pdf", "--decrypt", "/r/1/a.pdf", "--password-stdin", "-q"}));
    }
};

QTEST_GUILESS_MAIN(TestSourceLook)
#include "tst_sourcelook.moc"
