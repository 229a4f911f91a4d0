// The settings document: any file is read without harm; writing what was read and
// reading that again gives the same settings and the same bytes, and settings written
// into any document read back as written.
#include "FuzzCheck.h"

#include "core/platform/Error.h"
#include "core/settings/IniDocument.h"
#include "core/settings/Settings.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const qs::IniDocument doc = qs::IniDocument::parse(bytes);
    const qs::Settings settings = qs::readSettings(doc);

    const QByteArray written = doc.serialize();
    const qs::IniDocument reread = qs::IniDocument::parse(written);
    FUZZ_CHECK(qs::readSettings(reread) == settings);
    FUZZ_CHECK(reread.serialize() == written);

    // The window's save: its settings into the document it read, then read again.
    qs::IniDocument saved = doc;
    qs::Settings changed = settings;
    changed.openResult = !changed.openResult;
    changed.paths.pdftk = QString::fromUtf8(bytes.left(40)).remove('\r').remove('\n');
    try {
        qs::writeSettings(changed, saved);
    } catch (const qs::Error &) {
        return 0;
    }
    const qs::IniDocument savedAgain = qs::IniDocument::parse(saved.serialize());
    FUZZ_CHECK(qs::readSettings(savedAgain) == changed);
    return 0;
}
