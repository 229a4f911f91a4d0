/*
 * Reads a stamp request into a list of StampPage, in the order of its lines. parseStampRequest
 * checks the first line and the shape of each later one, pageOf turns the fields into a page, and
 * stampNumber holds the numbers to their ranges. The first fault throws, so a caller gets the
 * whole list or nothing.
 */
#include "StampRequest.h"

#include <QStringList>

#include <cmath>
#include <stdexcept>

namespace qs::contents {

namespace {

const QString kStampFirstLine = QStringLiteral("quiresmith-stamps 1");
// Far beyond any bound book, so a hostile request cannot make us paint for ever.
constexpr qsizetype kMostStampPages = 1000000;

[[noreturn]] void refuseStampLine(qsizetype line, const QString &why) {
    throw std::runtime_error(
        QString("line %1 of the stamp request: %2").arg(line).arg(why).toStdString());
}

double stampNumber(const QString &text, qsizetype line, double least, double most,
                   const char *what) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value < least || value > most)
        refuseStampLine(line, QString("\"%1\" is not a %2 from %3 to %4 points")
                                  .arg(text, QString::fromLatin1(what))
                                  .arg(least)
                                  .arg(most));
    return value;
}

// Needs all eight fields, the keyword "page" at 0 included; the caller has checked the count.
StampPage pageOf(const QStringList &fields, qsizetype line) {
    StampPage page;
    // The PDF's page limits: 3 to 14400 points.
    page.size = QSizeF(stampNumber(fields.at(1), line, 3, 14400, "page length"),
                       stampNumber(fields.at(2), line, 3, 14400, "page length"));
    page.fontSize = stampNumber(fields.at(3), line, 0.5, 1000, "font size");
    page.margin = stampNumber(fields.at(4), line, 0, 14400, "margin");
    // Bottom is StampPage's default, so it is only checked for here, as center is below.
    if (fields.at(5) == "top")
        page.vertical = StampPage::Vertical::Top;
    else if (fields.at(5) != "bottom")
        refuseStampLine(line, "\"" + fields.at(5) + "\" is neither top nor bottom");
    if (fields.at(6) == "left")
        page.horizontal = StampPage::Horizontal::Left;
    else if (fields.at(6) == "right")
        page.horizontal = StampPage::Horizontal::Right;
    else if (fields.at(6) != "center")
        refuseStampLine(line, "\"" + fields.at(6) + "\" is not left, center or right");
    page.text = fields.at(7);
    return page;
}

} // namespace

QList<StampPage> parseStampRequest(const QByteArray &bytes) {
    QList<StampPage> pages;
    // Empty parts are kept, so i + 1 is the true line number even after blank lines.
    const QStringList lines = QString::fromUtf8(bytes).split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString text = lines.at(i);
        if (text.endsWith('\r'))
            text.chop(1);
        const qsizetype n = i + 1;
        if (i == 0) {
            if (text != kStampFirstLine)
                refuseStampLine(n, "not a stamp request (the first line is not \"" +
                                       kStampFirstLine + "\")");
            continue;
        }
        if (text.isEmpty())
            continue;
        const QStringList fields = text.split('\t');
        // An empty text still counts as a field, but a tab inside the text makes a ninth and the
        // line is refused.
        if (fields.at(0) != "page" || fields.size() != 8)
            refuseStampLine(n, "\"" + fields.at(0) + "\" with " +
                                   QString::number(fields.size() - 1) +
                                   " fields is not a line a stamp request has");
        // Tested before the append, so a list of exactly kMostStampPages is still accepted.
        if (pages.size() == kMostStampPages)
            refuseStampLine(n, "more pages than a document can have");
        pages.append(pageOf(fields, n));
    }
    if (pages.isEmpty())
        throw std::runtime_error("the stamp request has no pages");
    return pages;
}

} // namespace qs::contents
