#include "gui/app/Startup.h"

#include "gui/app/InstanceChannel.h"

#include "core/platform/FileChecks.h"
#include "core/platform/Folders.h"
#include "core/platform/Identity.h"
#include "core/platform/SingleInstance.h"
#include "core/platform/StopSignals.h"
#include "gui/common/Application.h"
#include "gui/common/ErrorReport.h"
#include "gui/dialogs/AboutDlg.h"
#include "gui/window/Main.h"

#include <QFileInfo>
#include <QTimer>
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

void openStartFiles(TFormMain &window, const QString &book, const QStringList &sources) {
    if (!book.isEmpty())
        window.openBook(book);
    if (!sources.isEmpty())
        window.addSourceFiles(listableSources(sources));
}

// A second start's files join this window, which comes to the front; while a Run works
// or a dialog asks something, the window takes none and the second start says so.
bool takeHandoff(TFormMain &window, qs::Prompts &prompts, const Handoff &handoff) {
    if (window.runInProgress() || QApplication::activeModalWidget())
        return false;
    // After the answer: opening a book may ask about the open one's changes.
    QTimer::singleShot(0, &window, [&window, &prompts, handoff] {
        window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
        window.show();
        window.raise();
        window.activateWindow();
        qs::guarded(prompts, [&] { openStartFiles(window, handoff.book, handoff.sources); });
    });
    return true;
}
} // namespace

int runQuiresmith(qs::Prompts &prompts, const QString &lockFolder, const StartArguments &start) {
    const qs::SingleInstanceGuard guard(lockFolder);
    if (guard.state() == qs::SingleInstanceGuard::State::TakenByOther) {
        // Files go to the window that runs; a start with none, or one the window cannot
        // take them from, is told as ever.
        const bool handed = (!start.book.isEmpty() || !start.sources.isEmpty()) &&
                            handOff(instanceSocketPath(guard.folder()),
                                    {start.book, start.sources}) == HandoffResult::Delivered;
        if (!handed)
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
    window.offerRecovery();
    openStartFiles(window, start.book, start.sources);
    InstanceServer server([&window, &prompts](const Handoff &handoff) {
        return takeHandoff(window, prompts, handoff);
    });
    if (guard.state() == qs::SingleInstanceGuard::State::Held)
        server.listen(instanceSocketPath(guard.folder()));
    window.show();
    return runWindowLoop(window);
}

int runWindowLoop(TFormMain &window) {
    const qs::StopSignals stop({SIGTERM, SIGHUP});
    // A logout ends the program without the window's questions: the work stays for later.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, &window,
                     [&window] { window.keepWorkForNextStart(); });
    QObject::connect(&stop, &qs::StopSignals::stopRequested, &window, [&window](int signo) {
        window.keepWorkForNextStart();
        window.stopRunNow();
        QCoreApplication::exit(128 + signo);
    });
    return QApplication::exec();
}
