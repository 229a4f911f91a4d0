/*
 * Starts the window program and returns its exit code. The guard comes first, so a second instance
 * leaves with 0 before the settings file is looked for; then come the licence dialog on a first
 * run, the main window and the event loop.
 */
#include "app/Main.h"
#include "dialogs/AboutDlg.h"
#include "platform/Application.h"
#include "platform/FileChecks.h"
#include "platform/Folders.h"
#include "platform/Identity.h"
#include "platform/SingleInstance.h"

int main(int argc, char **argv) {
    Application app(argc, argv);
    Application::setWindowIcon(QIcon(":/icons/quiresmith-256.png"));

    // Stays in scope until main returns, so it is held for as long as the event loop runs.
    qs::SingleInstanceGuard guard;
    if (guard.state() == qs::SingleInstanceGuard::State::TakenByOther) {
        app.prompts().message("A instance of " + qs::kAppName +
                                  " is already running.\r\nTo avoid conflict, only one "
                                  "instance is allowed.",
                              "Already Running.", qs::MessageIcon::Information,
                              qs::MessageButtons::Ok);
        return 0;
    }

    // No settings file yet: this is the first run, so greet the user with the licence.
    const QString program = qs::programName();
    if (!qs::namesExistingFile(qs::configDir(program) + program + ".cfg")) {
        TFormAboutDlg welcome(app.prompts());
        welcome.setShowLicense(true);
        welcome.exec();
        if (Application::wasTerminated())
            return 1;
    }

    TFormMain window(app.prompts());
    // Set only now, because the prompts are needed before there is a window to own them.
    app.prompts().setOwner(&window);
    if (Application::wasTerminated())
        return 1;
    window.show();
    return app.exec();
}
