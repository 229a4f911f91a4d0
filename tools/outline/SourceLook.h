#pragma once

#include <string>

namespace qs::outline {

// What the binder needs to know of a source before any assembler reads it, as one line:
//   plain | encrypted | locked | unreadable   (locked: opens only with a password)
//   or "broken " and qpdf's reason, for a PDF that qpdf cannot read even by repairing it;
//   then " damaged" when qpdf had to repair what it read, " irregular" when the page tree
//   is one that other readers walk differently, " loops" when the outline leads back to
//   itself, " pages N"
//   with the count of pages qpdf finds (only where it read them all: a file with
//   something to mend, or whose tree claims no page), then " signed" when a signature field holds a
//   value, then " attachments N" when the document carries N embedded files.
// A source qpdf cannot read at all is "unreadable": the assembler's own message says why.
std::string lookAtSource(const std::string &path, bool quiet);

// Writes an unencrypted, repaired copy of source to copy, opening source with password:
// what qpdf mends while reading, a flat page tree where the tree was irregular, an
// outline whose loops are cut. Throws
// ToolError naming source: "needs a password" when none was given, "the password does
// not open it" when a wrong one was.
void decryptedCopy(const std::string &source, const std::string &copy, const std::string &password,
                   bool quiet);

} // namespace qs::outline
