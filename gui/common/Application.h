#pragma once

#include "gui/common/WidgetPrompts.h"

#include <QApplication>

// The application object. Its notify is the last net for errors that escape an
// event handler; it reports them in the top-level error box.
class Application : public QApplication {
public:
    Application(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // Ends the program as the error box's Cancel asks: leaves the event loop, or,
    // before the loop runs, makes wasTerminated() true so the entry stops there.
    static void terminate();
    static bool wasTerminated();

    WidgetPrompts &prompts() { return m_prompts; }

private:
    WidgetPrompts m_prompts;
};
