/*
 * Turns the command line into a StartArguments value without touching the disk or needing an
 * application object. parseStartArguments first sorts every argument into files, options to answer
 * and Qt options to skip, and stops at the first wrong one. Only then does it split the files into
 * a book or sources, which exclude each other. answerWithoutWindow prints the outcome when no
 * window is wanted and gives the exit status.
 */
#include "gui/app/StartArguments.h"

#include "core/names/FileNames.h"
#include "core/platform/Identity.h"

#include <QDir>
#include <QSet>
#include <cstdio>
#include <optional>

namespace {
// The options that the application object reads itself (and removes from its
// arguments): those followed by a value, and those that stand alone.
const QSet<QString> kQtOptionsWithValue = {"-platform",        "-platformpluginpath",
                                           "-platformtheme",   "-plugin",
                                           "-qwindowgeometry", "-geometry",
                                           "-qwindowtitle",    "-title",
                                           "-qwindowicon",     "-icon",
                                           "-session",         "-display",
                                           "-style",           "-stylesheet"};
const QSet<QString> kQtFlags = {"-reverse",     "-nograb",      "-dograb",
                                "-widgetcount", "-testability", "-qmljsdebugger"};

// Splits at the first equals sign: "-style=fusion" has it at 6, and the left part "-style" is
// looked up. Here the value is part of the argument, so the caller skips nothing more.
bool isQtOptionWithEquals(const QString &arg) {
    const qsizetype equals = arg.indexOf('=');
    return equals > 0 &&
           (kQtOptionsWithValue.contains(arg.left(equals)) || kQtFlags.contains(arg.left(equals)));
}

// Judged by the ending alone, in any case: "A.QUIRE" is a book, and every other name counts as a
// source.
bool isBook(const QString &path) {
    return path.endsWith(".quire", Qt::CaseInsensitive);
}

// Starts from a fresh value, so a refusal carries none of the files read so far.
StartArguments refused(const QString &error) {
    StartArguments start;
    start.action = StartArguments::Action::Refuse;
    start.error = error;
    return start;
}

StartArguments answer(StartArguments::Action action) {
    StartArguments start;
    start.action = action;
    return start;
}
} // namespace

StartArguments parseStartArguments(const QStringList &args, const QString &currentFolder) {
    StartArguments start;
    QStringList files;
    bool optionsEnded = false;
    // --help and --version answer once every argument is read: a wrong one after them
    // is still refused.
    std::optional<StartArguments::Action> answerAction;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args[i];
        // A lone "-" is a file name here, not standard input. After "--" this branch takes
        // everything, a second "--" included.
        if (optionsEnded || !arg.startsWith('-') || arg == "-") {
            files.append(qs::absolutePathIn(currentFolder, arg));
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "-h" || arg == "--help") {
            // value_or keeps the first request: "--version --help" shows the version.
            answerAction = answerAction.value_or(StartArguments::Action::ShowHelp);
        } else if (arg == "--version") {
            answerAction = answerAction.value_or(StartArguments::Action::ShowVersion);
        } else if (kQtOptionsWithValue.contains(arg)) {
            // Steps over the value unread, so in "-style --help" the second word is the style's
            // value and no help is shown. As the last argument, "-style" is refused.
            if (++i >= args.size())
                return refused(QString("option '%1' needs a value").arg(arg));
        } else if (!kQtFlags.contains(arg) && !isQtOptionWithEquals(arg)) {
            return refused(QString("unknown option '%1'").arg(arg));
        }
    }
    // Comes before the rules on books, so "--help a.quire b.quire" shows the help rather than a
    // refusal.
    if (answerAction)
        return answer(*answerAction);
    for (const QString &file : files) {
        if (!isBook(file)) {
            start.sources.append(file);
        } else if (start.book.isEmpty()) {
            // An empty book means none yet, so a second one is refused even when it names the same
            // file.
            start.book = file;
        } else {
            return refused("only one book (.quire) can be opened at a time");
        }
    }
    if (!start.book.isEmpty() && !start.sources.isEmpty())
        return refused("a book (.quire) is opened on its own, without PDF files");
    return start;
}

QString startUsage() {
    return "Usage: quiresmith [OPTION] [FILE.pdf... | BOOK.quire]\n"
           "Opens the Quiresmith window, which binds PDF files into one with a bookmark\n"
           "outline. The FILE.pdf given are listed as its sources, in the order given;\n"
           "BOOK.quire opens a saved book. quiresmith-bind does the same without a window.\n"
           "\n"
           "  -h, --help     this text\n"
           "  --version      the version\n"
           "  --             the arguments after it are files, even when they start with -\n"
           "\n"
           "Qt's own options (-platform NAME, -style NAME, ...) are passed on to Qt.\n"
           "Exit status: 0 ended normally, 1 ended on an error, 2 a command line it does\n"
           "not understand.\n";
}

int answerWithoutWindow(const StartArguments &start) {
    switch (start.action) {
    case StartArguments::Action::ShowHelp:
        std::fputs(qPrintable(startUsage()), stdout);
        return 0;
    case StartArguments::Action::ShowVersion:
        std::printf("quiresmith %s\n", qPrintable(qs::kAppVersion));
        return 0;
    case StartArguments::Action::Refuse:
        std::fprintf(stderr, "quiresmith: %s\nTry 'quiresmith --help'.\n", qPrintable(start.error));
        return 2;
    // Prints nothing and gives 0; main calls this only for the other actions.
    case StartArguments::Action::OpenWindow:
        break;
    }
    return 0;
}
