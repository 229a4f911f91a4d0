#pragma once

#include <QList>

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

} // namespace qs
