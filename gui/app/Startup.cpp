#include "gui/app/Startup.h"

#include "core/platform/FileChecks.h"
#include "core/platform/Folders.h"
#include "core/platform/Identity.h"
#include "core/platform/SingleInstance.h"
#include "core/platform/StopSignals.h"
#include "gui/common/Application.h"
#include "gui/dialogs/AboutDlg.h"
#include "gui/window/Main.h"

#include <QFileInfo>
#include <csignal>
#include <cstdio>

namespace {
void showAlreadyRunning(qs::Prompts &prompts) {
    prompts.message(QCoreApplication::translate("qs", "A instance of %1 is already running.\r\n"
                                                      "To avoid conflict, only one instance is "
                                                      "allowed.")
                        .arg(qs::kAppName),
                    QCoreApplication::translate("qs", "Already Running."),
                    qs::MessageIcon::Information, qs::MessageButtons::Ok);
}

bool isFirstRun() {
    return !qs::namesExistingFile(qs::settingsFile(qs::programName()));
}

// A file that cannot be a source is named on standard error and left out; the window
// opens with the others.
QStringList listableSources(const QStringList &paths) {
    QStringList listable;
    for (const QString &path : paths) {
        const QFileInfo file(path);
        if (file.isFile())
            listable.append(path);
        else
            std::fprintf(stderr, "quiresmith: \"%s\" %s; it is not listed\n", qPrintable(path),
                         file.exists() ? "is not a regular file" : "does not exist");
    }
    return listable;
}

void openStartFiles(TFormMain &window, const StartArguments &start) {
    if (!start.book.isEmpty())
        window.openBook(start.book);
    if (!start.sources.isEmpty())
        window.addSourceFiles(listableSources(start.sources));
}
} // namespace

int runQuiresmith(qs::Prompts &prompts, const QString &lockFolder, const StartArguments &start) {
    const qs::SingleInstanceGuard guard(lockFolder);
    if (guard.state() == qs::SingleInstanceGuard::State::TakenByOther) {
        showAlreadyRunning(prompts);
        return 0;
    }

    if (isFirstRun()) {
        TFormAboutDlg welcome(prompts);
        welcome.setShowLicense(true);
        welcome.exec();
        if (Application::wasTerminated())
            return 1;
    }

    TFormMain window(prompts);
    if (Application::wasTerminated())
        return 1;
    openStartFiles(window, start);
    window.show();
    return runWindowLoop(window);
}

int runWindowLoop(TFormMain &window) {
    const qs::StopSignals stop({SIGTERM, SIGHUP});
    QObject::connect(&stop, &qs::StopSignals::stopRequested, &window, [&window](int signo) {
        window.stopRunNow();
        QCoreApplication::exit(128 + signo);
    });
    return QApplication::exec();
}
