#pragma once

#include <optional>
#include <string>
#include <vector>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>

namespace qs::outline {

// Where the file's last cross-reference section starts, when an incremental update can
// be appended to it: a plain cross-reference table (no stream, no hybrid), no
// encryption, and nothing that qpdf had to repair or warn about. Otherwise nothing.
std::optional<long long> appendableXref(QPDF &pdf, const std::string &bytes);

// Writes the file's bytes unchanged, then the objects as they are now, a
// cross-reference section for them and a trailer that chains to the one before
// (prevXref): readers take the new objects over the old ones of the same numbers.
void writeIncrementalUpdate(Pipeline &out, QPDF &pdf, const std::string &bytes, long long prevXref,
                            const std::vector<QPDFObjectHandle> &objects);

} // namespace qs::outline
