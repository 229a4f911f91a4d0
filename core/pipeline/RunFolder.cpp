#include "core/pipeline/RunFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qs {

namespace {

const QString kPendingRecord = QStringLiteral("pending-output");

// Folders of Runs are "run-<pid>-<six characters>".
const QRegularExpression &runFolderName() {
    static const QRegularExpression name(QStringLiteral("^run-(\\d+)-[A-Za-z0-9]{6}$"));
    return name;
}

// An exclusive lock on the folder itself, held while the Run lives and let go by the
// system however the process ends. -1 when someone else holds it. The Run's own lock is
// inherited by the tools it starts, so that it is held until the last of them has ended
// too: a tool of a killed Run still writing keeps the next Run from clearing its files.
int lockFolder(const QString &path, bool inherited = false) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_DIRECTORY | (inherited ? 0 : O_CLOEXEC));
    if (fd < 0)
        return -1;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// How long a dead Run's tools may take to be ended by their guards.
constexpr int kToolsEndMs = 2000;

int lockWithin(const QString &path, int ms) {
    for (int waited = 0;; waited += 20) {
        if (const int fd = lockFolder(path); fd >= 0 || waited >= ms)
            return fd;
        ::usleep(20 * 1000);
    }
}

bool processAlive(qint64 pid) {
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

// Half-made outputs are ".quiresmith-XXXXXXXX.pdf" files; anything else a record
// might name is left alone.
void removePendingOutput(const QString &runFolder) {
    QFile record(runFolder + "/" + kPendingRecord);
    if (!record.open(QIODevice::ReadOnly))
        return;
    const QString pending = QFile::decodeName(record.readAll());
    static const QRegularExpression pendingName(
        QStringLiteral("^\\.quiresmith-[A-Za-z0-9]{8}\\.pdf$"));
    struct stat info {};
    if (pendingName.match(QFileInfo(pending).fileName()).hasMatch() &&
        ::lstat(QFile::encodeName(pending).constData(), &info) == 0 && S_ISREG(info.st_mode) &&
        info.st_uid == ::geteuid())
        QFile::remove(pending);
}

} // namespace

RunFolder::RunFolder(const QString &workDir) {
    QByteArray pattern = QFile::encodeName(workDir + QString("run-%1-XXXXXX").arg(::getpid()));
    // mkdtemp makes the folder with mode 0700 under a name nobody else has.
    if (!::mkdtemp(pattern.data())) {
        m_error = QString("Cannot make a folder for the Run in the work folder \"%1\": %2")
                      .arg(workDir, QString::fromLocal8Bit(std::strerror(errno)));
        return;
    }
    m_path = QFile::decodeName(pattern) + "/";
    // Started before the lock is taken, so that it holds no copy of it: once this process
    // is gone (its input ends without "done"), it waits for the Run's tools, whose guards
    // end them, to let go of the lock, then removes the unencrypted copies of sources at
    // once. The rest (the record of the half-made output) stays for the next Run to clear.
    m_guard.setStandardOutputFile(QProcess::nullDevice());
    m_guard.setStandardErrorFile(QProcess::nullDevice());
    m_guard.setChildProcessModifier([] { ::setpgid(0, 0); });
    m_guard.start("/bin/sh", {"-c",
                              "read -r word; [ \"$word\" = done ] && exit 0; "
                              "if [ -x /usr/bin/flock ]; then /usr/bin/flock -w 60 \"$1\" true; "
                              "else sleep 2; fi; exec /bin/rm -rf -- \"$1\"decrypted-*",
                              "quiresmith-folder-guard", m_path});
    m_guard.waitForStarted(-1);
    m_lock = lockFolder(m_path, true);
}

RunFolder::~RunFolder() {
    if (m_guard.state() != QProcess::NotRunning) {
        m_guard.write("done\n");
        m_guard.closeWriteChannel();
        m_guard.waitForFinished(-1);
    }
    if (!m_path.isEmpty())
        QDir(m_path).removeRecursively();
    if (m_lock >= 0)
        ::close(m_lock);
}

void RunFolder::recordPendingOutput(const QString &pendingPath) const {
    QFile record(m_path + kPendingRecord);
    if (record.open(QIODevice::WriteOnly | QIODevice::Truncate))
        record.write(QFile::encodeName(QFileInfo(pendingPath).absoluteFilePath()));
}

void removeAbandonedRuns(const QString &workDir) {
    const QStringList names = QDir(workDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot |
                                                      QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = runFolderName().match(name);
        if (!match.hasMatch() || processAlive(match.captured(1).toLongLong()))
            continue;
        const QString folder = workDir + name;
        // Locked: its Run lives on where its process number means something else, or the
        // tools of a Run that died are still being ended; those go within moments.
        const int lock = lockWithin(folder, kToolsEndMs);
        if (lock < 0)
            continue;
        removePendingOutput(folder);
        QDir(folder).removeRecursively();
        ::close(lock);
    }
}

} // namespace qs
