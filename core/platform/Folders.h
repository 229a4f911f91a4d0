#pragma once

#include <QString>

namespace qs {

// The user's temporary folder: the variable "temp" in any letter case, else TMPDIR,
// else the user's private runtime folder (XDG_RUNTIME_DIR), else /tmp. No trailing slash.
QString userTempRoot();

// The user's private runtime folder, XDG_RUNTIME_DIR; empty when that is not set.
// No trailing slash.
QString runtimeFolder();

// The temp work folder: the temporary folder, then "{GUID}", ending in a slash.
QString tempWorkDir();

// The settings folder (XDG config home, or the executable's folder when there is
// none), then the program name; ends in a slash.
QString configDir(const QString &programName);

// The settings file of the named program: its settings folder, then the program name
// and ".cfg".
QString settingsFile(const QString &programName);

// The running executable's file name without folder and extension.
QString programName();

// The running executable's folder, ending in a slash.
QString appDir();

// Creates one folder level with mode 0700. Errors are ignored: the folder may
// exist already, and whoever uses it checks it first.
void createPrivateFolder(const QString &path);

// Empty when the path is a real folder (not a symlink) owned by this user and
// writable by nobody else; otherwise a sentence that says what is wrong with it.
QString privacyProblem(const QString &folder);

} // namespace qs
