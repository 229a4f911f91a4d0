// The page ranges a user types: any text either parses or says what is wrong; what
// parses selects only pages of the source, and the form handed to the assemblers reads
// back as the same selection.
#include "FuzzCheck.h"

#include "core/book/PageRanges.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0)
        return 0;
    // The first byte is the source's page count.
    const qint64 pageCount = data[0];
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const qs::PageRangesParse parsed = qs::parsePageRanges(text);
    FUZZ_CHECK(parsed.error.isEmpty() || parsed.ranges.isEmpty());
    if (!parsed.error.isEmpty())
        return 0;
    const qs::ResolvedPages resolved = qs::resolvePageRanges(parsed.ranges, pageCount);
    if (!resolved.error.isEmpty()) {
        FUZZ_CHECK(resolved.ranges.isEmpty());
        return 0;
    }
    const QList<qint64> pages = qs::selectedPages(resolved.ranges);
    FUZZ_CHECK(qs::selectedCount(resolved.ranges) == pages.size());
    for (const qint64 page : pages)
        FUZZ_CHECK(page >= 1 && page <= pageCount);
    const QString forTools = qs::rangesText(resolved.ranges);
    const qs::PageRangesParse again = qs::parsePageRanges(forTools);
    FUZZ_CHECK(again.error.isEmpty());
    FUZZ_CHECK(qs::resolvePageRanges(again.ranges, pageCount).ranges == resolved.ranges);
    return 0;
}
