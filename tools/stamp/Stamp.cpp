/*
 * Turns a stamp pattern and the facts of each page into the text printed there, and writes and
 * reads the tab-separated plan that carries the settings, the painter and the runs of pages.
 * parsePattern cuts a pattern into literal and field pieces, which stampTexts fills in for page
 * after page. A plan read by parseStampPlan goes to planPages, which spreads its runs into one
 * PageFacts for each output page, the list that stampTexts takes. Bad patterns throw PatternError
 * with the character's position; while a plan is read, that error is turned into one naming the
 * plan's path and line.
 */
#include "Stamp.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <sstream>

namespace qs::stamp {

namespace {

// More pages than any book a binder makes.
constexpr long long kMostPages = 10000000;

// The length of a UTF-8 sequence that starts with this byte, 0 where none can.
int sequenceLength(unsigned char first) {
    // 0xC0 and 0xC1 could start only overlong forms, and bytes from 0xF5 up would lead beyond
    // U+10FFFF, so they get 0 like the continuation bytes.
    if (first < 0x80)
        return 1;
    if (first >= 0xC2 && first <= 0xDF)
        return 2;
    if (first >= 0xE0 && first <= 0xEF)
        return 3;
    if (first >= 0xF0 && first <= 0xF4)
        return 4;
    return 0;
}

// Splits valid UTF-8 into its characters; throws PatternError at the first that is not.
std::vector<std::string> characters(const std::string &text) {
    std::vector<std::string> result;
    for (std::size_t i = 0; i < text.size();) {
        const int length = sequenceLength(static_cast<unsigned char>(text[i]));
        // The length test keeps the reads of the following bytes inside the text.
        bool valid = length > 0 && i + length <= text.size();
        for (int k = 1; valid && k < length; ++k)
            valid = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (valid && length == 3) {
            const auto a = static_cast<unsigned char>(text[i]),
                       b = static_cast<unsigned char>(text[i + 1]);
            // After E0 a second byte under A0 makes an overlong form; after ED one from A0 up
            // makes a surrogate, U+D800 to U+DFFF.
            valid = !(a == 0xE0 && b < 0xA0) && !(a == 0xED && b >= 0xA0);
        } else if (valid && length == 4) {
            const auto a = static_cast<unsigned char>(text[i]),
                       b = static_cast<unsigned char>(text[i + 1]);
            // After F0 a second byte under 90 is overlong; after F4 one from 90 up lies beyond
            // U+10FFFF.
            valid = !(a == 0xF0 && b < 0x90) && !(a == 0xF4 && b >= 0x90);
        }
        if (!valid)
            throw PatternError("the pattern is not valid UTF-8 at character " +
                                   std::to_string(result.size() + 1),
                               int(result.size()) + 1);
        result.push_back(text.substr(i, length));
        i += length;
    }
    return result;
}

// The characters from `from` up to but not including `to`; equal bounds give an empty text.
std::string joined(const std::vector<std::string> &chars, std::size_t from, std::size_t to) {
    std::string text;
    for (std::size_t i = from; i < to; ++i)
        text += chars[i];
    return text;
}

// Turns the name between two braces into its piece. The position of the opening brace, counted
// from 1, serves only the messages.
Piece fieldPiece(const std::string &name, int at) {
    static const std::pair<const char *, Field> named[] = {{"page", Field::Page},
                                                           {"label", Field::Label},
                                                           {"total", Field::Total},
                                                           {"source", Field::Source},
                                                           {"n", Field::Counter}};
    for (const auto &[text, field] : named)
        if (name == text)
            return {{}, field, 0};
    if (name.rfind("n:", 0) == 0) {
        const std::string digits = name.substr(2);
        int width = 0;
        // from_chars stops at the first character it cannot use, so the end is compared too:
        // "n:6x" is refused, while "n:06" gives 6.
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), width);
        if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size() &&
            width >= 1 && width <= 20)
            return {{}, Field::Counter, width};
        throw PatternError("the counter's width in \"{" + name + "}\" at character " +
                               std::to_string(at) + " is not a number from 1 to 20",
                           at);
    }
    throw PatternError("unknown field \"{" + name + "}\" at character " + std::to_string(at) +
                           " (the fields are {page}, {label}, {total}, {source}, {n} and {n:6})",
                       at);
}

// The sign stands outside the width, so -7 at width 3 gives "-007". A longer number is printed
// whole: 1234 at width 3 stays "1234", and width 0 pads nothing.
std::string padded(long long number, int width) {
    std::string digits = std::to_string(number < 0 ? -number : number);
    if (int(digits.size()) < width)
        digits.insert(0, width - digits.size(), '0');
    return number < 0 ? "-" + digits : digits;
}

// The cover is the whole of source 0, not its first page alone. Blank pages that planPages puts
// before or right after that source carry 0 as well and are skipped with it. A contents page
// marked as padding counts as blank.
bool skipped(const StampSettings &settings, const PageFacts &page) {
    if (settings.skipCover && page.source == 0 && page.kind != PageKind::Contents)
        return true;
    if (settings.skipContents && page.kind == PageKind::Contents)
        return true;
    return settings.skipBlanks && (page.kind == PageKind::Blank || page.padding);
}

const std::pair<const char *, Vertical> kVerticals[] = {{"top", Vertical::Top},
                                                        {"bottom", Vertical::Bottom}};
// Both spellings of the middle are read, but positionName takes the first match, so "center" must
// stay ahead of "centre" to be the one written.
const std::pair<const char *, Horizontal> kHorizontals[] = {
    {"left", Horizontal::Left},   {"center", Horizontal::Center}, {"right", Horizontal::Right},
    {"outer", Horizontal::Outer}, {"inner", Horizontal::Inner},   {"centre", Horizontal::Center}};

// Keeps a title or pattern from ending its field or line in the plan: a tab between two words
// becomes one blank.
std::string oneLine(std::string text) {
    for (char &c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

// The most characters a stamp prints: more never fit on a page at the smallest size, and
// laying out a label of 100,000 characters on every page would take minutes.
constexpr std::size_t kLongestStamp = 1000;

// The text as it is printed: control characters (which fonts draw as boxes) as spaces,
// and a text longer than any page holds cut, an ellipsis saying so.
std::string shownText(const std::string &text) {
    std::string shown;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // Only bytes that start a character are counted, and the limit is tested before such a
        // byte is added, so a cut cannot split a sequence. A text of exactly 1000 characters stays
        // whole; at the 1001st the ellipsis takes its place.
        const bool lead = (c & 0xC0) != 0x80;
        if (lead && ++characters > kLongestStamp)
            return shown + "\xE2\x80\xA6";
        // C1 controls: U+0080 to U+009F, two bytes in UTF-8.
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) < 0xA0) {
            // The two bytes give a single blank, hence the extra step past the second: C2 85
            // becomes one space.
            shown += ' ';
            ++i;
            continue;
        }
        shown += c < 0x20 || c == 0x7F ? ' ' : char(c);
    }
    return shown;
}

// The shortest text that reads back as the same value.
std::string number(double value) {
    char buffer[64];
    // Does not depend on the locale, and neither does the from_chars in points that reads the
    // value back: 9.5 is written "9.5" with a point everywhere.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return error == std::errc() ? std::string(buffer, end) : std::string("0");
}

// Being noreturn, it lets the readers below use a value right after the test that would have
// refused it.
[[noreturn]] void refuse(const std::string &planPath, std::size_t line, const std::string &why) {
    throw std::runtime_error(planPath + ":" + std::to_string(line) + ": " + why);
}

// Keeps empty fields, so a source line with an empty title still has three. There is at least one
// field even for an empty line, which makes f[0] valid in parseStampPlan.
std::vector<std::string> fieldsOf(const std::string &line) {
    std::vector<std::string> fields;
    std::size_t from = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', from);
        // After the last tab, tab - from is far larger than the line, and substr stops at the
        // line's end.
        fields.push_back(line.substr(from, tab - from));
        if (tab == std::string::npos)
            return fields;
        from = tab + 1;
    }
}

long long wholeNumber(const std::string &text, const std::string &planPath, std::size_t line,
                      long long least) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // A number too large for long long shows in error, and trailing characters in end: "12x" would
    // otherwise pass as 12.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < least)
        refuse(planPath, line,
               "\"" + text + "\" is not a whole number of " + std::to_string(least) + " or more");
    return value;
}

double points(const std::string &text, const std::string &planPath, std::size_t line) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "nan" and "inf"; a NaN would pass both comparisons, so isfinite is
    // needed.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value) || value < 0 || value > 1000)
        refuse(planPath, line, "\"" + text + "\" is not a length in points from 0 to 1000");
    return value;
}

void readSkip(const std::string &list, StampSettings &settings, const std::string &planPath,
              std::size_t line) {
    std::size_t from = 0;
    // For "cover,blanks", 12 characters long, from goes 0, 6, 13 and the loop ends. A comma at the
    // end gives one more, empty name, which is ignored. Flags are only switched on here, so
    // several skip lines add up.
    while (from <= list.size()) {
        const std::size_t comma = std::min(list.find(',', from), list.size());
        const std::string name = list.substr(from, comma - from);
        if (name == "cover")
            settings.skipCover = true;
        else if (name == "contents")
            settings.skipContents = true;
        else if (name == "blanks")
            settings.skipBlanks = true;
        else if (!name.empty())
            refuse(planPath, line, "unknown pages to skip \"" + name + "\"");
        from = comma + 1;
    }
}

} // namespace

std::vector<Piece> parsePattern(const std::string &pattern) {
    // Splitting first makes every index below count characters, not bytes: in a pattern of "é" and
    // then "{" the brace is character 2, although it is the third byte.
    const std::vector<std::string> chars = characters(pattern);
    if (chars.empty())
        throw PatternError("the pattern is empty", 1);
    std::vector<Piece> pieces;
    // Joins text to a literal just before it, so two literal pieces do not stand side by side:
    // "{page} of {total}" gives a field, " of " and a field.
    const auto addLiteral = [&](const std::string &text) {
        if (!pieces.empty() && !pieces.back().field)
            pieces.back().literal += text;
        else
            pieces.push_back({text, std::nullopt, 0});
    };
    for (std::size_t i = 0; i < chars.size(); ++i) {
        const int at = int(i) + 1;
        if (chars[i] == "}") {
            // Reached only outside a field, since the brace that closes one is passed over with
            // it. A doubled brace is consumed as a pair.
            if (i + 1 < chars.size() && chars[i + 1] == "}") {
                addLiteral("}");
                ++i;
                continue;
            }
            throw PatternError("a \"}\" at character " + std::to_string(at) +
                                   " has no \"{\" before it (\"}}\" prints a brace)",
                               at);
        }
        if (chars[i] != "{") {
            addLiteral(chars[i]);
            continue;
        }
        // Tested before a field is looked for, so "{{n}}" prints "{n}" and not the counter.
        if (i + 1 < chars.size() && chars[i + 1] == "{") {
            addLiteral("{");
            ++i;
            continue;
        }
        // Another "{" also ends the search, so that in "{page {n}" the message points to the first
        // brace, the one left open.
        std::size_t close = i + 1;
        while (close < chars.size() && chars[close] != "}" && chars[close] != "{")
            ++close;
        if (close == chars.size() || chars[close] == "{")
            throw PatternError("the \"{\" at character " + std::to_string(at) +
                                   " is not closed (\"{{\" prints a brace)",
                               at);
        pieces.push_back(fieldPiece(joined(chars, i + 1, close), at));
        // The loop's own step then moves past the closing brace.
        i = close;
    }
    return pieces;
}

std::string positionName(Vertical vertical, Horizontal horizontal) {
    std::string name;
    for (const auto &[text, value] : kVerticals)
        if (value == vertical)
            name = text;
    for (const auto &[text, value] : kHorizontals)
        if (value == horizontal)
            return name + "-" + text;
    return name;
}

// Sets the two outputs only when both halves are known, so a refused name leaves the caller's
// values alone. The name is split at its first dash.
bool positionFromName(const std::string &name, Vertical &vertical, Horizontal &horizontal) {
    const std::size_t dash = name.find('-');
    if (dash == std::string::npos)
        return false;
    const std::string first = name.substr(0, dash), second = name.substr(dash + 1);
    for (const auto &[verticalText, verticalValue] : kVerticals)
        for (const auto &[horizontalText, horizontalValue] : kHorizontals)
            if (first == verticalText && second == horizontalText) {
                vertical = verticalValue;
                horizontal = horizontalValue;
                return true;
            }
    return false;
}

// Gives one entry for each page, without a value for a skipped one, so that an index stands for
// the same page in both lists. The pattern is parsed once, before the loop, and a bad one throws
// even when there are no pages.
std::vector<std::optional<std::string>> stampTexts(const StampSettings &settings,
                                                   const std::vector<PageFacts> &pages) {
    const std::vector<Piece> pieces = parsePattern(settings.pattern);
    std::vector<std::optional<std::string>> texts;
    texts.reserve(pages.size());
    long long counter = settings.start;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const PageFacts &page = pages[i];
        // A skipped page does not move the counter but still counts for the page number and the
        // total: with start 1 and the first two of ten pages skipped, the third has {page} 3, {n}
        // 1 and {total} 10.
        if (skipped(settings, page)) {
            texts.emplace_back();
            continue;
        }
        std::string text;
        for (const Piece &piece : pieces) {
            if (!piece.field) {
                text += piece.literal;
                continue;
            }
            switch (*piece.field) {
            case Field::Page:
                text += std::to_string(i + 1);
                break;
            case Field::Label:
                // A page without a label prints its place in the output instead.
                text += page.label.empty() ? std::to_string(i + 1) : page.label;
                break;
            case Field::Total:
                text += std::to_string(pages.size());
                break;
            case Field::Source:
                text += page.title;
                break;
            case Field::Counter:
                text += padded(counter, piece.width);
                break;
            }
        }
        ++counter;
        // Applied to the finished text, since titles and labels may bring in control characters
        // and the length limit is for the whole stamp.
        texts.push_back(shownText(text));
    }
    return texts;
}

// Writes the lines that parseStampPlan reads, so a changed key, field count or first line must
// change in both.
std::string stampPlanText(const StampPlan &plan) {
    const StampSettings &s = plan.settings;
    std::string text = "quiresmith-stamp 1\n";
    text += "pattern\t" + oneLine(s.pattern) + "\n";
    text += "position\t" + positionName(s.vertical, s.horizontal) + "\n";
    text += "size\t" + number(s.size) + "\n";
    text += "margin\t" + number(s.margin) + "\n";
    text += "start\t" + std::to_string(s.start) + "\n";
    std::string skip;
    for (const auto &[on, name] :
         {std::pair{s.skipCover, "cover"}, std::pair{s.skipContents, "contents"},
          std::pair{s.skipBlanks, "blanks"}})
        if (on)
            skip += (skip.empty() ? "" : ",") + std::string(name);
    if (!skip.empty())
        text += "skip\t" + skip + "\n";
    if (s.labelsFollow)
        text += "labels-follow\n";
    text += "painter\t" + oneLine(plan.painter) + "\n";
    // The order of the runs is the order of the pages. A blank line carries no count and reads
    // back as one page, so two blank pages need two runs.
    for (const PlanRun &run : plan.runs)
        text += run.blank
                    ? std::string("blank\n")
                    : "source\t" + std::to_string(run.pages) + "\t" + oneLine(run.title) + "\n";
    return text;
}

StampPlan parseStampPlan(const std::string &text, const std::string &planPath) {
    StampPlan plan;
    std::istringstream in(text);
    std::string line;
    std::size_t number = 0;
    bool patternSeen = false;
    long long pages = 0;
    while (std::getline(in, line)) {
        ++number;
        // Accepts lines that end in CR LF: getline takes only the LF away.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (number == 1) {
            if (line != "quiresmith-stamp 1")
                refuse(planPath, number, "not a stamp plan of this version");
            continue;
        }
        if (line.empty())
            continue;
        // A stray CR reads as the blank the writer makes of it.
        std::replace(line.begin(), line.end(), '\r', ' ');
        // Each key is tested together with its number of fields, so a known key with a tab too
        // many or too few ends up as an unknown line. A setting given twice keeps the last value,
        // while source and blank lines add runs.
        const std::vector<std::string> f = fieldsOf(line);
        const std::string &key = f[0];
        if (key == "pattern" && f.size() == 2) {
            try {
                // Parsed only to have a bad pattern refused with its line number; the plan keeps
                // the text, which stampTexts parses again.
                parsePattern(f[1]);
            } catch (const PatternError &e) {
                refuse(planPath, number, e.what());
            }
            plan.settings.pattern = f[1];
            patternSeen = true;
        } else if (key == "position" && f.size() == 2) {
            if (!positionFromName(f[1], plan.settings.vertical, plan.settings.horizontal))
                refuse(planPath, number, "unknown position \"" + f[1] + "\"");
        } else if (key == "size" && f.size() == 2) {
            plan.settings.size = points(f[1], planPath, number);
            // points lets 0 through, which suits a margin but not a font size.
            if (plan.settings.size < 1)
                refuse(planPath, number, "a font size under 1 point");
        } else if (key == "margin" && f.size() == 2) {
            plan.settings.margin = points(f[1], planPath, number);
        } else if (key == "start" && f.size() == 2) {
            plan.settings.start = wholeNumber(f[1], planPath, number, 0);
        } else if (key == "skip" && f.size() == 2) {
            readSkip(f[1], plan.settings, planPath, number);
        } else if (key == "labels-follow" && f.size() == 1) {
            plan.settings.labelsFollow = true;
        } else if (key == "painter" && f.size() == 2 && !f[1].empty()) {
            plan.painter = f[1];
        } else if (key == "source" && f.size() == 3) {
            const long long runPages = wholeNumber(f[1], planPath, number, 0);
            // Refused here, before the sum could overflow.
            if (runPages > kMostPages)
                refuse(planPath, number,
                       "more than " + std::to_string(kMostPages) + " pages (" +
                           std::to_string(runPages) + ")");
            plan.runs.push_back({false, runPages, f[2]});
            pages += runPages;
        } else if (key == "blank" && f.size() == 1) {
            plan.runs.push_back({true, 1, {}});
            ++pages;
        } else {
            refuse(planPath, number, "an unknown line");
        }
    }
    // An empty text never enters the loop, where the first line is checked.
    if (number == 0)
        refuse(planPath, 1, "not a stamp plan of this version");
    // Every page gets its facts in memory: a plan of more pages than any book has is no
    // plan of ours.
    if (pages > kMostPages)
        refuse(planPath, number,
               "more than " + std::to_string(kMostPages) + " pages (" + std::to_string(pages) +
                   ")");
    // The pattern and the painter are the lines a plan cannot do without; for any other that is
    // absent, the settings keep their initial values. The number named is that of the last line
    // read.
    if (!patternSeen)
        refuse(planPath, number, "no pattern");
    if (plan.painter.empty())
        refuse(planPath, number, "no painter");
    return plan;
}

std::vector<PageFacts> planPages(const StampPlan &plan, const std::vector<std::string> &labels,
                                 long long contentsAt, long long contentsPages,
                                 const std::string &contentsTitle, bool contentsPadded) {
    long long total = contentsPages;
    // Each run is limited before it is added, so a negative count cannot lower the sum nor a huge
    // one overflow it. The total is checked before any page is built.
    for (const PlanRun &run : plan.runs)
        total += std::clamp(run.pages, 0LL, kMostPages);
    if (total > kMostPages || contentsPages > kMostPages)
        throw std::runtime_error("the stamp plan tells of more than " + std::to_string(kMostPages) +
                                 " pages");
    std::vector<PageFacts> pages;
    // Blank pages take the number and title of the source before them. For the runs blank, A with
    // 2 pages, blank, B with 1 page, the sources are 0, 0, 0, 0, 1, and the first blank has an
    // empty title.
    int source = -1;
    std::string title;
    for (const PlanRun &run : plan.runs) {
        if (!run.blank) {
            ++source;
            title = run.title;
        }
        for (long long i = 0; i < run.pages; ++i)
            pages.push_back(
                {run.blank ? PageKind::Blank : PageKind::Source, std::max(source, 0), title, {}});
    }
    // Position 0 puts the contents first, and the number of pages puts them last. A negative count
    // must not reach insert, which would take it as a huge one.
    if (contentsAt < 0 || contentsAt > static_cast<long long>(pages.size()) || contentsPages < 0)
        throw std::runtime_error("the contents pages go after page " + std::to_string(contentsAt) +
                                 " of " + std::to_string(pages.size()));
    // Done after the sources are numbered, so their numbers stay as they are. With contentsAt 2
    // and 3 contents pages, these become indexes 2 to 4, and a padded contents marks index 4.
    pages.insert(pages.begin() + contentsAt, contentsPages,
                 PageFacts{PageKind::Contents, -1, contentsTitle, {}});
    if (contentsPadded && contentsPages > 0)
        pages[std::size_t(contentsAt + contentsPages - 1)].padding = true;
    // Labels cover the whole output, contents included, so the sizes can be compared only now. An
    // empty list means no labels, and the label field then prints page numbers.
    if (!labels.empty()) {
        if (labels.size() != pages.size())
            throw std::runtime_error("the stamp plan tells of " + std::to_string(pages.size()) +
                                     " pages, the output has " + std::to_string(labels.size()));
        for (std::size_t i = 0; i < pages.size(); ++i)
            pages[i].label = labels[i];
    }
    return pages;
}

} // namespace qs::stamp
