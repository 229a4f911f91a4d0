#include "core/pipeline/JoinStep.h"

#include "core/pipeline/Assemblers.h"

namespace qs {

JoinStep::JoinStep(const RunPlan &plan, RunContext &run, QList<qint32> &counts)
    : m_plan(plan), m_run(run), m_counts(counts) {}

JoinStep::~JoinStep() = default;

bool JoinStep::start() {
    switch (m_plan.join) {
    case JoinForm::OneAfterAnother:
        m_ended = true;
        return assembleInTurn(m_plan, m_counts, m_labelled, m_run);
    case JoinForm::Listed:
        return startListed();
    case JoinForm::BesideCounts:
        return startBeside();
    }
    return false;
}

// pdftk tells the counts as it joins: with one job the join runs alone and then the
// bookmarks are read; with more, the exports run beside it.
bool JoinStep::startListed() {
    m_listed = std::make_unique<ListedJoin>(m_plan, m_counts, m_labelled, m_run);
    if (!m_listed->start())
        return false;
    if (!m_plan.exportsBesideJoin) {
        m_ended = true;
        return m_listed->finish();
    }
    ListedJoin *listed = m_listed.get();
    // A listed join that fails is bound again without the listing: the exports go on.
    m_beside = JoinBeside{[listed] { return listed->running(); }, [] { return false; },
                          [listed] {
                              listed->reportProgress();
                          }};
    return true;
}

// Without page ranges the join needs no count, and starts at once beside the counts; a
// count that fails is still the failure reported, and ends the join.
bool JoinStep::startBeside() {
    if (m_plan.joinBeforeCounts) {
        m_tool.emplace(joinWithoutCounts(m_plan), m_run);
        if (!countSourcePages(m_plan, m_counts, m_run, &m_labelled,
                              [this] { return m_tool->running() ? 1 : 0; }))
            return false;
    } else {
        if (!countSourcePages(m_plan, m_counts, m_run, &m_labelled, {}))
            return false;
        const std::optional<ToolRequest> join = planJoin(m_plan, m_counts, m_run);
        if (!join)
            return false;
        m_tool.emplace(*join, m_run);
    }
    m_run.report({RunStage::Joining, 0, int(m_plan.sources.size()), QString()});
    ToolBeside *tool = &*m_tool;
    m_beside = JoinBeside{[tool] { return tool->running(); },
                          [tool] {
                              return tool->failed();
                          }};
    return true;
}

bool JoinStep::countsKnown() const {
    return m_ended || !m_listed;
}

const JoinBeside *JoinStep::beside() const {
    return m_beside ? &*m_beside : nullptr;
}

bool JoinStep::finish() {
    if (m_ended)
        return true;
    m_ended = true;
    if (m_listed)
        return m_listed->finish();
    return checkJoined(m_plan, m_counts, m_tool->result(), m_tool->request(), m_run);
}

} // namespace qs
