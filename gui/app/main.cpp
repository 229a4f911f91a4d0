#include "app/Entry.h"
#include "platform/Application.h"
#include "platform/ProgramIcon.h"

int main(int argc, char **argv) {
    Application app(argc, argv);
    Application::setWindowIcon(qs::programIcon());
    return runQuiresmith(app.prompts());
}
