/*
 * Builds the text of the merged outline and reads the exports it is made from. decodeExport turns
 * a tool's bytes into lines, bookmarkPageField finds the page in each bookmark line, and
 * OutlineText writes that line again with its page and depth moved. The order of the calls to
 * addTitle and addExported is the order of the file. toUtf16 leaves out the BOM, which
 * outlineFileStart gives separately.
 */
#include "core/pipeline/MergedOutline.h"

#include "core/pipeline/PageCountAnswer.h"
#include "core/platform/LineSplit.h"

#include <QtEndian>

#include <algorithm>

namespace qs {

namespace {
const QString kOutlineCrLf = QStringLiteral("\r\n");
} // namespace

OutlineText::OutlineText() {
    m_lines.append("[Outlines]" + kOutlineCrLf);
}

// pageOffset is the number of pages before the title's own, hence the + 1: offset 10 gives "p11".
void OutlineText::addTitle(const QString &title, qint64 pageOffset, qsizetype depth) {
    m_lines.append(QString(2 * std::clamp<qsizetype>(depth, 0, kDeepestLevel), '\t') + 'p' +
                   QString::number(pageOffset + 1) + " x22 y0 >" + singleLine(title) +
                   kOutlineCrLf);
}

qsizetype OutlineText::addExported(const QStringList &exportLines, qint64 pageOffset,
                                   const QString &nestingPrefix) {
    qsizetype deepest = 0;
    for (const QString &line : exportLines) {
        const std::optional<BookmarkPageField> field = bookmarkPageField(line);
        if (!field)
            continue;
        const auto [start, length, sourcePage] = *field;
        // sourcePage already counts from 1, so the offset is added as it stands. With offset 10
        // and a prefix of two tabs, a line of two tabs and "p3 x" becomes four tabs and "p13 x".
        const qint64 page = sourcePage + pageOffset;
        // start - 1 tabs stand before the "p"; the prefix adds its own.
        const qsizetype wanted = start - 1 + nestingPrefix.size();
        const qsizetype tabs = std::min(wanted, 2 * kDeepestLevel);
        // A bookmark tool that bounds the depth itself leaves its deepest at the bound.
        if (wanted >= 2 * kDeepestLevel)
            ++deepest;
        m_lines.append(QString(tabs, '\t') + 'p' + QString::number(page) +
                       line.mid(start + length) + kOutlineCrLf);
    }
    return deepest;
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

std::optional<BookmarkPageField> bookmarkPageField(const QString &line) {
    const qsizetype start = bookmarkPageFieldStart(line);
    if (start < 0)
        return std::nullopt;
    const qsizetype blank = line.indexOf(' ');
    // Without a blank indexOf gives -1, so the field is empty and toInt32 throws for it.
    const qsizetype length = blank < start ? 0 : blank - start;
    return BookmarkPageField{start, length, toInt32(line.mid(start, length))};
}

} // namespace qs
