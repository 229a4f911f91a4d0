#pragma once

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>

namespace qs::contents {

// One stamp to paint: a page of the visible size of the output page it goes on (points,
// as the reader sees the page, its rotation applied), holding the text alone, in the
// font size given, margin points in from the edges named.
struct StampPage {
    enum class Vertical { Top, Bottom };
    enum class Horizontal { Left, Center, Right };
    QSizeF size;
    double fontSize = 10;
    double margin = 24;
    Vertical vertical = Vertical::Bottom;
    Horizontal horizontal = Horizontal::Center;
    QString text;
};

// Reads a stamp request: UTF-8 lines of tab-separated fields,
//   quiresmith-stamps 1                      the first line
//   page <width> <height> <font size> <margin> <top|bottom> <left|center|right> <text>
// one page line per page to paint, in order, at least one. The text is the line's rest
// after the seventh tab, so it holds no tab or line break. Throws std::runtime_error
// naming the line at fault.
QList<StampPage> parseStampRequest(const QByteArray &bytes);

} // namespace qs::contents
