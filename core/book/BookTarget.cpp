/*
 * Decides whether a save may go ahead at a path, by asking one question after another and throwing
 * at the first bad answer. Returning normally is the consent, so a caller must check before it
 * writes. The file is opened as a book only once it is known to be a regular one.
 */
#include "core/book/BookTarget.h"

#include "core/book/BookJson.h"
#include "core/names/FileNames.h"
#include "core/platform/Error.h"

#include <QFileInfo>

namespace qs {

namespace {

Error refused(const QString &path, const QString &why) {
    return Error(QString("The book \"%1\" is not written: %2").arg(escapedName(path), why));
}

} // namespace

void checkBookTarget(const QString &path) {
    if (holdsNul(path))
        throw refused(path, "its name holds a NUL character.");
    const QFileInfo info(path);
    if (!info.exists()) {
        // exists() follows links, so a dangling link would otherwise pass for a new file.
        if (info.isSymLink())
            throw refused(path, "it is a link to a file that does not exist.");
        return;
    }
    if (info.isDir())
        throw refused(path, "it is a folder.");
    if (!info.isFile())
        throw refused(path, "it is not a regular file (a device or a pipe).");
    // Root may write anything: the file's own marks say whether it is meant to change.
    if (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner))
        throw refused(path, "the file is read-only.");
    try {
        // The book read is thrown away; only whether reading succeeds matters.
        readBookFile(path);
    } catch (const Error &) {
        throw refused(path, "a file of that name exists and is not a Quiresmith book.");
    }
}

} // namespace qs
