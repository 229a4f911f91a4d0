#pragma once

#include "core/platform/Error.h"
#include "core/platform/Prompts.h"

#include <exception>

namespace qs {

// The top-level error report: a box with the error's message; OK goes on,
// Cancel ends the program.
void reportUnhandledError(Prompts &prompts, const QString &message);

// Runs an event handler so that an error it does not catch ends only that
// handler and reaches the top-level error report.
template <typename Handler> void guarded(Prompts &prompts, Handler &&handler) {
    try {
        handler();
    } catch (const std::exception &e) {
        reportUnhandledError(prompts, messageOf(e));
    }
}

} // namespace qs
