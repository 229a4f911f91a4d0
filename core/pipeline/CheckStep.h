#pragma once

#include "core/book/Book.h"
#include "core/pipeline/RunContext.h"

#include <QString>

namespace qs {

// The source file (a pair's backs too) that the output would overwrite (the same file,
// however either path is spelled), or empty when there is none.
QString sourceOverwrittenBy(const Book &book, const QString &outputName);

// The check step, before any tool runs: every source is a regular file with a name the
// program holds exactly, every image is sound, every heading has a source below it and
// the output is no source. False once the failure, naming the file, is recorded.
bool checkSources(const Book &book, const QString &outputName, RunContext &run);

// The private work folder made and checked, and what killed Runs left in it removed.
// False once the failure is recorded.
bool prepareWorkFolder(const QString &workDir, RunContext &run);

} // namespace qs
