/*
 * Runs mutool twice on one page, first for plain text and then for structured text as XML, and
 * picks the page size and the line boxes out of that XML with regular expressions.
 */
#include "SeenPage.h"

#include <QProcess>
#include <QRegularExpression>

namespace {

QString mutoolDraw(const QString &format, const QString &pdf, const QString &page) {
    QProcess mutool;
    mutool.start("mutool", {"draw", "-F", format, "-o", "-", pdf, page});
    mutool.waitForFinished(120000);
    return QString::fromUtf8(mutool.readAllStandardOutput());
}

} // namespace

SeenPage seenPage(const QString &pdf, int page) {
    SeenPage seen;
    const QString number = QString::number(page);
    seen.text = mutoolDraw("txt", pdf, number).trimmed();
    const QString xml = mutoolDraw("stext", pdf, number);
    const QRegularExpressionMatch size =
        QRegularExpression("<page [^>]*width=\"([\\d.]+)\" height=\"([\\d.]+)\"").match(xml);
    // Without a match the captures are empty and convert to 0, which leaves a 0 by 0 page.
    seen.page = QSizeF(size.captured(1).toDouble(), size.captured(2).toDouble());
    auto lines = QRegularExpression("<line bbox=\"([-\\d.]+) ([-\\d.]+) ([-\\d.]+) ([-\\d.]+)\"")
                     .globalMatch(xml);
    while (lines.hasNext()) {
        const QRegularExpressionMatch m = lines.next();
        // Boxes 10 20 110 32 and 10 40 90 52 unite to the corners (10, 20) and (110, 52).
        seen.lines |= QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
    }
    return seen;
}
