#pragma once

#include <QString>
#include <QTemporaryDir>

// A private home for one test: HOME, XDG_CONFIG_HOME, XDG_RUNTIME_DIR and TMPDIR point
// into a fresh temporary folder, and any "temp" variable is removed, so no test
// touches the real user's files. Restores nothing: each test executable is its own process.
class TestEnv {
public:
    TestEnv();

    QString root() const { return m_dir.path(); }
    QString home() const { return root() + "/home"; }
    QString configHome() const { return root() + "/config"; }
    QString runtimeDir() const { return root() + "/runtime"; }
    QString tmpDir() const { return root() + "/tmp"; }
    // A folder for the test's own files (sources, outputs, fixture tools).
    QString work() const { return root() + "/work"; }

    // Writes an executable /bin/sh script and returns its path.
    QString writeScript(const QString &name, const QByteArray &body) const;
    // Writes a file (creating its folder) and returns its path.
    QString writeFile(const QString &relativePath, const QByteArray &content) const;

private:
    QTemporaryDir m_dir;
};
