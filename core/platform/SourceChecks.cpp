/*
 * Decides whether the chosen source paths can be handed to the external tools, and words the
 * message when one cannot. sourcesProblem puts each path through problemOf and stops at the first
 * complaint, while missingSources gathers the absent ones for missingSourcesMessage. A path whose
 * bytes did not decode as UTF-8 has lost them in its QString, so undecodableName searches the disk
 * for the raw name, and escapedName makes that name showable. Nothing is kept between calls: an
 * answer describes the file system at the moment of asking.
 */
#include "core/platform/SourceChecks.h"

#include "core/platform/CodePage.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>

namespace qs {

namespace {

// problemOf passes the mode from stat, which follows links, so a link is described by what it
// leads to.
QString kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISFIFO(mode))
        return "a named pipe (FIFO)";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a regular file";
}

// The entries of a folder whose names decode to the given one.
QList<QByteArray> entriesDecodingTo(const QByteArray &folder, const QString &name) {
    QList<QByteArray> found;
    // An empty folder means the root, because undecodableName starts its walk with no bytes and
    // puts the slash before each name.
    DIR *dir = ::opendir(folder.isEmpty() ? "/" : folder.constData());
    if (!dir)
        return found;
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray raw(entry->d_name);
        // Several entries can match: the bytes 61 FE and 61 FF both decode to "a" followed by
        // U+FFFD.
        if (QFile::decodeName(raw) == name)
            found.append(raw);
    }
    ::closedir(dir);
    return found;
}

bool exists(const QByteArray &path) {
    struct stat info {};
    // lstat does not follow the last link, so a link whose target is gone still counts as a name
    // that is there.
    return ::lstat(path.constData(), &info) == 0;
}

QString problemOf(const QString &source) {
    const QByteArray path = QFile::encodeName(utf8ToSystem(source));
    if (path.isEmpty())
        return "A source has an empty name.";
    // Asked before stat, which would fail on the damaged path and give a reason that hides the
    // real trouble, the name.
    if (const QByteArray raw = undecodableName(source); !raw.isEmpty())
        return notUtf8Text(raw);
    struct stat info {};
    if (::stat(path.constData(), &info) != 0) {
        // errno is turned into text first, since the QFileInfo calls below may overwrite it.
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        if (QFileInfo(source).isSymLink())
            return QString("The source \"%1\" is a link to \"%2\", which cannot be read: %3.")
                .arg(source, QFileInfo(source).symLinkTarget(), reason);
        return QString("The source \"%1\" cannot be read: %2.").arg(source, reason);
    }
    if (S_ISREG(info.st_mode))
        return QString();
    const QString what = QString("%1, not a file the tools can read; only regular files "
                                 "can be bound.")
                             .arg(kindOf(info.st_mode));
    if (QFileInfo(source).isSymLink())
        return QString("The source \"%1\" is a link to \"%2\", which is %3")
            .arg(source, QFileInfo(source).canonicalFilePath(), what);
    // Both texts go into one arg call, so a file name that itself holds "%2" is left as it is;
    // chained calls would replace it.
    return QString("The source \"%1\" is %2").arg(source, what);
}

} // namespace

QStringList missingSources(const QStringList &paths) {
    QStringList missing;
    // The disk walk of undecodableName runs only for a path that does not exist. One that it can
    // trace to a raw name is left out here, for sourcesProblem to explain.
    for (const QString &path : paths)
        if (!QFileInfo::exists(path) && undecodableName(path).isEmpty())
            missing.append(path);
    return missing;
}

QString missingSourcesMessage(const QStringList &missing) {
    QString text = missing.size() == 1
                       ? QString("This source does not exist:")
                       : QString("These %1 sources do not exist:").arg(missing.size());
    for (const QString &path : missing) {
        // A zero would cut the message short wherever it is shown.
        text += "\r\n" + QString(path).replace(QChar(0), QLatin1String("\\0"));
        struct stat info {};
        // A link loop also counts as not existing, yet the link is there to be seen in its folder,
        // so the message says why.
        if (::stat(QFile::encodeName(path).constData(), &info) != 0 && errno == ELOOP)
            text += " (a link that leads round in a loop)";
    }
    return text;
}

QString sourcesProblem(const QStringList &paths) {
    for (const QString &path : paths)
        if (QString problem = problemOf(path); !problem.isEmpty())
            return problem;
    return QString();
}

QString utf8Text(const QByteArray &bytes) {
    // Qt's own decoding drops a leading BOM, which would name another file.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

bool isUtf8(const QByteArray &bytes) {
    // A bad byte decodes to U+FFFD, which encodes as EF BF BD, so the round trip differs. A U+FFFD
    // truly in the bytes survives it, and so does a BOM, because utf8Text keeps it.
    return utf8Text(bytes).toUtf8() == bytes;
}

QString escapedName(const QByteArray &name) {
    QString text;
    qsizetype at = 0;
    // For the bytes 61 FF 62 the run shrinks from three bytes to one and gives "a", then FF is
    // written as \xff, and the next round takes "b". A bad byte in front gives an empty run;
    // stepping past end still moves on.
    while (at < name.size()) {
        // The longest run that decodes cleanly is kept as text; the byte after it is not.
        qsizetype end = name.size();
        while (end > at && !isUtf8(name.mid(at, end - at)))
            --end;
        text += utf8Text(name.mid(at, end - at));
        if (end < name.size())
            text += QString("\\x%1").arg(uchar(name.at(end)), 2, 16, QChar('0'));
        at = end + 1;
    }
    return text;
}

QString notUtf8ArgumentText(const QByteArray &argument) {
    return QString("The argument \"%1\" is not valid UTF-8 (each \\xNN stands for a byte that "
                   "is not). Give it as UTF-8; a file of such a name must be renamed.")
        .arg(escapedName(argument));
}

QString notUtf8Text(const QByteArray &name) {
    return QString("The name \"%1\" is not valid UTF-8 (each \\xNN stands for a byte that is "
                   "not), so it cannot be handed to the tools. Rename the file.")
        .arg(escapedName(name));
}

QByteArray undecodableName(const QString &path) {
    // Without U+FFFD no byte was lost, and a path that exists as written may hold that character
    // rightly.
    if (!path.contains(QChar::ReplacementCharacter) || exists(QFile::encodeName(path)))
        return QByteArray();
    // Walk the path one name at a time; a name with U+FFFD in it that does not exist as
    // written is looked up among its folder's entries by how they decode.
    QByteArray raw;
    // The absolute path lets the walk start at the root, so raw grows as a full path of the bytes
    // on disk.
    for (const QString &part : QFileInfo(path).absoluteFilePath().split('/')) {
        if (part.isEmpty())
            continue;
        const QByteArray written = QFile::encodeName(part);
        if (exists(raw + '/' + written)) {
            raw += '/' + written;
            continue;
        }
        const QList<QByteArray> found = entriesDecodingTo(raw, part);
        if (found.isEmpty())
            return QByteArray();
        // Where several entries decode alike, the first that the folder lists stands for them.
        raw += '/' + found.first();
    }
    return isUtf8(raw) ? QByteArray() : raw;
}

} // namespace qs
