/*
 * Runs a batch of tool requests and settles on one outcome, either in a plain loop on the caller's
 * thread or on several worker threads. In the threaded case the workers take indexes from a shared
 * counter, run their tools without the lock, then record the results under it and signal. The
 * caller's thread waits on that same condition variable and makes the progress and success
 * callbacks itself. A cancel, stops() or an earlier request's failure reaches a running tool
 * through the predicate given to executeTool.
 */
#include "core/pipeline/SideBySide.h"

#include <QThread>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace qs {

namespace {

// Cancelled means the tool was ended on request; counting it here would turn a batch ended by
// stops() into a failed one.
bool failed(const ToolResult &result) {
    return result.status != ToolResult::Status::Succeeded &&
           result.status != ToolResult::Status::Cancelled;
}

using Progress = std::function<void(int, int)>;
using Success = std::function<void(int, ToolResult &)>;

int weightOf(const BatchOptions &options, int i) {
    return i < int(options.weights.size()) ? options.weights.at(i) : 1;
}

bool stopsEarly(const BatchOptions &options) {
    return options.stops && options.stops();
}

BatchOutcome oneAfterAnother(const QList<ToolRequest> &requests, RunContext &run,
                             const Progress &onProgress, const Success &onSuccess,
                             const BatchOptions &options) {
    BatchOutcome outcome;
    outcome.results.resize(requests.size());
    int done = 0;
    for (int i = 0; i < int(requests.size()); ++i) {
        onProgress(done, i);
        run.throwIfCancelled();
        if (stopsEarly(options)) {
            outcome.stopped = true;
            break;
        }
        outcome.results[i] = executeTool(
            requests.at(i), [&] { return run.cancelRequested() || stopsEarly(options); });
        // The predicate ends the tool for a cancel and for stops() with the same status, so the
        // cancel has to throw first; a Cancelled seen below is then put down to stops().
        run.throwIfCancelled();
        if (outcome.results.at(i).status == ToolResult::Status::Cancelled) {
            outcome.stopped = true;
            break;
        }
        done += weightOf(options, i);
        if (failed(outcome.results.at(i))) {
            outcome.firstFailure = i;
            break;
        }
        onSuccess(i, outcome.results[i]);
    }
    return outcome;
}

// The state the workers share with the caller's thread, under one lock.
struct Shared {
    std::mutex lock;
    std::condition_variable changed;
    int next = 0;
    // The request count stands for no failure, so std::min and the index comparisons need no
    // special case.
    int lowestFailure;
    int done = 0; // by weight
    int endedCount = 0;
    int workers = 0;
    int running = 0;
    std::vector<bool> ended;
};

// Whether one more tool may start beside the running ones; the lock is held.
bool roomForOne(const Shared &shared, int jobs, const BatchOptions &options) {
    // With 4 jobs and 1 held, a tool starts only while fewer than 3 run. When none runs, one may
    // start whatever held() says, so the batch cannot stall.
    const int held = options.held ? options.held() : 0;
    return shared.running == 0 || shared.running < jobs - held;
}

// How often a worker waiting for a job held beside looks again: nothing tells it when
// that tool ends.
constexpr std::chrono::milliseconds kHeldPoll{25};

void work(const QList<ToolRequest> &requests, int jobs, const RunContext &run,
          const BatchOptions &options, Shared &shared, std::vector<ToolResult> &results,
          const std::stop_token &stop) {
    for (;;) {
        int i = 0;
        {
            std::unique_lock guard(shared.lock);
            const auto over = [&] {
                // Indexes are handed out in rising order, so a failed one is already below next,
                // and a single failure ends all further starts.
                return shared.next >= int(requests.size()) || shared.next > shared.lowestFailure ||
                       stop.stop_requested() || run.cancelRequested() || stopsEarly(options);
            };
            while (!over() && !roomForOne(shared, jobs, options))
                shared.changed.wait_for(guard, kHeldPoll);
            if (over())
                break;
            i = shared.next++;
            ++shared.running;
        }
        // Called without the lock, so several workers may be inside stops() at once.
        const auto ends = [&] {
            if (stop.stop_requested() || run.cancelRequested() || stopsEarly(options))
                return true;
            const std::lock_guard guard(shared.lock);
            // If request 3 fails, the tool of request 5 is ended while that of request 1 runs on;
            // should 1 fail too, it becomes the lowest.
            return shared.lowestFailure < i;
        };
        ToolResult result = executeTool(requests.at(i), ends);
        const std::lock_guard guard(shared.lock);
        --shared.running;
        if (failed(result))
            shared.lowestFailure = std::min(shared.lowestFailure, i);
        // Stored under the lock together with ended[i], so the caller's thread finds a complete
        // result once it sees the flag.
        results[i] = std::move(result);
        shared.ended[i] = true;
        ++shared.endedCount;
        shared.done += weightOf(options, i);
        shared.changed.notify_all();
    }
    // Each way out of the loop has released the lock. Lowering workers wakes the caller even when
    // this worker ran nothing.
    const std::lock_guard guard(shared.lock);
    --shared.workers;
    shared.changed.notify_all();
}

BatchOutcome together(const QList<ToolRequest> &requests, int jobs, RunContext &run,
                      const Progress &onProgress, const Success &onSuccess,
                      const BatchOptions &options) {
    const int count = int(requests.size());
    BatchOutcome outcome;
    outcome.results.resize(count);
    Shared shared;
    shared.lowestFailure = count;
    shared.ended.assign(count, false);
    shared.workers = std::min(jobs, count);
    onProgress(0, 0);
    {
        // Leaving this block, by a throw too, stops the workers and waits for them.
        std::vector<std::jthread> workers;
        // w is copied before the first thread exists, because workers that finish early lower
        // shared.workers while this loop still runs.
        for (int w = shared.workers; w > 0; --w)
            workers.emplace_back([&](std::stop_token stop) {
                work(requests, jobs, run, options, shared, outcome.results, stop);
            });
        int reported = 0;
        int accepted = 0;
        // Declared after workers, so it is destroyed first: the lock must be free before the
        // threads are joined, as they need it to finish.
        std::unique_lock guard(shared.lock);
        for (;;) {
            shared.changed.wait(
                guard, [&] { return shared.endedCount > reported || shared.workers == 0; });
            const int ended = shared.endedCount;
            const int done = shared.done;
            const int current = int(std::find(shared.ended.begin(), shared.ended.end(), false) -
                                    shared.ended.begin());
            const bool failing = shared.lowestFailure < count;
            // The callbacks run unlocked on the values copied above, so a slow onSuccess does not
            // hold up the workers.
            guard.unlock();
            // Only this thread reads a result once it has ended.
            for (; accepted < current &&
                   outcome.results.at(accepted).status == ToolResult::Status::Succeeded;
                 ++accepted)
                onSuccess(accepted, outcome.results[accepted]);
            if (ended > reported && ended < count && !failing)
                onProgress(done, current);
            // Takes the copied count, not the present one: a tool that ended during the callbacks
            // still exceeds it and brings another round.
            reported = ended;
            guard.lock();
            if (shared.workers == 0 && shared.endedCount == reported)
                break;
        }
    }
    run.throwIfCancelled();
    if (shared.lowestFailure < count)
        outcome.firstFailure = shared.lowestFailure;
    else
        outcome.stopped =
            std::any_of(outcome.results.begin(), outcome.results.end(), [](const ToolResult &r) {
                // A request never started still has its default FailedToStart, so it counts as
                // stopped here just like a tool that was ended.
                return r.status != ToolResult::Status::Succeeded;
            });
    return outcome;
}

} // namespace

int effectiveJobs(int requested) {
    return requested >= 1 ? requested : std::max(1, QThread::idealThreadCount());
}

BatchOutcome runSideBySide(const QList<ToolRequest> &requests, int jobs, RunContext &run,
                           const Progress &onProgress, const Success &onSuccess,
                           const BatchOptions &options) {
    // This path does not ask held(), since one tool of the batch may run in any case.
    if (jobs <= 1 || requests.size() <= 1)
        return oneAfterAnother(requests, run, onProgress, onSuccess, options);
    return together(requests, jobs, run, onProgress, onSuccess, options);
}

} // namespace qs
