#include "core/names/FileNames.h"

namespace qs {

namespace {
bool isDelimiter(QChar c) {
    return c == '\\' || c == '/' || c == ':';
}

qsizetype lastDelimiter(const QString &path) {
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isDelimiter(path[i]))
            return i;
    return -1;
}
} // namespace

QString fileNamePart(const QString &path) {
    return path.mid(lastDelimiter(path) + 1);
}

QString withoutExtension(const QString &fileName) {
    for (qsizetype i = fileName.size() - 1; i >= 0; --i) {
        if (fileName[i] == '\\')
            break;
        if (fileName[i] == '.')
            return fileName.left(i);
    }
    return fileName;
}

QString folderPart(const QString &path) {
    const qsizetype last = lastDelimiter(path);
    if (last < 0)
        return QString();
    QString folder = path.left(last + 1);
    const QChar end = folder.back();
    // A root keeps its delimiter: "C:\\" on a drive, and "/" on this platform.
    const bool atRoot = last == 0 || isDelimiter(path[last - 1]);
    const bool dropEnd = (end == '\\' || end == '/') && !atRoot;
    if (dropEnd)
        folder.chop(1);
    return folder;
}

} // namespace qs
