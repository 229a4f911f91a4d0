#include "core/pipeline/ImageStage.h"

#include "core/names/FileNames.h"
#include "core/pipeline/RunTool.h"
#include "core/pipeline/SideBySide.h"
#include "core/platform/ImageChecks.h"

#include <QDir>
#include <QFile>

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

namespace {

// The converter turns a photo by its EXIF orientation but cannot mirror one: the user is
// told rather than left to find it mirrored or on its side.
void warnOfMirroring(const QString &image, RunContext &run) {
    // Mapped, not read: the check before the Run read the whole file already, and the
    // orientation lies in the first bytes or a directory the header points at.
    QFile file(image);
    const uchar *mapped =
        file.open(QIODevice::ReadOnly) && file.size() > 0 ? file.map(0, file.size()) : nullptr;
    if (!mapped)
        return;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), qsizetype(file.size()));
    if (const int orientation = imageOrientation(bytes); mirrors(orientation))
        run.warn(QString("\"%1\" is marked as a mirrored photo (EXIF orientation %2), which the "
                         "image converter cannot mirror: it is bound as stored, neither mirrored "
                         "nor turned.")
                     .arg(image)
                     .arg(orientation));
}

} // namespace

bool convertImages(const RunPlan &plan, RunContext &run) {
    QStringList images;
    QList<ToolRequest> conversions;
    // A source's image, and the backs of a pair when they are one.
    QList<std::pair<QString, QString>> wanted;
    for (const PlannedSource &source : plan.sources) {
        if (!source.image.isEmpty())
            wanted.append({source.image, source.imagePdf});
        if (!source.backsImage.isEmpty())
            wanted.append({source.backsImage, source.backs});
    }
    for (const auto &[image, pdf] : std::as_const(wanted)) {
        // A folder per image keeps its file name, and with it its title.
        const QString folder = pdf.left(pdf.lastIndexOf('/') + 1);
        if (!QDir().mkpath(folder))
            return run.fail(
                {"Failed", QString("Cannot create the folder \"%1\".").arg(folder), QString()});
        warnOfMirroring(image, run);
        images.append(image);
        conversions.append({img2pdfCommand(plan.img2pdfPath, image, pdf, plan.options.imagePage),
                            ToolMode::WaitForExit, "img2pdf", image});
    }
    if (conversions.isEmpty())
        return true;
    const int count = int(conversions.size());
    const BatchOutcome outcome = runSideBySide(
        conversions, plan.jobs, run,
        [&](int done, int current) {
            run.report({RunStage::ConvertingImages, done + 1, count,
                        fileNamePart(images.value(current, images.back()))});
        },
        [](int, ToolResult &) {});
    if (const int i = outcome.firstFailure; i >= 0)
        return run.fail(toolFailure(outcome.results.at(i), "img2pdf", conversions.at(i).subject));
    return true;
}

} // namespace qs
