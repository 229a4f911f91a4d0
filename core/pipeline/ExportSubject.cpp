#include "core/pipeline/ExportSubject.h"

#include "core/platform/CodePage.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace qs {

ExportSubject::ExportSubject(const QString &source, const QString &workDir, qsizetype row)
    : m_path(source) {
    // A short name of our own: the export's name beside it never grows too long.
    const QString link = workDir + QString("source-%1.pdf").arg(row + 1);
    // The folder is private: anything under the name is left over from an earlier Run.
    QFile::remove(link);
    const QString target = QFileInfo(source).absoluteFilePath();
    if (::symlink(QFile::encodeName(utf8ToSystem(target)).constData(),
                  QFile::encodeName(link).constData()) != 0) {
        const int error = errno;
        m_problem = QString("No link to \"%1\" could be made in the work folder as \"%2\": %3")
                        .arg(source, link, QString::fromLocal8Bit(std::strerror(error)));
        return;
    }
    m_link = link;
    m_path = link;
}

ExportSubject::~ExportSubject() {
    if (!m_link.isEmpty())
        QFile::remove(m_link);
}

} // namespace qs
