#pragma once

#include <QString>

namespace qs {

// What the bookmark tool is asked to export for one source. Its export lies beside
// what it is given, so that is the source itself when the source's folder can be
// written, and otherwise a link to the source in the private work folder: a source in
// a folder the user cannot write (a read-only share, /usr/share/doc) still binds, and
// a user's own file beside it is never touched. The link goes when this does.
class ExportSubject {
public:
    // workDir is the private work folder (checked before, ending in a slash); row
    // keeps the links of one Run apart.
    ExportSubject(const QString &source, const QString &workDir, qsizetype row);
    ExportSubject(const ExportSubject &) = delete;
    ExportSubject &operator=(const ExportSubject &) = delete;
    ~ExportSubject();

    // Empty when the path can be handed to the tool; else why not, naming the files.
    const QString &problem() const { return m_problem; }
    const QString &path() const { return m_path; }

private:
    QString m_path;
    QString m_link; // empty when the source is exported where it is
    QString m_problem;
};

// True when files can be made in the folder that holds path.
bool folderWritable(const QString &path);

} // namespace qs
