#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>

// Small image files written byte by byte, so the tests need no image plugin and can
// also make the damaged ones.
namespace miniimages {

// A PNG of that many pixels, half-transparent red when alpha, else opaque grey; without
// a resolution unless dpi is given. The header's size may claim more than the data.
QByteArray png(int width, int height, bool alpha, int dpi = 0);

// An uncompressed grey TIFF of 8 or 16 bits per sample with one page (directory) per
// size, at dpi.
QByteArray tiff(const QList<QSize> &pages, int dpi, int bits = 8);

} // namespace miniimages
