#pragma once

#include <QProcess>
#include <QString>

namespace qs {

// The private folder of one Run inside the work folder, so that two Runs at once (the
// window and a script, two scripts) never share a file: "run-<pid>-XXXXXX", made with
// mode 0700 under a unique name and locked while the Run lives. It holds the merged
// outline file and the links the bookmark tool exports through, and goes with
// everything in it when the Run ends.
class RunFolder {
public:
    // workDir: the work folder, checked private, ending in a slash. Check error().
    explicit RunFolder(const QString &workDir);
    RunFolder(const RunFolder &) = delete;
    RunFolder &operator=(const RunFolder &) = delete;
    ~RunFolder();

    // Empty when the folder was made; otherwise why not, naming the work folder.
    const QString &error() const { return m_error; }
    // The folder, ending in a slash.
    const QString &path() const { return m_path; }

    // Notes the half-made output that this Run makes beside the output, so that a later
    // Run removes it should this one be killed before it could.
    void recordPendingOutput(const QString &pendingPath) const;

private:
    QString m_path;
    QString m_error;
    int m_lock = -1;
    // Removes the unencrypted copies of sources should this process die without removing
    // the folder (killed, crashed): they must not wait there for the next Run.
    QProcess m_guard;
};

// Removes what Runs that were killed left in the work folder: their folders and the
// half-made outputs they recorded. A folder whose Run may still be alive is left alone:
// its process still exists, or it is still locked.
void removeAbandonedRuns(const QString &workDir);

} // namespace qs
