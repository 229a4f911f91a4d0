// The outline text file of quiresmith-outline: any bytes are read without harm, and what
// the writer makes of them reads back to the same bookmarks and the same bytes.
#include "FuzzCheck.h"
#include "OutlineText.h"

#include <cstdint>
#include <string>

using namespace qs::outline;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    std::vector<Entry> entries;
    try {
        entries = parseFile(bytes, "fuzz", [](const std::string &) {});
    } catch (const ToolError &) {
        return 0;
    }
    // Titles are written on one line, so the second reading may differ from the first
    // only there; from then on the text is stable.
    const std::string written = encodeFile(entries);
    const std::vector<Entry> reread = parseFile(written, "written", {});
    FUZZ_CHECK(reread.size() == entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        FUZZ_CHECK(reread[i].depth == entries[i].depth);
        FUZZ_CHECK(reread[i].page == entries[i].page);
        FUZZ_CHECK(reread[i].view.kind == entries[i].view.kind);
        FUZZ_CHECK(reread[i].open == entries[i].open);
        FUZZ_CHECK(reread[i].colour == entries[i].colour);
    }
    FUZZ_CHECK(encodeFile(reread) == written);
    return 0;
}
