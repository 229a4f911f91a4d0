#include "cli/StderrPrompts.h"

#include <cstdio>

qs::MessageAnswer StderrPrompts::message(const QString &text, const QString &caption,
                                         qs::MessageIcon, qs::MessageButtons buttons) {
    QString shown = text;
    shown.replace("\r\n", "\n");
    std::fprintf(stderr, "quiresmith-bind: %s: %s\n", qPrintable(caption), qPrintable(shown));
    // Nobody is there to answer: a question is declined, an error box just acknowledged.
    switch (buttons) {
    case qs::MessageButtons::YesNo:
        return qs::MessageAnswer::No;
    case qs::MessageButtons::OkCancel:
    case qs::MessageButtons::Ok:
        break;
    }
    return qs::MessageAnswer::Ok;
}
