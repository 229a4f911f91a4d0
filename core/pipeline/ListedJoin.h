#pragma once

#include "core/pipeline/ExportSubject.h"
#include "core/pipeline/PdftkListing.h"
#include "core/pipeline/RunContext.h"
#include "core/pipeline/RunPlan.h"
#include "core/pipeline/ToolBeside.h"
#include "core/pipeline/ToolCommand.h"
#include "core/platform/OpenFiles.h"

#include <QList>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace qs {

// The join with pdftk's keyword "verbose", which lists every page as pdftk adds it.
ToolCommand pdftkListedCatCommand(const QString &pdftkPath, const QStringList &sources,
                                  const QStringList &ranges, const QString &output);

// The pdftk assembler with one start of pdftk: the join tells the page counts as it adds
// the pages, so no source needs a dump_data of its own unless it has page ranges.
class ListedJoin {
public:
    // pageCounts and labelled get one entry per source once finish() has succeeded.
    ListedJoin(const RunPlan &plan, QList<qint32> &pageCounts, QList<bool> &labelled,
               RunContext &run);
    ListedJoin(const ListedJoin &) = delete;
    ListedJoin &operator=(const ListedJoin &) = delete;
    ~ListedJoin();

    // Counts the pages of the sources with page ranges (one dump_data each, side by side,
    // as always), checks their ranges, and starts the join beside, each source through a
    // link in the Run's folder, so that every line of the listing names its row. False
    // once its failure is recorded.
    bool start();
    bool running() const;
    // pdftk reads every source before it adds a page, and tells nothing meanwhile: while
    // it reads, "Counting pages, source 3 of 5: c.pdf" for the source it holds open; then
    // "Joining, source 3 of 5: c.pdf" as the listing comes to another source.
    void reportProgress();
    // After start() has succeeded: waits for the join's end, reporting its progress, and takes the
    // counts from its listing. When the join failed, or its listing cannot be read or disagrees
    // with the ranges, the sources are bound as without the listing: one dump_data each, then the
    // join. False once its failure is recorded; a cancel throws RunCancelled.
    bool finish();

private:
    std::optional<QList<qint32>> countsFromListing();
    void reportReading();

    const RunPlan &m_plan;
    QList<qint32> &m_pageCounts;
    QList<bool> &m_labelled;
    RunContext &m_run;
    // Per source: its own count when it has ranges (from dump_data), and the pages the
    // join is to add from it (empty: every page).
    QList<std::optional<qint32>> m_rangedCounts;
    QList<QList<qint64>> m_selected;
    QString m_linkFolder;
    std::vector<std::unique_ptr<ExportSubject>> m_links;
    std::unique_ptr<PdftkListing> m_listing;
    // Which file each link leads to, to know the source pdftk holds open as it reads.
    QList<OpenFile> m_linked;
    int m_reading = -1;
    std::chrono::steady_clock::time_point m_lookedAtFiles{};
    int m_reported = -1;
    // Last, so that the join has ended before its links go.
    std::optional<ToolBeside> m_join;
};

} // namespace qs
