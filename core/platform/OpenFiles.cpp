#include "core/platform/OpenFiles.h"

#include <QByteArray>
#include <QFile>

#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>

namespace qs {

namespace {

// The process group that /proc/<pid>/stat names: the third field after the program's
// name, which is in parentheses and may hold blanks and parentheses itself.
qint64 groupOf(const char *pid) {
    QFile file(QByteArray("/proc/") + pid + "/stat");
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = file.read(1024);
    const qsizetype end = stat.lastIndexOf(')');
    if (end < 0)
        return -1;
    const QList<QByteArray> fields = stat.mid(end + 1).simplified().split(' ');
    bool ok = false;
    const qint64 group = fields.size() > 2 ? fields.at(2).toLongLong(&ok) : -1;
    return ok ? group : -1;
}

void appendOpenFiles(const char *pid, QList<OpenFile> &files) {
    const QByteArray folder = QByteArray("/proc/") + pid + "/fd";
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

QList<OpenFile> filesOpenByGroup(qint64 group) {
    QList<OpenFile> files;
    if (group <= 0)
        return files;
    DIR *proc = ::opendir("/proc");
    if (!proc)
        return files;
    while (const dirent *entry = ::readdir(proc)) {
        const char *name = entry->d_name;
        if (name[0] < '1' || name[0] > '9')
            continue;
        if (groupOf(name) == group)
            appendOpenFiles(name, files);
    }
    ::closedir(proc);
    return files;
}

} // namespace qs
