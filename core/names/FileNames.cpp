/*
 * Cuts and joins paths as plain text, without looking at the disk, and writes names so that
 * control characters can be seen.
 */
#include "core/names/FileNames.h"

#include <QDir>

namespace qs {

QString fileNamePart(const QString &path) {
    // Without a "/" the index is -1, so the cut starts at 0 and takes the whole path.
    return path.mid(path.lastIndexOf('/') + 1);
}

QString withoutExtension(const QString &fileName) {
    for (qsizetype i = fileName.size() - 1; i >= 0; --i) {
        if (fileName[i] == '/')
            break;
        // "a.tar.gz" becomes "a.tar", and ".pdf" becomes empty.
        if (fileName[i] == '.')
            return fileName.left(i);
    }
    return fileName;
}

QString folderPart(const QString &path) {
    const qsizetype last = path.lastIndexOf('/');
    if (last < 0)
        return QString();
    // The root keeps its "/", as a drive's root kept its delimiter.
    const bool atRoot = last == 0 || path[last - 1] == '/';
    // "/a.pdf" gives "/", "/x/a.pdf" gives "/x" and "x//a.pdf" gives "x//".
    return path.left(atRoot ? last + 1 : last);
}

QString absolutePathIn(const QString &folder, const QString &path) {
    // No folder leaves a relative path relative, never read from the root.
    if (folder.isEmpty())
        return QDir::cleanPath(path);
    return QDir::cleanPath(path.startsWith('/') ? path : folder + '/' + path);
}

bool holdsNul(const QString &name) {
    return name.contains(QChar(0));
}

QString escapedName(const QString &name) {
    QString shown;
    shown.reserve(name.size());
    for (const QChar c : name) {
        // Control characters get two hex digits, padded with a zero: a tab shows as \x09.
        if (c.unicode() == 0)
            shown += QLatin1String("\\0");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            shown += QString("\\x%1").arg(c.unicode(), 2, 16, QChar('0'));
        else
            shown += c;
    }
    return shown;
}

} // namespace qs
