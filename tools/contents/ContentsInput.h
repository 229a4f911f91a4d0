#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

#include "Stamp.h"

#include <optional>
#include <string>
#include <vector>

namespace qs::contents {

// One line of the contents before layout: the bookmark's title and level (1 is the top),
// the page it lands on in the output as it is before the contents pages go in (1-based),
// and the label to print; no label means the page number the output shows once the
// contents pages are in.
struct ContentsEntry {
    int level = 1;
    int target = 1;
    std::optional<QString> label;
    QString title;
};

// What the contents pages are made from: the page size (points, as the output's first
// page shows), the heading, after how many of the output's pages the contents pages go
// (0: at the front), whether the contents fill an even number of pages (a blank last
// page where they would end on a right-hand one, so the next page starts on the right), and
// the entries in outline order.
struct ContentsRequest {
    QSizeF pageSize;
    QString title;
    int at = 0;
    bool evenPages = false;
    QList<ContentsEntry> entries;
    // With a page stamp, each entry prints what the stamp prints on its page: the plan,
    // and the label of every page before the contents go in (none when it has none).
    std::optional<stamp::StampPlan> stamp;
    std::vector<std::string> labels;
};

// Reads the request file: UTF-8 lines of tab-separated fields,
//   size <width> <height>
//   title <text>
//   at <pages before the contents>
//   even                  (optional: an even number of pages)
//   entry <level> <target> n|l<label> <title>
//   stamp <path of the stamp plan>   (optional: the entries print the stamp's text)
//   label <text>                     (with a stamp: each page's label, in page order)
// ("n" prints the page number; "l" is followed by the label). Reads the stamp plan the
// request names. Throws std::runtime_error naming the line at fault.
ContentsRequest parseRequest(const QByteArray &bytes);

} // namespace qs::contents
