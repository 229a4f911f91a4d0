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

// The files that a process and every process it started hold open now. Empty where the
// system does not tell (no /proc) or the process has ended: a hint for progress, never
// something a result may rest on.
QList<OpenFile> filesOpenByTree(qint64 pid);

} // namespace qs
