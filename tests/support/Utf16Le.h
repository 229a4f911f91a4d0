#pragma once

#include <QByteArray>
#include <QString>

// The bytes of a text in UTF-16 little-endian, built by hand so tests do not lean on
// the conversion they check.
inline QByteArray utf16le(const QString &text) {
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}
