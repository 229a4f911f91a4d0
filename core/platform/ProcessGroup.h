#pragma once

#include <QProcess>

namespace qs {

// Makes the process, once started, the leader of a process group of its own, so
// that it and every child it starts can be ended together, and so that a signal
// meant for us (Ctrl-C in a terminal) does not reach it behind our back. The process
// is ended should the thread that starts it die first.
void startsInOwnGroup(QProcess &process);

// Ends the process's whole group: asks politely (SIGTERM), so a tool can remove its
// temporary files, and after graceMs ends what is left (SIGKILL). Returns when the
// process has ended.
void endProcessGroup(QProcess &process, int graceMs = 500);

// Ends a tool's whole process group should this process die, however it dies (SIGKILL
// included), while the tool still runs: a shell in a group of its own waits on a pipe
// whose only writer is this process, and ends the group when the pipe closes without
// word. Its children (Java under pdftk's script) go too. Let go when the tool has ended.
class GroupGuard {
public:
    explicit GroupGuard(qint64 group);
    GroupGuard(const GroupGuard &) = delete;
    GroupGuard &operator=(const GroupGuard &) = delete;
    ~GroupGuard();

private:
    QProcess m_shell;
};

} // namespace qs
