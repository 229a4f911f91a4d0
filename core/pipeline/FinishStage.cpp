/*
 * Writes a Run's finishing needs as a plan of text lines and has the outline tool apply it to the
 * output. The FinishStep constructor builds the plan and puts it in a file; then either importPlan
 * gives the import its path or runAfterImport starts a separate tool run, never both, since
 * finishInImport decides for each. The destructor removes the file, so the step has to outlive the
 * tool that reads it, and the RunPlan it refers to has to outlive the step.
 */
#include "core/pipeline/FinishStage.h"

#include "core/names/FileNames.h"
#include "core/pipeline/PageSelection.h"
#include "core/pipeline/RunTool.h"
#include "core/platform/CodePage.h"
#include "core/platform/Error.h"
#include "core/platform/Identity.h"

#include <QFile>
#include <QRegularExpression>

namespace qs {

namespace {

const QString kFinishTool = QStringLiteral("quiresmith-outline");

// An entry of the plan ends at its newline, so a line break inside a value has to be written as a
// backslash and a letter. The backslash itself is doubled, which keeps a real break distinct from
// a backslash and an n in a file name.
QByteArray escaped(const QString &text) {
    QByteArray bytes;
    for (const char c : text.toUtf8()) {
        switch (c) {
        case '\\':
            bytes += "\\\\";
            break;
        case '\n':
            bytes += "\\n";
            break;
        case '\r':
            bytes += "\\r";
            break;
        case '\t':
            bytes += "\\t";
            break;
        default:
            bytes += c;
        }
    }
    return bytes;
}

// A null value gives the bare keyword; an empty one that is not null still gets the space after
// it. A rotation of 90 becomes "rotate 90".
QByteArray line(const QByteArray &keyword, const QString &value = QString()) {
    return value.isNull() ? keyword + '\n' : keyword + ' ' + escaped(value) + '\n';
}

// The document properties that are set, with the Producer and the title's display.
void appendInfo(QByteArray &text, const RunPlan &plan, const FinishNeeds &needs) {
    if (!needs.properties)
        return;
    const DocumentProperties &properties = plan.options.properties;
    const auto info = [&](const char *key, const QString &value) {
        if (!value.isEmpty())
            text += line("info", QString(key) + ' ' + value);
    };
    info("Title", properties.title);
    info("Author", properties.author);
    info("Subject", properties.subject);
    info("Keywords", properties.keywords);
    info("Producer", producerText());
    if (!properties.title.isEmpty())
        text += line("display-doc-title");
}

// "first FIT" or "SHORTER LONGER FIT", the sides in points.
QString pageSizeLine(const BookPageSize &pageSize) {
    const PageSizeValue size = parsePageSize(pageSize.size);
    if (!size.error.isEmpty())
        throw Error("The page size " + size.error);
    const QString fit = pageFitName(pageSize.fit);
    if (size.first)
        return "first " + fit;
    // Three decimals, the shorter side first: 595.2756 by 841.8898 points gives "595.276 841.890"
    // and then the fit.
    return QString("%1 %2 %3").arg(size.shorter, 0, 'f', 3).arg(size.longer, 0, 'f', 3).arg(fit);
}

} // namespace

bool answerTellsOfLabels(const QString &answer) {
    // Without the multiline option, ^ would match only at the start of the whole answer and miss
    // labels told further down.
    static const QRegularExpression labelLine(QStringLiteral("^PageLabel"),
                                              QRegularExpression::MultilineOption);
    return answer.contains(labelLine);
}

QString producerText() {
    return kAppName + ' ' + kAppVersion;
}

QByteArray finishPlanText(const RunPlan &plan, const QList<SourcePlacement> &placements,
                          const FinishNeeds &needs) {
    QByteArray text = "quiresmith-finish 1\n";
    text += line("labels", plan.keepPageLabels ? "keep" : "drop");
    for (qsizetype i = 0; i < plan.sources.size(); ++i) {
        // Placements are matched to sources by position alone, so both lists must have the same
        // order and a placement for each source.
        const SourcePlacement &placement = placements.at(i);
        if (!placement.selection.error.isEmpty())
            throw Error(placement.selection.error);
        const PlannedSource &source = plan.sources.at(i);
        // There and back through the system's code page, so the plan names the file with whatever
        // that conversion makes of its path.
        text += line("source", systemToUtf8(utf8ToSystem(source.entry.path)));
        text += line("pages", rangesText(placement.selection.ranges));
        if (source.entry.rotate != 0)
            text += line("rotate", QString::number(source.entry.rotate));
        // Images on a paper of their own keep it.
        if (needs.pageSize && !source.image.isEmpty() && plan.options.imagePage != ImagePage::Image)
            text += line("own-size");
        // Named after its row where another source's attachment took the name.
        if (needs.attachments.value(i))
            text += line("attachments", source.name);
        if (placement.blankAfter)
            text += line("blank");
    }
    if (needs.pageSize)
        text += line("page-size", pageSizeLine(plan.options.pageSize));
    appendInfo(text, plan, needs);
    if (!needs.stampPlan.isEmpty())
        text += line("stamp", needs.stampPlan);
    if (needs.compact)
        text += line("compact");
    if (needs.linearize)
        text += line("linearize");
    return text;
}

ToolCommand finishCommand(const QString &toolPath, const QString &output, const QString &planPath) {
    return {toolPath,
            {quotedArg(utf8ToSystem(output)), plainArg("--finish"), quotedArg(planPath),
             plainArg("-q")}};
}

FinishStep::FinishStep(const RunPlan &plan, const QList<SourcePlacement> &placements,
                       const QList<bool> &labelled)
    : m_plan(plan) {
    const FinishNeeds needs = finishNeeds(plan, labelled);
    if (plan.stamp == StampWrite::Finishing)
        m_stamp.emplace(plan, placements);
    m_finishes = needs.any();
    if (!m_finishes)
        return;
    const QByteArray text = finishPlanText(plan, placements, needs);
    QFile planFile(plan.finishPlanPath);
    // The write goes into a buffer first, so a full disk may show only at the flush; a short write
    // counts as a failure too.
    if (!planFile.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        planFile.write(text) != text.size() || !planFile.flush()) {
        // Read before the close, which resets the error text.
        const QString reason = planFile.errorString();
        planFile.close();
        // When a constructor throws, its own destructor does not run, so the partial file has to
        // be removed here. The stamp plan is a complete member by then and is destroyed as usual.
        QFile::remove(plan.finishPlanPath);
        throw Error(QString("Cannot create the file \"%1\": %2").arg(plan.finishPlanPath, reason));
    }
}

FinishStep::~FinishStep() {
    if (m_finishes)
        QFile::remove(m_plan.finishPlanPath);
}

QString FinishStep::importPlan() const {
    return m_finishes && m_plan.finishInImport ? m_plan.finishPlanPath : QString();
}

bool FinishStep::runAfterImport(RunContext &run) const {
    if (!m_finishes || m_plan.finishInImport)
        return true;
    run.throwIfCancelled();
    return RunTool({finishCommand(m_plan.finishTool, m_plan.output, m_plan.finishPlanPath),
                    ToolMode::WaitForExit, kFinishTool, m_plan.output},
                   run);
}

} // namespace qs
