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

const QString kCountKey = QStringLiteral("NumberOfPages: ");

// Every way the answer can be read so far, moved on one line at a time.
class DumpReadings {
public:
    // False when the line leaves more readings than a real answer would.
    bool feed(const QString &line) {
        m_line = line;
        m_next.clear();
        m_seen.clear();
        for (const Reading &r : std::as_const(m_readings))
            step(r);
        if (m_next.size() > kMostReadings)
            return false;
        m_readings = std::move(m_next);
        return true;
    }
    bool ended() const { return m_readings.isEmpty(); }
    // The counts of the readings that end the answer where it ends, and agree with the
    // page media they read.
    QStringList countsThatFit() const;

private:
    void go(const Reading &from, At at) {
        Reading to = from;
        to.at = at;
        if (!m_seen.contains(to)) {
            m_seen.insert(to);
            m_next.append(to);
        }
    }
    bool is(QLatin1String key) const { return m_line.startsWith(key); }
    void takeCount(const Reading &from);
    void documentEntry(const Reading &r);
    void step(const Reading &r);
    void afterCount(const Reading &r);
    void bookmarkStep(const Reading &r);
    void mediaStep(const Reading &r);
    void labelStep(const Reading &r);

    QString m_line;
    QStringList m_values;
    QHash<QString, qsizetype> m_valueIndex;
    QList<Reading> m_readings{Reading{}};
    QList<Reading> m_next;
    QSet<Reading> m_seen;
};

void DumpReadings::takeCount(const Reading &from) {
    const QString value = m_line.mid(kCountKey.size());
    qsizetype index = m_valueIndex.value(value, -1);
    if (index < 0) {
        index = m_values.size();
        m_values.append(value);
        m_valueIndex.insert(value, index);
    }
    Reading to = from;
    to.count = index;
    go(to, At::AfterCount);
}

// Before the bookmarks: an information entry, the document's ID or the count.
void DumpReadings::documentEntry(const Reading &r) {
    if (m_line == QLatin1String("InfoBegin"))
        go(r, At::InfoKey);
    else if (is(QLatin1String("PdfID0: ")))
        go(r, At::SecondId);
    else if (m_line.startsWith(kCountKey))
        takeCount(r);
}

void DumpReadings::step(const Reading &r) {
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
        if (m_line.startsWith(kCountKey))
            takeCount(r);
        break;
    case At::AfterCount:
    case At::AfterMedia:
    case At::AfterLabel:
        afterCount(r);
        break;
    case At::Title:
    case At::InTitle:
    case At::BookmarkPage:
        bookmarkStep(r);
        break;
    case At::MediaNumber:
    case At::MediaRotation:
    case At::MediaRect:
    case At::MediaCropOrSize:
    case At::MediaSize:
        mediaStep(r);
        break;
    case At::LabelIndex:
    case At::LabelStart:
    case At::LabelPrefixOrStyle:
    case At::InPrefix:
        labelStep(r);
        break;
    }
}

// Bookmarks come before page media, page media before page labels.
void DumpReadings::afterCount(const Reading &r) {
    if (r.at == At::AfterCount && m_line == QLatin1String("BookmarkBegin"))
        go(r, At::Title);
    else if (r.at != At::AfterLabel && m_line == QLatin1String("PageMediaBegin"))
        go(r, At::MediaNumber);
    else if (m_line == QLatin1String("PageLabelBegin"))
        go(r, At::LabelIndex);
}

void DumpReadings::bookmarkStep(const Reading &r) {
    if (r.at == At::Title) {
        if (is(QLatin1String("BookmarkTitle: ")))
            go(r, At::InTitle);
    } else if (r.at == At::InTitle) {
        go(r, At::InTitle);
        if (is(QLatin1String("BookmarkLevel: ")))
            go(r, At::BookmarkPage);
    } else if (is(QLatin1String("BookmarkPageNumber: "))) {
        go(r, At::AfterCount);
    }
}

void DumpReadings::mediaStep(const Reading &r) {
    switch (r.at) {
    case At::MediaNumber:
        if (m_line == "PageMediaNumber: " + QString::number(r.media + 1))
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
    default:
        if (r.at == At::MediaCropOrSize && is(QLatin1String("PageMediaCropRect: "))) {
            go(r, At::MediaSize);
        } else if (is(QLatin1String("PageMediaDimensions: "))) {
            Reading to = r;
            ++to.media;
            go(to, At::AfterMedia);
        }
    }
}

void DumpReadings::labelStep(const Reading &r) {
    switch (r.at) {
    case At::LabelIndex:
        if (is(QLatin1String("PageLabelNewIndex: ")))
            go(r, At::LabelStart);
        break;
    case At::LabelStart:
        if (is(QLatin1String("PageLabelStart: ")))
            go(r, At::LabelPrefixOrStyle);
        break;
    default:
        if (r.at == At::InPrefix)
            go(r, At::InPrefix);
        if (r.at == At::LabelPrefixOrStyle && is(QLatin1String("PageLabelPrefix: ")))
            go(r, At::InPrefix);
        else if (is(QLatin1String("PageLabelNumStyle: ")))
            go(r, At::AfterLabel);
    }
}

QStringList DumpReadings::countsThatFit() const {
    QStringList fitting;
    for (const Reading &r : m_readings) {
        const bool complete =
            r.at == At::AfterCount || r.at == At::AfterMedia || r.at == At::AfterLabel;
        if (!complete || r.count < 0)
            continue;
        const QString &value = m_values.at(r.count);
        if (isDigits(value) && value.toLongLong() == r.media && !fitting.contains(value))
            fitting.append(value);
    }
    return fitting;
}

} // namespace

QStringList pdftkCountsThatFit(const QStringList &lines) {
    DumpReadings readings;
    for (const QString &line : lines) {
        if (!readings.feed(line))
            return {};
        if (readings.ended())
            break;
    }
    return readings.countsThatFit();
}

} // namespace qs
