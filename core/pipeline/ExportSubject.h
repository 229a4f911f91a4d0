#pragma once

#include <QString>

namespace qs {

// What the bookmark tool is asked to export for one source. Its export lies beside
// what it is given, so it is given a link to the source in the Run's private folder:
// nothing is ever written beside a source (a read-only share, /usr/share/doc, a user's
// own "<source>.ini" and a second Run on the same sources all stay untouched). The link
// goes when this does.
class ExportSubject {
public:
    // workDir is the Run's private folder (checked before, ending in a slash); row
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
    QString m_link; // empty when no link was made
    QString m_problem;
};

} // namespace qs
