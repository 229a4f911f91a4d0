#pragma once

#include "core/book/Book.h"

#include <QList>
#include <QStringList>

#include <vector>

namespace qs {

// Sources first to first + size - 1 (0-based, in list order), handed to one run of a
// tool that takes several files.
struct Chunk {
    int first = 0;
    int size = 0;
};

// count sources cut into at most parts runs of contiguous sources, all of one size but
// the last, which may be smaller; none when count is 0.
std::vector<Chunk> contiguousChunks(int count, int parts);

// How many runs a tool that takes several files is given for jobs at once: a few per job,
// so that the runs keep every job busy and progress moves while a start costs little.
int runsForMany(int jobs);

// The paths of the chunk's sources, in list order.
QStringList pathsOf(const QList<BookEntry> &rows, const Chunk &chunk);

} // namespace qs
