#pragma once

// The page stamp: a pattern of text and fields printed on the bound pages. Plain C++,
// shared by the binder (which checks a pattern and writes the stamp plan), the bookmark
// tool (which draws the stamps in its last write) and the contents tool (whose entries
// print what the stamp prints on the page they lead to).

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qs::stamp {

enum class Field { Page, Label, Total, Source, Counter };

// A pattern is literal text and fields, in order. A piece is one or the other.
struct Piece {
    std::string literal;        // UTF-8; empty for a field
    std::optional<Field> field; // set for a field
    int width = 0;              // {n:W}: zero-padded to W digits; 0: as it is
    bool operator==(const Piece &) const = default;
};

// A pattern that cannot be used. what() says what is wrong and where, counting the
// pattern's characters (not bytes) from 1, for example
//   unknown field "{pag}" at character 6
class PatternError : public std::runtime_error {
public:
    PatternError(const std::string &message, int character)
        : std::runtime_error(message), m_character(character) {}
    int character() const { return m_character; }

private:
    int m_character;
};

// Parses a pattern: literal text with the fields {page} (the output's page number),
// {label} (the page's label, or its number where it has none), {total} (the output's
// pages), {source} (the title of the source the page comes from), {n} and {n:W} (a
// counter of the stamped pages from the stamp's start number, zero-padded to W digits,
// W from 1 to 20). "{{" and "}}" stand for a brace. Throws PatternError for an empty
// pattern, an unknown field, a brace left open or a "}" without its "{", and a pattern
// that is not valid UTF-8.
std::vector<Piece> parsePattern(const std::string &pattern);

// Where on the page the stamp goes, as the reader sees the page (its /Rotate applied),
// inside its visible area (the CropBox). Outer and Inner alternate for two-sided
// printing: outer is the right edge of an odd (right-hand) page and the left edge of an
// even one.
enum class Vertical { Top, Bottom };
enum class Horizontal { Left, Center, Right, Outer, Inner };

struct StampSettings {
    std::string pattern;
    Vertical vertical = Vertical::Bottom;
    Horizontal horizontal = Horizontal::Center;
    double size = 10;          // the font size, points
    double margin = 24;        // from the visible area's edge to the text, points
    long long start = 1;       // {n} on the first stamped page
    bool skipCover = false;    // the first source's pages (and its blank back) carry none
    bool skipContents = false; // the contents pages carry none
    bool skipBlanks = false;   // the blank pages of odd starts carry none
    bool labelsFollow = false; // each stamped page's label becomes its stamp's text
    bool operator==(const StampSettings &) const = default;
};

// "bottom-center" and so on: the names the command line, the book and the plan use.
// positionFromName also takes "centre"; returns false for a name it does not know.
std::string positionName(Vertical vertical, Horizontal horizontal);
bool positionFromName(const std::string &name, Vertical &vertical, Horizontal &horizontal);

// What a page of the output is, for its stamp.
enum class PageKind { Source, Blank, Contents };
struct PageFacts {
    PageKind kind = PageKind::Source;
    int source = 0;    // which source (0-based); for a blank, the source it follows
    std::string title; // what {source} prints: the source's title; on contents pages theirs
    std::string label; // the page's label as a viewer shows it; empty: it has none
    // The blank contents page that makes the contents an even count (odd starts): a
    // blank page as much as those of odd starts.
    bool padding = false;
};

// Each page's stamp, in page order: its text, or nothing where the settings skip it.
// {n} counts only the stamped pages. Throws PatternError for a pattern parsePattern
// refuses.
std::vector<std::optional<std::string>> stampTexts(const StampSettings &settings,
                                                   const std::vector<PageFacts> &pages);

// The stamp plan: a UTF-8 text file the binder writes for its tools, one instruction a
// line, a keyword and its fields separated by tabs (no field holds a tab or a line break):
//   quiresmith-stamp 1                       the first line
//   pattern <text>
//   position <top|bottom>-<left|center|right|outer|inner>
//   size <points>
//   margin <points>
//   start <number>
//   skip <cover,contents,blanks>             any of them; the line may be left out
//   labels-follow                            optional
//   painter <path>                           the program that paints the stamps
//   source <pages> <title>                   the next source's pages in the output
//   blank                                    one blank page after the source before
// The source and blank lines follow the output's pages in order, as they are before any
// contents pages go in; more than 10,000,000 pages in all is refused. Anything else is an
// error, so a newer binder's plan never half-works.
struct PlanRun {
    bool blank = false;
    long long pages = 1;
    std::string title;
    bool operator==(const PlanRun &) const = default;
};

struct StampPlan {
    StampSettings settings;
    std::string painter;
    std::vector<PlanRun> runs;
    bool operator==(const StampPlan &) const = default;
};

std::string stampPlanText(const StampPlan &plan);

// Throws std::runtime_error naming planPath and the line at fault.
StampPlan parseStampPlan(const std::string &text, const std::string &planPath);

// The output's pages as the plan's runs give them, with contentsPages contents pages
// (titled contentsTitle) after the first contentsAt of them, the last of them a blank
// that pads them to an even count when contentsPadded, each with its label from labels
// (one per page of the final output; empty when it has none). Throws std::runtime_error
// when the runs' pages and the labels do not add up to one count.
std::vector<PageFacts> planPages(const StampPlan &plan, const std::vector<std::string> &labels,
                                 long long contentsAt = 0, long long contentsPages = 0,
                                 const std::string &contentsTitle = std::string(),
                                 bool contentsPadded = false);

} // namespace qs::stamp
