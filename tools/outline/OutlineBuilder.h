#pragma once

#include "Bookmark.h"

#include <stdexcept>
#include <vector>

#include <qpdf/QPDF.hh>

namespace qs::outline {

// The catalog's /PageMode after an import: the bookmark pane shown (-PM 2), not (-PM 0),
// or left as the document has it.
enum class PageMode { Keep, UseOutlines, UseNone };

// A bookmark's page is beyond the document's last page; the message names the bookmark.
class PageBeyondEnd : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// Makes entries the document's whole outline; nothing of the old one survives, and no
// entries means no /Outlines at all. An entry's parent is the nearest earlier entry of
// smaller depth. Throws PageBeyondEnd before changing anything. Returns every indirect
// object it changed or made: the catalog first, then the outline's new objects.
std::vector<QPDFObjectHandle> replaceOutline(QPDF &pdf, const std::vector<Entry> &entries,
                                             PageMode mode);

} // namespace qs::outline
