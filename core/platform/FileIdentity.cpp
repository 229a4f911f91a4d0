/*
 * Takes a snapshot of a file's state with stat, for comparison with a later one. Any failure of
 * stat gives the default value, so two failed lookups compare equal.
 */
#include "core/platform/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

namespace qs {

FileIdentity fileIdentity(const QString &path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return {true,
            info.st_dev,
            info.st_ino,
            info.st_size,
            info.st_mtim.tv_sec,
            info.st_mtim.tv_nsec,
            info.st_ctim.tv_sec,
            info.st_ctim.tv_nsec};
}

} // namespace qs
