#pragma once

class QProcess;

namespace qs {

// Makes the process, once started, the leader of a process group of its own, so
// that it and every child it starts can be ended together, and so that a signal
// meant for us (Ctrl-C in a terminal) does not reach it behind our back.
void startsInOwnGroup(QProcess &process);

// Ends the process's whole group: asks politely (SIGTERM), so a tool can remove its
// temporary files, and after graceMs ends what is left (SIGKILL). Returns when the
// process has ended.
void endProcessGroup(QProcess &process, int graceMs = 500);

} // namespace qs
