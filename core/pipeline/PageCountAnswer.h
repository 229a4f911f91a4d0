#pragma once

#include "core/platform/Error.h"

#include <QString>
#include <QtGlobal>

namespace qs {

// The value of pdftk's "NumberOfPages: " line in a dump_data answer whose lines all
// end in CR LF: the first line after the first one that begins with the key wins;
// failing that, the first occurrence of the key anywhere. Empty when it is absent.
// When more than one line begins with the key, the document's own texts (which pdftk
// prints with their raw line breaks) may hold one: then only a line that stands where
// pdftk puts its count is taken, and an answer in which two different counts can
// stand there throws AmbiguousPageCount.
QString pdftkPageCountValue(const QString &answer);

// The value of MuPDFTool's "Pages: " line: only a line after the answer's first
// line that begins with the key counts. Empty when there is none. When the answer
// begins with source's name and a colon (mutool's first line), all of that name is
// the first line, so a name holding line breaks cannot supply the count.
QString muPDFToolPageCountValue(const QString &answer, const QString &source = QString());

// Optional leading blanks or tabs, an optional sign, then decimal digits to the end.
// Anything else, or a number outside 32 bits, throws qs::Error
// "\"<value>\" is an invalid integer".
qint32 toInt32(const QString &value);

// The page count of source in a tool's answer, as the assembler stages read it: the
// value above as an integer. A qs::Error names the tool (toolName: the file that ran,
// where known) and the source.
qint32 pdftkPageCount(const QString &answer, const QString &source,
                      const QString &toolName = QStringLiteral("pdftk"));
qint32 muPDFToolPageCount(const QString &answer, const QString &source,
                          const QString &toolName = QStringLiteral("MuPDFTool"));

// Whether our MuPDF adapter's count answer tells of a signature that holds a value: a line
// "Signed: yes". (pdftk's and mutool's answers never tell.)
bool answerTellsOfSignature(const QString &answer);
// Whether our MuPDF adapter's answer tells of a file that opens only with a password.
bool answerTellsOfLock(const QString &answer);

class AmbiguousPageCount : public Error {
public:
    AmbiguousPageCount() : Error("the answer holds more than one page count") {}
};

} // namespace qs
