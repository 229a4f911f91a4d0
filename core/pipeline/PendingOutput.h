#pragma once

#include <QString>

namespace qs {

// The output while a Run makes it: a new, empty file under a temporary name in the
// output's folder, which the tools write into. It takes the output's name only when
// committed; until then a file of that name stays as it was, and a Run that ends in
// any other way (failure, cancel, error) removes the temporary file again.
class PendingOutput {
public:
    // Creates the temporary file; check error() afterwards.
    explicit PendingOutput(const QString &outputName);
    PendingOutput(const PendingOutput &) = delete;
    PendingOutput &operator=(const PendingOutput &) = delete;
    ~PendingOutput();

    // Empty when the temporary file was made; otherwise why not, naming the output.
    const QString &error() const { return m_error; }
    // The temporary file's path, for the tools' command lines.
    const QString &path() const { return m_path; }

    // Renames the temporary file to the output's name (the target of a symlink of
    // that name that leads to a file). False with error() set when the rename fails;
    // the temporary file is then removed.
    bool commit();

private:
    QString m_target;
    QString m_path;
    QString m_error;
    bool m_committed = false;
};

} // namespace qs
