#pragma once

#include "core/pipeline/RunProgress.h"
#include "core/platform/FileIdentity.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <optional>

namespace qs {

// Why a Run stopped, as the user is to be told: the box's caption and text, and the
// last lines the tool wrote to standard error (empty when no tool is to blame).
struct RunFailure {
    QString caption;
    QString text;
    QString errorTail;

    // The text with the tool's report after it.
    QString message() const;
};

// Thrown when the user has cancelled the Run; it unwinds the stages, whose clean-up
// runs on the way out. Not a std::exception, so nothing mistakes it for an error.
struct RunCancelled {};

// What a stage needs from the Run it works in: somewhere to report progress and its
// failure, and word of a cancel. One Run at a time uses it; only cancel() may be
// called from another thread.
class RunContext {
public:
    using ProgressHandler = std::function<void(const RunProgress &)>;
    explicit RunContext(ProgressHandler onProgress = {}) : m_onProgress(std::move(onProgress)) {}

    void cancel() noexcept { m_cancelled.store(true); }
    bool cancelRequested() const noexcept { return m_cancelled.load(); }
    // Throws RunCancelled once cancel() has been called.
    void throwIfCancelled() const;

    // A stage begins a step; a cancelled Run ends here instead.
    void report(const RunProgress &progress);

    // Records why the Run stops; returns false so a stage can end with it. When a held
    // source has changed, that is the reason recorded.
    bool fail(RunFailure failure);
    const std::optional<RunFailure> &failure() const { return m_failure; }

    // The sources as the Run found them before any tool ran: a file replaced or rewritten
    // while its tools run (a LaTeX build, an editor) would give the output another
    // version's pages or bookmarks.
    void holdSources(const QStringList &paths);
    // The first held source that is no longer the file it was, or empty.
    QString changedSource() const;

    // Something the user should know of that does not stop the Run.
    void warn(const QString &text) { m_warnings.append(text); }
    const QStringList &warnings() const { return m_warnings; }

private:
    std::atomic<bool> m_cancelled{false};
    ProgressHandler m_onProgress;
    std::optional<RunFailure> m_failure;
    QStringList m_warnings;
    QList<std::pair<QString, FileIdentity>> m_held;
};

// The failure of a Run whose source at path changed while it was being bound.
RunFailure changedSourceFailure(const QString &path);

} // namespace qs
