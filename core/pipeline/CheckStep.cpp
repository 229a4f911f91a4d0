#include "core/pipeline/CheckStep.h"

#include "core/book/Headings.h"
#include "core/pipeline/RunFolder.h"
#include "core/platform/CodePage.h"
#include "core/platform/Folders.h"
#include "core/platform/ImageChecks.h"
#include "core/platform/SourceChecks.h"

#include <QFile>

#include <sys/stat.h>

namespace qs {

namespace {

bool sameFile(const QString &a, const QString &b) {
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

bool checkFailed(RunContext &run, const QString &text) {
    return run.fail({"Failed", text, QString()});
}

QStringList imagePaths(const QStringList &paths) {
    QStringList images;
    for (const QString &path : paths)
        if (namesImage(path))
            images.append(path);
    return images;
}

} // namespace

QString sourceOverwrittenBy(const Book &book, const QString &outputName) {
    for (const QString &path : sourceFiles(book))
        if (sameFile(utf8ToSystem(path), utf8ToSystem(outputName)))
            return path;
    return QString();
}

bool checkSources(const Book &book, const QString &outputName, RunContext &run) {
    // A book whose files were moved or deleted stops before any tool runs, naming them all.
    const QStringList paths = sourceFiles(book);
    if (const QStringList missing = missingSources(paths); !missing.isEmpty())
        return checkFailed(run, missingSourcesMessage(missing));
    // A FIFO or a device would hold a tool for ever; a name the program could not keep
    // would send it after a file that does not exist.
    if (const QString problem = sourcesProblem(paths); !problem.isEmpty())
        return checkFailed(run, problem);
    // A broken or oversized image is named before the converter embeds it as it is or
    // takes all memory.
    if (const QString problem = imagesProblem(imagePaths(paths)); !problem.isEmpty())
        return checkFailed(run, problem);
    // A heading's bookmark points at the source below it; without one it points nowhere.
    if (const int row = headingWithoutSource(book.entries); row >= 0)
        return checkFailed(run, headingWithoutSourceMessage(book.entries.at(row)));
    // Writing the output over one of the sources would destroy it before it is read.
    if (const QString source = sourceOverwrittenBy(book, outputName); !source.isEmpty())
        return checkFailed(run, QString("The output file \"%1\" is one of the sources. "
                                        "Choose another name for the output.")
                                    .arg(outputName));
    return true;
}

bool prepareWorkFolder(const QString &workDir, RunContext &run) {
    // Nothing is written into a work folder that someone else could tamper with.
    createPrivateFolder(workDir);
    if (const QString problem = privacyProblem(workDir); !problem.isEmpty())
        return checkFailed(run, problem);
    removeAbandonedRuns(workDir);
    return true;
}

} // namespace qs
