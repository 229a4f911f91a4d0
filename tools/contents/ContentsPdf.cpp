/*
 * Turns a contents request into a PDF and a text list of its link rectangles. The writer comes
 * first, because styleFor and layOutSettled measure on it; the finished pages are then painted in
 * order, and linksText reads the same pages, so the links match what was painted. The links are
 * written only once the PDF has been ended, and a failure at any step throws with the path
 * concerned.
 */
#include "ContentsPdf.h"

#include "ContentsLayout.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <stdexcept>

namespace qs::contents {

namespace {

[[noreturn]] void cannotWrite(const QString &path, const QString &why) {
    throw std::runtime_error(("cannot write \"" + path + "\": " + why).toStdString());
}

void paintPage(QPainter &painter, const ContentsPage &page, const ContentsStyle &style) {
    if (page.heading)
        page.heading->draw(&painter, QPointF(style.margin, style.margin));
    // Measured on the painter's own device, so the advance used to place the dots is the one they
    // are painted with.
    const QFontMetricsF leaderMetrics(style.leader, painter.device());
    for (const PlacedLine &placed : page.lines) {
        const QTextLine line = placed.text->layout.lineAt(placed.line);
        if (line.isValid())
            line.draw(&painter, placed.origin);
        // An entry may wrap over several lines; its leaders and label go on the last alone.
        if (!placed.last)
            continue;
        QFont labelFont = style.body;
        labelFont.setBold(placed.text->topLevel);
        const qreal baseline = placed.labelAt.y();
        if (!placed.leaders.isEmpty()) {
            // One run of dots per leader, so a viewer selects it as one word; set flush
            // right, so the leaders of all entries end in one column.
            painter.setFont(style.leader);
            // With a dotStep of 4.5, leaders 92 wide give 20.4, so 20 dots, and 93 wide give 20.7,
            // so 21.
            const QString dots(qRound(placed.leaders.width() / style.dotStep), QLatin1Char('.'));
            painter.drawText(
                QPointF(placed.leaders.right() - leaderMetrics.horizontalAdvance(dots), baseline),
                dots);
        }
        painter.setFont(style.body);
        painter.drawText(placed.labelAt, placed.text->label);
    }
}

// Page indexes count from 0, while a link's target is written as it stands, from 1. On a page 842
// high, a row from 100 to 116 down is written with bottom 726 and top 742.
QByteArray linksText(const std::vector<ContentsPage> &pages, qreal pageHeight) {
    QByteArray text = "pages\t" + QByteArray::number(qulonglong(pages.size())) + "\n";
    for (std::size_t p = 0; p < pages.size(); ++p) {
        if (pages[p].padding)
            text += "blank\t" + QByteArray::number(qulonglong(p)) + "\n";
        for (const LinkRow &link : pages[p].links) {
            // PDF counts y upwards from the bottom.
            text += "link\t" + QByteArray::number(qulonglong(p)) + "\t" +
                    QByteArray::number(link.rect.left(), 'f', 2) + "\t" +
                    QByteArray::number(pageHeight - link.rect.bottom(), 'f', 2) + "\t" +
                    QByteArray::number(link.rect.right(), 'f', 2) + "\t" +
                    QByteArray::number(pageHeight - link.rect.top(), 'f', 2) + "\t" +
                    QByteArray::number(link.target) + "\n";
        }
    }
    return text;
}

} // namespace

int writeContents(const ContentsRequest &request, const QString &pdfPath,
                  const QString &linksPath) {
    QPdfWriter writer(pdfPath);
    // One device unit per point, so the layout's numbers are the PDF's.
    writer.setResolution(72);
    // Set before the painter begins, since that starts the first page.
    writer.setPageLayout(QPageLayout(QPageSize(request.pageSize, QPageSize::Point),
                                     QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setCreator(QStringLiteral("Quiresmith"));
    writer.setTitle(request.title);

    const ContentsStyle style = styleFor(request.pageSize, &writer);
    const std::vector<ContentsPage> pages = layOutSettled(request, style, &writer);

    QPainter painter;
    if (!painter.begin(&writer))
        cannotWrite(pdfPath, "the PDF could not be started");
    for (std::size_t p = 0; p < pages.size(); ++p) {
        // begin() has already opened the first page, so a new one is asked for only from the
        // second on.
        if (p > 0 && !writer.newPage())
            cannotWrite(pdfPath, "a new page could not be started");
        paintPage(painter, pages[p], style);
    }
    if (!painter.end())
        cannotWrite(pdfPath, "the PDF could not be finished");

    QSaveFile links(linksPath);
    const QByteArray text = linksText(pages, request.pageSize.height());
    // QSaveFile replaces linksPath only on commit, so a failed or short write leaves an earlier
    // file there untouched.
    if (!links.open(QIODevice::WriteOnly) || links.write(text) != text.size() || !links.commit())
        cannotWrite(linksPath, links.errorString());
    return int(pages.size());
}

} // namespace qs::contents
