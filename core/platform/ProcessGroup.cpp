#include "core/platform/ProcessGroup.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

namespace qs {

void startsInOwnGroup(QProcess &process) {
    const pid_t parent = ::getpid();
    // Runs in the child between fork and exec: setpgid, prctl, getppid and _exit are
    // async-signal-safe.
    process.setChildProcessModifier([parent] {
        ::setpgid(0, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent died before the signal was asked for.
        if (::getppid() != parent)
            ::_exit(127);
    });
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

GroupGuard::GroupGuard(qint64 group) {
    if (group <= 0)
        return;
    m_shell.setStandardOutputFile(QProcess::nullDevice());
    m_shell.setStandardErrorFile(QProcess::nullDevice());
    // Its own group: a Ctrl-C or a kill of our group does not end the guard before it acts.
    m_shell.setChildProcessModifier([] { ::setpgid(0, 0); });
    m_shell.start("/bin/sh", {"-c", "read -r word; [ \"$word\" = done ] || kill -s KILL -- \"-$1\"",
                              "quiresmith-guard", QString::number(group)});
    m_shell.waitForStarted(-1);
}

GroupGuard::~GroupGuard() {
    if (m_shell.state() == QProcess::NotRunning)
        return;
    m_shell.write("done\n");
    m_shell.closeWriteChannel();
    m_shell.waitForFinished(-1);
}

} // namespace qs
