#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Runs the built quiresmith-outline and reads back what it and mutool say about PDFs.

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the tool with these arguments; with fileSizeBlocks >= 0, under `ulimit -f` so
// that writes past that many 512-byte blocks fail.
ToolRun runOutlineTool(const QStringList &args, int fileSizeBlocks = -1);

// The binder's two command lines.
ToolRun exportOutline(const QString &pdf);
ToolRun importOutline(const QString &pdf, const QString &outlineFile,
                      const QString &pageMode = "2");

// One bookmark as a reader sees it. state: '|' no children, '+' closed, '-' open.
struct SeenItem {
    int depth = 0;
    QString title;
    int page = 0; // 0: no page
    QChar state;
    bool operator==(const SeenItem &) const = default;
};

// The outline as `mutool show FILE outline` prints it, an independent reader.
QList<SeenItem> mutoolOutline(const QString &pdf);

// The bookmark lines of an export file, after checking its bytes: FF FE, "[Outlines]",
// CR LF after every line. Empty with *problem set when the bytes are wrong.
QStringList exportLines(const QString &iniPath, QString *problem);

// The same bookmarks read from export lines (titles as the tool wrote them).
QList<SeenItem> itemsOfLines(const QStringList &lines);

// Fails the current test with the first difference.
bool sameOutline(const QList<SeenItem> &actual, const QList<SeenItem> &expected, QString *why);
