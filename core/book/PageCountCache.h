#pragma once

#include "core/platform/FileIdentity.h"

#include <QHash>
#include <QString>

namespace qs {

// What is known of one source's page count.
struct PageCount {
    enum class State { Counting, Counted, Unreadable };
    State state = State::Counting;
    qint32 pages = 0;      // when Counted
    QString reason;        // when Unreadable: why, for the user
    bool isSigned = false; // when Counted: the counter saw a signature that holds a value
    bool isLocked = false; // when Counted: the file opens only with a password

    bool operator==(const PageCount &) const = default;
};

// The sources' page counts by path, each for the version of the file (its identity: inode,
// size and times) that was last looked at, so a file is counted once per version and a file
// changed on disk is counted again. Holds no processes and touches no file itself.
class PageCountCache {
public:
    // What is known of the path's current version; nullptr when it was never looked at.
    const PageCount *find(const QString &path) const;

    // Notes the version of the file the path names now. True when that version must be
    // counted: nothing is known of it yet. It then shows as Counting until store().
    bool look(const QString &path, const FileIdentity &version);
    // Notes a version that cannot be counted at all (missing, not a regular file).
    void refuse(const QString &path, const FileIdentity &version, const QString &reason);
    // The result of counting that version; dropped when the path has moved on to another.
    void store(const QString &path, const FileIdentity &version, const PageCount &result);

private:
    struct Entry {
        FileIdentity version;
        PageCount count;
    };
    QHash<QString, Entry> m_entries;
};

// Looks at the file on disk: a missing file or one that is no regular file (a folder, a
// FIFO a tool would block on) is refused at once with its reason. True when the file must be
// counted; version then holds what was seen.
bool lookAtFile(PageCountCache &cache, const QString &path, FileIdentity &version);

} // namespace qs
