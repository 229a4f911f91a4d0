#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace qs {

// One argument of a tool run, and whether the one-line form shows it in double quotes.
struct ToolArg {
    QString text;
    bool quoted = false;
};

inline ToolArg quotedArg(const QString &text) {
    return {text, true};
}
inline ToolArg plainArg(const QString &text) {
    return {text, false};
}

// A tool run as the system sees it: a program and its arguments, handed over one by
// one with no shell in between, so no character of a file name can change what the
// tool is asked to do. The one-line text is only ever shown, never executed.
struct ToolCommand {
    QString program;
    QList<ToolArg> args;
    // The copy line of MuPDFTool ends in a blank in its one-line form.
    bool endsWithBlank = false;

    // The program and each argument separated by single blanks; the program and the
    // quoted arguments in double quotes, nothing escaped.
    QString render() const;
    QStringList arguments() const;
};

} // namespace qs
