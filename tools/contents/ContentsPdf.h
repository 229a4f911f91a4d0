#pragma once

#include "ContentsInput.h"

#include <QString>

namespace qs::contents {

// Lays the request out, paints it into a PDF at pdfPath (text that can be selected and
// searched, its fonts embedded as subsets) and writes linksPath: UTF-8 lines
//   pages <count>
//   link <page index from 0> <left> <bottom> <right> <top> <target>
// in PDF points from the page's lower left corner. Returns the number of pages; throws
// std::runtime_error naming the file that could not be written.
int writeContents(const ContentsRequest &request, const QString &pdfPath, const QString &linksPath);

} // namespace qs::contents
