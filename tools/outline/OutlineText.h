#pragma once

#include "Bookmark.h"
#include "ToolError.h"

#include <functional>
#include <string>
#include <vector>

namespace qs::outline {

// The outline text file: UTF-16LE with a byte-order mark, CR LF after every line, the
// header "[Outlines]", then one line per bookmark in document order:
//   2×depth tabs, "p", the page, a space, fields such as "x22 y0", then ">" and the title.

// The deepest level the export writes (the top level is 0). Each level costs two tabs on
// every line below it, so an unbounded depth would make the file grow with the square
// of the outline.
constexpr int kDeepestLevel = 1000;

// One bookmark line without its line end.
std::string formatLine(const Entry &entry);

// Reads one bookmark line (no line end). Throws std::invalid_argument with the reason
// when the line is not one; fields it does not know are passed to warn and skipped.
Entry parseLine(const std::string &line, const Warn &warn);

// The whole file's bytes for these bookmarks.
std::string encodeFile(const std::vector<Entry> &entries);

// The same bytes in pieces, handed to write in order: the start of the file, then one
// line at a time, so no more than one line is ever held as text.
void encodeFile(const std::vector<Entry> &entries,
                const std::function<void(const std::string &)> &write);

// The file's text as UTF-8 lines: UTF-16LE or UTF-16BE after their byte-order mark,
// UTF-16LE when zero bytes show it without one, else UTF-8 (a UTF-8 mark is dropped).
// Lines end at CR LF, a lone CR or a lone LF.
std::vector<std::string> decodeLines(const std::string &bytes);

// Every bookmark of the file. The file must have its "[Outlines]" line before the first
// bookmark. Blank lines, section headers ("[...]") and comments (";") are skipped; any
// other line that is not a bookmark line throws ToolError naming fileName and the line.
std::vector<Entry> parseFile(const std::string &bytes, const std::string &fileName,
                             const Warn &warn);

// A title that can never break a line: control characters (and the Unicode line and
// paragraph separators) become spaces.
std::string singleLineTitle(const std::string &utf8);

} // namespace qs::outline
