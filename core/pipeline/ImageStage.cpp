#include "core/pipeline/ImageStage.h"

#include "core/names/FileNames.h"
#include "core/pipeline/RunTool.h"
#include "core/pipeline/SideBySide.h"

#include <QDir>

namespace qs {

ToolCommand img2pdfCommand(const QString &img2pdfPath, const QString &image, const QString &output,
                           ImagePage page) {
    // Scanners often write an orientation of 0, which is no valid value: ignored, not fatal.
    ToolCommand command{img2pdfPath, {plainArg("--rotation=ifvalid")}};
    if (page != ImagePage::Image)
        command.args += {plainArg("--pagesize"), plainArg(page == ImagePage::A4 ? "A4" : "Letter"),
                         plainArg("--fit"), plainArg("into"), plainArg("--auto-orient")};
    // "--" keeps any name from being read as an option.
    command.args += {plainArg("--output"), quotedArg(output), plainArg("--"), quotedArg(image)};
    return command;
}

bool convertImages(RunRequest &request, RunContext &run) {
    QList<int> rows;
    QStringList outputs;
    QList<ToolRequest> conversions;
    QList<BookEntry> &entries = request.book.entries;
    for (int row = 0; row < entries.size(); ++row) {
        const BookEntry &entry = entries.at(row);
        if (entry.isHeading() || !namesImage(entry.path))
            continue;
        // A folder per row keeps the file name, and with it the title, of the image.
        const QString folder = QString("%1image-%2/").arg(request.tempDir).arg(row + 1);
        if (!QDir().mkpath(folder))
            return run.fail(
                {"Failed", QString("Cannot create the folder \"%1\".").arg(folder), QString()});
        const QString output = folder + withoutExtension(fileNamePart(entry.path)) + ".pdf";
        rows.append(row);
        outputs.append(output);
        conversions.append({img2pdfCommand(request.img2pdfPath, entry.path, output,
                                           request.book.options.imagePage),
                            ToolMode::WaitForExit, "img2pdf", entry.path});
    }
    if (conversions.isEmpty())
        return true;
    const int count = int(conversions.size());
    const BatchOutcome outcome = runSideBySide(
        conversions, effectiveJobs(request.jobs), run,
        [&](int done, int current) {
            run.report({RunStage::ConvertingImages, done + 1, count,
                        entries.at(rows.value(current, rows.back())).fileName()});
        },
        [](int, ToolResult &) {});
    if (const int i = outcome.firstFailure; i >= 0)
        return run.fail(toolFailure(outcome.results.at(i), "img2pdf", conversions.at(i).subject));
    for (int i = 0; i < count; ++i)
        entries[rows.at(i)].path = outputs.at(i);
    return true;
}

} // namespace qs
