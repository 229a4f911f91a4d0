#pragma once

#include <cstddef>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

namespace qs::outline {

// How a whole new write of a file is laid out. The default copies the file's own layout.
struct WriteForm {
    // Equal streams stored once, small objects packed into object streams.
    bool compact = false;
    // Fast web view: the first page readable before the rest has arrived.
    bool linearize = false;

    bool any() const { return compact || linearize; }
};

// Makes every reference to a stream that equals an earlier one (the same dictionary but for
// /Length, the same still-encoded bytes) point at the earlier one, so a whole write stores
// it once. Streams are grouped by a hash of their bytes, and a match is compared in full
// before it counts. Returns how many streams are no longer referenced.
std::size_t shareEqualStreams(QPDF &pdf);

// Sets up writer for the form, on top of the layout that keeps the file as it is.
void setUpWriter(QPDFWriter &writer, const WriteForm &form);

} // namespace qs::outline
