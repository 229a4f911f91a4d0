/*
 * Turns the executor paths and the chosen options into a verdict on whether a run may start, a
 * note on missing tools, an install line and the menu items to enable. The functions share no
 * state: each call tests the paths anew through namesExistingFile, so an answer holds only for the
 * moment it was asked.
 */
#include "core/settings/ToolNote.h"

#include "core/platform/FileChecks.h"

namespace qs {

namespace {
// Starts with the line break and ends without one, so it can follow the heading or another such
// line.
QString missingLine(const QString &executable) {
    return QString("\r\nThe Path of %1 must be given (by 'Options->Executors settings') before "
                   "running.")
        .arg(executable);
}
} // namespace

ToolNote toolNote(const ToolPaths &paths, bool usePdftk, bool useMuPdfTool, bool imagesListed) {
    const bool haveBeCy = namesExistingFile(paths.beCyPdfMetaEdit);
    const bool havePdftk = namesExistingFile(paths.pdftk);
    const bool haveMuPdf = namesExistingFile(paths.muPdfTool);
    // With nothing set at all, one general line says so whatever the assembler.
    if (!haveBeCy && !havePdftk && !haveMuPdf)
        return {false, "NOTE:\r\nThe Path of each task's executor must be given (by "
                       "'Options->Executors settings') before running."};

    ToolNote note{true, "NOTE:"};
    const auto require = [&note](bool present, const QString &executable) {
        if (present)
            return;
        note.toolsReady = false;
        note.text += missingLine(executable);
    };
    require(haveBeCy, "BeCyPDFMetaEdit.exe");
    if (usePdftk)
        require(havePdftk, "pdftk.exe");
    if (useMuPdfTool)
        require(haveMuPdf, "MuPDFTool.exe");
    if (imagesListed)
        require(namesExistingFile(paths.img2pdf), "img2pdf (the converter of images)");
    // Without a missing tool the text is still the bare "NOTE:" heading, which must not reach the
    // caller.
    if (note.toolsReady)
        note.text.clear();
    return note;
}

QString installHint(const ToolPaths &paths, bool usePdftk, bool useMuPdfTool, bool imagesListed) {
    QStringList packages;
    const auto need = [&packages](bool wanted, const QString &path, const QString &package) {
        // Two tools share "quiresmith"; naming it once keeps the count, and so the wording below,
        // right.
        if (wanted && !namesExistingFile(path) && !packages.contains(package))
            packages.append(package);
    };
    // Our own tools come with Quiresmith's package; pdftk and img2pdf with their own.
    need(true, paths.beCyPdfMetaEdit, "quiresmith");
    need(usePdftk, paths.pdftk, "pdftk-java");
    need(useMuPdfTool, paths.muPdfTool, "quiresmith");
    need(imagesListed, paths.img2pdf, "img2pdf");
    if (packages.isEmpty())
        return {};
    // With pdftk and img2pdf missing: "the packages pdftk-java, img2pdf bring them".
    return QString("\r\nOn Debian, the package%1 %2 bring%3 %4: sudo apt install %5")
        .arg(packages.size() == 1 ? "" : "s", packages.join(", "), packages.size() == 1 ? "s" : "",
             packages.size() == 1 ? "it" : "them", packages.join(' '));
}

OptionsEnabled optionsEnabled(const ToolPaths &paths) {
    const bool haveBeCy = namesExistingFile(paths.beCyPdfMetaEdit);
    // Filled by position, so the order must follow the fields of OptionsEnabled.
    return {haveBeCy, haveBeCy, namesExistingFile(paths.pdftk), namesExistingFile(paths.muPdfTool)};
}

} // namespace qs
