/*
 * Assembles PNG and TIFF files in memory from big-endian and little-endian integers. A PNG is a
 * row of checksummed chunks, while a TIFF is a chain of directories whose offsets are worked out
 * before the bytes they point at are appended. The order of the appends in tiff must therefore
 * match its offset sums.
 */
#include "MiniImages.h"

#include <QtEndian>

namespace miniimages {

namespace {

QByteArray be32(quint32 v) {
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

quint32 crc(const QByteArray &bytes) {
    quint32 c = 0xFFFFFFFFu;
    for (const char ch : bytes) {
        // Without the cast a byte from 0x80 up could be sign-extended and spoil the upper 24 bits.
        c ^= quint8(ch);
        for (int k = 0; k < 8; ++k)
            c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    return c ^ 0xFFFFFFFFu;
}

// The length counts the data alone, but the checksum covers the type as well.
QByteArray chunk(const QByteArray &type, const QByteArray &data) {
    return be32(quint32(data.size())) + type + data + be32(crc(type + data));
}

QByteArray le16(quint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

QByteArray le32(quint32 v) {
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A type 3 value takes the first two bytes of the four-byte field, so an entry is 12 bytes either
// way.
QByteArray entry(quint16 tag, quint16 type, quint32 count, quint32 value) {
    return le16(tag) + le16(type) + le32(count) +
           (type == 3 ? le16(quint16(value)) + le16(0) : le32(value));
}

} // namespace

QByteArray png(int width, int height, bool alpha, int dpi) {
    QByteArray header = be32(quint32(width)) + be32(quint32(height));
    header += QByteArray(1, 8) + QByteArray(1, alpha ? 6 : 0) + QByteArray(3, '\0');
    QByteArray rows;
    // The product is taken in 64 bits because 50000 x 50000 would overflow an int. Above ten
    // million pixels no rows are made and only the header claims the size.
    if (qint64(width) * height <= 10'000'000) {
        const QByteArray pixel = alpha ? QByteArray("\xFF\x00\x00\x80", 4) : QByteArray("\x80", 1);
        for (int y = 0; y < height; ++y)
            rows += QByteArray(1, '\0') + pixel.repeated(width);
    }
    // qCompress puts the length before the zlib stream.
    QByteArray result = QByteArray("\x89PNG\r\n\x1A\n") + chunk("IHDR", header);
    if (dpi > 0) {
        // 300 dpi becomes 11811 pixels per metre; the final byte 1 in the chunk names the metre as
        // the unit.
        const quint32 perMetre = quint32(dpi / 0.0254 + 0.5);
        result += chunk("pHYs", be32(perMetre) + be32(perMetre) + QByteArray(1, 1));
    }
    return result + chunk("IDAT", qCompress(rows).mid(4)) + chunk("IEND", {});
}

QByteArray tiff(const QList<QSize> &pages, int dpi, int bits) {
    QByteArray file = QByteArray("II*\0", 4) + le32(8);
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QSize size = pages.at(i);
        const quint32 entries = 11;
        // The first directory starts at 8, so it ends at 8 + 2 + 132 + 4 = 146 and its pixels
        // start at 162. entries must equal the number of entry calls below.
        const quint32 ifdEnd = quint32(file.size()) + 2 + 12 * entries + 4;
        const quint32 resolution = ifdEnd; // two rationals: dpi/1
        const quint32 pixels = resolution + 16;
        const quint32 bytes = quint32(size.width() * size.height() * bits / 8);
        // The next directory follows this page's pixels directly; 0 ends the chain.
        const quint32 next = i + 1 < pages.size() ? pixels + bytes : 0;
        file += le16(entries);
        file += entry(256, 4, 1, quint32(size.width()));
        file += entry(257, 4, 1, quint32(size.height()));
        file += entry(258, 3, 1, quint32(bits));          // bits per sample
        file += entry(259, 3, 1, 1);                      // no compression
        file += entry(262, 3, 1, 1);                      // black is zero
        file += entry(273, 4, 1, pixels);                 // the one strip
        file += entry(277, 3, 1, 1);                      // samples per pixel
        file += entry(278, 4, 1, quint32(size.height())); // rows per strip
        file += entry(279, 4, 1, bytes);
        file += entry(282, 5, 1, resolution);
        file += entry(283, 5, 1, resolution + 8);
        file += le32(next);
        file += le32(quint32(dpi)) + le32(1) + le32(quint32(dpi)) + le32(1);
        // Pages differ in shade: 0x40, 0x80, 0xC0, then 0x00 for the fourth as the byte wraps.
        file += QByteArray(bytes, char(0x40 * (i + 1)));
    }
    return file;
}

} // namespace miniimages
