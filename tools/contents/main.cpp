#include "ContentsInput.h"
#include "ContentsPdf.h"
#include "StampPdf.h"
#include "StampRequest.h"

#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <exception>

namespace {

const char *const kUsage =
    "Usage: quiresmith-contents REQUEST PAGES.pdf LINKS\n"
    "  Lays out the contents pages that REQUEST describes, writes them to PAGES.pdf and\n"
    "  each line's link rectangle and target page to LINKS.\n"
    "Usage: quiresmith-contents --stamps REQUEST OUT.pdf\n"
    "  Paints the page stamps that REQUEST lists, one page each, into OUT.pdf; the\n"
    "  bookmark tool lays them over the bound pages. A text too wide for its page is\n"
    "  set smaller until it fits.\n"
    "  quiresmith-contents --help | --version\n"
    "Exit status: 0 done, 1 failed (the reason is on stderr), 2 wrong usage.\n";

int fail(const QString &message) {
    std::fprintf(stderr, "quiresmith-contents: %s\n", message.toLocal8Bit().constData());
    return 1;
}

} // namespace

int main(int argc, char **argv) {
#ifdef __GLIBC__
    // The PDF writer takes and frees large blocks page after page; with glibc's defaults
    // each free gave the memory back to the system and the next page asked for it again:
    // nine tenths of the time of painting a stamp on 2,000 pages.
    mallopt(M_TOP_PAD, 64 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
#endif
    // The pages are painted without a window, so no display is needed, even where one is.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args == QStringList{"--help"}) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (args == QStringList{"--version"}) {
        std::printf("quiresmith-contents %s\n", QS_CONTENTS_VERSION);
        return 0;
    }
    const bool stamps = args.size() == 3 && args.at(0) == "--stamps";
    if (args.size() != 3 || (!stamps && args.at(0).startsWith('-')) ||
        (stamps && (args.at(1).isEmpty() || args.at(2).isEmpty()))) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const QString requestPath = stamps ? args.at(1) : args.at(0);
    QFile requestFile(requestPath);
    if (!requestFile.open(QIODevice::ReadOnly))
        return fail("cannot read \"" + requestPath + "\": " + requestFile.errorString());
    try {
        if (stamps) {
            qs::contents::writeStamps(qs::contents::parseStampRequest(requestFile.readAll()),
                                      args.at(2));
        } else {
            const qs::contents::ContentsRequest request =
                qs::contents::parseRequest(requestFile.readAll());
            qs::contents::writeContents(request, args.at(1), args.at(2));
        }
    } catch (const std::exception &e) {
        return fail(requestPath + ": " + QString::fromLocal8Bit(e.what()));
    }
    return 0;
}
