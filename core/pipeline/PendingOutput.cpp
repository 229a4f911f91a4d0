#include "core/pipeline/PendingOutput.h"

#include "core/names/FileNames.h"
#include "core/platform/CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qs {

namespace {

// The name the finished output goes under: a symlink that leads to a file is
// followed, as the tools would have followed it writing the output in place; any
// other name is used as it is.
QString finalTarget(const QString &outputName) {
    const QFileInfo info(outputName);
    if (info.isSymLink() && info.exists() && !info.isDir())
        return info.canonicalFilePath();
    return outputName;
}

QString randomPart() {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString part;
    for (int i = 0; i < 8; ++i)
        part += QChar(letters[QRandomGenerator::system()->bounded(int(sizeof letters - 1))]);
    return part;
}

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

PendingOutput::PendingOutput(const QString &outputName) : m_target(finalTarget(outputName)) {
    // The rename would cut the name at the NUL and replace another file.
    if (holdsNul(outputName)) {
        m_error = QString("Cannot create the output file \"%1\": its name holds a NUL character.")
                      .arg(escapedName(outputName));
        return;
    }
    const QString folder = QFileInfo(m_target).absolutePath();
    // A replaced output keeps its permissions; a new one gets the usual ones.
    struct stat existing {};
    const bool replacing =
        ::stat(QFile::encodeName(utf8ToSystem(m_target)).constData(), &existing) == 0;
    const mode_t mode = replacing ? (existing.st_mode & 0777) : 0666;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString candidate = folder + "/.quiresmith-" + randomPart() + ".pdf";
        const int fd = ::open(QFile::encodeName(utf8ToSystem(candidate)).constData(),
                              O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            if (replacing)
                ::fchmod(fd, mode);
            ::close(fd);
            m_path = candidate;
            return;
        }
        if (errno != EEXIST)
            break;
    }
    const int error = errno;
    // "No such file or directory" would not tell which is missing: the folder is.
    const QFileInfo folderInfo(utf8ToSystem(folder));
    if (error == ENOENT && !folderInfo.exists())
        m_error = QString("Cannot create the output file \"%1\": the folder \"%2\" does not "
                          "exist. Create it first, or choose another folder.")
                      .arg(outputName, folder);
    else if (error == ENOTDIR || (folderInfo.exists() && !folderInfo.isDir()))
        m_error = QString("Cannot create the output file \"%1\": \"%2\" is not a folder.")
                      .arg(outputName, folder);
    else
        m_error = QString("Cannot create the output file \"%1\": %2")
                      .arg(outputName, QString::fromLocal8Bit(std::strerror(error)));
}

PendingOutput::~PendingOutput() {
    if (!m_path.isEmpty() && !m_committed)
        QFile::remove(utf8ToSystem(m_path));
}

bool PendingOutput::commit() {
    if (::rename(QFile::encodeName(utf8ToSystem(m_path)).constData(),
                 QFile::encodeName(utf8ToSystem(m_target)).constData()) != 0) {
        m_error =
            QString("Cannot put the output file \"%1\" in place: %2").arg(m_target, systemError());
        return false;
    }
    m_committed = true;
    return true;
}

} // namespace qs
