/*
 * Starts the outline tool and mutool as child processes and turns what they print or write into
 * lists that tests can compare. An outline reaches the same SeenItem form by two paths:
 * mutoolOutline parses mutool's listing of a PDF, while exportLines checks and splits an export
 * file whose lines itemsOfLines then parses. sameOutline compares two such lists. Tool, file and
 * comparison problems come back through ToolRun::err, *problem and *why.
 */
#include "OutlineChecks.h"

#include "OutlineText.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

namespace {

QString toolPath() {
    return QStringLiteral(QS_BIN_DIR "/quiresmith-outline");
}

QString unescapeMutool(const QString &quoted) {
    QString out;
    for (int i = 0; i < quoted.size(); ++i) {
        QChar c = quoted[i];
        // An escape such as \x41 takes four characters and gives U+0041. Its last digit is at i +
        // 3, so i moves there and the loop steps past it.
        if (c == '\\' && i + 3 < quoted.size() && quoted[i + 1] == 'x') {
            out += QChar(quoted.mid(i + 2, 2).toUShort(nullptr, 16));
            i += 3;
        } else if (c == '\\' && i + 1 < quoted.size()) {
            QChar e = quoted[++i];
            // An escaped quote or backslash stands for itself.
            out += e == 'n' ? QChar('\n') : e == 'r' ? QChar('\r') : e == 't' ? QChar('\t') : e;
        } else {
            out += c;
        }
    }
    return out;
}

// What a title looks like after the tool made it one line.
QString oneLine(QString title) {
    // Replaced one for one, so CR LF becomes two spaces and the length stays the same.
    for (QChar &c : title) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7F || (u >= 0x80 && u < 0xA0) || u == 0x2028 || u == 0x2029)
            c = ' ';
    }
    return title;
}

} // namespace

ToolRun runOutlineTool(const QStringList &args, int fileSizeBlocks) {
    QProcess process;
    if (fileSizeBlocks >= 0) {
        process.setProgram("/bin/sh");
        // The shell gets the tool's path as $0 and args as "$@", so no argument is parsed as shell
        // text. exec puts the tool in the shell's place, so the exit code and a death by signal
        // are the tool's own.
        process.setArguments(
            QStringList{"-c",
                        "ulimit -f " + QString::number(fileSizeBlocks) + " && exec \"$0\" \"$@\"",
                        toolPath()} +
            args);
    } else {
        process.setProgram(toolPath());
        process.setArguments(args);
    }
    process.start();
    ToolRun run;
    // Also reached when the program cannot start or takes over five minutes; exitCode then stays
    // -1.
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        run.err = "did not end normally: " + process.errorString();
        return run;
    }
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

ToolRun exportOutline(const QString &pdf) {
    // The ">" reaches the tool as an ordinary argument, since no shell is there to take it as a
    // redirection.
    return runOutlineTool({pdf, "-tf", ">", "-tm", "o", "-M", "auto", "-q"});
}

ToolRun importOutline(const QString &pdf, const QString &outlineFile, const QString &pageMode) {
    return runOutlineTool({pdf, "-PM", pageMode, "-tf", outlineFile, "-tm", "o", "-q"});
}

QList<SeenItem> mutoolOutline(const QString &pdf) {
    QProcess process;
    process.start("mutool", {"show", pdf, "outline"});
    process.waitForFinished(300000);
    const QString text = QString::fromUtf8(process.readAllStandardOutput());
    // The groups are state, tabs, quoted title and target. A backslash is matched together with
    // the character after it, so an escaped quote does not end the title. Two tabs mean depth 1.
    static const QRegularExpression line(R"re(^([|+-])(\t+)"((?:[^"\\]|\\.)*)"\t(.*)$)re");
    static const QRegularExpression page(R"(^#page=(\d+))");
    QList<SeenItem> items;
    for (const QString &row : text.split('\n', Qt::SkipEmptyParts)) {
        auto m = line.match(row);
        if (!m.hasMatch())
            continue;
        SeenItem item;
        item.state = m.captured(1)[0];
        item.depth = static_cast<int>(m.captured(2).size()) - 1;
        item.title = oneLine(unescapeMutool(m.captured(3)));
        // A target that starts with "#page=3" gives 3, any other target 0.
        auto p = page.match(m.captured(4));
        item.page = p.hasMatch() ? p.captured(1).toInt() : 0;
        items.append(item);
    }
    return items;
}

QStringList exportLines(const QString &iniPath, QString *problem) {
    QFile file(iniPath);
    if (!file.open(QIODevice::ReadOnly)) {
        *problem = "cannot open " + iniPath;
        return {};
    }
    const QByteArray bytes = file.readAll();
    if (!bytes.startsWith("\xFF\xFE") || bytes.size() % 2 != 0) {
        *problem = "no UTF-16LE byte-order mark";
        return {};
    }
    // Skips the two mark bytes, then counts two bytes per code unit: 30 bytes hold 14 units.
    const QString text = QString::fromUtf16(
        reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    if (!text.startsWith("[Outlines]\r\n") || !text.endsWith("\r\n")) {
        *problem = "no \"[Outlines]\" header or no CR LF at the end";
        return {};
    }
    QStringList lines = text.split("\r\n");
    // The closing CR LF leaves an empty last piece. A file with the header alone gives an empty
    // list with *problem untouched, which tells it from a failure.
    lines.removeLast();
    lines.removeFirst();
    for (const QString &line : lines) {
        if (line.contains('\r') || line.contains('\n')) {
            *problem = "a line break inside a line";
            return {};
        }
    }
    return lines;
}

QList<SeenItem> itemsOfLines(const QStringList &lines) {
    QList<SeenItem> items;
    for (const QString &line : lines) {
        qs::outline::Entry entry = qs::outline::parseLine(line.toStdString(), {});
        items.append({entry.depth, QString::fromStdString(entry.title), entry.page,
                      entry.open ? QChar('-') : QChar('+')});
    }
    // Runs after the list is complete, since children show only in the next item's depth. Depths
    // 0, 1, 1, 0 leave the first item its '+' or '-' and turn the other three into '|'.
    for (int i = 0; i < items.size(); ++i) {
        if (i + 1 == items.size() || items[i + 1].depth <= items[i].depth)
            items[i].state = '|';
    }
    return items;
}

bool sameOutline(const QList<SeenItem> &actual, const QList<SeenItem> &expected, QString *why) {
    // The shared length is compared before the counts, so an item lost in the middle is reported
    // at its position.
    for (int i = 0; i < qMin(actual.size(), expected.size()); ++i) {
        const SeenItem &a = actual[i];
        const SeenItem &e = expected[i];
        if (a == e)
            continue;
        *why = QString("item %1: got depth %2 page %3 state %4 \"%5\", expected depth %6 page %7 "
                       "state %8 \"%9\"")
                   .arg(i + 1)
                   .arg(a.depth)
                   .arg(a.page)
                   .arg(a.state)
                   .arg(a.title)
                   .arg(e.depth)
                   .arg(e.page)
                   .arg(e.state)
                   .arg(e.title);
        return false;
    }
    if (actual.size() != expected.size()) {
        *why = QString("%1 items, expected %2").arg(actual.size()).arg(expected.size());
        return false;
    }
    return true;
}
