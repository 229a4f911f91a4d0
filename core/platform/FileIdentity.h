#pragma once

#include <QString>

#include <sys/types.h>

namespace qs {

// What tells one state of a file from another: which file it is, its size and its
// times. A tool that rewrites or replaces the file changes at least its change time
// (which no program can set back) or its inode.
struct FileIdentity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedSec = 0, modifiedNsec = 0;
    long long changedSec = 0, changedNsec = 0;

    bool operator==(const FileIdentity &) const = default;
};

// The identity of the file the path names (following a symlink).
FileIdentity fileIdentity(const QString &path);

} // namespace qs
