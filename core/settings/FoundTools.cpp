/*
 * Works out which executables to run by weighing the paths in the settings against those found on
 * the machine. foundTools searches, toolsInUse lets a set path win over a found one, and
 * toolsToStore does the reverse, dropping whatever merely repeats the search. The lists in braces
 * fill ToolPaths by position, so their order must follow its fields.
 */
#include "core/settings/FoundTools.h"

#include "core/platform/Folders.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace qs {

namespace {

// Ours are looked for beside the program first: an installed or freshly built copy
// then uses its own tools, never older ones elsewhere on PATH.
QString findOurs(const QString &name, const QString &programDir) {
    const QString beside = QStandardPaths::findExecutable(name, {programDir});
    return beside.isEmpty() ? QStandardPaths::findExecutable(name) : beside;
}

QString setOr(const QString &set, const QString &found) {
    return set.isEmpty() ? found : set;
}

// With "/usr/bin/pdftk" both confirmed and found, nothing is stored, and setOr fills in the found
// path again next time.
QString unlessFound(const QString &confirmed, const QString &found) {
    return confirmed == found ? QString() : confirmed;
}

} // namespace

ToolPaths foundTools(const QString &programDir) {
    const QString dir = programDir.isEmpty() ? appDir() : programDir;
    return {QStandardPaths::findExecutable("pdftk"), findOurs("quiresmith-mupdf", dir),
            findOurs("quiresmith-outline", dir), QStandardPaths::findExecutable("img2pdf")};
}

bool isOurTool(const QString &path, const QString &name, const QString &programDir) {
    if (path.isEmpty())
        return false;
    const QString ours =
        QFileInfo((programDir.isEmpty() ? appDir() : programDir) + '/' + name).canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist; without the first test two
    // missing files would count as the same tool.
    return !ours.isEmpty() && QFileInfo(path).canonicalFilePath() == ours;
}

ToolPaths toolsInUse(const ToolPaths &set, const ToolPaths &found) {
    return {setOr(set.pdftk, found.pdftk), setOr(set.muPdfTool, found.muPdfTool),
            setOr(set.beCyPdfMetaEdit, found.beCyPdfMetaEdit), setOr(set.img2pdf, found.img2pdf)};
}

ToolPaths toolsToStore(const ToolPaths &confirmed, const ToolPaths &found) {
    return {unlessFound(confirmed.pdftk, found.pdftk),
            unlessFound(confirmed.muPdfTool, found.muPdfTool),
            unlessFound(confirmed.beCyPdfMetaEdit, found.beCyPdfMetaEdit),
            unlessFound(confirmed.img2pdf, found.img2pdf)};
}

} // namespace qs
