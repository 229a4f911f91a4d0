#pragma once

#include <QList>

#include <sys/types.h>

namespace qs {

// Which file an open descriptor holds.
struct OpenFile {
    dev_t device = 0;
    ino_t inode = 0;

    bool operator==(const OpenFile &) const = default;
};

// The files that the processes of a process group (a tool started as its leader, and
// the programs it started) hold open now. Empty where the system does not tell (no
// /proc) or the group has ended: a hint for progress, never something a result rests on.
QList<OpenFile> filesOpenByGroup(qint64 group);

} // namespace qs
