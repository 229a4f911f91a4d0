#pragma once

#include "core/pipeline/BookmarkStage.h"
#include "core/pipeline/ListedJoin.h"
#include "core/pipeline/RunContext.h"
#include "core/pipeline/RunPlan.h"
#include "core/pipeline/ToolBeside.h"

#include <QList>

#include <memory>
#include <optional>

namespace qs {

// The count and join steps in the plan's form: the page counts and the join, which may
// run beside the bookmark exports. The one place where the form of the join is told apart.
class JoinStep {
public:
    // counts: where the sources' own page counts go, as the assembler reads them, also
    // when the Run stops early.
    JoinStep(const RunPlan &plan, RunContext &run, QList<qint32> &counts);
    JoinStep(const JoinStep &) = delete;
    JoinStep &operator=(const JoinStep &) = delete;
    ~JoinStep();

    // Counts the sources and starts the join; a join that runs alone has ended here. False
    // once the failure is recorded; a cancel throws RunCancelled.
    bool start();
    // Whether counts() holds every source's count yet (a listing gives them at its end).
    bool countsKnown() const;
    // The join while it runs beside the exports; null when it runs alone.
    const JoinBeside *beside() const;
    // Waits for the join's end and checks what it wrote. False once the failure is recorded.
    bool finish();

    // The sources' own page counts, and whether each answer told of page labels.
    const QList<qint32> &counts() const { return m_counts; }
    const QList<bool> &labelled() const { return m_labelled; }

private:
    bool startListed();
    bool startBeside();

    const RunPlan &m_plan;
    RunContext &m_run;
    QList<qint32> &m_counts;
    QList<bool> m_labelled;
    std::optional<JoinBeside> m_beside;
    bool m_ended = false;
    // Last, so that a join still running is ended before what it reads goes.
    std::unique_ptr<ListedJoin> m_listed;
    std::optional<ToolBeside> m_tool;
};

} // namespace qs
