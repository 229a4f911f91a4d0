#include "core/pipeline/MergedOutline.h"

#include "core/pipeline/PageCountAnswer.h"
#include "core/platform/LineSplit.h"

#include <QtEndian>

namespace qs {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

OutlineText::OutlineText() {
    m_lines.append("[Outlines]" + kCrLf);
}

void OutlineText::addTitle(const QString &title, qint64 pageOffset) {
    m_lines.append('p' + QString::number(pageOffset + 1) + " x22 y0 >" + title + kCrLf);
}

void OutlineText::addExported(const QStringList &exportLines, qint64 pageOffset,
                              const QString &nestingPrefix) {
    for (const QString &line : exportLines) {
        const qsizetype start = bookmarkPageFieldStart(line);
        if (start < 0)
            continue;
        // The field runs to the line's first blank; a line without one has no field.
        const qsizetype blank = line.indexOf(' ');
        const qsizetype length = blank < start ? 0 : blank - start;
        const qint64 page = toInt32(line.mid(start, length)) + pageOffset;
        m_lines.append(nestingPrefix + line.left(start) + QString::number(page) +
                       line.mid(start + length) + kCrLf);
    }
}

QByteArray OutlineText::toUtf16() const {
    QByteArray bytes;
    for (const QString &line : m_lines)
        for (const QChar c : line) {
            char unit[2];
            qToLittleEndian<quint16>(c.unicode(), unit);
            bytes.append(unit, 2);
        }
    return bytes;
}

QByteArray outlineFileStart() {
    return QByteArray("\xFF\xFE", 2);
}

QStringList decodeExport(const QByteArray &bytes) {
    QString text;
    text.reserve(bytes.size() / 2);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = qFromLittleEndian<quint16>(bytes.constData() + i);
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return splitAtLineEnds(text);
}

qsizetype bookmarkPageFieldStart(const QString &line) {
    qsizetype tabs = 0;
    while (tabs < line.size() && line.at(tabs) == '\t')
        ++tabs;
    if (tabs % 2 != 0 || tabs == line.size() || line.at(tabs) != 'p')
        return -1;
    return tabs + 1;
}

} // namespace qs
