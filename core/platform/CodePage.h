#pragma once

#include <QString>

namespace qs {

// Text inside the program is Unicode; paths meet the system in its 8-bit code page.
// On this platform that code page is UTF-8 and QString converts at the boundary,
// so both conversions keep the text as it is. They stay named so every place where
// the system's encoding matters remains visible.
inline QString utf8ToSystem(const QString &text) {
    return text;
}
inline QString systemToUtf8(const QString &text) {
    return text;
}

} // namespace qs
