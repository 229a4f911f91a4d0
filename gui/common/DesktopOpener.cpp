#include "gui/common/DesktopOpener.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

namespace {
// Enough of the opener's complaint to name the cause, however much it writes.
constexpr qsizetype kMostErrorText = 4096;

void tellNotShown(QWidget *owner, const QString &target, const QString &why) {
    auto *box = new QMessageBox(
        QMessageBox::Warning, QCoreApplication::translate("DesktopOpener", "Not Shown"),
        QCoreApplication::translate("DesktopOpener", "The desktop could not open \"%1\": %2")
            .arg(target, why),
        QMessageBox::Ok, owner);
    box->setTextFormat(Qt::PlainText);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

// The opener's last line that says something, else its exit status.
QString reasonOf(const QByteArray &errors, int exitCode) {
    const QStringList lines = QString::fromLocal8Bit(errors).split('\n', Qt::SkipEmptyParts);
    for (auto line = lines.crbegin(); line != lines.crend(); ++line)
        if (!line->trimmed().isEmpty())
            return line->trimmed();
    return QCoreApplication::translate("DesktopOpener", "the opener ended with status %1.")
        .arg(exitCode);
}
} // namespace

void openWithDesktop(const QString &pathOrUrl, QWidget *owner) {
    const QUrl url = QUrl::fromUserInput(pathOrUrl, QString(), QUrl::AssumeLocalFile);
    // A file goes by its absolute path, so that no name can read as one of the opener's options.
    const QString target = url.isLocalFile() ? QFileInfo(url.toLocalFile()).absoluteFilePath()
                                             : url.toString(QUrl::FullyEncoded);
    const QPointer<QWidget> window(owner);
    const QString opener = QStandardPaths::findExecutable("xdg-open");
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(url))
            tellNotShown(window, target,
                         QCoreApplication::translate("DesktopOpener",
                                                     "no program to open it with was found."));
        return;
    }
    // Without a parent: some openers keep the viewer in the foreground, and quitting the
    // window must not end the user's viewer. It deletes itself once the opener has ended.
    auto *process = new QProcess;
    process->setProgram(opener);
    process->setArguments({target});
    process->setStandardOutputFile(QProcess::nullDevice());
    auto errors = std::make_shared<QByteArray>();
    QObject::connect(process, &QProcess::readyReadStandardError, process, [process, errors] {
        errors->append(process->readAllStandardError());
        if (errors->size() > kMostErrorText)
            errors->remove(0, errors->size() - kMostErrorText);
    });
    QObject::connect(process, &QProcess::finished, process,
                     [process, errors, window, target](int code, QProcess::ExitStatus status) {
                         errors->append(process->readAllStandardError());
                         if (status != QProcess::NormalExit || code != 0)
                             tellNotShown(window, target, reasonOf(*errors, code));
                         process->deleteLater();
                     });
    QObject::connect(
        process, &QProcess::errorOccurred, process,
        [process, window, target](QProcess::ProcessError error) {
            if (error != QProcess::FailedToStart)
                return;
            tellNotShown(window, target,
                         QCoreApplication::translate("DesktopOpener", "%1 could not be started.")
                             .arg(process->program()));
            process->deleteLater();
        });
    process->start();
}
