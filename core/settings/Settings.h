#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qs {

class IniDocument;

// The executor paths, in the system's code page; empty means not set.
struct ToolPaths {
    QString pdftk;
    QString muPdfTool;
    QString beCyPdfMetaEdit;
    QString img2pdf; // the converter of image sources

    bool operator==(const ToolPaths &) const = default;
};

// Everything the settings file holds, with the defaults a new user gets. The two
// assembler flags mirror a radio pair that may have neither item checked.
struct Settings {
    bool fileNameAsBookmark = true;
    bool pageModeAsBookmark = true;
    bool openResult = true;
    bool stayOnTop = false;
    bool usePdftk = true;
    bool useMuPdfTool = false;
    ToolPaths paths;
    // The books opened last, newest first, in a section of their own ("Books").
    QStringList recentBooks;
    // The window as it was left, in a section of its own ("Window"), written only once
    // there is a window to remember: its geometry as Qt saves it (base64), and the
    // list's column widths in pixels, left to right.
    QString windowGeometry;
    QList<int> columnWidths;
    // Whether outputs show the sources' page labels, in a section of its own
    // ("Output"), written only once it differs from the default or was written before.
    bool keepPageLabels = true;
    // The preview pane in the same section: shown (1) or hidden (0), -1 when never chosen
    // (then shown when the window is wide enough); its width in pixels, 0 when not kept.
    int previewShown = -1;
    int previewWidth = 0;

    bool operator==(const Settings &) const = default;
};

// The settings as the document gives them; missing or empty entries take the defaults.
Settings readSettings(const IniDocument &doc);

// Puts the settings into the document: the four options, the assembler, then the
// three paths (an empty path removes its entry), then the recent books (none: no section).
// Assembler is 1 for pdftk, else 2 for MuPDFTool; with neither chosen the stored number (other than
// 1 and 2) is kept, or "0" written when there is none, so the file reads back as neither again.
void writeSettings(const Settings &settings, IniDocument &doc);

// What a start does with the settings file: read the settings and, when the file has
// no "Options" section yet, put them into the document. Returns the settings; `changed`
// tells whether the document must be written back.
Settings settingsAtStart(IniDocument &doc, bool &changed);

// The page mode handed to the bookmark tool: "2" shows the bookmark pane, "0" not.
// How many recent books the settings keep.
inline constexpr int kRecentBookCount = 8;

inline QString pageModeCode(bool pageModeAsBookmark) {
    return pageModeAsBookmark ? "2" : "0";
}

} // namespace qs
