#include "core/platform/SourceChecks.h"
#include "gui/app/StartArguments.h"
#include "gui/app/Startup.h"
#include "gui/common/Application.h"
#include "gui/common/ProgramIcon.h"
#include "gui/common/Translations.h"

#include <QDir>

namespace {
// Decoded as UTF-8 with a leading BOM kept, which Qt's own decoding would drop, naming
// another file.
QStringList argumentsAfterProgram(int argc, char **argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(qs::utf8Text(argv[i]));
    return args;
}
} // namespace

int main(int argc, char **argv) {
    // Before the application object, which needs a display: --help, --version and a
    // wrong command line are answered without one.
    const StartArguments start =
        parseStartArguments(argumentsAfterProgram(argc, argv), QDir::currentPath());
    if (start.action != StartArguments::Action::OpenWindow)
        return answerWithoutWindow(start);

    Application app(argc, argv);
    const Translations translations;
    Application::setWindowIcon(qs::programIcon());
    return runQuiresmith(app.prompts(), QString(), start);
}
