#include "core/pipeline/PageSelection.h"

#include "core/pipeline/MergedOutline.h"

#include <QHash>

namespace qs {

namespace {

struct Line {
    QString text;
    qsizetype pageStart; // where the page field starts
    qsizetype pageLength;
    qsizetype depth;
    qint64 page;
    QList<qsizetype> children;
    bool kept = false;
    qint64 newPage = 0;
};

} // namespace

QStringList selectBookmarks(const QStringList &exportLines, const QList<qint64> &selectedPages) {
    QHash<qint64, qint64> firstPlace;
    // From the back, so that the first place of a page is the one left.
    for (qsizetype i = selectedPages.size() - 1; i >= 0; --i)
        firstPlace.insert(selectedPages.at(i), i + 1);

    QList<Line> lines;
    QList<qsizetype> open; // the chain of parents of the next line
    for (const QString &text : exportLines) {
        const std::optional<BookmarkPageField> field = bookmarkPageField(text);
        if (!field)
            continue;
        Line line{text, field->start, field->length, (field->start - 1) / 2, field->page, {}};
        while (!open.isEmpty() && lines.at(open.last()).depth >= line.depth)
            open.removeLast();
        if (!open.isEmpty())
            lines[open.last()].children.append(lines.size());
        open.append(lines.size());
        lines.append(line);
    }
    // Children stand after their parents: from the back, every child is settled first.
    for (qsizetype i = lines.size() - 1; i >= 0; --i) {
        Line &line = lines[i];
        if (const auto found = firstPlace.constFind(line.page); found != firstPlace.cend()) {
            line.kept = true;
            line.newPage = *found;
            continue;
        }
        for (const qsizetype child : line.children)
            if (lines.at(child).kept) {
                line.kept = true;
                line.newPage = lines.at(child).newPage;
                break;
            }
    }
    QStringList result;
    for (const Line &line : lines)
        if (line.kept)
            result.append(line.text.left(line.pageStart) + QString::number(line.newPage) +
                          line.text.mid(line.pageStart + line.pageLength));
    return result;
}

} // namespace qs
