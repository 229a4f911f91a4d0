/*
 * Checks images by their bytes before they are bound, and reads the few properties that decide how
 * they are handled. kindOf picks the format from the signature, and shapeOf hands the data to that
 * format's reader, which returns either a problem or the size of each page. imageBytesProblem then
 * applies the size limits, and the path versions put the file name in front. Orientation and
 * sample depth are read by separate walks that answer 0 or false on malformed data instead of
 * reporting it.
 */
#include "core/platform/ImageChecks.h"

#include <QFile>
#include <QSet>

#include <array>
#include <optional>

namespace qs {

namespace {

enum class Kind { None, Jpeg, Png, Tiff, Gif, Bmp, Jpeg2000 };

Kind kindOf(const QByteArray &b) {
    if (b.startsWith("\xFF\xD8\xFF"))
        return Kind::Jpeg;
    if (b.startsWith("\x89PNG\r\n\x1A\n"))
        return Kind::Png;
    // The explicit lengths keep the zero bytes, at which a plain literal would end.
    if (b.startsWith(QByteArray("II*\0", 4)) || b.startsWith(QByteArray("MM\0*", 4)))
        return Kind::Tiff;
    if (b.startsWith("GIF87a") || b.startsWith("GIF89a"))
        return Kind::Gif;
    // The 26 bytes cover the width at 18 and the height at 22, which bmpShape reads without a
    // check of its own.
    if (b.startsWith("BM") && b.size() >= 26)
        return Kind::Bmp;
    // Two forms count: the boxed file and the bare codestream.
    if (b.startsWith(QByteArray("\0\0\0\x0CjP  \r\n\x87\n", 12)) ||
        b.startsWith("\xFF\x4F\xFF\x51"))
        return Kind::Jpeg2000;
    return Kind::None;
}

// These texts continue a sentence: imageProblem puts "The image" and the path in front.
const QString kCutShort = QStringLiteral("is cut short: the image's data ends early");
const QString kDamaged = QStringLiteral("is damaged: its image data is not well formed");

// Reads whole numbers of either byte order, never past the end.
struct Bytes {
    // Only a reference, so the array must outlive the reader.
    const QByteArray &b;
    bool bigEndian = true;

    // The reading functions below do no check themselves, so a caller asks here first. 64-bit sums
    // keep an offset and length taken from 32-bit fields from wrapping round.
    bool has(qint64 at, qint64 n) const { return at >= 0 && n >= 0 && at + n <= b.size(); }
    // Without the cast a signed char of 0xFF would widen to 0xFFFFFFFF and spoil the numbers built
    // from it.
    quint32 byte(qint64 at) const { return quint8(b[qsizetype(at)]); }
    quint32 u16(qint64 at) const {
        // The bytes 01 02 give 258 in big-endian order and 513 in little-endian.
        return bigEndian ? byte(at) << 8 | byte(at + 1) : byte(at + 1) << 8 | byte(at);
    }
    quint32 u32(qint64 at) const {
        return bigEndian ? u16(at) << 16 | u16(at + 2) : u16(at + 2) << 16 | u16(at);
    }
};

quint32 crc32(const char *data, qsizetype size) {
    // The table is built once, on the first call; each entry is the remainder for one byte value,
    // so the loop below can take a byte at a time.
    static const std::array<quint32, 256> table = [] {
        std::array<quint32, 256> t{};
        for (quint32 n = 0; n < 256; ++n) {
            quint32 c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    quint32 c = 0xFFFFFFFFu;
    for (qsizetype i = 0; i < size; ++i)
        c = table[(c ^ quint8(data[i])) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// A problem, or the pixels of each page.
struct Shape {
    QString problem;
    QList<QPair<qint64, qint64>> pages;
};

Shape pngShape(const QByteArray &b) {
    const Bytes in{b};
    // Chunks start after the 8-byte signature. Each has 12 bytes around its data: length, type and
    // checksum, 4 each. IHDR with 13 data bytes takes 25, so the next chunk starts at 33.
    qint64 at = 8;
    Shape shape;
    while (true) {
        if (!in.has(at, 12))
            return {kCutShort, {}};
        const qint64 length = in.u32(at);
        if (length > 0x7FFFFFFF)
            return {kDamaged, {}};
        if (!in.has(at, 12 + length))
            return {kCutShort, {}};
        const QByteArray type = b.mid(at + 4, 4);
        // The checksum covers the type and the data but not the length field, hence the start at 4
        // and the extra 4 bytes.
        if (crc32(b.constData() + at + 4, 4 + length) != in.u32(at + 8 + length))
            return {"is damaged: the checksum of a part of its PNG data is wrong", {}};
        // The first chunk has to be IHDR; its data starts with the width and the height.
        if (at == 8) {
            if (type != "IHDR" || length != 13)
                return {kDamaged, {}};
            shape.pages.append({in.u32(at + 8), in.u32(at + 12)});
        }
        // The normal way out. A file that stops before IEND fails one of the range checks above
        // instead.
        if (type == "IEND")
            return shape;
        at += 12 + length;
    }
}

bool isFrameStart(quint32 marker) {
    // The three exceptions in this range are no frame headers: Huffman tables, a reserved marker
    // and arithmetic coding conditions.
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

Shape jpegShape(const QByteArray &b) {
    const Bytes in{b};
    qint64 at = 2;
    Shape shape;
    while (true) {
        if (!in.has(at, 2))
            return {kCutShort, {}};
        if (in.byte(at) != 0xFF)
            return {kDamaged, {}};
        const quint32 marker = in.byte(at + 1);
        at += 2;
        if (marker == 0xFF) { // fill byte
            // Steps back so that the second 0xFF can itself start a marker: in FF FF C0 the next
            // round reads FF C0.
            --at;
            continue;
        }
        // These markers stand alone, with no length field to read.
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        // An end-of-image marker before any scan means that the picture data is missing.
        if (marker == 0xD9 || !in.has(at, 2))
            return {kCutShort, {}};
        const qint64 length = in.u16(at);
        // The length counts its own two bytes, so a smaller value cannot be right.
        if (length < 2)
            return {kDamaged, {}};
        if (!in.has(at, length))
            return {kCutShort, {}};
        // After the length and a precision byte come the height at 3 and the width at 5; 7 bytes
        // are needed to hold both. Only the first frame counts, so the file stays one page.
        if (isFrameStart(marker) && length >= 7 && shape.pages.isEmpty())
            shape.pages.append({in.u16(at + 5), in.u16(at + 3)});
        if (marker == 0xDA) {
            // The coded data runs to the end-of-image marker, which a whole file has.
            if (shape.pages.isEmpty())
                return {kDamaged, {}};
            // The search starts behind the scan header and only asks whether the marker is
            // present; the coded data is not decoded.
            if (b.indexOf("\xFF\xD9", at + length) < 0)
                return {kCutShort, {}};
            return shape;
        }
        at += length;
    }
}

// The values of a TIFF directory entry of SHORT or LONG type.
std::optional<QList<qint64>> tiffValues(const Bytes &in, qint64 entry) {
    // An entry has 12 bytes: tag, type, count, then 4 bytes that hold the values or their offset.
    const quint32 type = in.u16(entry + 2);
    const qint64 count = in.u32(entry + 4);
    const qint64 size = type == 3 ? 2 : type == 4 ? 4 : 0;
    // Bounding the count by the file size stops a damaged entry before a huge list is built.
    if (size == 0 || count > in.b.size())
        return std::nullopt;
    // Values of up to 4 bytes sit in the entry itself: two SHORTs do, three take 6 bytes and are
    // found through the offset.
    const qint64 at = size * count <= 4 ? entry + 8 : in.u32(entry + 8);
    if (!in.has(at, size * count))
        return std::nullopt;
    QList<qint64> values;
    for (qint64 i = 0; i < count; ++i)
        values.append(size == 2 ? in.u16(at + 2 * i) : in.u32(at + 4 * i));
    return values;
}

// Each directory is a page; every strip or tile it names must lie inside the file.
Shape tiffShape(const QByteArray &b) {
    const Bytes in{b, b.startsWith("MM")};
    qint64 at = in.u32(4);
    QSet<qint64> seen;
    Shape shape;
    while (at != 0) {
        // Directories are linked by offsets, so a link back to an earlier one would never end. The
        // page limit bounds long chains as well.
        if (seen.contains(at) || shape.pages.size() >= 100000)
            return {kDamaged, {}};
        seen.insert(at);
        // The entry count is read only once its two bytes are known to exist. Ten entries need 2 +
        // 120 + 4 = 126 bytes, the last 4 being the link to the next directory.
        if (!in.has(at, 2) || !in.has(at, 2 + 12 * qint64(in.u16(at)) + 4))
            return {kCutShort, {}};
        const qint64 entries = in.u16(at);
        qint64 width = 0, height = 0;
        QList<qint64> offsets, counts;
        for (qint64 i = 0; i < entries; ++i) {
            const qint64 entry = at + 2 + 12 * i;
            const quint32 tag = in.u16(entry);
            if (tag != 256 && tag != 257 && tag != 273 && tag != 279 && tag != 324 && tag != 325)
                continue;
            const std::optional<QList<qint64>> values = tiffValues(in, entry);
            if (!values || values->isEmpty())
                return {kCutShort, {}};
            if (tag == 256)
                width = values->front();
            else if (tag == 257)
                height = values->front();
            else if (tag == 273 || tag == 324)
                offsets = *values;
            else
                counts = *values;
        }
        // Offsets and byte counts pair up by index, so the loop below relies on equal lengths.
        if (offsets.size() != counts.size())
            return {kDamaged, {}};
        for (qsizetype i = 0; i < offsets.size(); ++i)
            if (!in.has(offsets[i], counts[i]))
                return {kCutShort, {}};
        shape.pages.append({width, height});
        at = in.u32(at + 2 + 12 * entries);
    }
    // Reached without a page when the header's first link is already 0.
    if (shape.pages.isEmpty())
        return {kDamaged, {}};
    return shape;
}

Shape gifShape(const QByteArray &b) {
    const Bytes in{b, false};
    // The least is 6 signature bytes, 7 for the screen descriptor and the closing ';'.
    if (!in.has(0, 14) || !b.endsWith(';'))
        return {kCutShort, {}};
    // The screen size stands for the whole file: one page, however many frames it has.
    return {QString(), {{in.u16(6), in.u16(8)}}};
}

Shape bmpShape(const QByteArray &b) {
    const Bytes in{b, false};
    if (in.u32(2) > quint32(b.size()))
        return {kCutShort, {}};
    // A negative height marks rows stored from the top down. It is widened to 64 bits before the
    // sign changes, so even the lowest 32-bit value can be negated. The width keeps its sign, and
    // imageBytesProblem refuses a negative one.
    const qint64 height = qint32(in.u32(22));
    return {QString(), {{qint32(in.u32(18)), height < 0 ? -height : height}}};
}

Shape shapeOf(const QByteArray &b) {
    switch (kindOf(b)) {
    case Kind::Jpeg:
        return jpegShape(b);
    case Kind::Png:
        return pngShape(b);
    case Kind::Tiff:
        return tiffShape(b);
    case Kind::Gif:
        return gifShape(b);
    case Kind::Bmp:
        return bmpShape(b);
    case Kind::Jpeg2000:
        // JPEG 2000 is judged by its signature alone; 1 × 1 makes it one page that meets the size
        // checks.
        return {QString(), {{1, 1}}};
    case Kind::None:
        break;
    }
    return {"is not an image: its contents are not those of a JPEG, PNG, TIFF, GIF, BMP "
            "or JPEG 2000 file",
            {}};
}

} // namespace

QString imageBytesProblem(const QByteArray &bytes) {
    const Shape shape = shapeOf(bytes);
    if (!shape.problem.isEmpty())
        return shape.problem;
    for (const auto &[width, height] : shape.pages) {
        if (width <= 0 || height <= 0)
            return kDamaged;
        if (width * height > kMostImagePixels)
            return QString("is too large to bind: %1 × %2 pixels (at most %3 pixels a page)")
                .arg(width)
                .arg(height)
                .arg(kMostImagePixels);
    }
    return QString();
}

QString imageProblem(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString("The image \"%1\" cannot be read: %2").arg(path, file.errorString());
    const QString problem = imageBytesProblem(file.readAll());
    return problem.isEmpty() ? QString() : QString("The image \"%1\" %2").arg(path, problem);
}

QString imagesProblem(const QStringList &imagePaths) {
    // Stops at the first image with a problem, so later ones are not read.
    for (const QString &path : imagePaths)
        if (const QString problem = imageProblem(path); !problem.isEmpty())
            return problem;
    return QString();
}

namespace {

// The orientation tag (274) of the first directory of the TIFF structure at `start`.
int tiffOrientation(const QByteArray &b, qint64 start) {
    // Offsets inside the structure count from its own start, not from that of the file around it.
    const QByteArray tiff = b.mid(start);
    if (!(tiff.startsWith("MM") || tiff.startsWith("II")))
        return 0;
    const Bytes in{tiff, tiff.startsWith("MM")};
    const qint64 at = in.has(4, 4) ? in.u32(4) : 0;
    if (!in.has(at, 2) || !in.has(at, 2 + 12 * qint64(in.u16(at))))
        return 0;
    for (qint64 i = 0; i < in.u16(at); ++i) {
        const qint64 entry = at + 2 + 12 * i;
        if (in.u16(entry) != 274)
            continue;
        const std::optional<QList<qint64>> values = tiffValues(in, entry);
        const qint64 value = values && !values->isEmpty() ? values->front() : 0;
        // Only 1 to 8 are orientations; other values, like an unreadable entry, give 0.
        return value >= 1 && value <= 8 ? int(value) : 0;
    }
    return 0;
}

// A JPEG's EXIF lies in an APP1 segment before the image data.
int jpegOrientation(const QByteArray &b) {
    const Bytes in{b};
    // Here at stays on the marker's 0xFF, unlike in jpegShape, so the length is at 2 and the
    // segment's data at 4.
    for (qint64 at = 2; in.has(at, 4) && in.byte(at) == 0xFF;) {
        const quint32 marker = in.byte(at + 1);
        if (marker == 0xDA || marker == 0xD9)
            break;
        const qint64 length = in.u16(at + 2);
        // After the 6-byte Exif mark the TIFF structure starts at 10. Cutting the data at the
        // segment's end keeps its offsets from reaching into the picture data.
        if (marker == 0xE1 && b.mid(at + 4, 6) == QByteArray("Exif\0\0", 6))
            return tiffOrientation(b.left(at + 2 + length), at + 10);
        at += 2 + length;
    }
    return 0;
}

} // namespace

int imageOrientation(const QByteArray &bytes) {
    switch (kindOf(bytes)) {
    case Kind::Jpeg:
        return jpegOrientation(bytes);
    case Kind::Tiff:
        return tiffOrientation(bytes, 0);
    default:
        return 0;
    }
}

int imagePageCount(const QByteArray &bytes) {
    const Shape shape = shapeOf(bytes);
    // Only problems of form give 0; a well-formed image above the pixel limit still has its pages
    // counted.
    return shape.problem.isEmpty() ? int(shape.pages.size()) : 0;
}

namespace {

// Any page of the TIFF with more than 8 bits in a sample (tag 258).
bool tiffIsDeep(const QByteArray &b) {
    const Bytes in{b, b.startsWith("MM")};
    QSet<qint64> seen;
    // The walk ends at link 0 or at a directory seen before, so a chain that loops ends with false
    // unless a deep sample was found.
    for (qint64 at = in.has(4, 4) ? in.u32(4) : 0; at != 0 && !seen.contains(at);) {
        seen.insert(at);
        if (!in.has(at, 2) || !in.has(at, 2 + 12 * qint64(in.u16(at)) + 4))
            return false;
        const qint64 entries = in.u16(at);
        for (qint64 i = 0; i < entries; ++i) {
            const qint64 entry = at + 2 + 12 * i;
            if (in.u16(entry) != 258)
                continue;
            // The entry holds one value per sample, such as 16, 16, 16 for colour; one above 8 is
            // enough.
            if (const auto values = tiffValues(in, entry))
                for (const qint64 bits : *values)
                    if (bits > 8)
                        return true;
        }
        at = in.u32(at + 2 + 12 * entries);
    }
    return false;
}

// The converter keeps a 16-bit PNG only as plain grey or colour, without transparency
// (an alpha channel or a tRNS chunk) and not interlaced.
bool pngIsDeepBeyondConverter(const QByteArray &b) {
    const Bytes in{b};
    // The range covers the whole IHDR chunk: depth at 24, colour type at 25, interlace method at
    // 28. Depths up to 8 are settled here.
    if (!in.has(8, 25) || in.byte(24) <= 8)
        return false;
    const quint32 colourType = in.byte(25);
    // Colour types 4 and 6 carry an alpha channel.
    if (colourType == 4 || colourType == 6 || in.byte(28) != 0)
        return true;
    for (qint64 at = 8; in.has(at, 12);) {
        const QByteArray type = b.mid(at + 4, 4);
        if (type == "tRNS")
            return true;
        // A tRNS chunk has to precede the image data, so the search can end at the first IDAT.
        if (type == "IDAT" || type == "IEND")
            break;
        at += 12 + qint64(in.u32(at));
    }
    return false;
}

} // namespace

bool imageTooDeepForConverter(const QByteArray &bytes) {
    switch (kindOf(bytes)) {
    case Kind::Tiff:
        return tiffIsDeep(bytes);
    case Kind::Png:
        return pngIsDeepBeyondConverter(bytes);
    // The depth of other formats is not looked at.
    default:
        return false;
    }
}

} // namespace qs
