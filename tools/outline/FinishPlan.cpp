/*
 * Reads a finishing plan line by line into a FinishPlan, and escapes values for writing one.
 * parsePlan cuts the text into lines and splits each into keyword and value, and parseLine checks
 * the value and stores it. The order of lines matters: pages, rotate, own-size and attachments
 * apply to the last part added, which must be a source. The helpers report trouble by throwing
 * BadLine, which parsePlan turns into a ToolError with the path and line number.
 */
#include "FinishPlan.h"

#include "ToolError.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace qs::outline {

namespace {

const char *const kFirstLine = "quiresmith-finish 1";
// Far beyond any real document, so a hostile range cannot make us count for ever.
constexpr long long kMostPages = 10'000'000;

// Carries only the reason, since the helpers know neither the plan's path nor the line. It must
// not leave parsePlan, whose callers expect ToolError.
struct BadLine {
    std::string reason;
};

// Undoes escapePlanValue. Unknown escapes are errors, so a path with single backslashes is refused
// or misread: C:\temp would yield a tab, and must be written C:\\temp.
std::string unescape(const std::string &value) {
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            text += value[i];
            continue;
        }
        // Steps onto the character after the backslash, so the loop's own increment then passes
        // the whole pair.
        if (++i == value.size())
            throw BadLine{"a value ends in a lone backslash"};
        switch (value[i]) {
        case '\\':
            text += '\\';
            break;
        case 'n':
            text += '\n';
            break;
        case 'r':
            text += '\r';
            break;
        case 't':
            text += '\t';
            break;
        default:
            throw BadLine{std::string("unknown escape \\") + value[i]};
        }
    }
    return text;
}

// Twelve digits at most keep the sum far within long long, so it cannot overflow. Signs and blanks
// are refused because only digits pass.
long long planPageNumber(const std::string &text) {
    if (text.empty() || text.size() > 12)
        throw BadLine{"\"" + text + "\" is no page number"};
    long long number = 0;
    for (char c : text) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            throw BadLine{"\"" + text + "\" is no page number"};
        number = number * 10 + (c - '0');
    }
    if (number < 1)
        throw BadLine{"pages count from 1"};
    return number;
}

// Turns 1-based text into 0-based pages: "3-1,5" gives 2, 1, 0, 4. Repeated pages are kept. An
// empty field, as in "1,,2" or after a last comma, fails in planPageNumber, so the result is never
// empty.
std::vector<long long> parsePages(const std::string &text) {
    std::vector<long long> pages;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string field = text.substr(start, comma - start);
        const std::size_t dash = field.find('-');
        const long long first = planPageNumber(field.substr(0, dash));
        // Everything after the first dash must be one number, so "1-2-3" is refused.
        const long long last =
            dash == std::string::npos ? first : planPageNumber(field.substr(dash + 1));
        const long long step = last >= first ? 1 : -1;
        // For 3-1 this is (1 - 3) * -1 + 1 = 3. It is checked against what the whole line has
        // gathered so far, before a page of the range is stored.
        const long long count = (last - first) * step + 1;
        if (count > kMostPages - static_cast<long long>(pages.size()))
            throw BadLine{"more pages than a document can have"};
        // The end is tested after storing, by equality, so the same loop runs upwards, downwards
        // and for a single page.
        for (long long page = first;; page += step) {
            pages.push_back(page - 1);
            if (page == last)
                break;
        }
        if (comma == std::string::npos)
            return pages;
        start = comma + 1;
    }
}

PageSizePlan::Fit pageFitNamed(const std::string &name) {
    if (name == "shrink")
        return PageSizePlan::Fit::Shrink;
    if (name == "fit")
        return PageSizePlan::Fit::Fit;
    if (name == "fill")
        return PageSizePlan::Fit::Fill;
    throw BadLine{"page-size fits by shrink, fit or fill"};
}

// A side in points, from one inch to 200 inches as PDF allows (a little room for
// rounding).
double pageSide(const std::string &text) {
    // std::stod stops at the first character it cannot use, so used must reach the end: "72pt"
    // stops at 2 of 4 and is refused. The range test is written as a negation so that NaN fails it
    // too.
    std::size_t used = 0;
    double side = 0;
    try {
        side = std::stod(text, &used);
    } catch (const std::exception &) {
        used = 0;
    }
    if (used == 0 || used != text.size() || !(side >= 71 && side <= 14401))
        throw BadLine{"\"" + text + "\" is no page side (72 to 14400 points)"};
    return side;
}

// Two words mean "first" and a fit, three mean two sides and a fit: "595 842 shrink" sets shorter
// 595 and longer 842.
PageSizePlan parsePageSize(const std::string &value) {
    std::vector<std::string> words;
    for (std::size_t start = 0; start <= value.size();) {
        // The minimum turns "not found" into the end of the text, so the last word is taken and
        // start then passes the end. Two blanks in a row make an empty word, which ends in an
        // error.
        const std::size_t blank = std::min(value.find(' ', start), value.size());
        words.push_back(value.substr(start, blank - start));
        start = blank + 1;
    }
    PageSizePlan size;
    if (words.size() == 2 && words[0] == "first") {
        size.first = true;
    } else if (words.size() == 3) {
        size.shorter = pageSide(words[0]);
        size.longer = pageSide(words[1]);
        if (size.shorter > size.longer)
            throw BadLine{"page-size gives the shorter side first"};
    } else {
        throw BadLine{"page-size takes two sides or first, and a fit"};
    }
    size.fit = pageFitNamed(words.back());
    return size;
}

// The key becomes a PDF name, and letters and digits need no escaping there.
bool isInfoKey(const std::string &key) {
    if (key.empty() || key.size() > 64)
        return false;
    for (char c : key)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

// Handles one line after the first. Lines that belong to a source look at plan.parts.back(), so
// after a blank line instruction they are errors until the next source.
void parseLine(const std::string &keyword, const std::string &value, FinishPlan &plan) {
    if (keyword == "source") {
        if (value.empty())
            throw BadLine{"a source without a path"};
        // The values follow the order of PlanPart's fields, here and for blank below, so a change
        // to that order must be made in all three places.
        plan.parts.push_back({PlanPart::Kind::Source, unescape(value), {}, 0, false, {}, false});
    } else if (keyword == "pages") {
        // An empty page list means that no pages line has come yet; parsePages never returns one.
        if (plan.parts.empty() || plan.parts.back().kind != PlanPart::Kind::Source ||
            !plan.parts.back().pages.empty())
            throw BadLine{"pages must follow a source, once"};
        plan.parts.back().pages = parsePages(value);
    } else if (keyword == "rotate") {
        // Zero stands for "not set", which works because 0 is not an accepted value.
        if (plan.parts.empty() || plan.parts.back().kind != PlanPart::Kind::Source ||
            plan.parts.back().rotate != 0)
            throw BadLine{"rotate must follow a source, once"};
        if (value != "90" && value != "180" && value != "270")
            throw BadLine{"rotate takes 90, 180 or 270"};
        plan.parts.back().rotate = std::stoi(value);
    } else if (keyword == "own-size") {
        if (plan.parts.empty() || plan.parts.back().kind != PlanPart::Kind::Source ||
            plan.parts.back().ownSize || !value.empty())
            throw BadLine{"own-size must follow a source, once, without a value"};
        plan.parts.back().ownSize = true;
    } else if (keyword == "page-size") {
        if (plan.pageSize)
            throw BadLine{"page-size comes once"};
        plan.pageSize = parsePageSize(value);
    } else if (keyword == "attachments") {
        if (plan.parts.empty() || plan.parts.back().kind != PlanPart::Kind::Source ||
            plan.parts.back().attachments)
            throw BadLine{"attachments must follow a source, once"};
        // A flag of its own records the line, since the title may be empty.
        plan.parts.back().attachments = true;
        plan.parts.back().title = unescape(value);
    } else if (keyword == "blank") {
        if (!value.empty())
            throw BadLine{"blank takes no value"};
        plan.parts.push_back({PlanPart::Kind::Blank, {}, {}, 0, false, {}, false});
    } else if (keyword == "labels") {
        // A repeated labels line replaces the earlier choice; without one, Labels::Leave stays.
        if (value == "keep")
            plan.labels = FinishPlan::Labels::Keep;
        else if (value == "drop")
            plan.labels = FinishPlan::Labels::Drop;
        else
            throw BadLine{"labels takes keep or drop"};
    } else if (keyword == "info") {
        // Only the first blank separates: "Title My Book" gives the key Title and the text "My
        // Book". A blank with nothing after it gives an empty text, while no blank at all is an
        // error.
        const std::size_t blank = value.find(' ');
        const std::string key = value.substr(0, blank);
        if (!isInfoKey(key) || blank == std::string::npos)
            throw BadLine{"info wants a key of letters and digits and a text"};
        plan.info.emplace_back(key, unescape(value.substr(blank + 1)));
    } else if (keyword == "display-doc-title") {
        plan.displayDocTitle = true;
    } else if (keyword == "compact" && value.empty()) {
        // With a value, compact and linearize fall through to the unknown instruction error.
        plan.form.compact = true;
    } else if (keyword == "linearize" && value.empty()) {
        plan.form.linearize = true;
    } else if (keyword == "stamp") {
        // An empty stampPlan means no stamps, so an empty path is refused and a non-empty one
        // shows that the line was already given.
        if (value.empty() || !plan.stampPlan.empty())
            throw BadLine{"stamp takes the stamp plan's path, once"};
        plan.stampPlan = unescape(value);
    } else {
        throw BadLine{"unknown instruction \"" + keyword + "\""};
    }
}

} // namespace

// Keeps a line break inside a path or title from ending the plan line. The backslash is doubled so
// that unescape can tell a real one from an escape.
std::string escapePlanValue(const std::string &value) {
    std::string text;
    for (char c : value) {
        switch (c) {
        case '\\':
            text += "\\\\";
            break;
        case '\n':
            text += "\\n";
            break;
        case '\r':
            text += "\\r";
            break;
        case '\t':
            text += "\\t";
            break;
        default:
            text += c;
        }
    }
    return text;
}

// Throws at the first bad line, so a plan is returned whole or not at all.
FinishPlan parsePlan(const std::string &text, const std::string &planPath) {
    FinishPlan plan;
    std::size_t start = 0;
    std::size_t lineNumber = 0;
    while (start < text.size()) {
        // The last line may lack its newline; it then ends with the text.
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        // Accepts CRLF line ends. A value that really ends in CR survives because it is written as
        // an escape.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        try {
            if (lineNumber == 1) {
                if (line != kFirstLine)
                    throw BadLine{std::string("not a finishing plan (the first line is not \"") +
                                  kFirstLine + "\")"};
                continue;
            }
            // Empty lines are skipped but still counted, so the numbers in messages match the
            // file.
            if (line.empty())
                continue;
            // Splits at the first blank only, leaving later blanks in the value. A keyword alone
            // gets an empty value.
            const std::size_t blank = line.find(' ');
            parseLine(line.substr(0, blank),
                      blank == std::string::npos ? std::string() : line.substr(blank + 1), plan);
        } catch (const BadLine &bad) {
            throw ToolError(planPath, "line " + std::to_string(lineNumber) + ": " + bad.reason);
        }
    }
    if (lineNumber == 0)
        throw ToolError(planPath, "is empty, not a finishing plan");
    // Can be checked only here, because a source's pages line comes after it.
    for (const PlanPart &part : plan.parts)
        if (part.kind == PlanPart::Kind::Source && part.pages.empty())
            throw ToolError(planPath, "the source \"" + part.path + "\" has no pages line");
    return plan;
}

} // namespace qs::outline
