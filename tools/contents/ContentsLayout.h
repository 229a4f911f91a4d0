#pragma once

#include "ContentsInput.h"

#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <vector>

class QPaintDevice;

namespace qs::contents {

// A row that is a link: where it lies on its page (points, top-left origin) and the page
// it leads to (1-based, in the output before the contents pages go in).
struct LinkRow {
    QRectF rect;
    int target = 1;
};

// One entry's laid-out text, shared by the lines it has on one page or two.
struct EntryText {
    EntryText(const QString &title, const QFont &font, QPaintDevice *device)
        : layout(title, font, device) {}
    QTextLayout layout;
    QString label;
    bool topLevel = false;
};

// A line of an entry placed on a page: which line of the entry's text, where the text's
// origin goes, and, on the entry's last line, where the dot leaders and the label go.
struct PlacedLine {
    std::shared_ptr<const EntryText> text;
    int line = 0;
    QPointF origin;
    bool last = false;
    QRectF leaders; // empty when there is no room for dots
    QPointF labelAt;
};

struct ContentsPage {
    std::shared_ptr<const QTextLayout> heading; // the first page's, its origin the top margin
    std::vector<PlacedLine> lines;
    std::vector<LinkRow> links;
    bool padding = false; // the blank that makes the contents an even count
};

// The fonts and measures of the pages.
struct ContentsStyle {
    QFont body;
    QFont heading;
    QFont leader; // the dots: the body's font, spaced out
    qreal margin = 72;
    qreal lineHeight = 16;
    qreal indentStep = 18;
    qreal gap = 12;      // between the text, the leaders and the label
    qreal dotStep = 4.5; // from one leader dot to the next
};

// The style for a page of this size, measured on the device the pages are painted on.
ContentsStyle styleFor(const QSizeF &pageSize, QPaintDevice *device);

// The heading laid out in its font, wrapped within the margins, its lines from 0 down. A
// heading so long that it would fill more than half the page stops there.
std::shared_ptr<QTextLayout> headingLayout(const QString &title, const ContentsStyle &style,
                                           QPaintDevice *device, const QSizeF &pageSize);

// The height the heading's lines take.
qreal headingHeight(const QTextLayout &heading);

// The label an entry shows when the contents pages, contentsPages of them, stand after
// the output's first `at` pages.
QString printedLabel(const ContentsEntry &entry, int at, int contentsPages);

// With a page stamp, every page's stamp once the contents pages, contentsPages of them,
// stand after the output's first `at` pages. Throws std::runtime_error when the request's
// labels and the stamp plan disagree on the pages.
std::vector<std::optional<std::string>> pageStamps(const ContentsRequest &request,
                                                   int contentsPages, bool padded = false);

// What each entry prints: with a stamp, what the stamp prints on its page, else
// printedLabel.
std::vector<QString> printedLabels(const ContentsRequest &request, int contentsPages,
                                   bool padded = false);

// Lays the entries out as they print with that many contents pages: the heading on the
// first page, then each entry indented by its level and wrapped to the room left of its
// label, kept on one page when it fits one. An empty request gives one page with the
// heading alone.
// padded: the last of them is the blank that makes the contents an even count.
std::vector<ContentsPage> layOut(const ContentsRequest &request, const ContentsStyle &style,
                                 QPaintDevice *device, int contentsPages, bool padded = false);

// Lays out until the page count the labels assume is the page count there is. Page
// numbers only ever grow with more pages, so this settles within a few rounds; should
// it not, the pages are padded to the count the labels assume.
std::vector<ContentsPage> layOutSettled(const ContentsRequest &request, const ContentsStyle &style,
                                        QPaintDevice *device);

} // namespace qs::contents
