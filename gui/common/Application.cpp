/*
 * Catches exceptions that leave an event handler before they unwind into Qt's event loop, and
 * keeps the request to end as a property on the application object.
 */
#include "gui/common/Application.h"

#include "gui/common/ErrorReport.h"

namespace {
const char *const kTerminated = "qsTerminated";
}

Application::Application(int &argc, char **argv) : QApplication(argc, argv) {}

bool Application::notify(QObject *receiver, QEvent *event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        qs::reportUnhandledError(m_prompts, qs::messageOf(e));
        return false;
    }
}

void Application::terminate() {
    if (QCoreApplication *app = QCoreApplication::instance()) {
        // exit has no effect before the loop runs; the property outlasts the call.
        app->setProperty(kTerminated, true);
        QCoreApplication::exit(1);
    }
}

bool Application::wasTerminated() {
    QCoreApplication *app = QCoreApplication::instance();
    return app && app->property(kTerminated).toBool();
}
