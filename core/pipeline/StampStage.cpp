/*
 * Turns a Run's sources and their page placements into the stamp plan and keeps it on disk for the
 * lifetime of one object. The constructor builds the text before it opens the file, so an
 * unresolved selection throws with nothing written; the destructor removes the file.
 */
#include "core/pipeline/StampStage.h"

#include "core/platform/Error.h"

#include <QFile>
#include <QSaveFile>

namespace qs {

QByteArray stampPlanText(const RunPlan &plan, const QList<SourcePlacement> &placements,
                         const QString &painter) {
    stamp::StampPlan stampPlan;
    stampPlan.settings = stampSettings(plan.options.stamp);
    stampPlan.painter = QFile::encodeName(painter).toStdString();
    // Sources and placements pair up by index, so placements needs an entry for each source. A
    // source of 5 pages with blankAfter set gives a run of 5 under its name, then an unnamed blank
    // run of 1.
    for (qsizetype i = 0; i < plan.sources.size(); ++i) {
        const SourcePlacement &placement = placements.at(i);
        if (!placement.selection.error.isEmpty())
            throw Error(placement.selection.error);
        // A row without a bookmark of its own still has a name to print.
        stampPlan.runs.push_back({false, placement.count, plan.sources.at(i).name.toStdString()});
        if (placement.blankAfter)
            stampPlan.runs.push_back({true, 1, {}});
    }
    return QByteArray::fromStdString(stamp::stampPlanText(stampPlan));
}

StampPlanFile::StampPlanFile(const RunPlan &plan, const QList<SourcePlacement> &placements)
    : m_path(plan.stampPlanPath) {
    const QString &painter = plan.ours.contents;
    if (painter.isEmpty())
        throw Error("The page stamp needs quiresmith-contents, which was found neither beside "
                    "the program nor on PATH.");
    const QByteArray text = stampPlanText(plan, placements, painter);
    QSaveFile file(m_path);
    // QSaveFile puts the file in place at commit, so a failed write leaves no partial plan behind;
    // a constructor that throws gets no destructor call to remove one.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw Error(QString("Cannot create the file \"%1\": %2").arg(m_path, file.errorString()));
}

StampPlanFile::~StampPlanFile() {
    QFile::remove(m_path);
}

} // namespace qs
