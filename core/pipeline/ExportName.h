#pragma once

#include "core/pipeline/ExportSubject.h"

#include <QString>

namespace qs {

// Keeps the export's name for the tool during one row: a user's file of that name
// goes aside, and when the row is done, however it ends, the export is deleted
// and the user's file is put back.
class ExportName {
public:
    explicit ExportName(const QString &source);
    ExportName(const ExportName &) = delete;
    ExportName &operator=(const ExportName &) = delete;
    ~ExportName() { giveBack(); }

    // False when a user's file holds the name and cannot be moved aside; then
    // nothing has changed and nothing will be cleaned up.
    bool take();
    // Deletes the export and moves the user's file back; their outcome is not
    // examined: a file that stays under the backup name shows up as a conflict
    // on a later run instead of being lost.
    void giveBack();

    const QString &path() const { return m_export; }

private:
    QString m_export;
    QString m_backup;
    bool m_taken = false;
    bool m_backedUp = false;
};

// One row's link and export name, kept until its export is merged.
struct ExportSlot {
    ExportSlot(const QString &source, const QString &workDir, qsizetype row)
        : subject(source, workDir, row), exportName(subject.path()) {}
    ExportSubject subject;
    ExportName exportName;
};

// A file of the step's that lives only as long as the step.
class RemovedOnExit {
public:
    explicit RemovedOnExit(const QString &path) : m_path(path) {}
    RemovedOnExit(const RemovedOnExit &) = delete;
    RemovedOnExit &operator=(const RemovedOnExit &) = delete;
    ~RemovedOnExit();

private:
    QString m_path;
};

} // namespace qs
