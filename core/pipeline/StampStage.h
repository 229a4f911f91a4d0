#pragma once

#include "core/pipeline/RunRequest.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace qs {

// The stamp plan our tools draw the page stamp by (see tools/stamp/Stamp.h): the book's
// stamp settings, the painter (quiresmith-contents) and the output's pages before any
// contents page, source by source with their titles, and the blanks of odd starts.
// request.book holds the sources alone, as the assembler sees them. Throws qs::Error for
// a source's pages that do not resolve against its count.
QByteArray stampPlanText(const RunRequest &request, const QList<qint32> &pageCounts,
                         const QString &painter);

// Where the page stamp is drawn: in the last write of the output, which is the contents
// page's when there is one (only then are the pages final), else the finishing's.
bool stampInFinishing(const Book &book);

// The Run's stamp plan, written into its work folder (which ends in a slash) when made
// (Error when it cannot be, or when the painter was found nowhere), and gone with this
// object on every way out.
class StampPlanFile {
public:
    StampPlanFile(const RunRequest &request, const QList<qint32> &pageCounts,
                  const QString &painter);
    ~StampPlanFile();
    StampPlanFile(const StampPlanFile &) = delete;
    StampPlanFile &operator=(const StampPlanFile &) = delete;
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

} // namespace qs
