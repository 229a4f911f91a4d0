#pragma once

#include <string>

namespace qs::outline {

// What the binder needs to know of a source before any assembler reads it, as one line:
//   plain | encrypted | locked | unreadable   (locked: opens only with a password)
//   then " signed" when a signature field holds a value, then " attachments N" when the
//   document carries N embedded files.
// A source qpdf cannot read at all is "unreadable": the assembler's own message says why.
std::string lookAtSource(const std::string &path, bool quiet);

// Writes an unencrypted copy of source to copy, opening source with password. Throws
// ToolError naming source: "needs a password" when none was given, "the password does
// not open it" when a wrong one was.
void decryptedCopy(const std::string &source, const std::string &copy, const std::string &password,
                   bool quiet);

} // namespace qs::outline
