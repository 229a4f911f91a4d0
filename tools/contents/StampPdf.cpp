#include "StampPdf.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <stdexcept>

namespace qs::contents {

namespace {

[[noreturn]] void cannotWriteStamps(const QString &path, const QString &why) {
    throw std::runtime_error(("cannot write \"" + path + "\": " + why).toStdString());
}

QPageLayout layoutFor(const QSizeF &size) {
    // Exactly the size asked for: a near standard size must not snap to the standard one.
    return QPageLayout(QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

// The stamp's font, set smaller where the text would not fit the room across or up.
QFont fittedFont(const StampPage &stamp, const QSizeF &room, QPaintDevice *device) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(stamp.fontSize);
    // A few rounds: an advance does not shrink exactly in proportion to the size.
    for (int round = 0; round < 4; ++round) {
        const QFontMetricsF metrics(font, device);
        const qreal width = metrics.horizontalAdvance(stamp.text);
        const qreal height = metrics.ascent() + metrics.descent();
        const qreal scale =
            std::min(width > 0 ? room.width() / width : 1, height > 0 ? room.height() / height : 1);
        if (scale >= 1)
            break;
        font.setPointSizeF(std::max(0.1, font.pointSizeF() * scale * 0.999));
    }
    return font;
}

void paintStamp(QPainter &painter, const StampPage &stamp, QPaintDevice *device) {
    const qreal width = stamp.size.width();
    const qreal height = stamp.size.height();
    // On a page narrower or lower than both margins, each margin gives up to a quarter of
    // it, so the stamp stays on its side of the page and clear of its edges.
    const qreal side = std::min<qreal>(stamp.margin, width / 4);
    const qreal edge = std::min<qreal>(stamp.margin, height / 4);
    const QFont font = fittedFont(stamp, QSizeF(width - 2 * side, height - 2 * edge), device);
    const QFontMetricsF metrics(font, device);
    const qreal textWidth = metrics.horizontalAdvance(stamp.text);

    qreal x = (width - textWidth) / 2;
    if (stamp.horizontal == StampPage::Horizontal::Left)
        x = side;
    else if (stamp.horizontal == StampPage::Horizontal::Right)
        x = width - side - textWidth;
    const qreal baseline = stamp.vertical == StampPage::Vertical::Top
                               ? edge + metrics.ascent()
                               : height - edge - metrics.descent();
    painter.setFont(font);
    painter.drawText(QPointF(x, baseline), stamp.text);
}

} // namespace

void writeStamps(const QList<StampPage> &stamps, const QString &pdfPath) {
    if (stamps.isEmpty())
        cannotWriteStamps(pdfPath, "there is no stamp to paint");
    QPdfWriter writer(pdfPath);
    // One device unit per point, so the request's numbers are the PDF's.
    writer.setResolution(72);
    writer.setCreator(QStringLiteral("Quiresmith"));
    writer.setPageLayout(layoutFor(stamps.front().size));

    QPainter painter;
    if (!painter.begin(&writer))
        cannotWriteStamps(pdfPath, "the PDF could not be started");
    for (qsizetype i = 0; i < stamps.size(); ++i) {
        if (i > 0) {
            // The size holds from the next page on.
            writer.setPageLayout(layoutFor(stamps.at(i).size));
            if (!writer.newPage())
                cannotWriteStamps(pdfPath, "a new page could not be started");
        }
        paintStamp(painter, stamps.at(i), &writer);
    }
    if (!painter.end())
        cannotWriteStamps(pdfPath, "the PDF could not be finished");
}

} // namespace qs::contents
