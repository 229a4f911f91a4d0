#include "core/platform/SingleInstance.h"

#include "core/platform/Identity.h"

#include <QDir>
#include <QStandardPaths>

namespace qs {

SingleInstanceGuard::SingleInstanceGuard(const QString &folder) {
    const QString where = folder.isEmpty()
                              ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                              : folder;
    if (where.isEmpty())
        return;
    m_lock = std::make_unique<QLockFile>(QDir(where).filePath(kAppGuid + ".lock"));
    // A running instance may hold the lock for days: only a dead owner makes it stale.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        m_state = State::Held;
        return;
    }
    m_state =
        m_lock->error() == QLockFile::LockFailedError ? State::TakenByOther : State::Unguarded;
    m_lock.reset();
}

SingleInstanceGuard::~SingleInstanceGuard() {
    if (m_lock)
        m_lock->unlock();
}

} // namespace qs
