#include "gui/app/Application.h"
#include "gui/app/ProgramIcon.h"
#include "gui/app/Startup.h"

int main(int argc, char **argv) {
    Application app(argc, argv);
    Application::setWindowIcon(qs::programIcon());
    return runQuiresmith(app.prompts());
}
