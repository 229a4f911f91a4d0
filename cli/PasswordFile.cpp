#include "cli/PasswordFile.h"

#include "core/platform/Error.h"
#include "core/platform/SourceChecks.h"

#include <QFile>
#include <QFileInfo>

namespace {

// A password is a line, not a file's worth: a larger file is the wrong file.
constexpr qint64 kMostBytes = 4096;

} // namespace

QString readPasswordFile(const QString &path) {
    // A pipe or a device could hold the read for ever.
    if (!QFileInfo(path).isFile())
        throw qs::Error(
            QString("--password-file: \"%1\" is not a file that can be read").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw qs::Error(
            QString("--password-file: cannot read \"%1\": %2").arg(path, file.errorString()));
    // readLine stops one byte short of its limit: one past the most tells a longer line.
    QByteArray line = file.readLine(kMostBytes + 2);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (line.size() > kMostBytes)
        throw qs::Error(QString("--password-file: the first line of \"%1\" is too long for a "
                                "password")
                            .arg(path));
    if (line.isEmpty())
        throw qs::Error(
            QString("--password-file: \"%1\" holds no password on its first line").arg(path));
    // A file written in Latin-1 (an older editor, a script) holds the same letters.
    return qs::isUtf8(line) ? QString::fromUtf8(line) : QString::fromLatin1(line);
}
