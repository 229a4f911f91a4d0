#pragma once

#include <string>

namespace qs::outline {

// UTF-8 to UTF-16 little-endian bytes; malformed input becomes U+FFFD.
std::string utf8ToUtf16Le(const std::string &utf8);

// UTF-16 bytes to UTF-8; unpaired surrogates become U+FFFD, an odd last byte is dropped.
std::string utf16ToUtf8(const std::string &bytes, bool bigEndian);

} // namespace qs::outline
