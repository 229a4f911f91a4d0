/*
 * Cuts a list of sources into contiguous runs, for tools that take several files at once.
 */
#include "core/pipeline/Chunks.h"

#include <algorithm>

namespace qs {

std::vector<Chunk> contiguousChunks(int count, int parts) {
    std::vector<Chunk> chunks;
    if (count <= 0)
        return chunks;
    // Rounded up: 10 sources in 4 parts give size 3, so the runs hold 3, 3, 3 and 1.
    const int size = (count + std::max(1, parts) - 1) / std::max(1, parts);
    for (int first = 0; first < count; first += size)
        chunks.push_back({first, std::min(size, count - first)});
    return chunks;
}

int runsForMany(int jobs) {
    return 4 * std::max(1, jobs);
}

QStringList pathsOf(const QList<BookEntry> &rows, const Chunk &chunk) {
    QStringList paths;
    for (int i = chunk.first; i < chunk.first + chunk.size; ++i)
        paths.append(rows.at(i).path);
    return paths;
}

} // namespace qs
