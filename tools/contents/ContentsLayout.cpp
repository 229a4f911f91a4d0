#include "ContentsLayout.h"

#include <QFontMetricsF>
#include <QTextOption>

#include <algorithm>
#include <cmath>

namespace qs::contents {

namespace {

constexpr int kMostRounds = 8;

// Where the body of a page begins: below the heading on the first page.
qreal bodyTop(const ContentsStyle &style, const QTextLayout *heading) {
    if (!heading)
        return style.margin;
    return style.margin + headingHeight(*heading) + style.lineHeight;
}

// The widest label, but never more than a third of the line: a label longer than that
// (a page label may be any text) is drawn as it is and overlaps its leaders.
qreal labelColumn(const std::vector<QString> &labels, const QFont &font, QPaintDevice *device,
                  qreal lineWidth) {
    const QFontMetricsF metrics(font, device);
    qreal widest = 0;
    for (const QString &label : labels)
        widest = std::max(widest, metrics.horizontalAdvance(label));
    return std::min(widest, lineWidth / 3);
}

std::shared_ptr<EntryText> shaped(const ContentsEntry &entry, const QString &label,
                                  const ContentsStyle &style, QPaintDevice *device, qreal width) {
    QFont font = style.body;
    font.setBold(entry.level == 1);
    // Measured on the device the pages are painted on, so the widths are the printed ones.
    auto text = std::make_shared<EntryText>(entry.title, font, device);
    text->label = label;
    text->topLevel = entry.level == 1;
    QTextOption option;
    // A title of one long word still wraps; a right-to-left title keeps its direction
    // but starts at the same left edge as the others.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(entry.title.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    text->layout.setTextOption(option);
    text->layout.setCacheEnabled(true);
    text->layout.beginLayout();
    qreal y = 0;
    for (QTextLine line = text->layout.createLine(); line.isValid();
         line = text->layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += style.lineHeight;
    }
    text->layout.endLayout();
    return text;
}

} // namespace

std::shared_ptr<QTextLayout> headingLayout(const QString &title, const ContentsStyle &style,
                                           QPaintDevice *device, const QSizeF &pageSize) {
    auto layout = std::make_shared<QTextLayout>(title, style.heading, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(title.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    const QFontMetricsF metrics(style.heading, device);
    const qreal width = std::max(pageSize.width() - 2 * style.margin, qreal(1));
    const qreal room = std::max((pageSize.height() - 2 * style.margin) / 2, metrics.height());
    layout->beginLayout();
    qreal y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += metrics.lineSpacing();
        if (y + metrics.height() > room)
            break;
    }
    layout->endLayout();
    return layout;
}

qreal headingHeight(const QTextLayout &heading) {
    if (heading.lineCount() == 0)
        return QFontMetricsF(heading.font()).height();
    const QTextLine last = heading.lineAt(heading.lineCount() - 1);
    return last.y() + last.height();
}

ContentsStyle styleFor(const QSizeF &pageSize, QPaintDevice *device) {
    ContentsStyle style;
    const qreal shorter = std::min(pageSize.width(), pageSize.height());
    style.margin = std::clamp(shorter * 0.1, 36.0, 72.0);
    style.body = QFont("DejaVu Sans");
    style.body.setPointSizeF(std::clamp(shorter / 54.0, 7.0, 11.0));
    style.heading = style.body;
    style.heading.setPointSizeF(style.body.pointSizeF() * 1.8);
    style.heading.setBold(true);
    const QFontMetricsF body(style.body, device);
    style.lineHeight = std::ceil(body.lineSpacing() * 1.3);
    style.indentStep = body.horizontalAdvance(QStringLiteral("MMM")) * 0.6;
    style.gap = body.horizontalAdvance(QStringLiteral("M"));
    style.leader = style.body;
    style.leader.setLetterSpacing(QFont::AbsoluteSpacing, body.horizontalAdvance(QLatin1Char(' ')));
    // Measured over a long run, so rounding in one advance does not add up along a line.
    style.dotStep =
        QFontMetricsF(style.leader, device).horizontalAdvance(QString(100, QLatin1Char('.'))) / 100;
    return style;
}

std::vector<std::optional<std::string>> pageStamps(const ContentsRequest &request,
                                                   int contentsPages, bool padded) {
    // The contents pages count C-1, C-2, ... among labelled pages, as the bookmark tool
    // labels them when it puts them in.
    std::vector<std::string> labels = request.labels;
    if (!labels.empty()) {
        std::vector<std::string> own;
        for (int i = 1; i <= contentsPages; ++i)
            own.push_back("C-" + std::to_string(i));
        labels.insert(labels.begin() + std::min<std::size_t>(request.at, labels.size()),
                      own.begin(), own.end());
    }
    const std::vector<stamp::PageFacts> pages = stamp::planPages(
        *request.stamp, labels, request.at, contentsPages, request.title.toStdString(), padded);
    return stamp::stampTexts(request.stamp->settings, pages);
}

QString printedLabel(const ContentsEntry &entry, int at, int contentsPages) {
    if (entry.label)
        return *entry.label;
    return QString::number(qint64(entry.target) + (entry.target > at ? contentsPages : 0));
}

std::vector<QString> printedLabels(const ContentsRequest &request, int contentsPages, bool padded) {
    std::vector<std::optional<std::string>> stamps;
    if (request.stamp)
        stamps = pageStamps(request, contentsPages, padded);
    std::vector<QString> labels;
    labels.reserve(request.entries.size());
    for (const ContentsEntry &entry : request.entries) {
        const std::size_t page =
            std::size_t(entry.target) - 1 + (entry.target > request.at ? contentsPages : 0);
        // A page the stamp skips shows what it would without one.
        labels.push_back(page < stamps.size() && stamps[page]
                             ? QString::fromStdString(*stamps[page])
                             : printedLabel(entry, request.at, contentsPages));
    }
    return labels;
}

std::vector<ContentsPage> layOut(const ContentsRequest &request, const ContentsStyle &style,
                                 QPaintDevice *device, int contentsPages, bool padded) {
    const QSizeF size = request.pageSize;
    const qreal left = style.margin;
    const qreal right = size.width() - style.margin;
    const qreal bottom = size.height() - style.margin;
    const qreal lineWidth = right - left;

    const std::vector<QString> labels = printedLabels(request, contentsPages, padded);
    const qreal column = labelColumn(labels, style.body, device, lineWidth);

    std::vector<ContentsPage> pages(1);
    pages.front().heading = headingLayout(request.title, style, device, size);
    qreal y = bodyTop(style, pages.front().heading.get());
    const qreal fullPage = bottom - bodyTop(style, nullptr);
    const QFontMetricsF metrics(style.body, device);

    for (qsizetype i = 0; i < request.entries.size(); ++i) {
        const ContentsEntry &entry = request.entries.at(i);
        // Deep levels stop indenting at half the line, so every title keeps some room.
        const qreal indent = std::min((entry.level - 1) * style.indentStep, lineWidth / 2);
        const qreal textWidth =
            std::max(lineWidth - indent - column - 2 * style.gap, lineWidth / 4);
        const auto text = shaped(entry, labels.at(i), style, device, textWidth);
        const int lineCount = std::max(1, text->layout.lineCount());
        const qreal height = lineCount * style.lineHeight;
        if (y + height > bottom && height <= fullPage && !pages.back().lines.empty()) {
            pages.emplace_back();
            y = bodyTop(style, nullptr);
        }
        for (int l = 0; l < lineCount; ++l) {
            if (y + style.lineHeight > bottom && !pages.back().lines.empty()) {
                pages.emplace_back();
                y = bodyTop(style, nullptr);
            }
            PlacedLine placed;
            placed.text = text;
            placed.line = l;
            placed.last = l == lineCount - 1;
            // The layout places line l at l * lineHeight; the origin moves it to y.
            placed.origin = QPointF(left + indent, y - l * style.lineHeight);
            const qreal baseline = y + metrics.ascent();
            if (placed.last) {
                const qreal labelWidth = metrics.horizontalAdvance(text->label);
                placed.labelAt = QPointF(right - labelWidth, baseline);
                const QTextLine line =
                    text->layout.lineCount() > 0 ? text->layout.lineAt(l) : QTextLine();
                const qreal textEnd =
                    left + indent + (line.isValid() ? line.naturalTextWidth() : 0) + style.gap;
                const qreal leadersEnd = right - std::max(labelWidth, column) - style.gap;
                // The dots stand on a grid counted from the right, so the leaders of all
                // entries line up.
                const qreal dots = std::floor((leadersEnd - textEnd) / style.dotStep);
                if (dots >= 2)
                    placed.leaders = QRectF(leadersEnd - dots * style.dotStep, y,
                                            dots * style.dotStep, style.lineHeight);
            }
            pages.back().lines.push_back(placed);
            pages.back().links.push_back(
                {QRectF(left + indent, y, right - left - indent, style.lineHeight), entry.target});
            y += style.lineHeight;
        }
    }
    return pages;
}

std::vector<ContentsPage> layOutSettled(const ContentsRequest &request, const ContentsStyle &style,
                                        QPaintDevice *device) {
    // The pages the contents take in the output: with even pages, a blank one may follow.
    const auto total = [&request](int laidOut) {
        return request.evenPages && laidOut % 2 == 1 ? laidOut + 1 : laidOut;
    };
    const auto padded = [&total](std::vector<ContentsPage> pages, int assumed) {
        while (int(pages.size()) < total(assumed))
            pages.emplace_back();
        pages.back().padding = total(assumed) > assumed;
        return pages;
    };
    const auto laidOutFor = [&](int assumed) {
        return layOut(request, style, device, total(assumed), total(assumed) > assumed);
    };
    int assumed = 1;
    std::vector<ContentsPage> pages;
    for (int round = 0; round < kMostRounds; ++round) {
        pages = laidOutFor(assumed);
        if (int(pages.size()) == assumed)
            return padded(pages, assumed);
        if (int(pages.size()) < assumed && round > 0)
            break;
        assumed = int(pages.size());
    }
    // The count went back and forth: take the larger and fill up with empty pages, so
    // every printed number is right.
    assumed = std::max(assumed, int(pages.size()));
    pages = laidOutFor(assumed);
    return padded(pages, assumed);
}

} // namespace qs::contents
