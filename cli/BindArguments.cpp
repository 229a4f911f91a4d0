#include "cli/BindArguments.h"

#include "core/names/FileNames.h"
#include "core/platform/Error.h"

#include <QDir>

namespace {
QString takeValue(const QStringList &args, qsizetype &i) {
    if (i + 1 >= args.size())
        throw qs::Error(QString("%1 needs a value").arg(args[i]));
    return args[++i];
}

QString absolute(const QString &path) {
    return QDir::current().absoluteFilePath(path);
}
} // namespace

QString bindUsage() {
    return "Usage: quiresmith-bind [OPTIONS] -o OUTPUT.pdf [--title TITLE | --no-title] SOURCE...\n"
           "Binds the SOURCE PDF files into OUTPUT.pdf, in the order given, with one bookmark\n"
           "per source (its file name without extension, unless --title or --no-title\n"
           "comes right before it) and the source's own bookmarks nested under it.\n"
           "\n"
           "  -o, --output FILE      the bound file; an existing file is kept unless --force\n"
           "  -f, --force            replace an existing output file\n"
           "  -q, --quiet            no progress line on a terminal\n"
           "  --title TEXT           the bookmark title of the next source\n"
           "  --no-title             the next source gets no bookmark of its own\n"
           "  --assembler NAME       pdftk or mupdf (default: the window's setting)\n"
           "  --page-mode MODE       outlines (show the bookmark pane) or none\n"
           "  --pdftk PATH, --mupdf PATH, --outline PATH\n"
           "                         the executors (default: the window's settings, else\n"
           "                         /usr/bin/pdftk and the tools beside this program)\n"
           "  -h, --help             this text\n"
           "  --version              the version\n"
           "\n"
           "Exit status: 0 bound, 1 failed, 2 a command line it does not understand,\n"
           "129, 130 or 143 stopped by SIGHUP, SIGINT or SIGTERM (nothing left behind).\n";
}

BindArguments parseBindArguments(const QStringList &args) {
    BindArguments parsed;
    std::optional<QString> nextTitle;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (optionsEnded || !arg.startsWith('-') || arg == "-") {
            const QString path = absolute(arg);
            const QString fileName = qs::fileNamePart(path);
            parsed.sources.append(
                {fileName, nextTitle.value_or(qs::withoutExtension(fileName)), path});
            nextTitle.reset();
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            parsed.help = true;
        } else if (arg == "--version") {
            parsed.version = true;
        } else if (arg == "-o" || arg == "--output") {
            parsed.output = absolute(takeValue(args, i));
        } else if (arg == "-f" || arg == "--force") {
            parsed.force = true;
        } else if (arg == "-q" || arg == "--quiet") {
            parsed.quiet = true;
        } else if (arg == "--title") {
            nextTitle = takeValue(args, i);
        } else if (arg == "--no-title") {
            nextTitle = QString();
        } else if (arg == "--assembler") {
            const QString name = takeValue(args, i);
            if (name == "pdftk")
                parsed.assembler = qs::Assembler::Pdftk;
            else if (name == "mupdf")
                parsed.assembler = qs::Assembler::MuPDFTool;
            else
                throw qs::Error(QString("unknown assembler \"%1\" (pdftk or mupdf)").arg(name));
        } else if (arg == "--page-mode") {
            const QString mode = takeValue(args, i);
            if (mode != "outlines" && mode != "none")
                throw qs::Error(QString("unknown page mode \"%1\" (outlines or none)").arg(mode));
            parsed.pageModeCode = mode == "outlines" ? QChar('2') : QChar('0');
        } else if (arg == "--pdftk") {
            parsed.pdftkPath = absolute(takeValue(args, i));
        } else if (arg == "--mupdf") {
            parsed.muPDFToolPath = absolute(takeValue(args, i));
        } else if (arg == "--outline") {
            parsed.outlinePath = absolute(takeValue(args, i));
        } else {
            throw qs::Error(QString("unknown option \"%1\"").arg(arg));
        }
    }
    if (parsed.help || parsed.version)
        return parsed;
    if (nextTitle)
        throw qs::Error("--title or --no-title must come before a source");
    if (parsed.output.isEmpty())
        throw qs::Error("no output file given (-o)");
    if (parsed.sources.size() < 2)
        throw qs::Error("give at least two source files");
    return parsed;
}
