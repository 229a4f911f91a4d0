/*
 * Puts a shell script named xdg-open first on PATH and calls openWithDesktop() with an existing
 * file, so the outcome depends on the script of the data row and not on the desktop. The script
 * writes its argument to a file named handed beside itself, which shows that it ran and what it
 * was given. What the user is told is read from the visible message boxes.
 */
#include "TestEnv.h"
#include "gui/common/DesktopOpener.h"

#include <QMessageBox>
#include <QtTest>

// "View the result" hands the file to the desktop's opener; one that fails is told in the
// window, naming the file and the opener's reason, and one that works is not.
class TestDesktopOpener : public QObject {
    Q_OBJECT
    TestEnv env;
    // Read once, before init() changes PATH, so the test folder is put in front of the original
    // value and the entries don't pile up from row to row.
    const QByteArray systemPath = qgetenv("PATH");

    static QMessageBox *shownBox() {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible())
                return box;
        return nullptr;
    }

private slots:
    void init() {
        QVERIFY(QDir().mkpath(env.work() + "/bin"));
        qputenv("PATH", QFile::encodeName(env.work() + "/bin") + ":" + systemPath);
    }
    void cleanup() {
        while (QMessageBox *box = shownBox()) {
            box->close();
            // Carries out pending deletions now, so no closed box lingers into the next row.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    void openerOutcomeIsTold_data() {
        QTest::addColumn<QByteArray>("opener");
        QTest::addColumn<QString>("told");
        QTest::newRow("no program for the type")
            << QByteArray("echo \"xdg-open: no method available for opening '$1'\" >&2\n"
                          "echo \"$1\" > \"$(dirname \"$0\")/handed\"\nexit 3\n")
            << "no method available for opening";
        QTest::newRow("fails without a word")
            << QByteArray("echo \"$1\" > \"$(dirname \"$0\")/handed\"\nexit 4\n") << "status 4";
        QTest::newRow("opens") << QByteArray("echo \"$1\" > \"$(dirname \"$0\")/handed\"\n") << "";
    }
    void openerOutcomeIsTold() {
        QFETCH(QByteArray, opener);
        QFETCH(QString, told);
        env.writeScript("bin/xdg-open", opener);
        const QString handed = env.work() + "/bin/handed";
        // The folder is shared by the rows; a file left by the previous one would end the wait
        // below too early.
        QFile::remove(handed);
        const QString book = env.writeFile("out/-book.pdf", "%PDF-1.4\n");
        QWidget owner;
        openWithDesktop(book, &owner);
        // Waits for content, not existence: the shell creates the file before echo fills it.
        QTRY_VERIFY(QFileInfo(handed).size() > 0);
        QFile file(handed);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Handed by its whole path, never as something the opener could take for an option.
        QCOMPARE(QString::fromLocal8Bit(file.readAll()).trimmed(), book);
        if (told.isEmpty()) {
            // A box that must not appear can't be waited for, so a late one gets 300 ms to show
            // up.
            QTest::qWait(300);
            QVERIFY(!shownBox());
            return;
        }
        QTRY_VERIFY(shownBox());
        QVERIFY2(shownBox()->text().contains("\"" + book + "\""), qPrintable(shownBox()->text()));
        QVERIFY2(shownBox()->text().contains(told), qPrintable(shownBox()->text()));
    }
};

QTEST_MAIN(TestDesktopOpener)
#include "tst_desktopopener.moc"
