#pragma once

#include "core/pipeline/PageLayout.h"
#include "core/pipeline/RunPlan.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace qs {

// The stamp plan our tools draw the page stamp by (see tools/stamp/Stamp.h): the book's
// stamp settings, the painter (quiresmith-contents) and the output's pages before any
// contents page, source by source with their names, and the blanks of odd starts.
// Throws qs::Error for a source's pages that do not resolve against its count.
QByteArray stampPlanText(const RunPlan &plan, const QList<SourcePlacement> &placements,
                         const QString &painter);

// The Run's stamp plan, written into its work folder when made (Error when it cannot be,
// or when the painter was found nowhere), and gone with this object on every way out.
class StampPlanFile {
public:
    StampPlanFile(const RunPlan &plan, const QList<SourcePlacement> &placements);
    ~StampPlanFile();
    StampPlanFile(const StampPlanFile &) = delete;
    StampPlanFile &operator=(const StampPlanFile &) = delete;
    const QString &path() const { return m_path; }

private:
    QString m_path;
};

} // namespace qs
