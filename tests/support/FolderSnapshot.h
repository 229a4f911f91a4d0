#pragma once

#include <QDirIterator>
#include <QFile>
#include <QMap>

// Every file under a folder (hidden ones and symlinks included) with its content or
// its link's target, to see that a folder is exactly as it was.
inline QMap<QString, QByteArray> folderSnapshot(const QString &folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        QByteArray content;
        if (info.isSymLink()) {
            content = "-> " + info.symLinkTarget().toUtf8();
        } else if (info.isDir()) {
            content = "<folder>";
        } else if (!info.isFile()) {
            content = "<not a regular file>"; // a FIFO would block the read
        } else {
            QFile file(path);
            content = file.open(QIODevice::ReadOnly) ? file.readAll() : "<unreadable>";
        }
        files.insert(path.mid(folder.size()), content);
    }
    return files;
}
