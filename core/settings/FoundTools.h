#pragma once

#include "core/settings/Settings.h"

#include <QString>

namespace qs {

// The executors found on this machine: pdftk and img2pdf on PATH; our own quiresmith-mupdf and
// quiresmith-outline in `programDir` (the running program's folder by default), else
// on PATH. A tool found nowhere has an empty path. Only executable files count.
ToolPaths foundTools(const QString &programDir = QString());

// Whether the tool at path is our own of that name (quiresmith-mupdf,
// quiresmith-outline): the same file, links followed, as the one in `programDir` (the
// running program's folder by default), which takes several files in one run. Asks the
// file system only; no tool is started.
bool isOurTool(const QString &path, const QString &name, const QString &programDir = QString());

// The executors in use: each path the settings hold, else the one found. A set path
// wins even when it names nothing, so the note tells the user the saved one is gone.
ToolPaths toolsInUse(const ToolPaths &set, const ToolPaths &found);

// What the settings keep of paths the user confirmed: a path equal to the one found
// is not stored, so a later move of the tools is still followed.
ToolPaths toolsToStore(const ToolPaths &confirmed, const ToolPaths &found);

} // namespace qs
