/*
 * Asks where the output goes, then tells how a Run ended through boxes shown by Prompts.
 */
#include "core/pipeline/RunBind.h"

namespace qs {

QString settledOutputName(const QString &chosen) {
    QString name = chosen;
    // Blanks go first, or "book.pdf " would not count as ending in ".pdf" and would get a second
    // one.
    while (!name.isEmpty() && name.back().unicode() <= 32)
        name.chop(1);
    if (!namesPdf(name))
        name += ".pdf";
    return name;
}

QString askOutputName(const RunRequest &request, Prompts &prompts) {
    const QString chosen = prompts.saveFile("Save file as", request.lastDir, "PDF (*.pdf)", "pdf");
    // Settling an empty name would give ".pdf" and hide the cancel.
    return chosen.isEmpty() ? QString() : settledOutputName(chosen);
}

void presentFailure(const RunFailure &failure, Prompts &prompts) {
    prompts.message(failure.message(), failure.caption, MessageIcon::Stop, MessageButtons::Ok);
}

void presentOutcome(const RunResult &result, const RunRequest &request, const QString &outputName,
                    Prompts &prompts) {
    for (const QString &warning : result.warnings)
        prompts.message(warning, "Warning", MessageIcon::Warning, MessageButtons::Ok);
    // Throwing leaves the function, so the warnings are shown before it.
    if (result.error)
        std::rethrow_exception(result.error);
    if (result.failure)
        presentFailure(*result.failure, prompts);
    // The question is asked only when both tests before it hold.
    if (result.outcome == RunOutcome::Succeeded && request.openResult &&
        prompts.message("Succeed!\r\nView the result?", "Completed", MessageIcon::Question,
                        MessageButtons::YesNo) == MessageAnswer::Yes)
        prompts.openExternally(outputName);
}

} // namespace qs
