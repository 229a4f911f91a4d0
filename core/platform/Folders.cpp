/*
 * Works out where the program keeps its temporary files and settings, and creates and checks
 * private folders. Path helpers settle the trailing slash, so callers can append names directly to
 * the results that end in one. createPrivateFolder reports nothing; privacyProblem is the check
 * that follows it and shows whether the folder can be used.
 */
#include "core/platform/Folders.h"

#include "core/platform/Identity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace qs {

namespace {
QString withSlash(QString path) {
    if (!path.endsWith('/'))
        path += '/';
    return path;
}

QString withoutSlash(QString path) {
    // The root "/" keeps its only slash; otherwise it would become an empty path.
    while (path.size() > 1 && path.endsWith('/'))
        path.chop(1);
    return path;
}
} // namespace

QString userTempRoot() {
    const QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An empty variable counts as unset, here and for the fallbacks below.
    for (const QString &name : env.keys())
        if (name.compare("temp", Qt::CaseInsensitive) == 0 && !env.value(name).isEmpty())
            return withoutSlash(env.value(name));
    if (const QString tmpdir = env.value("TMPDIR"); !tmpdir.isEmpty())
        return withoutSlash(tmpdir);
    if (const QString runtime = runtimeFolder(); !runtime.isEmpty())
        return runtime;
    return "/tmp";
}

// Read from the variable itself: asking Qt for its runtime location without it warns on
// standard error and makes a folder under /tmp that nobody asked for.
QString runtimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return runtime.isEmpty() ? QString() : withoutSlash(runtime);
}

QString tempWorkDir() {
    return withSlash(userTempRoot()) + "{" + kAppGuid + "}/";
}

QString configDir(const QString &programName) {
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Without a config location the program's own folder is used as it is, with no subfolder for
    // the program name.
    if (base.isEmpty())
        return appDir();
    return withSlash(base) + programName + "/";
}

QString settingsFile(const QString &programName) {
    return configDir(programName) + programName + ".cfg";
}

QString programName() {
    // Only the last extension goes: "tool.v2.bin" gives "tool.v2".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

QString appDir() {
    return withSlash(QCoreApplication::applicationDirPath());
}

void createPrivateFolder(const QString &path) {
    ::mkdir(QFile::encodeName(withoutSlash(path)).constData(), 0700);
}

QString privacyProblem(const QString &folder) {
    // The slash has to go before lstat: with "link/" the system would follow the link and the
    // symlink test below would never see it.
    const QString path = withoutSlash(folder);
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return QString("The folder \"%1\" does not exist and could not be created.").arg(path);
    if (S_ISLNK(info.st_mode))
        return QString("The folder \"%1\" is a symbolic link; it is not used, "
                       "so that nobody can redirect the program's files.")
            .arg(path);
    if (!S_ISDIR(info.st_mode))
        return QString("\"%1\" is not a folder.").arg(path);
    // The effective user counts, since file access is decided by it.
    if (info.st_uid != ::geteuid())
        return QString("The folder \"%1\" belongs to another user; it is not used.").arg(path);
    // Only write permission matters: mode 0755 passes, 0775 does not.
    if (info.st_mode & (S_IWGRP | S_IWOTH))
        return QString("The folder \"%1\" can be written by other users; it is not used.")
            .arg(path);
    return QString();
}

} // namespace qs
