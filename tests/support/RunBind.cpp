/*
 * Starts external programs for tests, waits for each to end and hands back its output decoded as
 * UTF-8.
 */
#include "RunBind.h"

#include <QProcess>
#include <QtGlobal>

QStringList ourToolArgs() {
    return {"--pdftk",   "/usr/bin/pdftk",
            "--mupdf",   QS_BIN_DIR "/quiresmith-mupdf",
            "--outline", QS_BIN_DIR "/quiresmith-outline"};
}

BindRun runBind(const QStringList &args, int timeoutMs) {
    QProcess process;
    process.start(QS_BIN_DIR "/quiresmith-bind", args);
    process.closeWriteChannel();
    // The wait also returns false when the program could not be started, so that case stops the
    // test here too.
    if (!process.waitForFinished(timeoutMs))
        qFatal("quiresmith-bind did not end");
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

QString toolOutput(const QString &program, const QStringList &args, int *status) {
    QProcess process;
    process.start(program, args);
    process.waitForFinished(120000);
    if (status)
        *status = process.exitCode();
    return QString::fromUtf8(process.readAllStandardOutput());
}
