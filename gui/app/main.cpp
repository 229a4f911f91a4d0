#include "gui/app/Startup.h"
#include "gui/common/Application.h"
#include "gui/common/ProgramIcon.h"

int main(int argc, char **argv) {
    Application app(argc, argv);
    Application::setWindowIcon(qs::programIcon());
    return runQuiresmith(app.prompts());
}
