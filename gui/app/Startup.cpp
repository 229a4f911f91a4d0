#include "gui/app/Startup.h"

#include "core/platform/FileChecks.h"
#include "core/platform/Folders.h"
#include "core/platform/Identity.h"
#include "core/platform/SingleInstance.h"
#include "core/platform/StopSignals.h"
#include "gui/common/Application.h"
#include "gui/dialogs/AboutDlg.h"
#include "gui/window/Main.h"

#include <csignal>

namespace {
void showAlreadyRunning(qs::Prompts &prompts) {
    prompts.message("A instance of " + qs::kAppName +
                        " is already running.\r\nTo avoid conflict, only one instance is allowed.",
                    "Already Running.", qs::MessageIcon::Information, qs::MessageButtons::Ok);
}

bool isFirstRun() {
    return !qs::namesExistingFile(qs::settingsFile(qs::programName()));
}
} // namespace

int runQuiresmith(qs::Prompts &prompts, const QString &lockFolder) {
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
