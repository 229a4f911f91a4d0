#include "core/pipeline/MergedOutline.h"

#include "core/pipeline/PageCountAnswer.h"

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
    QStringList lines;
    qsizetype lineStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != '\r' && c != '\n')
            continue;
        lines.append(text.mid(lineStart, i - lineStart));
        if (c == '\r' && i + 1 < text.size() && text.at(i + 1) == '\n')
            ++i;
        lineStart = i + 1;
    }
    if (lineStart < text.size())
        lines.append(text.mid(lineStart));
    return lines;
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
