/*
 * Converts between UTF-8 and UTF-16 bytes one code point at a time. Malformed input does not stop
 * a conversion: it becomes U+FFFD and reading goes on behind it. Surrogate pairs are split and
 * joined in the two public functions, so the UTF-8 helpers deal in whole code points.
 */
#include "Utf16.h"

#include <cstdint>

namespace qs::outline {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at pos and moves pos past it; anything malformed gives U+FFFD
// and skips one byte, so no input can stall the loop.
char32_t nextCodePoint(const std::string &s, std::size_t &pos) {
    auto byte = [&](std::size_t i) {
        return static_cast<unsigned char>(s[i]);
    };
    unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    // The number of bytes that must follow the lead, or -1 for a byte that can start nothing: 0x80
    // to 0xC1 and those above 0xF4.
    int extra = lead > 0xF4 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    if (extra < 0 || pos + extra >= s.size()) {
        ++pos;
        return kReplacement;
    }
    // The mask keeps the lead's payload bits, 0x1F, 0x0F or 0x07. For E2 82 AC cp goes from 0x2 to
    // 0x82 to 0x20AC.
    char32_t cp = lead & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        unsigned char c = byte(pos + i);
        if ((c & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // The least value each length may carry: E0 80 80 decodes to 0, under 0x800, and is refused as
    // overlong.
    static constexpr char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    if (cp < minimum[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return kReplacement;
    }
    pos += extra + 1;
    return cp;
}

void putUnit(std::string &out, char16_t unit) {
    out += static_cast<char>(unit & 0xFF);
    out += static_cast<char>(unit >> 8);
}

void putUtf8(std::string &out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string utf8ToUtf16Le(const std::string &utf8) {
    std::string out;
    // Enough for any input: no byte of UTF-8, malformed or not, yields more than two bytes here.
    out.reserve(utf8.size() * 2);
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp = nextCodePoint(utf8, pos);
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, which splits into D83D and DE00.
            cp -= 0x10000;
            putUnit(out, static_cast<char16_t>(0xD800 + (cp >> 10)));
            putUnit(out, static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            putUnit(out, static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string utf16ToUtf8(const std::string &bytes, bool bigEndian) {
    std::string out;
    out.reserve(bytes.size());
    std::size_t units = bytes.size() / 2;
    auto unitAt = [&](std::size_t i) -> char16_t {
        auto lo = static_cast<unsigned char>(bytes[2 * i + (bigEndian ? 1 : 0)]);
        auto hi = static_cast<unsigned char>(bytes[2 * i + (bigEndian ? 0 : 1)]);
        return static_cast<char16_t>(lo | (hi << 8));
    };
    for (std::size_t i = 0; i < units; ++i) {
        char16_t unit = unitAt(i);
        // A high surrogate without its partner falls through to U+FFFD alone, and the unit after
        // it is read in its own turn.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units) {
            char16_t low = unitAt(i + 1);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                putUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        putUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
    }
    return out;
}

} // namespace qs::outline
