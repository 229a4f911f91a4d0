#include "core/pipeline/ImageStage.h"

#include "core/names/FileNames.h"
#include "core/pipeline/RunTool.h"
#include "core/pipeline/SideBySide.h"
#include "core/platform/ImageChecks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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
void warnOfMirroring(const QString &image, const QByteArray &bytes, RunContext &run) {
    if (const int orientation = imageOrientation(bytes); mirrors(orientation))
        run.warn(QString("\"%1\" is marked as a mirrored photo (EXIF orientation %2), which the "
                         "image converter cannot mirror: it is bound as stored, neither mirrored "
                         "nor turned.")
                     .arg(image)
                     .arg(orientation));
}

// Reduces an image to 8 bits per sample with the converter's own image library (PIL,
// which the converter's Python has): a grey sample scaled, colour and alpha as PIL reads
// them; each page turned by its EXIF orientation, as the converter would; the resolution
// kept. One page is written as a PNG, more as a TIFF, both without loss.
const char *const kEightBits = R"(import sys
from PIL import Image, ImageOps
source, target = sys.argv[1], sys.argv[2]
image = Image.open(source)
pages = []
for n in range(getattr(image, "n_frames", 1)):
    image.seek(n)
    page = ImageOps.exif_transpose(image)
    if page.mode.startswith("I"):
        page = page.convert("I").point(lambda v: v * (1 / 257)).convert("L")
    elif page.mode == "F":
        page = page.point(lambda v: v * 255).convert("L")
    pages.append(page)
dpi = image.info.get("dpi")
extra = {"dpi": dpi} if dpi else {}
if len(pages) == 1:
    pages[0].save(target, "PNG", **extra)
else:
    pages[0].save(target, "TIFF", save_all=True, append_images=pages[1:],
                  compression="tiff_deflate", **extra)
)";

// The Python that runs img2pdf, as its first line names it: that one has PIL.
QString converterPython(const QString &img2pdfPath) {
    QFile file(img2pdfPath);
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray first = file.readLine(512).trimmed();
        if (first.startsWith("#!")) {
            const QList<QByteArray> words = first.mid(2).simplified().split(' ');
            const bool viaEnv = words.first().endsWith("/env") && words.size() > 1;
            const QString python = QFile::decodeName(viaEnv ? words.at(1) : words.first());
            if (python.contains("python"))
                return python;
        }
    }
    // Debian's, which its img2pdf runs with, before whatever else the PATH finds first.
    return QFileInfo::exists("/usr/bin/python3") ? QStringLiteral("/usr/bin/python3")
                                                 : QStringLiteral("python3");
}

// The file the converter is to read for the image: the image itself, or, where it has
// more bits per sample than the converter takes, a copy reduced to 8 bits in the image's
// folder of the Run, with a warning. Empty once the failure is recorded.
QString convertibleImage(const RunPlan &plan, const QString &image, const QString &folder,
                         RunContext &run) {
    // Mapped, not read: the check before the Run read the whole file already, and what
    // is looked at lies in the header or the directories it points at.
    QFile file(image);
    const uchar *mapped =
        file.open(QIODevice::ReadOnly) && file.size() > 0 ? file.map(0, file.size()) : nullptr;
    if (!mapped)
        return image;
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(mapped), qsizetype(file.size()));
    if (!imageTooDeepForConverter(bytes)) {
        warnOfMirroring(image, bytes, run);
        return image;
    }
    const QString reduced = folder + (imagePageCount(bytes) > 1 ? "8bit.tif" : "8bit.png");
    // Python reads no option after the program text: the names are only its arguments.
    const ToolRequest request{
        .command = {.program = converterPython(plan.img2pdfPath),
                    .args = {plainArg("-I"), plainArg("-c"), quotedArg(kEightBits),
                             quotedArg(image), quotedArg(reduced)}},
        .mode = ToolMode::WaitForExit,
        .toolName = "img2pdf",
        .subject = image};
    const ToolResult result = executeTool(request, &run);
    if (result.status == ToolResult::Status::Cancelled)
        throw RunCancelled();
    if (result.status != ToolResult::Status::Succeeded) {
        RunFailure failure = toolFailure(result, fileNamePart(request.command.program), image);
        failure.text = QString("\"%1\" has more than 8 bits per sample, which the image converter "
                               "cannot keep, and could not be reduced to 8 bits. %2")
                           .arg(image, failure.text);
        run.fail(failure);
        return QString();
    }
    run.warn(QString("\"%1\" has more than 8 bits per sample, which the image converter cannot "
                     "keep: it is bound reduced to 8 bits per sample.")
                 .arg(image));
    return reduced;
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
        const QString readable = convertibleImage(plan, image, folder, run);
        if (readable.isEmpty())
            return false;
        images.append(image);
        conversions.append({img2pdfCommand(plan.img2pdfPath, readable, pdf, plan.options.imagePage),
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
