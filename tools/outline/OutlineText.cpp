/*
 * Converts bookmarks to the lines of the outline text file and back. On export encodeFile has
 * formatLine build each line and turns it into UTF-16LE; on import parseFile gets UTF-8 lines from
 * decodeLines and hands each bookmark line to parseLine, which feeds its fields one by one to
 * applyField. Both directions share kKindNames and pass the view through normalised, so they agree
 * on which values a view may carry. The line parsers report bad input as std::invalid_argument,
 * and parseFile adds the file name and line number.
 */
#include "OutlineText.h"

#include "Utf16.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace qs::outline {

namespace {

struct KindName {
    ViewKind kind;
    const char *name;
};
// Serves both directions: formatLine writes the name after "v", and applyField matches it exactly,
// case included. A kind without a row here would be written with no v field.
constexpr KindName kKindNames[] = {
    {ViewKind::XYZ, "XYZ"},     {ViewKind::Fit, "Fit"},     {ViewKind::FitH, "FitH"},
    {ViewKind::FitV, "FitV"},   {ViewKind::FitR, "FitR"},   {ViewKind::FitB, "FitB"},
    {ViewKind::FitBH, "FitBH"}, {ViewKind::FitBV, "FitBV"},
};

// Four decimals keep every coordinate a reader can tell apart and make a number survive
// text -> PDF -> text unchanged.
std::string formatNumber(double value) {
    char buffer[64];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    // A value too long for the buffer, such as 1e100 with its 101 digits, is written as 0.
    if (ec != std::errc())
        return "0";
    std::string text(buffer, end);
    // 12.5 arrives as "12.5000" and leaves as "12.5"; 3 arrives as "3.0000" and loses its point as
    // well.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    // A tiny negative such as -0.00001 rounds to "-0.0000" and is trimmed to "-0".
    return text == "-0" ? "0" : text;
}

// The whole text must be one plain decimal number, whatever the locale. "1e3" and "1,5" fail
// because parsing stops before the end, and "inf" or "nan", which from_chars accepts, fail the
// isfinite test.
std::optional<double> parseNumber(const std::string &text) {
    double value = 0;
    const char *first = text.data();
    const char *last = first + text.size();
    auto [end, ec] = std::from_chars(first, last, value, std::chars_format::fixed);
    if (text.empty() || ec != std::errc() || end != last || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string hexByte(std::uint8_t value) {
    const char *digits = "0123456789abcdef";
    return {digits[value >> 4], digits[value & 0xF]};
}

std::optional<std::array<std::uint8_t, 3>> parseColour(const std::string &text) {
    if (text.size() != 6)
        return std::nullopt;
    std::array<std::uint8_t, 3> rgb{};
    for (int i = 0; i < 3; ++i) {
        unsigned value = 0;
        auto [end, ec] = std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, value, 16);
        // from_chars succeeds on "1g" after reading only the 1, so the end position has to be
        // checked too.
        if (ec != std::errc() || end != text.data() + 2 * i + 2)
            return std::nullopt;
        rgb[i] = static_cast<std::uint8_t>(value);
    }
    return rgb;
}

// With usesTop this decides which coordinates normalised keeps: XYZ and FitR keep both, Fit and
// FitB neither.
bool usesLeft(ViewKind k) {
    return k == ViewKind::XYZ || k == ViewKind::FitV || k == ViewKind::FitR || k == ViewKind::FitBV;
}
bool usesTop(ViewKind k) {
    return k == ViewKind::XYZ || k == ViewKind::FitH || k == ViewKind::FitR || k == ViewKind::FitBH;
}

// Drops the values the view's kind has no place for, so a line reads back as it was written.
View normalised(View view) {
    if (!usesLeft(view.kind))
        view.left.reset();
    if (!usesTop(view.kind))
        view.top.reset();
    if (view.kind != ViewKind::XYZ)
        view.zoom.reset();
    if (view.kind != ViewKind::FitR) {
        view.right.reset();
        view.bottom.reset();
    }
    return view;
}

// Takes digits only, so a sign or a stray character is refused; the result counts from 1.
int parsePage(const std::string &field) {
    auto bad = [&] {
        return std::invalid_argument("page \"" + field + "\" is not a page number");
    };
    if (field.empty() || field.find_first_not_of("0123456789") != std::string::npos)
        throw bad();
    long long page = 0;
    for (char c : field) {
        page = page * 10 + (c - '0');
        // Testing after each digit stops a long run of digits before page can overflow: it is at
        // most INT_MAX when multiplied by 10, which long long holds easily.
        if (page > INT_MAX)
            throw bad();
    }
    if (page == 0)
        throw std::invalid_argument("page 0: pages count from 1");
    return static_cast<int>(page);
}

// Reads one field: a key letter with its value directly behind it. The token must not be empty;
// parseLine sees to that by skipping runs of spaces. When a key occurs twice, the later field
// wins.
void applyField(Entry &entry, const std::string &token, const Warn &warn) {
    const std::string value = token.substr(1);
    auto number = [&] {
        auto parsed = parseNumber(value);
        if (!parsed)
            throw std::invalid_argument("field \"" + token + "\" needs a number");
        return parsed;
    };
    switch (token[0]) {
    case 'x':
        entry.view.left = number();
        return;
    case 'y':
        entry.view.top = number();
        return;
    case 'z':
        entry.view.zoom = number();
        return;
    case 'r':
        entry.view.right = number();
        return;
    case 'b':
        entry.view.bottom = number();
        return;
    case 'v':
        for (const auto &[kind, name] : kKindNames) {
            if (value == name) {
                entry.view.kind = kind;
                return;
            }
        }
        throw std::invalid_argument("field \"" + token +
                                    "\" names no view (XYZ, Fit, FitH, "
                                    "FitV, FitR, FitB, FitBH, FitBV)");
    case 's':
        // "sb", "si", "sbi" and "sib" pass. Both flags are set from this one field, so a second s
        // field replaces the first instead of adding to it.
        if (value.empty() || value.find_first_not_of("bi") != std::string::npos)
            throw std::invalid_argument("field \"" + token + "\" takes only b and i");
        entry.bold = value.find('b') != std::string::npos;
        entry.italic = value.find('i') != std::string::npos;
        return;
    case 'c':
        entry.colour = parseColour(value);
        if (!entry.colour)
            throw std::invalid_argument("field \"" + token + "\" needs six hex digits");
        return;
    case 'o':
        // Only a bare "o" means open; something like "open" leaves the switch and is reported as
        // unknown.
        if (value.empty()) {
            entry.open = true;
            return;
        }
        break;
    }
    if (warn)
        warn("unknown field \"" + token + "\" skipped");
}

} // namespace

std::string formatLine(const Entry &entry) {
    // The depth must not be negative, since the cast would turn it into a huge count. A bold entry
    // at depth 1 on page 3 with left 22 and top 0 becomes two tabs, then "p3 x22 y0 sb >" and the
    // title.
    std::string line(2 * static_cast<std::size_t>(entry.depth), '\t');
    line += 'p' + std::to_string(entry.page) + ' ';
    const View view = normalised(entry.view);
    // XYZ is the kind that a line without a v field stands for.
    if (view.kind != ViewKind::XYZ) {
        for (const auto &[kind, name] : kKindNames) {
            if (kind == view.kind)
                line += std::string("v") + name + ' ';
        }
    }
    auto field = [&](char key, const std::optional<double> &value) {
        if (value)
            line += key + formatNumber(*value) + ' ';
    };
    field('x', view.left);
    field('y', view.top);
    field('r', view.right);
    field('b', view.bottom);
    field('z', view.zoom);
    if (entry.open)
        line += "o ";
    if (entry.bold || entry.italic)
        line += std::string("s") + (entry.bold ? "b" : "") + (entry.italic ? "i" : "") + ' ';
    if (entry.colour) {
        const auto &rgb = *entry.colour;
        line += 'c' + hexByte(rgb[0]) + hexByte(rgb[1]) + hexByte(rgb[2]) + ' ';
    }
    // None of the field keys or view names contains ">", so the first one on the line marks the
    // title, and the title may hold more of them.
    line += '>';
    line += singleLineTitle(entry.title);
    return line;
}

Entry parseLine(const std::string &line, const Warn &warn) {
    Entry entry;
    std::size_t pos = line.find_first_not_of('\t');
    if (pos == std::string::npos)
        pos = line.size();
    // pos is now the number of leading tabs, and two tabs make one level.
    if (pos % 2 != 0)
        throw std::invalid_argument("an odd number of tabs (" + std::to_string(pos) +
                                    ") before \"p\"");
    if (pos == line.size() || line[pos] != 'p')
        throw std::invalid_argument("a bookmark line starts with \"p\" after its tabs");
    if (pos / 2 > INT_MAX)
        throw std::invalid_argument("too deep");
    entry.depth = static_cast<int>(pos / 2);

    std::size_t space = line.find(' ', pos);
    // In "p12 x5" pos is 0 and space is 3, so the two characters from 1 on, "12", are the page.
    // Without a space the rest of the line is the page, and the entry keeps its defaults for
    // everything else.
    entry.page = parsePage(
        line.substr(pos + 1, space == std::string::npos ? std::string::npos : space - pos - 1));
    if (space == std::string::npos)
        return entry;

    const std::string rest = line.substr(space + 1);
    // Without a ">" all of rest is fields and the title is left alone.
    const std::size_t gt = rest.find('>');
    const std::string fields = rest.substr(0, gt);
    if (gt != std::string::npos)
        entry.title = rest.substr(gt + 1);

    for (std::size_t start = 0; start < fields.size();) {
        std::size_t end = fields.find(' ', start);
        if (end == std::string::npos)
            end = fields.size();
        if (end > start)
            applyField(entry, fields.substr(start, end - start), warn);
        start = end + 1;
    }
    // Done after the last field because the v field may come behind the coordinates; only now is
    // the kind final.
    entry.view = normalised(entry.view);
    return entry;
}

std::string encodeFile(const std::vector<Entry> &entries) {
    std::string bytes;
    encodeFile(entries, [&](const std::string &piece) { bytes += piece; });
    return bytes;
}

void encodeFile(const std::vector<Entry> &entries,
                const std::function<void(const std::string &)> &write) {
    // The mark is two raw bytes and must stay outside the conversion, which would treat it as
    // text.
    write("\xFF\xFE" + utf8ToUtf16Le("[Outlines]\r\n"));
    for (const Entry &entry : entries)
        write(utf8ToUtf16Le(formatLine(entry) + "\r\n"));
}

std::vector<std::string> decodeLines(const std::string &bytes) {
    // Searching backwards from position 0 can match only at the start, so the rest of the file
    // isn't scanned.
    auto startsWith = [&](const char *mark) {
        return bytes.rfind(mark, 0) == 0;
    };
    std::string text;
    if (startsWith("\xFF\xFE")) {
        text = utf16ToUtf8(bytes.substr(2), false);
    } else if (startsWith("\xFE\xFF")) {
        text = utf16ToUtf8(bytes.substr(2), true);
    } else if (startsWith("\xEF\xBB\xBF")) {
        // UTF-8 input goes through UTF-16 and back, so each branch gets its text from utf16ToUtf8.
        text = utf16ToUtf8(utf8ToUtf16Le(bytes.substr(3)), false);
    } else if (bytes.size() >= 2 && bytes[1] == '\0') {
        // Without a mark the first two bytes decide: "[" is 5B 00 in little-endian and 00 5B in
        // big-endian. Two zeros count as little-endian, as that test comes first.
        text = utf16ToUtf8(bytes, false);
    } else if (bytes.size() >= 2 && bytes[0] == '\0') {
        text = utf16ToUtf8(bytes, true);
    } else {
        text = utf16ToUtf8(utf8ToUtf16Le(bytes), false);
    }
    // As the window reads these files: the text ends at the first zero character.
    text = text.substr(0, text.find('\0'));

    std::vector<std::string> lines;
    std::size_t start = 0;
    // Blank lines are kept, so that an index plus one is the line number parseFile reports. A line
    // end at the very end of the text adds no further line.
    while (start < text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        // At the last character compare sees just one character, so a final lone CR counts as a
        // single line end.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

std::vector<Entry> parseFile(const std::string &bytes, const std::string &fileName,
                             const Warn &warn) {
    std::vector<Entry> entries;
    const std::vector<std::string> lines = decodeLines(bytes);
    bool header = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        const std::string where = "line " + std::to_string(i + 1);
        // Tested before the skip below, which would pass over the header too, as it starts with
        // "[". The line must match exactly, with no spaces around it, and once seen the header
        // holds for the rest of the file.
        header = header || line == "[Outlines]";
        // An empty line already meets the first condition, so line[0] is read only when there is a
        // character.
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '[' || line[0] == ';')
            continue;
        // An import replaces the whole outline: a file that is not an outline file (an
        // empty or truncated one, or the wrong file) must not wipe it.
        if (!header)
            throw ToolError(fileName,
                            "not an outline file: no \"[Outlines]\" line before " + where);
        try {
            entries.push_back(parseLine(line, [&](const std::string &message) {
                if (warn)
                    warn(fileName + ": " + where + ": " + message);
            }));
        } catch (const std::invalid_argument &e) {
            throw ToolError(fileName, where + ": " + e.what());
        }
    }
    // Reached without a header when the file holds nothing but blank lines, comments or other
    // sections. A file with the header and no bookmarks passes and gives an empty list, which
    // stands for no outline.
    if (!header)
        throw ToolError(fileName, "not an outline file: no \"[Outlines]\" line");
    return entries;
}

std::string singleLineTitle(const std::string &utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        auto c = static_cast<unsigned char>(utf8[i]);
        // Gives 0 past the end, so a sequence cut short at the end matches none of the pairs below
        // and is copied as it is.
        auto next = [&](std::size_t k) {
            return i + k < utf8.size() ? static_cast<unsigned char>(utf8[i + k]) : 0;
        };
        // Each control character gives one space, so a CR LF inside a title becomes two.
        if (c < 0x20 || c == 0x7F) {
            out += ' ';
        } else if (c == 0xC2 && next(1) >= 0x80 && next(1) <= 0x9F) {
            out += ' '; // C1 control
            i += 1;
        } else if (c == 0xE2 && next(1) == 0x80 && (next(2) == 0xA8 || next(2) == 0xA9)) {
            out += ' '; // line or paragraph separator
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

} // namespace qs::outline
