#pragma once

#include <QStringList>

namespace qs {

// The values of the "NumberOfPages: " lines of a pdftk dump_data answer that can be
// pdftk's own count. pdftk prints the document's information values, bookmark titles
// and page label prefixes with their raw line breaks, so any of them can hold a line
// that looks like the count. pdftk's own line stands after the information entries
// and the document's ID, and the rest of the answer is the bookmarks, then one page
// media block per page (numbered from 1, as many as the count), then the page labels.
// A value is kept only when the answer can be read that way around its line; a lying
// line inside an information value has pdftk's whole answer after it and does not fit.
// Empty when no line fits, two or more values when the answer can be read both ways.
QStringList pdftkCountsThatFit(const QStringList &lines);

} // namespace qs
