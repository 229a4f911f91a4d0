/*
 * Finds the page count in a tool's text answer and turns it into a checked 32-bit integer. The two
 * value functions only cut out the text after the key, and give an empty string when the key is
 * absent. pdftkPageCount and muPDFToolPageCount pass that text through countOf to toInt32, so an
 * absent count ends as an error that names the tool and the source. The answers are expected with
 * CR LF line ends.
 */
#include "core/pipeline/PageCountAnswer.h"

#include <QRegularExpression>

#include "core/pipeline/PdftkDumpData.h"

#include <limits>

namespace qs {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The rest of the line that starts at `from`, up to the next CR LF.
QString restOfLine(const QString &text, qsizetype from) {
    const qsizetype end = text.indexOf(kCrLf, from);
    return end < 0 ? text.mid(from) : text.mid(from, end - from);
}

QString valueAfterLineStart(const QString &answer, const QString &key) {
    // The key is searched together with the CR LF before it, so a key on the answer's first line
    // is not found here.
    const qsizetype at = answer.indexOf(kCrLf + key);
    return at < 0 ? QString() : restOfLine(answer, at + kCrLf.size() + key.size());
}

// Text with each line break (CR LF, lone CR, lone LF) written as CR LF, as a tool's
// answer reaches the stages.
QString withCrLfBreaks(const QString &text) {
    QString result = text;
    // CR LF has to become a single LF first; were lone CRs replaced before it, each CR LF would
    // turn into two breaks.
    result.replace(kCrLf, "\n").replace('\r', '\n').replace("\n", kCrLf);
    return result;
}

qint32 countOf(const QString &toolName, const QString &source, const QString &value) {
    try {
        return toInt32(value);
    } catch (const Error &e) {
        // One call of arg puts in all three texts, so a "%2" within a file name is not replaced in
        // its turn.
        throw Error(QString("%1 (the page count that %2 gave for \"%3\")")
                        .arg(e.message(), toolName, source));
    }
}

} // namespace

QString pdftkPageCountValue(const QString &answer) {
    const QString key = QStringLiteral("NumberOfPages: ");
    QStringList lines = answer.split(kCrLf);
    // A CR LF at the end of the answer leaves an empty last piece after the split, which is no
    // line of the answer.
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    const auto startsWithKey = [&](const QString &line) {
        return line.startsWith(key);
    };
    // One line with the key needs no look at its surroundings. From two on, only the lines around
    // them can tell which is the count, and anything but exactly one fitting value is refused.
    if (std::count_if(lines.cbegin(), lines.cend(), startsWithKey) > 1) {
        const QStringList fitting = pdftkCountsThatFit(lines);
        if (fitting.size() != 1)
            throw AmbiguousPageCount();
        return fitting.constFirst();
    }
    if (answer.contains(kCrLf + key))
        return valueAfterLineStart(answer, key);
    const qsizetype at = answer.indexOf(key);
    return at < 0 ? QString() : restOfLine(answer, at + key.size());
}

QString muPDFToolPageCountValue(const QString &answer, const QString &source) {
    const QString key = QStringLiteral("Pages: ");
    // mutool's first line is the file's name and a colon; a name may hold line breaks.
    if (!source.isEmpty()) {
        const QString echo = withCrLfBreaks(source + ':') + kCrLf;
        // The echo's last CR LF is kept in what is searched, because valueAfterLineStart needs a
        // break before the key: "Pages: " may stand right after the file's name.
        if (answer.startsWith(echo))
            return valueAfterLineStart(answer.mid(echo.size() - kCrLf.size()), key);
    }
    return valueAfterLineStart(answer, key);
}

qint32 toInt32(const QString &value) {
    const auto invalid = [&] {
        return Error(QString("\"%1\" is an invalid integer").arg(value));
    };
    qsizetype i = 0;
    while (i < value.size() && (value.at(i) == ' ' || value.at(i) == '\t'))
        ++i;
    bool negative = false;
    if (i < value.size() && (value.at(i) == '+' || value.at(i) == '-'))
        negative = value.at(i++) == '-';
    // Catches the empty text, blanks alone and a lone sign, none of which holds a digit.
    if (i == value.size())
        throw invalid();
    qint64 magnitude = 0;
    // The negative range reaches one further: 2147483648 passes with a minus and is refused
    // without one.
    const qint64 limit = qint64(std::numeric_limits<qint32>::max()) + (negative ? 1 : 0);
    for (; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c < '0' || c > '9')
            throw invalid();
        magnitude = magnitude * 10 + (c.unicode() - '0');
        // Checked after each digit, so the 64-bit magnitude cannot overflow however long the text
        // is.
        if (magnitude > limit)
            throw invalid();
    }
    return qint32(negative ? -magnitude : magnitude);
}

qint32 pdftkPageCount(const QString &answer, const QString &source, const QString &toolName) {
    QString value;
    try {
        value = pdftkPageCountValue(answer);
    } catch (const AmbiguousPageCount &) {
        throw Error(QString("%2's answer for \"%1\" holds more than one page count: the "
                            "document's information, bookmarks or page labels hold a line "
                            "like pdftk's \"NumberOfPages: \", so the pages of the sources after "
                            "it cannot be placed. The MuPDF assembler can bind it.")
                        .arg(source, toolName));
    }
    return countOf(toolName, source, value);
}

bool answerTellsOfSignature(const QString &answer) {
    // With MultilineOption "$" matches before the LF alone, so the CR of a CR LF has to be allowed
    // for in the pattern.
    static const QRegularExpression signedLine(QStringLiteral("^Signed: yes\r?$"),
                                               QRegularExpression::MultilineOption);
    return answer.contains(signedLine);
}

bool answerTellsOfLock(const QString &answer) {
    static const QRegularExpression lockedLine(QStringLiteral("^Locked: yes\r?$"),
                                               QRegularExpression::MultilineOption);
    return answer.contains(lockedLine);
}

qint32 muPDFToolPageCount(const QString &answer, const QString &source, const QString &toolName) {
    return countOf(toolName, source, muPDFToolPageCountValue(answer, source));
}

} // namespace qs
