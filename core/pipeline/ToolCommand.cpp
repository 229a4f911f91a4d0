/*
 * Gives one tool run in two forms, a line to show and an argument list without quotes, both in the
 * order of args.
 */
#include "core/pipeline/ToolCommand.h"

namespace qs {

QString ToolCommand::render() const {
    QString line = '"' + program + '"';
    for (const ToolArg &arg : args)
        line += arg.quoted ? " \"" + arg.text + '"' : ' ' + arg.text;
    if (endsWithBlank)
        line += ' ';
    return line;
}

QStringList ToolCommand::arguments() const {
    QStringList list;
    list.reserve(args.size());
    for (const ToolArg &arg : args)
        list.append(arg.text);
    return list;
}

} // namespace qs
