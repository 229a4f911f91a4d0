#pragma once

#include <QList>
#include <QString>

namespace qs {

// Splits text at CR LF, LF or CR, the line ends the tools and our files may use; the
// last line needs no line end, and a line end at the very end adds no empty line.
// Works on QString and QByteArray alike.
template <typename Text> QList<Text> splitAtLineEnds(const Text &text) {
    QList<Text> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

// Blanks in place of every control character (C0, DEL, C1) and line or paragraph
// separator: a title or label written as one line of a tool's text must neither start a
// line of its own, nor be read as a depth (a tab), nor end the text early (a zero), nor
// ring or steer a terminal that shows it.
inline QString singleLine(QString text) {
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0x2028 || u == 0x2029)
            c = u' ';
    }
    return text;
}

} // namespace qs
