#pragma once

#include <string>

namespace qs::outline {

// Writes into `into` one PDF of the two scans of a one-sided scanner: front 1, back 1,
// front 2, ... The backs are taken last page first, as the stack comes out of the
// scanner turned over, unless forward. The fronts' file is the frame: its outline, named
// destinations, form and document information stay, and so does every link to its pages;
// the backs' pages come in with their links to each other and their form fields. Throws
// ToolError naming the file at fault, and refuses scans of unequal page counts naming
// both.
void interleaveScans(const std::string &fronts, const std::string &backs, const std::string &into,
                     bool forward, bool quiet);

} // namespace qs::outline
