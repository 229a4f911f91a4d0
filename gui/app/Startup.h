#pragma once

#include "core/platform/Prompts.h"
#include "gui/app/StartArguments.h"

#include <QString>

// The program's start and end on an application object that already exists:
// the single-instance guard, the first-run welcome, the main window with the files the
// command line named, and the event loop. Returns the exit status.
int runQuiresmith(qs::Prompts &prompts, const QString &lockFolder = QString(),
                  const StartArguments &start = StartArguments());
