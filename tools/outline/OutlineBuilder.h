#pragma once

#include "Entry.h"

#include <vector>

#include <qpdf/QPDF.hh>

namespace qs::outline {

// The catalog's /PageMode after an import: the bookmark pane shown (-PM 2), not (-PM 0),
// or left as the document has it.
enum class PageMode { Keep, UseOutlines, UseNone };

// Makes entries the document's whole outline; nothing of the old one survives, and no
// entries means no /Outlines at all. An entry's parent is the nearest earlier entry of
// smaller depth. Throws std::out_of_range, naming the bookmark, when a page is beyond
// the document's last page.
void replaceOutline(QPDF &pdf, const std::vector<Entry> &entries, PageMode mode);

} // namespace qs::outline
