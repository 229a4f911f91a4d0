#include "core/platform/OpenFiles.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <dirent.h>
#include <sys/stat.h>

namespace qs {

namespace {

// A tool's tree is a script and a program or two; a bound keeps a strange one cheap.
constexpr qsizetype kMostProcesses = 64;

// The processes that pid started, as every thread of it tells them.
QList<qint64> childrenOf(qint64 pid) {
    QList<qint64> children;
    const QString tasks = QString("/proc/%1/task").arg(pid);
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks + '/' + task + "/children");
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &word : file.readAll().split(' ')) {
            bool ok = false;
            const qint64 child = word.trimmed().toLongLong(&ok);
            if (ok && child > 0)
                children.append(child);
        }
    }
    return children;
}

void appendOpenFiles(qint64 pid, QList<OpenFile> &files) {
    const QByteArray folder = QString("/proc/%1/fd").arg(pid).toLatin1();
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        struct stat info {};
        const QByteArray path = folder + '/' + entry->d_name;
        // stat follows the descriptor to the file it holds.
        if (::stat(path.constData(), &info) == 0 && S_ISREG(info.st_mode))
            files.append({.device = info.st_dev, .inode = info.st_ino});
    }
    ::closedir(dir);
}

} // namespace

QList<OpenFile> filesOpenByTree(qint64 pid) {
    QList<OpenFile> files;
    if (pid <= 0)
        return files;
    QList<qint64> processes{pid};
    for (qsizetype i = 0; i < processes.size() && processes.size() < kMostProcesses; ++i)
        processes.append(childrenOf(processes.at(i)));
    for (const qint64 process : processes)
        appendOpenFiles(process, files);
    return files;
}

} // namespace qs
