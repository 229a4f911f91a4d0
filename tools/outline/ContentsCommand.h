#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace qs::outline {

// The tool's two forms for the contents pages:
//   OUT --describe [-q]
//       writes what a contents page of OUT needs to standard output (ContentsDescribe.h)
//   OUT --contents PAGES.pdf --links FILE --at N --title TEXT [-q]
//       puts the contents pages into OUT (ContentsInsert.h)
// Nothing when the arguments are not one of these (neither --describe nor --contents is
// among them); else the exit status: 0 done, 1 nothing written, 2 wrong usage.
std::optional<int> runContentsCommand(const std::vector<std::string> &args, std::ostream &out,
                                      std::ostream &err);

// The usage lines of these forms, for the tool's help.
std::string contentsUsageText();

} // namespace qs::outline
