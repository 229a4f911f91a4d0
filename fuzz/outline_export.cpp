// quiresmith-outline's export: any PDF bytes are read without harm, and the text written
// for the outline found reads back to as many bookmarks, each on its line.
#include "FuzzCheck.h"
#include "OutlineReader.h"
#include "OutlineText.h"
#include "OutlineTool.h"

#include <qpdf/QPDF.hh>

#include <cstdint>
#include <string>

using namespace qs::outline;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    std::vector<Entry> entries;
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile("fuzz.pdf", bytes.data(), bytes.size());
        entries = readOutline(pdf, {});
    } catch (const std::exception &) {
        return 0; // qpdf gave up on the file: the tool reports it, naming the file
    }
    boundDepth(entries, {});
    const std::string written = encodeFile(entries);
    const std::vector<Entry> reread = parseFile(written, "written", {});
    FUZZ_CHECK(reread.size() == entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        FUZZ_CHECK(reread[i].depth == entries[i].depth && reread[i].depth <= kDeepestLevel);
        FUZZ_CHECK(reread[i].page == entries[i].page);
    }
    FUZZ_CHECK(encodeFile(reread) == written);
    return 0;
}
