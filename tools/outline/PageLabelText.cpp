/*
 * Builds the text of a page label: the prefix, then a number that numberInStyle writes as roman,
 * letters or digits. Both kinds of letters are made in lower case and raised by upper for the
 * capital styles. No state is kept between calls.
 */
#include "PageLabelText.h"

#include <cctype>

namespace qs::outline {

namespace {

// Beyond these, a roman numeral or a run of letters grows without bound (one "M" per
// thousand, one letter per 26), so digits stand in.
constexpr long long kLargestRoman = 100000;
constexpr long long kLargestLetters = 26 * 100;

// Takes the largest value that still fits until nothing is left, so the table must stay in falling
// order: with 500 ahead of 900, 900 would read "dcd". 1994 gives m, cm, xc, iv.
std::string roman(long long number) {
    static const struct {
        long long value;
        const char *text;
    } kDigits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                   {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                   {5, "v"},    {4, "iv"},   {1, "i"}};
    std::string text;
    for (const auto &digit : kDigits) {
        while (number >= digit.value) {
            text += digit.text;
            number -= digit.value;
        }
    }
    return text;
}

// A, B, ... Z, AA, BB, ... ZZ, AAA: the way PDF counts in letters.
std::string letters(long long number) {
    // Needs a number of at least 1, which numberInStyle checks. 28 gives 27 % 26 = 1, so 'b', and
    // 27 / 26 + 1 = 2 of them: "bb".
    const char letter = static_cast<char>('a' + (number - 1) % 26);
    return std::string(static_cast<std::size_t>((number - 1) / 26 + 1), letter);
}

std::string upper(std::string text) {
    for (char &c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

std::string numberInStyle(long long number, char style) {
    const bool positive = number >= 1;
    switch (style) {
    case 'R':
    case 'r':
        if (positive && number <= kLargestRoman)
            return style == 'R' ? upper(roman(number)) : roman(number);
        break;
    case 'A':
    case 'a':
        if (positive && number <= kLargestLetters)
            return style == 'A' ? upper(letters(number)) : letters(number);
        break;
    default:
        break;
    }
    // Zero, negative and too large numbers end here too, whatever the style.
    return std::to_string(number);
}

std::string pageLabelText(QPDFObjectHandle label) {
    if (!label.isDictionary())
        return std::string();
    std::string text;
    if (QPDFObjectHandle prefix = label.getKey("/P"); prefix.isString())
        text = prefix.getUTF8Value();
    QPDFObjectHandle style = label.getKey("/S");
    if (!style.isName())
        return text;
    long long number = 1;
    if (QPDFObjectHandle start = label.getKey("/St"); start.isInteger())
        number = start.getIntValue();
    const std::string name = style.getName();
    // The name keeps its slash, so "/D" has two characters; an unknown style leaves the prefix
    // alone.
    if (name.size() == 2 && std::string("DRrAa").find(name[1]) != std::string::npos)
        text += numberInStyle(number, name[1]);
    return text;
}

} // namespace qs::outline
