#pragma once

#include <QRectF>
#include <QSizeF>
#include <QString>

// A page of a PDF as a reader sees it, read with mutool: its text, the union of its text
// lines' boxes (points from the top left of the visible area) and the visible area's size.
struct SeenPage {
    QString text;
    QRectF lines;
    QSizeF page;
};

// Page `page` (1-based) of the PDF at pdf; empty when mutool cannot read it.
SeenPage seenPage(const QString &pdf, int page);
