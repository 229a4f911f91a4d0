#pragma once

#include "core/pipeline/RunContext.h"
#include "core/pipeline/RunTool.h"

#include <QList>

#include <functional>
#include <vector>

namespace qs {

// How many tool runs a Run keeps going at once: requested when it is 1 or more,
// else as many as the machine has cores.
int effectiveJobs(int requested);

// What a batch of tool runs came to: one result per request (the default, never
// started, for those after a failure), and the first request in list order whose tool
// failed, or -1.
struct BatchOutcome {
    std::vector<ToolResult> results;
    int firstFailure = -1;
    // stops() said so: the running tools were ended and no more were started.
    bool stopped = false;
};

// What else a batch may be told: how many sources each request is about (one each when
// empty), so that progress counts sources, not processes; and when to stop early for a
// reason of the caller's (a tool running beside the batch failed).
struct BatchOptions {
    std::vector<int> weights;
    std::function<bool()> stops;
    // How many of the jobs a tool running beside the batch holds now (the join): no new
    // tool starts while the batch's own and those would be more than jobs, and never
    // fewer than one of the batch's run.
    std::function<int()> held;
};

// Runs the requests, up to jobs at once, each in a process group of its own. With one
// job they run in list order, one after the other, and the first failure ends the
// batch, as a stage always did. With more, a failing tool ends the tools of later
// requests and starts no more, while the earlier ones run on, so the failure reported
// is still the first in list order. On the caller's thread: onProgress(done, current)
// before the work starts and each time a tool has ended (done counts the ended runs,
// by their weights, current is the first request not yet ended), and onSuccess(i, result) for each
// run that succeeded, in list order, as soon as it and those before it have ended; what onSuccess
// throws ends the other tools and goes on to the caller. A cancel ends every running tool's group,
// waits for them and throws RunCancelled.
BatchOutcome runSideBySide(const QList<ToolRequest> &requests, int jobs, RunContext &run,
                           const std::function<void(int done, int current)> &onProgress,
                           const std::function<void(int i, ToolResult &result)> &onSuccess,
                           const BatchOptions &options = {});

} // namespace qs
