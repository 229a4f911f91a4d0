#include "core/names/FileNames.h"

#include <QDir>

namespace qs {

QString fileNamePart(const QString &path) {
    return path.mid(path.lastIndexOf('/') + 1);
}

QString withoutExtension(const QString &fileName) {
    for (qsizetype i = fileName.size() - 1; i >= 0; --i) {
        if (fileName[i] == '/')
            break;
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
    return path.left(atRoot ? last + 1 : last);
}

QString absolutePathIn(const QString &folder, const QString &path) {
    return QDir::cleanPath(path.startsWith('/') ? path : folder + '/' + path);
}

} // namespace qs
