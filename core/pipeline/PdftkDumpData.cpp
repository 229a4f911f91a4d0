#include "core/pipeline/PdftkDumpData.h"

#include <QHash>
#include <QList>
#include <QSet>

namespace qs {

namespace {

// Where a reading of the answer stands: what the next line may be.
enum class At {
    Start,        // information entries, the document's ID or the count
    InfoKey,      // after "InfoBegin"
    InInfoKey,    // a key's further lines, up to "InfoValue: "
    InInfoValue,  // a value's further lines
    SecondId,     // after "PdfID0: "
    Count,        // after the ID
    AfterCount,   // bookmarks, page media or page labels
    Title,        // after "BookmarkBegin"
    InTitle,      // a title's further lines, up to "BookmarkLevel: "
    BookmarkPage, // after the level
    MediaNumber,  // after "PageMediaBegin"
    MediaRotation,
    MediaRect,
    MediaCropOrSize,
    MediaSize,
    AfterMedia,
    LabelIndex, // after "PageLabelBegin"
    LabelStart,
    LabelPrefixOrStyle,
    InPrefix, // a prefix's further lines, up to "PageLabelNumStyle: "
    AfterLabel
};

struct Reading {
    At at = At::Start;
    qsizetype count = -1; // index of the count's value in the values seen, -1 before it
    qint64 media = 0;     // page media blocks read
    bool operator==(const Reading &) const = default;
};

size_t qHash(const Reading &r, size_t seed = 0) {
    return qHashMulti(seed, int(r.at), r.count, r.media);
}

// Readings that differ only in what a free text swallowed collapse into one, so a
// real answer keeps a handful; a crafted one that keeps more is not read at all.
constexpr qsizetype kMostReadings = 256;

bool isDigits(QStringView text) {
    if (text.isEmpty() || text.size() > 18)
        return false;
    for (const QChar c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

} // namespace

QStringList pdftkCountsThatFit(const QStringList &lines) {
    const QString countKey = QStringLiteral("NumberOfPages: ");
    QStringList values;
    QHash<QString, qsizetype> valueIndex;
    QList<Reading> readings{Reading{}};
    for (const QString &line : lines) {
        QList<Reading> next;
        QSet<Reading> seen;
        const auto go = [&](const Reading &from, At at) {
            Reading to = from;
            to.at = at;
            if (!seen.contains(to)) {
                seen.insert(to);
                next.append(to);
            }
        };
        const auto is = [&](QLatin1String key) {
            return line.startsWith(key);
        };
        const auto isExactly = [&](QLatin1String text) {
            return line == text;
        };
        const auto takeCount = [&](const Reading &from) {
            const QString value = line.mid(countKey.size());
            qsizetype index = valueIndex.value(value, -1);
            if (index < 0) {
                index = values.size();
                values.append(value);
                valueIndex.insert(value, index);
            }
            Reading to = from;
            to.count = index;
            go(to, At::AfterCount);
        };
        // Before the bookmarks: an information entry, the document's ID or the count.
        const auto documentEntry = [&](const Reading &r) {
            if (isExactly(QLatin1String("InfoBegin")))
                go(r, At::InfoKey);
            else if (is(QLatin1String("PdfID0: ")))
                go(r, At::SecondId);
            else if (line.startsWith(countKey))
                takeCount(r);
        };
        for (const Reading &r : readings) {
            switch (r.at) {
            case At::Start:
                documentEntry(r);
                break;
            case At::InfoKey:
                if (is(QLatin1String("InfoKey: ")))
                    go(r, At::InInfoKey);
                break;
            case At::InInfoKey:
                go(r, At::InInfoKey);
                if (is(QLatin1String("InfoValue: ")))
                    go(r, At::InInfoValue);
                break;
            case At::InInfoValue:
                go(r, At::InInfoValue);
                documentEntry(r);
                break;
            case At::SecondId:
                if (is(QLatin1String("PdfID1: ")))
                    go(r, At::Count);
                break;
            case At::Count:
                if (line.startsWith(countKey))
                    takeCount(r);
                break;
            case At::AfterCount:
            case At::AfterMedia:
            case At::AfterLabel:
                if (r.at == At::AfterCount && isExactly(QLatin1String("BookmarkBegin")))
                    go(r, At::Title);
                else if (r.at != At::AfterLabel && isExactly(QLatin1String("PageMediaBegin")))
                    go(r, At::MediaNumber);
                else if (isExactly(QLatin1String("PageLabelBegin")))
                    go(r, At::LabelIndex);
                break;
            case At::Title:
                if (is(QLatin1String("BookmarkTitle: ")))
                    go(r, At::InTitle);
                break;
            case At::InTitle:
                go(r, At::InTitle);
                if (is(QLatin1String("BookmarkLevel: ")))
                    go(r, At::BookmarkPage);
                break;
            case At::BookmarkPage:
                if (is(QLatin1String("BookmarkPageNumber: ")))
                    go(r, At::AfterCount);
                break;
            case At::MediaNumber:
                if (line == "PageMediaNumber: " + QString::number(r.media + 1))
                    go(r, At::MediaRotation);
                break;
            case At::MediaRotation:
                if (is(QLatin1String("PageMediaRotation: ")))
                    go(r, At::MediaRect);
                break;
            case At::MediaRect:
                if (is(QLatin1String("PageMediaRect: ")))
                    go(r, At::MediaCropOrSize);
                break;
            case At::MediaCropOrSize:
            case At::MediaSize:
                if (r.at == At::MediaCropOrSize && is(QLatin1String("PageMediaCropRect: "))) {
                    go(r, At::MediaSize);
                } else if (is(QLatin1String("PageMediaDimensions: "))) {
                    Reading to = r;
                    ++to.media;
                    go(to, At::AfterMedia);
                }
                break;
            case At::LabelIndex:
                if (is(QLatin1String("PageLabelNewIndex: ")))
                    go(r, At::LabelStart);
                break;
            case At::LabelStart:
                if (is(QLatin1String("PageLabelStart: ")))
                    go(r, At::LabelPrefixOrStyle);
                break;
            case At::LabelPrefixOrStyle:
            case At::InPrefix:
                if (r.at == At::InPrefix)
                    go(r, At::InPrefix);
                if (r.at == At::LabelPrefixOrStyle && is(QLatin1String("PageLabelPrefix: ")))
                    go(r, At::InPrefix);
                else if (is(QLatin1String("PageLabelNumStyle: ")))
                    go(r, At::AfterLabel);
                break;
            }
        }
        if (next.size() > kMostReadings)
            return {};
        readings = std::move(next);
        if (readings.isEmpty())
            break;
    }

    QStringList fitting;
    for (const Reading &r : readings) {
        const bool complete =
            r.at == At::AfterCount || r.at == At::AfterMedia || r.at == At::AfterLabel;
        if (!complete || r.count < 0)
            continue;
        const QString &value = values.at(r.count);
        if (isDigits(value) && value.toLongLong() == r.media && !fitting.contains(value))
            fitting.append(value);
    }
    return fitting;
}

} // namespace qs
