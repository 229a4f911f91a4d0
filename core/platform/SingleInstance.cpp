#include "core/platform/SingleInstance.h"

#include "core/platform/Folders.h"
#include "core/platform/Identity.h"

#include <QDir>

namespace qs {

namespace {
// The user's runtime folder; without one (su -, cron) the private work folder under the
// temporary folder, which is made here when missing and used only when it is private.
QString defaultLockFolder() {
    if (QString runtime = runtimeFolder(); !runtime.isEmpty())
        return runtime;
    const QString work = tempWorkDir();
    createPrivateFolder(work);
    return privacyProblem(work).isEmpty() ? work : QString();
}
} // namespace

SingleInstanceGuard::SingleInstanceGuard(const QString &folder) {
    m_folder = folder.isEmpty() ? defaultLockFolder() : folder;
    if (m_folder.isEmpty())
        return;
    m_lock = std::make_unique<QLockFile>(QDir(m_folder).filePath(kAppGuid + ".lock"));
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
