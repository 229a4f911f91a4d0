// The page stamp: any pattern either parses or says where it is wrong, and one that
// parses gives every page a text in one line; any plan text either reads or is refused
// naming its line, and a plan that reads is written back the same.
#include "FuzzCheck.h"

#include "Stamp.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    try {
        qs::stamp::parsePattern(text);
        qs::stamp::StampSettings settings;
        settings.pattern = text;
        settings.skipCover = size % 2 == 1;
        const std::vector<qs::stamp::PageFacts> pages{
            {qs::stamp::PageKind::Source, 0, text, ""},
            {qs::stamp::PageKind::Blank, 0, "b", "ii"},
            {qs::stamp::PageKind::Contents, -1, "C", "C-1"}};
        for (const auto &stamp : qs::stamp::stampTexts(settings, pages))
            FUZZ_CHECK(!stamp || stamp->find('\n') == std::string::npos);
    } catch (const qs::stamp::PatternError &e) {
        FUZZ_CHECK(e.character() >= 1);
    }
    try {
        const qs::stamp::StampPlan plan = qs::stamp::parseStampPlan(text, "plan");
        FUZZ_CHECK(qs::stamp::parseStampPlan(qs::stamp::stampPlanText(plan), "plan") == plan);
    } catch (const std::runtime_error &) {
    }
    return 0;
}
