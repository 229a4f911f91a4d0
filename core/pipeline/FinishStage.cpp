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

QByteArray line(const QByteArray &keyword, const QString &value = QString()) {
    return value.isNull() ? keyword + '\n' : keyword + ' ' + escaped(value) + '\n';
}

} // namespace

bool answerTellsOfLabels(const QString &answer) {
    static const QRegularExpression labelLine(QStringLiteral("^PageLabel"),
                                              QRegularExpression::MultilineOption);
    return answer.contains(labelLine);
}

FinishNeeds finishNeeds(const RunRequest &request, const QList<bool> &labelled) {
    FinishNeeds needs;
    needs.labels = request.keepPageLabels && labelled.contains(true);
    needs.oddStarts = request.book.options.oddStarts;
    needs.properties = !request.book.options.properties.isEmpty();
    needs.compact = request.book.options.compact;
    // The contents page's write comes last, and a later write would undo the order.
    needs.linearize = request.book.options.linearize && !request.book.options.contents.enabled;
    return needs;
}

QString producerText() {
    return kAppName + ' ' + kAppVersion;
}

QByteArray finishPlanText(const RunRequest &request, const QList<qint32> &pageCounts,
                          const FinishNeeds &needs) {
    QByteArray plan = "quiresmith-finish 1\n";
    plan += line("labels", request.keepPageLabels ? "keep" : "drop");
    const QList<BookEntry> &rows = request.book.entries;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const ResolvedPages selection = sourceSelection(rows.at(i), pageCounts.value(i));
        if (!selection.error.isEmpty())
            throw Error(selection.error);
        plan += line("source", systemToUtf8(utf8ToSystem(rows.at(i).path)));
        plan += line("pages", rangesText(selection.ranges));
        // Named after its row where another source's attachment took the name.
        if (needs.attachments.value(i))
            plan += line("attachments", rows.at(i).title().isEmpty()
                                            ? withoutExtension(rows.at(i).fileName())
                                            : rows.at(i).title());
        if (needs.oddStarts && i + 1 < rows.size() && selectedCount(selection.ranges) % 2 == 1)
            plan += line("blank");
    }
    if (needs.properties) {
        const DocumentProperties &properties = request.book.options.properties;
        const auto info = [&](const char *key, const QString &text) {
            if (!text.isEmpty())
                plan += line("info", QString(key) + ' ' + text);
        };
        info("Title", properties.title);
        info("Author", properties.author);
        info("Subject", properties.subject);
        info("Keywords", properties.keywords);
        info("Producer", producerText());
        if (!properties.title.isEmpty())
            plan += line("display-doc-title");
    }
    if (!needs.stampPlan.isEmpty())
        plan += line("stamp", needs.stampPlan);
    if (needs.compact)
        plan += line("compact");
    if (needs.linearize)
        plan += line("linearize");
    return plan;
}

QString finishPlanPath(const QString &tempDir) {
    return tempDir + "finish.plan";
}

ToolCommand finishCommand(const QString &toolPath, const QString &output, const QString &planPath) {
    return {toolPath,
            {quotedArg(utf8ToSystem(output)), plainArg("--finish"), quotedArg(planPath),
             plainArg("-q")}};
}

FinishPlanFile::FinishPlanFile(const RunRequest &request, const QList<qint32> &pageCounts,
                               const FinishNeeds &needs)
    : m_path(finishPlanPath(request.tempDir)) {
    const QByteArray plan = finishPlanText(request, pageCounts, needs);
    QFile planFile(m_path);
    if (!planFile.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        planFile.write(plan) != plan.size() || !planFile.flush()) {
        const QString reason = planFile.errorString();
        planFile.close();
        QFile::remove(m_path);
        throw Error(QString("Cannot create the file \"%1\": %2").arg(m_path, reason));
    }
}

FinishPlanFile::~FinishPlanFile() {
    QFile::remove(m_path);
}

bool RunFinishing(const RunRequest &request, const QString &outputName, const QString &planPath,
                  RunContext &run) {
    run.throwIfCancelled();
    const QString tool =
        request.finishToolPath.isEmpty() ? request.beCyPDFMetaEditPath : request.finishToolPath;
    return RunTool(
        {finishCommand(tool, outputName, planPath), ToolMode::WaitForExit, kFinishTool, outputName},
        run);
}

} // namespace qs
