/*
 * Tries the folder and lock helpers on real folders, file modes, environment variables and a
 * forked child. The folders come from one TestEnv that all slots share, and makeFolder() adds
 * folders of a chosen mode under its work folder. The temporary, runtime and lock folders are
 * picked from environment variables at the time of the call, so a slot changes the variables first
 * and asks afterwards. Slots that unset XDG_RUNTIME_DIR or TMPDIR set them again at their end,
 * because the slots after them run in the same process.
 */
#include "TestEnv.h"
#include "core/platform/Folders.h"
#include "core/platform/Identity.h"
#include "core/platform/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QtTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

class TestFolders : public QObject {
    Q_OBJECT
    TestEnv env;

    // The mode is set by chmod after the folder is made, because chmod ignores the umask; a umask
    // of 022 would otherwise clear the write bits that 0770 and 0757 are there to show.
    QString makeFolder(const QString &name, mode_t mode) {
        const QString path = env.work() + "/" + name;
        QDir().mkpath(path);
        ::chmod(QFile::encodeName(path).constData(), mode);
        return path;
    }

private slots:
    // The kind selects a branch in workFolderPrivacy(), whose last else serves the "file" row. The
    // complaint is a piece of the expected message, not the whole of it.
    void workFolderPrivacy_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("complaint"); // empty: private
        QTest::newRow("private") << "private"
                                 << "";
        QTest::newRow("symlink") << "symlink"
                                 << "symbolic link";
        QTest::newRow("group writable") << "group"
                                        << "can be written by other users";
        QTest::newRow("world writable") << "world"
                                        << "can be written by other users";
        QTest::newRow("another user's") << "foreign"
                                        << "belongs to another user";
        QTest::newRow("missing") << "missing"
                                 << "does not exist";
        QTest::newRow("a file") << "file"
                                << "is not a folder";
    }
    void workFolderPrivacy() {
        QFETCH(QString, kind);
        QFETCH(QString, complaint);
        QString path;
        if (kind == "private") {
            path = makeFolder("private", 0700);
        } else if (kind == "symlink") {
            // The target itself has mode 0700, so the link is the one thing left to complain
            // about.
            path = env.work() + "/link";
            QFile::link(makeFolder("target", 0700), path);
        } else if (kind == "group") {
            path = makeFolder("group", 0770);
        } else if (kind == "world") {
            // 0757 gives write permission to others but not to the group, so this row tests the
            // others' bit alone, as 0770 above tests the group's.
            path = makeFolder("world", 0757);
        } else if (kind == "foreign") {
            // The skip ends this row; the remaining rows still run.
            if (::geteuid() != 0)
                QSKIP("giving a folder to another user needs root");
            path = makeFolder("foreign", 0700);
            // The mode stays 0700 and the test runs as user 0 here, so the owner is all that is
            // wrong with the folder.
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        } else if (kind == "missing") {
            path = env.work() + "/missing";
        } else {
            path = env.writeFile("plain", "x");
        }
        // The slash at the end matches the form tempWorkDir() returns. For a symbolic link it
        // matters: the system resolves "link/" to the target, so the link must still be noticed
        // behind the slash.
        const QString problem = qs::privacyProblem(path + "/");
        if (complaint.isEmpty()) {
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        } else {
            QVERIFY2(problem.contains(complaint), qPrintable(problem));
            QVERIFY2(problem.contains(path), "the message names the folder");
        }
    }

    void createdWorkFolderIsPrivate() {
        const QString dir = qs::tempWorkDir();
        QCOMPARE(dir, env.tmpDir() + "/{" + qs::kAppGuid + "}/");
        qs::createPrivateFolder(dir);
        QCOMPARE(qs::privacyProblem(dir), QString());
        qs::createPrivateFolder(dir); // again: the folder exists, nothing changes
        QCOMPARE(qs::privacyProblem(dir), QString());
    }

    // The documented order, down to /tmp without XDG_RUNTIME_DIR (su -, cron): no folder
    // under /tmp of Qt's making and no warning of Qt's on standard error.
    void tempRootChoice() {
        QTest::failOnWarning(QRegularExpression(".*"));
        // Every step removes the variable that won the step before, so the next in line shows:
        // tEmP, TMPDIR, XDG_RUNTIME_DIR, then /tmp. The slash at the end of the value is cut off.
        qputenv("tEmP", "/from/temp/");
        QCOMPARE(qs::userTempRoot(), QString("/from/temp"));
        qunsetenv("tEmP");
        QCOMPARE(qs::userTempRoot(), env.tmpDir());
        qunsetenv("TMPDIR");
        QCOMPARE(qs::userTempRoot(), env.runtimeDir());
        qunsetenv("XDG_RUNTIME_DIR");
        QCOMPARE(qs::userTempRoot(), QString("/tmp"));
        // Without the variable the runtime folder is empty, with no fallback of its own;
        // defaultLockFolder() relies on this to end up in the work folder.
        QCOMPARE(qs::runtimeFolder(), QString());
        qputenv("XDG_RUNTIME_DIR", env.runtimeDir().toLocal8Bit());
        qputenv("TMPDIR", env.tmpDir().toLocal8Bit());
    }

    void configFolderUnderXdgConfigHome() {
        QCOMPARE(qs::configDir("quiresmith"), env.configHome() + "/quiresmith/");
    }

    void singleInstance() {
        const QString folder = makeFolder("locks", 0700);
        {
            // Both guards live in one process, and the second is still refused. The end of the
            // block destroys them and releases the lock, which the third guard then gets.
            qs::SingleInstanceGuard first(folder);
            QCOMPARE(first.state(), qs::SingleInstanceGuard::State::Held);
            qs::SingleInstanceGuard second(folder);
            QCOMPARE(second.state(), qs::SingleInstanceGuard::State::TakenByOther);
        }
        qs::SingleInstanceGuard afterRelease(folder);
        QCOMPARE(afterRelease.state(), qs::SingleInstanceGuard::State::Held);
    }

    void lockOfADeadInstanceIsTakenOver() {
        const QString folder = makeFolder("stale", 0700);
        const pid_t child = ::fork();
        if (child == 0) {
            // _exit() runs no destructors, so the lock file stays behind as after a crash. The
            // exit code tells the parent whether the child really had the lock.
            QLockFile lock(folder + "/" + qs::kAppGuid + ".lock");
            ::_exit(lock.tryLock(0) ? 0 : 1); // dies holding the lock
        }
        // Waiting also reaps the child. Until then its process id would still exist and the lock
        // would seem to have a living owner.
        int status = 0;
        ::waitpid(child, &status, 0);
        QCOMPARE(WEXITSTATUS(status), 0);
        QVERIFY(QFile::exists(folder + "/" + qs::kAppGuid + ".lock"));
        qs::SingleInstanceGuard guard(folder);
        QCOMPARE(guard.state(), qs::SingleInstanceGuard::State::Held);
    }

    // The lock goes to the runtime folder, else to the private work folder; either way a
    // second guard sees the first, and Qt is never asked for a runtime folder.
    void defaultLockFolder_data() {
        QTest::addColumn<bool>("withRuntime");
        QTest::newRow("XDG_RUNTIME_DIR") << true;
        QTest::newRow("no XDG_RUNTIME_DIR") << false;
    }
    void defaultLockFolder() {
        QFETCH(bool, withRuntime);
        QTest::failOnWarning(QRegularExpression(".*"));
        if (!withRuntime)
            qunsetenv("XDG_RUNTIME_DIR");
        // Worked out after the variable is unset, as the guards will see it. tempWorkDir() already
        // ends in a slash, the runtime folder does not.
        const QString lock =
            (withRuntime ? env.runtimeDir() + "/" : qs::tempWorkDir()) + qs::kAppGuid + ".lock";
        {
            qs::SingleInstanceGuard first;
            QCOMPARE(first.state(), qs::SingleInstanceGuard::State::Held);
            QVERIFY2(QFile::exists(lock), qPrintable(lock));
            qs::SingleInstanceGuard second;
            QCOMPARE(second.state(), qs::SingleInstanceGuard::State::TakenByOther);
        }
        if (!withRuntime)
            QCOMPARE(qs::privacyProblem(qs::tempWorkDir()), QString()); // made private
        // The second row has unset the variable; it is set again for whatever runs next.
        qputenv("XDG_RUNTIME_DIR", env.runtimeDir().toLocal8Bit());
    }

    // A lock that cannot be made is told apart from one held by another instance, so a missing
    // folder does not read as a second start.
    void unusableLockFolderRunsUnguarded() {
        qs::SingleInstanceGuard guard(env.work() + "/no/such/folder");
        QCOMPARE(guard.state(), qs::SingleInstanceGuard::State::Unguarded);
    }
};

QTEST_GUILESS_MAIN(TestFolders)
#include "tst_folders.moc"
