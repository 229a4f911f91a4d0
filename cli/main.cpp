// quiresmith-bind: the binding run of the window, for scripts and batch use.
#include "cli/BindArguments.h"
#include "cli/BindOptions.h"
#include "cli/PasswordFile.h"
#include "cli/PeakMemory.h"
#include "cli/StderrProgress.h"
#include "core/book/BookJson.h"
#include "core/book/BookTarget.h"
#include "core/pipeline/BindJob.h"
#include "core/platform/Error.h"
#include "core/platform/FileChecks.h"
#include "core/platform/Folders.h"
#include "core/platform/Identity.h"
#include "core/platform/SourceChecks.h"
#include "core/platform/StopSignals.h"
#include "core/settings/FoundTools.h"
#include "core/settings/IniDocument.h"
#include "core/settings/Settings.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {
int fail(const QString &message, int status) {
    std::fprintf(stderr, "quiresmith-bind: %s\n", qPrintable(message));
    return status;
}

int usageError(const QString &message) {
    std::fprintf(stderr, "quiresmith-bind: %s\nTry 'quiresmith-bind --help'.\n",
                 qPrintable(message));
    return 2;
}

// A command-line user sees the program's own messages only, not Qt's.
void quietQtMessages(QtMsgType type, const QMessageLogContext &, const QString &message) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "quiresmith-bind: %s\n", qPrintable(message));
        std::abort();
    }
}

qs::Assembler settledAssembler(qs::Assembler chosen, const qs::Settings &settings) {
    if (chosen != qs::Assembler::None)
        return chosen;
    return settings.useMuPdfTool && !settings.usePdftk ? qs::Assembler::MuPDFTool
                                                       : qs::Assembler::Pdftk;
}

QChar settledPageModeCode(qs::PageMode mode, const qs::Settings &settings) {
    switch (mode) {
    case qs::PageMode::Outlines:
        return '2';
    case qs::PageMode::None:
        return '0';
    case qs::PageMode::Default:
        break;
    }
    return qs::pageModeCode(settings.pageModeAsBookmark).front();
}

// The window's settings, when there are any: the same tools and options by default.
qs::Settings windowSettings() {
    const QString file = qs::settingsFile(qs::kWindowProgramName);
    if (!qs::namesExistingFile(file))
        return qs::Settings();
    return qs::readSettings(qs::IniDocument::load(file));
}

QString pick(const QString &given, const QString &stored, const QString &fallback) {
    if (!given.isEmpty())
        return given;
    return qs::namesExistingFile(stored) ? stored : fallback;
}

// A tool found nowhere is named with the option that gives it, before any tool runs.
void requireTool(const QString &path, const QString &tool, const QString &option) {
    if (!path.isEmpty())
        return;
    const QString where =
        tool == "pdftk" || tool == "img2pdf" ? "on PATH" : "beside quiresmith-bind or on PATH";
    throw qs::Error(
        QString("%1 was not found %2; give its path with %3 PATH").arg(tool, where, option));
}

qs::RunRequest requestFor(const qs::Book &book, const BindArguments &args) {
    const qs::Settings settings = windowSettings();
    // Without a path given or saved, the tools the window would find.
    const qs::ToolPaths found = qs::foundTools();
    qs::RunRequest request;
    request.book = book;
    request.assembler = settledAssembler(book.options.assembler, settings);
    request.pdftkPath = pick(args.pdftkPath, settings.paths.pdftk, found.pdftk);
    request.muPDFToolPath = pick(args.muPDFToolPath, settings.paths.muPdfTool, found.muPdfTool);
    request.beCyPDFMetaEditPath =
        pick(args.outlinePath, settings.paths.beCyPdfMetaEdit, found.beCyPdfMetaEdit);
    if (request.assembler == qs::Assembler::Pdftk)
        requireTool(request.pdftkPath, "pdftk", "--pdftk");
    else
        requireTool(request.muPDFToolPath, "quiresmith-mupdf", "--mupdf");
    requireTool(request.beCyPDFMetaEditPath, "quiresmith-outline", "--outline");
    request.img2pdfPath = pick(args.img2pdfPath, settings.paths.img2pdf, found.img2pdf);
    if (std::any_of(book.entries.cbegin(), book.entries.cend(),
                    [](const qs::BookEntry &entry) { return qs::namesImage(entry.path); }))
        requireTool(request.img2pdfPath, "img2pdf", "--img2pdf");
    request.pageModeCode = settledPageModeCode(book.options.pageMode, settings);
    // The book's word on page labels goes over the machine's setting.
    request.keepPageLabels = book.options.pageLabels.value_or(settings.keepPageLabels);
    // Finishing needs our own bookmark tool, even where another imports the bookmarks.
    request.finishToolPath = found.beCyPdfMetaEdit;
    request.openResult = false;
    request.tempDir = qs::tempWorkDir();
    request.jobs = args.jobs;
    request.muPDFToolTakesMany = qs::isOurTool(request.muPDFToolPath, "quiresmith-mupdf");
    request.outlineToolTakesMany = qs::isOurTool(request.beCyPDFMetaEditPath, "quiresmith-outline");
    if (!args.passwordFile.isEmpty())
        request.password = readPasswordFile(args.passwordFile);
    return request;
}

// Runs the work on a thread of its own while this one shows progress and listens for
// SIGINT, SIGTERM and SIGHUP (the terminal closed), which cancel the Run as the
// window's Cancel does.
struct Ended {
    qs::RunResult result;
    int stopSignal = 0;
};
Ended bind(const qs::RunRequest &request, const QString &output, bool quiet) {
    qs::BindJob job(request, output);
    qs::StopSignals stop({SIGINT, SIGTERM, SIGHUP});
    StderrProgress progress(!quiet);
    QObject::connect(&stop, &qs::StopSignals::stopRequested, &job, &qs::BindJob::cancel);
    QObject::connect(&job, &qs::BindJob::progressed, &job,
                     [&progress](const qs::RunProgress &p) { progress.show(p); });
    QObject::connect(&job, &qs::BindJob::finished, qApp, &QCoreApplication::quit);
    job.start();
    QCoreApplication::exec();
    progress.clear();
    return {job.result(), stop.received()};
}
} // namespace

int main(int argc, char **argv) {
    qInstallMessageHandler(quietQtMessages);
    QCoreApplication app(argc, argv);
    // Qt turns bytes that are not UTF-8 into U+FFFD, and the name would then lead
    // nowhere: such a name is refused while its bytes are still known.
    QStringList arguments;
    for (int i = 1; i < argc; ++i) {
        if (!qs::isUtf8(QByteArray(argv[i])))
            return fail(isTextValue(argv[i], i > 1 ? argv[i - 1] : "")
                            ? qs::notUtf8ArgumentText(argv[i])
                            : qs::notUtf8Text(argv[i]),
                        1);
        // Decoded here rather than by QCoreApplication, which drops a leading BOM.
        arguments.append(qs::utf8Text(argv[i]));
    }
    BindArguments args;
    try {
        args = parseBindArguments(arguments);
    } catch (const qs::Error &e) {
        return usageError(e.message());
    }
    if (args.help) {
        std::fputs(qPrintable(bindUsage()), stdout);
        return 0;
    }
    if (args.version) {
        std::printf("quiresmith-bind %s\n", qPrintable(qs::kAppVersion));
        return 0;
    }
    if (!args.saveProject.isEmpty()) {
        try {
            qs::checkBookTarget(args.saveProject);
            qs::writeBookFile(args.book, args.saveProject);
        } catch (const qs::Error &e) {
            return fail(e.message(), 1);
        }
        if (!args.quiet)
            std::printf("%s\n", qPrintable(args.saveProject));
        return 0;
    }
    qs::Book book;
    try {
        book = bookToBind(args);
    } catch (const qs::Error &e) {
        return fail(e.message(), 1);
    }
    // The name exactly as given: the user may want book.PDF or a name without .pdf.
    const QString output = book.options.output;
    const QFileInfo existing(output);
    if (existing.isDir())
        return fail(QString("\"%1\" is a folder; give the name of the output file").arg(output), 1);
    // A link to a missing file is someone's link: kept like any file at the name.
    if ((existing.exists() || existing.isSymLink()) && !args.force)
        return fail(QString("\"%1\" exists; give --force to replace it").arg(output), 1);

    try {
        const Ended ended = bind(requestFor(book, args), output, args.quiet);
        reportPeakMemory();
        // Warnings are not silenced by --quiet: they tell of a changed result.
        for (const QString &warning : ended.result.warnings)
            std::fprintf(stderr, "quiresmith-bind: Warning: %s\n", qPrintable(warning));
        if (ended.result.outcome == qs::RunOutcome::Succeeded) {
            if (!args.quiet)
                std::printf("%s\n", qPrintable(output));
            return 0;
        }
        if (ended.stopSignal)
            return 128 + ended.stopSignal;
        if (ended.result.error)
            std::rethrow_exception(ended.result.error);
        if (const auto &failure = ended.result.failure) {
            QString message = failure->message();
            message.replace("\r\n", "\n");
            if (!ended.result.needPassword.isEmpty())
                message += " Give it on the first line of a file named with --password-file FILE.";
            return fail(failure->caption + ": " + message, 1);
        }
        return fail("no assembler chosen", 1);
    } catch (const std::exception &e) {
        return fail(qs::messageOf(e), 1);
    }
}
