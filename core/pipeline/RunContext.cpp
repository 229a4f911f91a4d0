#include "core/pipeline/RunContext.h"

namespace qs {

QString RunFailure::message() const {
    if (errorTail.isEmpty())
        return text;
    return text + " It reported:\n\n" + errorTail;
}

void RunContext::throwIfCancelled() const {
    if (cancelRequested())
        throw RunCancelled();
}

void RunContext::report(const RunProgress &progress) {
    throwIfCancelled();
    if (m_onProgress)
        m_onProgress(progress);
}

void RunContext::holdSources(const QStringList &paths) {
    m_held.clear();
    for (const QString &path : paths)
        m_held.append({path, fileIdentity(path)});
}

QString RunContext::changedSource() const {
    // A rename changes the inode; a rewrite in place, or a file renamed away and back,
    // its change time, which no program can set back.
    for (const auto &[path, identity] : m_held)
        if (fileIdentity(path) != identity)
            return path;
    return QString();
}

bool RunContext::fail(RunFailure failure) {
    // A source replaced under the Run explains whatever failed after it (a tool reading
    // the new version's bookmarks past the old one's pages), so that is what is told.
    if (const QString changed = changedSource(); !changed.isEmpty())
        failure = changedSourceFailure(changed);
    m_failure = std::move(failure);
    return false;
}

RunFailure changedSourceFailure(const QString &path) {
    return {"Failed", QString("\"%1\" changed while it was being bound; run again.").arg(path),
            QString()};
}

} // namespace qs
