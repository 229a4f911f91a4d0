#pragma once

#include "StampRequest.h"

#include <QList>
#include <QString>

namespace qs::contents {

// Paints each stamp on a page of its own, of the size it asks for, into one PDF at
// pdfPath, so the font is embedded once (as a subset) for them all. The text is set in
// DejaVu Sans (Qt's fallback fonts for what it lacks), its box margin points in from the
// two edges named, or centred across; a text wider than the room between the margins is
// set smaller until it fits, and the margins give way on a page too small for them, so
// every stamp shows whole within its page. Throws std::runtime_error naming the file
// that could not be written.
void writeStamps(const QList<StampPage> &stamps, const QString &pdfPath);

} // namespace qs::contents
