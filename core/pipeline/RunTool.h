#pragma once

#include "core/pipeline/RunContext.h"
#include "core/pipeline/ToolCommand.h"

#include <QString>
#include <QStringList>

#include <functional>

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
    // What the tool reads on standard input (a password: never an argument, which any
    // user could see); empty: nothing.
    QByteArray input = QByteArray();
    // A tool still running after this many milliseconds is stopped; 0: no limit. For work
    // on one source whose time does not grow with the book: a hostile file must not hold
    // the Run for ever.
    int limitMs = 0;
};

struct ToolResult {
    enum class Status { Succeeded, FailedToStart, Crashed, Failed, Cancelled, TimedOut };
    Status status = Status::FailedToStart;
    int exitCode = 0;
    // CaptureOutput: the whole standard output, every line ended by CR LF.
    QString output;
    // The lines of the tool's standard error that say what failed, for the failure box.
    QString errorTail;
};

// The name a message gives a tool: the file name of the program that runs, so the user
// knows which file to look at; role (the tool's part in the Run, as the executors'
// settings name it) when the program is no file that can run.
QString toolFileName(const QString &program, const QString &role);

// Runs the tool to its end, without a time limit and without processing events, in
// a process group of its own. Standard input is a pipe holding request.input; standard error is
// read as it comes, keeping only its tail, so a talkative tool never stalls. When the context's Run
// is cancelled, the tool's whole group is ended (status Cancelled).
ToolResult executeTool(const ToolRequest &request, const RunContext *run = nullptr);
// The same, with the tool's group ended (status Cancelled) once ends() says so; it is
// asked every few milliseconds while the tool runs. With onOutput, the standard output
// goes to it piece by piece as it comes, on this thread, instead of into the result;
// onStarted is told the tool's process id once it runs.
ToolResult executeTool(const ToolRequest &request, const std::function<bool()> &ends,
                       const std::function<void(const QByteArray &)> &onOutput = {},
                       const std::function<void(qint64)> &onStarted = {});

// Runs the tool for a stage. When it could not be started, crashed or ended with a
// non-zero status, the failure ("Failed") is recorded in the context and the result
// is false; a cancelled Run throws RunCancelled once the tool has ended. On success
// the captured output goes to *output when asked for.
bool RunTool(const ToolRequest &request, RunContext &run, QString *output = nullptr);

// The failure of a run that did not succeed, as the user is told it, naming subject
// when given.
RunFailure toolFailure(const ToolResult &result, const QString &toolName,
                       const QString &subject = QString());

// Bytes of a tool's output as text split at CR LF, lone CR and lone LF and joined
// again with CR LF after every line, the last one included.
QString withCrLfLineEnds(const QByteArray &bytes);

} // namespace qs
