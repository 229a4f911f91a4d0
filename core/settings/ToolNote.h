#pragma once

#include "core/settings/Settings.h"

#include <QString>

namespace qs {

// Whether Run may go ahead and, when not, the note that says which executor path
// is missing. The text uses CR LF between its lines and is empty when the tools
// are ready (the window then hides the note and leaves its text as it was).
struct ToolNote {
    bool toolsReady = true;
    QString text;
};

// Every executor the chosen options need must name an existing file: the bookmark
// tool always, the assembler whose flag is set, and the image converter when an image
// is listed.
ToolNote toolNote(const ToolPaths &paths, bool usePdftk, bool useMuPdfTool,
                  bool imagesListed = false);

// The note's last line, for a desktop that lacks the tools: the Debian packages that bring
// the missing ones, and the command that installs them. Empty when nothing is missing.
QString installHint(const ToolPaths &paths, bool usePdftk, bool useMuPdfTool,
                    bool imagesListed = false);

// Which Options menu items may be clicked: each follows the executor it relies on.
struct OptionsEnabled {
    bool fileNameAsBookmark = false;
    bool pageModeBookmark = false;
    bool usePdftk = false;
    bool useMuPdfTool = false;

    bool operator==(const OptionsEnabled &) const = default;
};

OptionsEnabled optionsEnabled(const ToolPaths &paths);

} // namespace qs
