#include "gui/app/Startup.h"
#include "gui/app/Application.h"
#include "gui/app/ProgramIcon.h"

int main(int argc, char **argv) {
    Application app(argc, argv);
    Application::setWindowIcon(qs::programIcon());
    return runQuiresmith(app.prompts());
}
