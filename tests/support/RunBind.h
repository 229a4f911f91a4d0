#pragma once

#include <QString>
#include <QStringList>

// What a run of quiresmith-bind ended with.
struct BindRun {
    int status = -1;
    QString out, err;
};

// The arguments that make quiresmith-bind drive the tools of this build and Debian's pdftk,
// whatever the machine's settings say.
QStringList ourToolArgs();

// Runs this build's quiresmith-bind with args and nothing on its input; a run that does not
// end within the time stops the test.
BindRun runBind(const QStringList &args, int timeoutMs = 300000);

// Runs a tool of the system (qpdf, mutool) on a test's files and gives its standard output,
// with its exit status in status when asked.
QString toolOutput(const QString &program, const QStringList &args, int *status = nullptr);
