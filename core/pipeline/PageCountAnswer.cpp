#include "core/pipeline/PageCountAnswer.h"

#include "core/platform/Error.h"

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
    const qsizetype at = answer.indexOf(kCrLf + key);
    return at < 0 ? QString() : restOfLine(answer, at + kCrLf.size() + key.size());
}

} // namespace

QString pdftkPageCountValue(const QString &answer) {
    const QString key = QStringLiteral("NumberOfPages: ");
    if (answer.contains(kCrLf + key))
        return valueAfterLineStart(answer, key);
    const qsizetype at = answer.indexOf(key);
    return at < 0 ? QString() : restOfLine(answer, at + key.size());
}

QString muPDFToolPageCountValue(const QString &answer) {
    return valueAfterLineStart(answer, QStringLiteral("Pages: "));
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
    if (i == value.size())
        throw invalid();
    qint64 magnitude = 0;
    const qint64 limit = qint64(std::numeric_limits<qint32>::max()) + (negative ? 1 : 0);
    for (; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c < '0' || c > '9')
            throw invalid();
        magnitude = magnitude * 10 + (c.unicode() - '0');
        if (magnitude > limit)
            throw invalid();
    }
    return qint32(negative ? -magnitude : magnitude);
}

} // namespace qs
