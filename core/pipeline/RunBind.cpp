#include "core/pipeline/RunBind.h"

#include "core/pipeline/Assemblers.h"
#include "core/pipeline/BookmarkStage.h"
#include "core/platform/CodePage.h"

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

bool assemble(const RunRequest &request, const QString &outputName, QList<qint32> &pageCounts,
              Prompts &prompts) {
    switch (request.assembler) {
    case Assembler::Pdftk:
        return AssembleWithPdftk(request, outputName, pageCounts, prompts);
    case Assembler::MuPDFTool:
        return AssembleWithMuPDFTool(request, outputName, pageCounts, prompts);
    case Assembler::None:
        break;
    }
    return false;
}

} // namespace

QString settledOutputName(const QString &chosen) {
    QString name = chosen;
    while (!name.isEmpty() && name.back().unicode() <= 32)
        name.chop(1);
    if (!name.endsWith(QLatin1String(".pdf"), Qt::CaseSensitive))
        name += ".pdf";
    return name;
}

QString sourceOverwrittenBy(const QList<SourceRow> &rows, const QString &outputName) {
    for (const SourceRow &row : rows)
        if (sameFile(utf8ToSystem(row.fullPath), utf8ToSystem(outputName)))
            return row.fullPath;
    return QString();
}

RunOutcome runBind(const RunRequest &request, Prompts &prompts, QList<qint32> &pageCounts) {
    const QString chosen = prompts.saveFile("Save file as", request.lastDir, "PDF (*.pdf)", "pdf");
    if (chosen.isEmpty())
        return RunOutcome::Cancelled;
    const QString outputName = settledOutputName(chosen);
    // Writing the output over one of the sources would destroy it before it is read.
    if (const QString source = sourceOverwrittenBy(request.rows, outputName); !source.isEmpty()) {
        prompts.message(QString("The output file \"%1\" is one of the sources. "
                                "Choose another name for the output.")
                            .arg(outputName),
                        "Failed", MessageIcon::Stop, MessageButtons::Ok);
        return RunOutcome::Failed;
    }
    pageCounts.clear();

    if (!assemble(request, outputName, pageCounts, prompts) ||
        !ApplyBookmarks(request, outputName, pageCounts, prompts))
        return RunOutcome::Failed;

    if (request.openResult &&
        prompts.message("Succeed!\r\nView the result?", "Completed", MessageIcon::Question,
                        MessageButtons::YesNo) == MessageAnswer::Yes)
        prompts.openExternally(outputName);
    return RunOutcome::Succeeded;
}

} // namespace qs
