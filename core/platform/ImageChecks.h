#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace qs {

// What is checked of an image source before the converter sees it: that it is an
// image at all, whole, and of a size that can be held; the converter would otherwise
// embed a broken JPEG or a PNG with damaged data as it is, or take all memory.

// The most pixels an image may have (the converter refuses more, too).
inline constexpr qint64 kMostImagePixels = 178956970;

// Empty when the bytes are a JPEG, PNG, TIFF, GIF, BMP or JPEG 2000 image that looks
// whole and is not too large; otherwise what is wrong, as a sentence without the name.
QString imageBytesProblem(const QByteArray &bytes);

// The same for the file, naming it; a file that cannot be read says so.
QString imageProblem(const QString &path);

// The first problem among the paths that name images (see namesImage), or empty.
QString imagesProblem(const QStringList &imagePaths);

// How many pages the image gives: the pages of a TIFF (its chain of directories), 1 for
// any other image; 0 when the bytes are no image that can be counted.
int imagePageCount(const QByteArray &bytes);

// The EXIF orientation a JPEG or TIFF is marked with (1 to 8; 2, 4, 5 and 7 mirror the
// picture), or 0 when it is marked with none or with a value that is no orientation.
int imageOrientation(const QByteArray &bytes);

// Whether the image has more than 8 bits per sample in a form the image converter refuses:
// a TIFF, or a PNG with transparency or interlaced (it keeps other 16-bit PNGs whole).
bool imageTooDeepForConverter(const QByteArray &bytes);

// Whether an orientation mirrors the picture.
inline bool mirrors(int orientation) {
    return orientation == 2 || orientation == 4 || orientation == 5 || orientation == 7;
}

} // namespace qs
