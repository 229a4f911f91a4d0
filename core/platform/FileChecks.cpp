/*
 * Answers from a QFileInfo lookup that follows symbolic links, so a dangling link counts as
 * missing.
 */
#include "core/platform/FileChecks.h"

#include <QFileInfo>

namespace qs {

bool namesExistingFile(const QString &path) {
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

} // namespace qs
