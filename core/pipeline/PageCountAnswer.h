#pragma once

#include <QString>
#include <QtGlobal>

namespace qs {

// The value of pdftk's "NumberOfPages: " line in a dump_data answer whose lines all
// end in CR LF: the first line after the first one that begins with the key wins;
// failing that, the first occurrence of the key anywhere. Empty when it is absent.
QString pdftkPageCountValue(const QString &answer);

// The value of MuPDFTool's "Pages: " line: only a line after the answer's first
// line that begins with the key counts. Empty when there is none.
QString muPDFToolPageCountValue(const QString &answer);

// Optional leading blanks or tabs, an optional sign, then decimal digits to the end.
// Anything else, or a number outside 32 bits, throws qs::Error
// "\"<value>\" is an invalid integer".
qint32 toInt32(const QString &value);

} // namespace qs
