#include "core/platform/ProcessGroup.h"

#include <QProcess>

#include <csignal>
#include <unistd.h>

namespace qs {

void startsInOwnGroup(QProcess &process) {
    // Runs in the child between fork and exec: setpgid is async-signal-safe.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

void endProcessGroup(QProcess &process, int graceMs) {
    const qint64 group = process.processId();
    if (group <= 0)
        return;
    ::kill(-pid_t(group), SIGTERM);
    process.waitForFinished(graceMs);
    // The leader may be gone and children that ignore SIGTERM still there.
    ::kill(-pid_t(group), SIGKILL);
    process.waitForFinished(-1);
}

} // namespace qs
