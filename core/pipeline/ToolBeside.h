#pragma once

#include "core/pipeline/RunContext.h"
#include "core/pipeline/RunTool.h"

#include <atomic>
#include <functional>
#include <thread>

namespace qs {

// One tool run on a thread of its own, beside the work that goes on on the caller's
// (the join while the bookmarks are read). Its process group is ended when the Run is
// cancelled, or when this goes before the tool has ended (a failure elsewhere, an
// exception), and the thread is always waited for.
class ToolBeside {
public:
    // onOutput, when given, takes the tool's standard output as it comes, on the tool's
    // thread (see executeTool).
    ToolBeside(ToolRequest request, const RunContext &run,
               std::function<void(const QByteArray &)> onOutput = {});
    ToolBeside(const ToolBeside &) = delete;
    ToolBeside &operator=(const ToolBeside &) = delete;
    ~ToolBeside();

    const ToolRequest &request() const { return m_request; }
    // Both may be asked from any thread.
    bool running() const { return !m_ended.load(); }
    bool failed() const { return m_failed.load(); }
    // The tool's process once it has started and until it ends, else 0.
    qint64 processId() const { return m_ended.load() ? 0 : m_pid.load(); }
    // Waits for the tool's end.
    const ToolResult &result();

private:
    ToolRequest m_request;
    std::function<void(const QByteArray &)> m_onOutput;
    ToolResult m_result;
    std::atomic<bool> m_ended{false};
    std::atomic<bool> m_failed{false};
    std::atomic<qint64> m_pid{0};
    std::jthread m_thread;
};

} // namespace qs
