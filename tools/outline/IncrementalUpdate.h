#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Compaction.h"
#include "StandInStreams.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>

namespace qs::outline {

class PdfFile;

// Where the file's last cross-reference section starts, when an incremental update can
// be appended to it: a plain cross-reference table (no stream, no hybrid), no
// encryption, and nothing that qpdf had to repair or warn about. Otherwise nothing.
std::optional<long long> appendableXref(QPDF &pdf, const std::string &bytes);

// Writes the file's bytes unchanged, then the objects as they are now, a
// cross-reference section for them and a trailer that chains to the one before
// (prevXref): readers take the new objects over the old ones of the same numbers.
// An object with a stand-in stream (standIns) goes as that stream.
void writeIncrementalUpdate(Pipeline &out, QPDF &pdf, const std::string &bytes, long long prevXref,
                            const std::vector<QPDFObjectHandle> &objects,
                            const StandInStreams *standIns = nullptr);

// The indirect objects made since pdf.getObjectCount() was before: qpdf gives new objects
// the numbers after the highest one. (getObjectCount reads every object of the file.)
std::vector<QPDFObjectHandle> objectsMadeSince(QPDF &pdf, std::size_t before);

// Replaces the file pdf was read from with pdf as it is now, as replaceFile does (check
// sees the new file first): by appending the changed objects (streams with their data as
// stored) when the file allows it, else by writing the whole file anew. An object listed twice
// is written once. A form other than the default is always a whole new write in it.
// Stand-in streams are written as the streams they stand for, either way.
void saveChanges(PdfFile &pdf, const std::vector<QPDFObjectHandle> &changed,
                 const std::function<void(const std::string &written)> &check,
                 const WriteForm &form = {}, StandInStreams *standIns = nullptr);

} // namespace qs::outline
