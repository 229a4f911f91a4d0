/*
 * Runs one tool on its own thread, which polls both its stop token and the Run for cancellation.
 * The thread uses run by reference, so the context must outlive this object.
 */
#include "core/pipeline/ToolBeside.h"

namespace qs {

ToolBeside::ToolBeside(ToolRequest request, const RunContext &run,
                       std::function<void(const QByteArray &)> onOutput)
    : m_request(std::move(request)), m_onOutput(std::move(onOutput)),
      m_thread([this, &run](std::stop_token stop) {
          m_result = executeTool(
              m_request, [&] { return stop.stop_requested() || run.cancelRequested(); }, m_onOutput,
              [this](qint64 pid) { m_pid = pid; });
          m_failed = m_result.status != ToolResult::Status::Succeeded &&
                     m_result.status != ToolResult::Status::Cancelled;
          // Set last, so whoever sees running() turn false already finds the final failed().
          m_ended = true;
      }) {}

ToolBeside::~ToolBeside() {
    m_thread.request_stop();
}

const ToolResult &ToolBeside::result() {
    if (m_thread.joinable())
        m_thread.join();
    return m_result;
}

} // namespace qs
