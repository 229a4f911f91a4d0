/*
 * Remembers one page count per path, tied to the file version it belongs to. lookAtFile() takes
 * the file's identity, then either records a refusal or asks look() whether counting is due. The
 * caller counts and hands the result to store() with that same identity.
 */
#include "core/book/PageCountCache.h"

#include "core/platform/SourceChecks.h"

namespace qs {

// The pointer leads into the hash, so it must not be kept across a later look() or refuse().
const PageCount *PageCountCache::find(const QString &path) const {
    const auto found = m_entries.constFind(path);
    return found == m_entries.constEnd() ? nullptr : &found->count;
}

bool PageCountCache::look(const QString &path, const FileIdentity &version) {
    const auto found = m_entries.constFind(path);
    if (found != m_entries.constEnd() && found->version == version)
        return false;
    // This replaces the older version's count. A second look at the same version returns false
    // even while its count is pending, so it is not started twice.
    m_entries.insert(path, {version, PageCount{}});
    return true;
}

void PageCountCache::refuse(const QString &path, const FileIdentity &version,
                            const QString &reason) {
    m_entries.insert(path, {version, {PageCount::State::Unreadable, 0, reason}});
}

void PageCountCache::store(const QString &path, const FileIdentity &version,
                           const PageCount &result) {
    // A count that finishes after the file changed carries the old identity and is dropped.
    const auto found = m_entries.find(path);
    if (found != m_entries.end() && found->version == version)
        found->count = result;
}

bool lookAtFile(PageCountCache &cache, const QString &path, FileIdentity &version) {
    version = fileIdentity(path);
    if (!version.exists) {
        cache.refuse(path, version, QString("\"%1\" does not exist.").arg(path));
        return false;
    }
    if (const QString problem = sourcesProblem({path}); !problem.isEmpty()) {
        cache.refuse(path, version, problem);
        return false;
    }
    return cache.look(path, version);
}

} // namespace qs
