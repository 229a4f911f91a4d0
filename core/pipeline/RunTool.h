#pragma once

#include "core/pipeline/ToolCommand.h"
#include "core/platform/Prompts.h"

#include <QString>
#include <QStringList>

namespace qs {

enum class ToolMode {
    CaptureOutput, // the tool's standard output is returned
    WaitForExit    // the output is thrown away; only the tool's end counts
};

struct ToolRequest {
    ToolCommand command;
    ToolMode mode = ToolMode::WaitForExit;
    // The name the user knows the tool by: "pdftk", "MuPDFTool", "BeCyPDFMetaEdit".
    QString toolName;
    // The file the run is about, named in a failure message; empty when it is many.
    QString subject = QString();
};

struct ToolResult {
    enum class Status { Succeeded, FailedToStart, Crashed, Failed };
    Status status = Status::FailedToStart;
    int exitCode = 0;
    // CaptureOutput: the whole standard output, every line ended by CR LF.
    QString output;
    // The lines of the tool's standard error that say what failed, for the failure box.
    QString errorTail;
};

// Runs the tool to its end, without a time limit and without processing events.
// Standard input is an empty pipe; standard error is read as it comes, keeping only
// its tail, so a talkative tool never stalls.
ToolResult executeTool(const ToolRequest &request);

// Runs the tool and tells the user when it could not be started, crashed or ended
// with a non-zero status ("Failed" box, stop icon). Returns false after such a box;
// on success the captured output goes to *output when asked for.
bool RunTool(const ToolRequest &request, Prompts &prompts, QString *output = nullptr);

// The text of the failure box for a run that did not succeed, naming subject when given.
QString toolFailureText(const ToolResult &result, const QString &toolName,
                        const QString &subject = QString());

// Bytes of a tool's output as text split at CR LF, lone CR and lone LF and joined
// again with CR LF after every line, the last one included.
QString withCrLfLineEnds(const QByteArray &bytes);

} // namespace qs
