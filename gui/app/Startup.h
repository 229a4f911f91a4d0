#pragma once

#include "core/platform/Prompts.h"
#include "gui/app/StartArguments.h"

#include <QString>

// The program's start and end on an application object that already exists:
// the single-instance guard, the first-run welcome, the main window with the files the
// command line named, and the event loop. Returns the exit status.
int runQuiresmith(qs::Prompts &prompts, const QString &lockFolder = QString(),
                  const StartArguments &start = StartArguments());

class TFormMain;

// Runs the event loop with the window open. SIGTERM or SIGHUP end a Run at work
// cleanly (its tools ended, its files removed) before the loop ends with 128 and the
// signal's number, as the signal alone would have ended the program.
int runWindowLoop(TFormMain &window);
