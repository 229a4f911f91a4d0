#include "core/pipeline/StampStage.h"

#include "core/names/FileNames.h"
#include "core/pipeline/PageSelection.h"
#include "core/platform/Error.h"

#include <QFile>
#include <QSaveFile>

namespace qs {

QByteArray stampPlanText(const RunRequest &request, const QList<qint32> &pageCounts,
                         const QString &painter) {
    stamp::StampPlan plan;
    plan.settings = stampSettings(request.book.options.stamp);
    plan.painter = QFile::encodeName(painter).toStdString();
    const QList<BookEntry> &rows = request.book.entries;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ResolvedPages selection = sourceSelection(rows.at(i), pageCounts.value(i));
        if (!selection.error.isEmpty())
            throw Error(selection.error);
        const qint64 count = selectedCount(selection.ranges);
        // A row without a bookmark of its own still has a name to print.
        const QString title = rows.at(i).title().isEmpty() ? withoutExtension(rows.at(i).fileName())
                                                           : rows.at(i).title();
        plan.runs.push_back({false, count, title.toStdString()});
        if (request.book.options.oddStarts && i + 1 < rows.size() && count % 2 == 1)
            plan.runs.push_back({true, 1, {}});
    }
    return QByteArray::fromStdString(stamp::stampPlanText(plan));
}

bool stampInFinishing(const Book &book) {
    return book.options.stamp.enabled() && !book.options.contents.enabled;
}

StampPlanFile::StampPlanFile(const RunRequest &request, const QList<qint32> &pageCounts,
                             const QString &painter)
    : m_path(request.tempDir + "stamp.plan") {
    if (painter.isEmpty())
        throw Error("The page stamp needs quiresmith-contents, which was found neither beside "
                    "the program nor on PATH.");
    const QByteArray text = stampPlanText(request, pageCounts, painter);
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        throw Error(QString("Cannot create the file \"%1\": %2").arg(m_path, file.errorString()));
}

StampPlanFile::~StampPlanFile() {
    QFile::remove(m_path);
}

} // namespace qs
