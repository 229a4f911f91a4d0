// The binder's side of the outline: any export bytes are decoded without harm, and the
// merged text keeps its shape whatever the title and the export hold: the header, one
// title line when there is a title, then one line per bookmark line of the export, each
// an even number of tabs (at most the deepest level's) and "p".
//
// Input: one byte of flags (bit 0: a title, bit 1: nested under it), two bytes of title
// length, the title as UTF-8, then the export's bytes.
#include "FuzzCheck.h"

#include "core/pipeline/MergedOutline.h"
#include "core/platform/Error.h"

#include <cstdint>

using qs::OutlineText;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size < 3)
        return 0;
    const bool titled = data[0] & 1;
    const bool nested = data[0] & 2;
    const size_t titleLength = std::min<size_t>(size - 3, data[1] | (data[2] << 8));
    const QString title =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 3), qsizetype(titleLength));
    const QByteArray exportBytes(reinterpret_cast<const char *>(data + 3 + titleLength),
                                 qsizetype(size - 3 - titleLength));

    const QStringList lines = qs::decodeExport(exportBytes);
    qsizetype bookmarkLines = 0;
    for (const QString &line : lines)
        bookmarkLines += qs::bookmarkPageFieldStart(line) >= 0 ? 1 : 0;

    OutlineText outline;
    if (titled && !title.isEmpty())
        outline.addTitle(title, 41);
    try {
        outline.addExported(lines, 7, nested ? "\t\t" : "");
    } catch (const qs::Error &) {
        return 0; // a page field that is no number: the stage names the source
    }
    const qsizetype titleLines = titled && !title.isEmpty() ? 1 : 0;
    FUZZ_CHECK(outline.lines().size() == 1 + titleLines + bookmarkLines);

    // Read back as the bookmark tool reads the file: split at every line break.
    const QByteArray bytes = qs::outlineFileStart() + outline.toUtf16();
    const QStringList merged = qs::decodeExport(bytes);
    FUZZ_CHECK(merged.size() == 1 + titleLines + bookmarkLines);
    for (qsizetype i = 1; i < merged.size(); ++i) {
        const qsizetype start = qs::bookmarkPageFieldStart(merged[i]);
        FUZZ_CHECK(start >= 1);
        FUZZ_CHECK(start - 1 <= 2 * OutlineText::kDeepestLevel);
    }
    if (titleLines == 1)
        FUZZ_CHECK(merged[1].startsWith("p42 x22 y0 >"));
    return 0;
}
