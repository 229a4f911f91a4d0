/*
 * Shows the error box and turns its Cancel into Application::terminate; after any other answer the
 * caller simply carries on.
 */
#include "gui/common/ErrorReport.h"

#include "gui/common/Application.h"

namespace qs {

void reportUnhandledError(Prompts &prompts, const QString &message) {
    const MessageAnswer answer =
        prompts.message(message, QCoreApplication::translate("qs", "Error"), MessageIcon::Stop,
                        MessageButtons::OkCancel);
    if (answer == MessageAnswer::Cancel)
        Application::terminate();
}

} // namespace qs
