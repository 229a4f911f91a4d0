#include "core/pipeline/ExportName.h"

#include "core/pipeline/BookmarkStage.h"
#include "core/platform/CodePage.h"

#include <QFile>
#include <QFileInfo>

namespace qs {

namespace {

// Anything under the name that is not a folder, a dangling symlink included, is
// someone's file and must survive.
bool nameTaken(const QString &path) {
    const QFileInfo info(path);
    return info.isSymLink() || (info.exists() && !info.isDir());
}

} // namespace

ExportName::ExportName(const QString &source)
    : m_export(utf8ToSystem(exportFileName(source))),
      m_backup(utf8ToSystem(exportBackupName(source))) {}

bool ExportName::take() {
    if (nameTaken(m_export)) {
        if (!QFile::rename(m_export, m_backup))
            return false;
        m_backedUp = true;
    }
    m_taken = true;
    return true;
}

void ExportName::giveBack() {
    if (!m_taken)
        return;
    m_taken = false;
    QFile::remove(m_export);
    if (m_backedUp)
        QFile::rename(m_backup, m_export);
    m_backedUp = false;
}

RemovedOnExit::~RemovedOnExit() {
    QFile::remove(m_path);
}

} // namespace qs
