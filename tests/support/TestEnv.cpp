/*
 * Builds a fresh folder tree and points the process environment into it, then offers helpers that
 * put files and shell scripts in its work folder. The environment belongs to the whole process, so
 * construct the object before running code that reads these variables.
 */
#include "TestEnv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// The temporary folder as it was before any TestEnv pointed TMPDIR into itself, so a
// second TestEnv in the same process never lands under a folder already removed.
QString outerTempPath() {
    // Set once, on the first call, which the constructor makes before it changes TMPDIR.
    static const QString path = QDir::tempPath();
    return path;
}
} // namespace

TestEnv::TestEnv() : m_dir(outerTempPath() + "/qs-test-XXXXXX") {
    if (!m_dir.isValid())
        qFatal("cannot create a test folder: %s", qPrintable(m_dir.errorString()));
    for (const char *sub : {"home", "config", "runtime", "tmp", "work"})
        QDir(root()).mkpath(sub);
    // The XDG specification wants the runtime folder open to its owner alone.
    QFile::setPermissions(runtimeDir(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("HOME", home().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", configHome().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", runtimeDir().toLocal8Bit());
    qputenv("TMPDIR", tmpDir().toLocal8Bit());
    for (const char *name : {"temp", "TEMP", "Temp", "TMP", "tmp"})
        qunsetenv(name);
    QStandardPaths::setTestModeEnabled(false);
}

QString TestEnv::writeScript(const QString &name, const QByteArray &body) const {
    QString path = writeFile(name, "#!/bin/sh\n" + body);
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
    return path;
}

QString TestEnv::writeFile(const QString &relativePath, const QByteArray &content) const {
    QString path = QDir(work()).filePath(relativePath);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure too. The file is closed on return, so callers find its
    // content written out.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write test file %s", qPrintable(path));
    return path;
}
