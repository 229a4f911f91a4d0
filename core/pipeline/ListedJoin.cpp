#include "core/pipeline/ListedJoin.h"

#include "core/book/SourcePages.h"
#include "core/pipeline/Assemblers.h"
#include "core/pipeline/PageLayout.h"
#include "core/platform/FileIdentity.h"

#include <QDir>

#include <chrono>
#include <limits>
#include <thread>

namespace qs {

namespace {

// How often the wait for the join looks at its listing.
constexpr std::chrono::milliseconds kProgressPoll{25};
// How often it looks at the files pdftk holds open while it reads the sources.
constexpr std::chrono::milliseconds kOpenFilesPoll{150};

} // namespace

ToolCommand pdftkListedCatCommand(const QString &pdftkPath, const QStringList &sources,
                                  const QStringList &ranges, const QString &output) {
    ToolCommand command = pdftkCatCommand(pdftkPath, sources, ranges, output);
    command.args.append(plainArg("verbose"));
    return command;
}

ListedJoin::ListedJoin(const RunPlan &plan, QList<qint32> &pageCounts, QList<bool> &labelled,
                       RunContext &run)
    : m_plan(plan), m_pageCounts(pageCounts), m_labelled(labelled), m_run(run),
      m_linkFolder(plan.folder + "join/") {}

ListedJoin::~ListedJoin() {
    m_join.reset();
    m_links.clear();
    QDir().rmdir(m_linkFolder);
}

bool ListedJoin::start() {
    const QList<PlannedSource> &sources = m_plan.sources;
    const int count = int(sources.size());
    // Only a source with ranges needs its count before the join: "last", "-B" and
    // reversed ranges resolve against it, and a range past the end is refused.
    QList<BookEntry> ranged;
    for (const PlannedSource &source : sources)
        if (source.hasRanges)
            ranged.append(source.entry);
    QList<qint32> rangedCounts;
    QList<bool> rangedLabelled;
    if (!ranged.isEmpty() &&
        !countSourcePages(m_plan, ranged, rangedCounts, m_run, &rangedLabelled, {}))
        return false;

    QStringList ranges;
    for (int i = 0, r = 0; i < count; ++i) {
        const PlannedSource &source = sources.at(i);
        if (!source.hasRanges) {
            m_rangedCounts.append(std::nullopt);
            m_selected.append(QList<qint64>());
            ranges.append(QString());
            continue;
        }
        const qint32 own = rangedCounts.at(r++);
        const ResolvedPages selection = selectionOf(source, own);
        if (!selection.error.isEmpty())
            return m_run.fail({"Failed", selection.error, QString()});
        m_rangedCounts.append(own);
        m_selected.append(selectedPages(selection.ranges));
        ranges.append(rangesText(selection.ranges));
    }

    // The links have names of our own, so a line of the listing names its row without
    // doubt: also for a file listed twice or a name that holds " from ".
    if (!QDir().mkpath(m_linkFolder))
        return m_run.fail(
            {"Failed", QString("Cannot make the folder \"%1\".").arg(m_linkFolder), QString()});
    QStringList links;
    for (int i = 0; i < count; ++i) {
        const auto &link = m_links.emplace_back(
            std::make_unique<ExportSubject>(sources.at(i).entry.path, m_linkFolder, i));
        if (!link->problem().isEmpty())
            return m_run.fail({"Failed", link->problem(), QString()});
        links.append(link->path());
        const FileIdentity linked = fileIdentity(link->path());
        m_linked.append({.device = linked.device, .inode = linked.inode});
    }
    m_listing = std::make_unique<PdftkListing>(links);
    m_run.report({RunStage::CountingPages, 1, count,
                  sources.isEmpty() ? QString() : sources.first().entry.fileName()});
    m_reading = 0;
    m_join.emplace(
        ToolRequest{pdftkListedCatCommand(m_plan.pdftkPath, links, ranges, m_plan.output),
                    ToolMode::CaptureOutput, "pdftk"},
        m_run, [listing = m_listing.get()](const QByteArray &bytes) { listing->feed(bytes); });
    return true;
}

bool ListedJoin::running() const {
    return m_join && m_join->running();
}

void ListedJoin::reportReading() {
    if (!m_join || m_reading < 0)
        return;
    // A look goes through every process's entry in /proc: not at every poll.
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lookedAtFiles < kOpenFilesPoll)
        return;
    m_lookedAtFiles = now;
    // The tool leads a process group of its own, which pdftk's script and Java share.
    const QList<OpenFile> open = filesOpenByGroup(m_join->processId());
    // pdftk reads the sources in their order: the first one open from the current one on
    // is the one it reads, so a file listed twice never sends the line back or ahead.
    for (int i = m_reading; i < int(m_linked.size()); ++i) {
        if (!open.contains(m_linked.at(i)))
            continue;
        if (i == m_reading)
            return;
        m_reading = i;
        const QList<PlannedSource> &sources = m_plan.sources;
        m_run.report(
            {RunStage::CountingPages, i + 1, int(sources.size()), sources.at(i).entry.fileName()});
        return;
    }
}

void ListedJoin::reportProgress() {
    const int current = m_listing ? m_listing->current() : -1;
    if (current < 0) {
        reportReading();
        return;
    }
    if (current <= m_reported)
        return;
    m_reported = current;
    const QList<PlannedSource> &sources = m_plan.sources;
    m_run.report({RunStage::Joining, current + 1, int(sources.size()),
                  sources.at(current).entry.fileName()});
}

std::optional<QList<qint32>> ListedJoin::countsFromListing() {
    const std::optional<QList<QList<qint64>>> pages = m_listing->pages();
    if (!pages)
        return std::nullopt;
    QList<qint32> counts;
    for (qsizetype i = 0; i < pages->size(); ++i) {
        const QList<qint64> &added = pages->at(i);
        if (const std::optional<qint32> own = m_rangedCounts.at(i)) {
            // Exactly the pages asked for, in their order.
            if (added != m_selected.at(i))
                return std::nullopt;
            counts.append(*own);
            continue;
        }
        // pdftk numbers the pages it adds from a source 1, 2, 3, ... (its own count, also
        // where it drops a page of an odd page tree); a source without a line is one the
        // listing has missed.
        if (added.isEmpty() || added.size() > std::numeric_limits<qint32>::max())
            return std::nullopt;
        for (qsizetype page = 0; page < added.size(); ++page)
            if (added.at(page) != page + 1)
                return std::nullopt;
        counts.append(qint32(added.size()));
    }
    return counts;
}

bool ListedJoin::finish() {
    while (m_join->running()) {
        m_run.throwIfCancelled();
        reportProgress();
        std::this_thread::sleep_for(kProgressPoll);
    }
    const ToolResult &result = m_join->result();
    if (result.status == ToolResult::Status::Cancelled)
        throw RunCancelled();
    if (result.status == ToolResult::Status::Succeeded) {
        if (const std::optional<QList<qint32>> counts = countsFromListing()) {
            m_pageCounts = *counts;
            // The listing tells nothing of page labels: our bookmark tool looks for them
            // itself when it finishes the output.
            m_labelled = QList<bool>(counts->size(), true);
            return checkJoined(result, m_join->request(), m_plan.output, m_run);
        }
    }
    // Another pdftk, or one that failed: bound as before, so that a failure names its
    // source and no count is taken that could not be checked.
    m_pageCounts.clear();
    m_labelled.clear();
    return assembleInTurn(m_plan, m_pageCounts, m_labelled, m_run);
}

} // namespace qs
