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

// The stamp's font, set smaller where the text would not fit across the room.
QFont fittedFont(const StampPage &stamp, qreal room, QPaintDevice *device) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(stamp.fontSize);
    // A few rounds: an advance does not shrink exactly in proportion to the size.
    for (int round = 0; round < 4; ++round) {
        const qreal width = QFontMetricsF(font, device).horizontalAdvance(stamp.text);
        if (width <= room || width <= 0)
            break;
        font.setPointSizeF(std::max(0.1, font.pointSizeF() * room / width * 0.999));
    }
    return font;
}

void paintStamp(QPainter &painter, const StampPage &stamp, QPaintDevice *device) {
    const qreal width = stamp.size.width();
    const qreal height = stamp.size.height();
    // On a page narrower than both margins, each margin gives up to a quarter of it.
    const qreal side = std::min<qreal>(stamp.margin, width / 4);
    const QFont font = fittedFont(stamp, width - 2 * side, device);
    const QFontMetricsF metrics(font, device);
    const qreal textWidth = metrics.horizontalAdvance(stamp.text);
    const qreal textHeight = metrics.ascent() + metrics.descent();
    const qreal edge = std::clamp<qreal>(height - textHeight, 0, stamp.margin);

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
