/*
 * Turns the bytes of a contents request into a checked structure. The parser goes through the text
 * line by line, chooses by the first field and the exact number of fields, and hands numbers,
 * lengths and the stamp plan to small readers that refuse bad values. Refusals leave by exception,
 * so a caller gets either a complete request or none.
 */
#include "ContentsInput.h"

#include <QFile>
#include <QStringList>

#include <stdexcept>

namespace qs::contents {

namespace {

// The largest level and page a request may name; far beyond any real book, small
// enough that sums of them never overflow.
constexpr int kLargest = 100000000;

[[noreturn]] void refuse(qsizetype line, const QString &why) {
    throw std::runtime_error(
        QString("line %1 of the contents request: %2").arg(line).arg(why).toStdString());
}

int number(const QString &text, qsizetype line, int least) {
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < least || value > kLargest)
        refuse(line, "\"" + text + "\" is not a number from " + QString::number(least) + " to " +
                         QString::number(kLargest));
    return value;
}

double length(const QString &text, qsizetype line) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    // A page smaller than an inch or larger than the PDF's limit of 200 inches cannot
    // hold a contents page.
    if (!ok || !(value >= 72.0 && value <= 14400.0))
        refuse(line, "\"" + text + "\" is not a page length from 72 to 14400 points");
    return value;
}

stamp::StampPlan readStampPlan(const QString &path, qsizetype line) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        refuse(line, "cannot read \"" + path + "\": " + file.errorString());
    return stamp::parseStampPlan(file.readAll().toStdString(),
                                 QFile::encodeName(path).toStdString());
}

} // namespace

ContentsRequest parseRequest(const QByteArray &bytes) {
    ContentsRequest request;
    bool haveSize = false;
    // A final newline leaves one empty piece at the end, which the blank-line check skips.
    const QStringList lines = QString::fromUtf8(bytes).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString text = lines.at(i);
        if (text.endsWith('\r'))
            text.chop(1);
        if (text.isEmpty())
            continue;
        const qsizetype n = i + 1;
        // The tab has no escape: a title holding one yields a sixth field and the entry is
        // refused.
        const QStringList fields = text.split('\t');
        const QString &kind = fields.at(0);
        // A repeated size line replaces the earlier value, while entry and label lines add up.
        if (kind == "size" && fields.size() == 3) {
            request.pageSize = QSizeF(length(fields.at(1), n), length(fields.at(2), n));
            haveSize = true;
        } else if (kind == "title" && fields.size() == 2) {
            request.title = fields.at(1);
        } else if (kind == "at" && fields.size() == 2) {
            request.at = number(fields.at(1), n, 0);
        } else if (kind == "even" && fields.size() == 1) {
            request.evenPages = true;
        } else if (kind == "entry" && fields.size() == 5) {
            ContentsEntry entry;
            entry.level = number(fields.at(1), n, 1);
            entry.target = number(fields.at(2), n, 1);
            // The leading letter keeps an empty label apart from none: "l" alone gives a present
            // but empty label, "n" leaves it unset, and "liv" gives "iv".
            if (fields.at(3).startsWith('l'))
                entry.label = fields.at(3).mid(1);
            else if (fields.at(3) != "n")
                refuse(n, "the label field is neither \"n\" nor \"l\" and a label");
            entry.title = fields.at(4);
            request.entries.append(entry);
        } else if (kind == "stamp" && fields.size() == 2) {
            request.stamp = readStampPlan(fields.at(1), n);
        } else if (kind == "label" && fields.size() == 2) {
            request.labels.push_back(fields.at(1).toStdString());
        } else {
            refuse(n, "\"" + kind + "\" with " + QString::number(fields.size() - 1) +
                          " fields is not a line a contents request has");
        }
    }
    // Size is the one line a request must have; everything else keeps its default.
    if (!haveSize)
        throw std::runtime_error("the contents request names no page size");
    return request;
}

} // namespace qs::contents
