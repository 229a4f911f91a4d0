#pragma once

#include "core/book/Book.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace qs {

// The bound output as the bookmark tool describes it for a contents page
// (quiresmith-outline OUT --describe): its pages, the first page's size as shown, the
// page labels (one per page, none when it has no labels) and its bookmarks in order.
struct DescribedPdf {
    struct Bookmark {
        int depth = 0; // 0: the top level
        qint64 page = 1;
        QString title;
    };
    qint64 pages = 0;
    double width = 0;
    double height = 0;
    QStringList labels;
    QList<Bookmark> bookmarks;
};

// Reads the tool's description. Throws qs::Error saying what is wrong with it.
DescribedPdf parseDescription(const QString &text);

// The heading of the contents pages and the title of their bookmark: the book's, or
// "Contents" when it is blank.
QString contentsHeading(const ContentsOptions &options);

// Whether the contents print the entries' page labels rather than page numbers: never
// when the output has no labels; else as the options' numbers say, Auto choosing the
// labels only when every label listed (down to the depth) names one page of the output
// alone, the first contents page (i) counted, and is not blank. The pages keep their labels either
// way.
bool contentsPrintLabels(const DescribedPdf &pdf, const ContentsOptions &options);

// The request quiresmith-contents lays the pages out from: every bookmark down to the
// options' depth, with its page label when contentsPrintLabels says so (the bookmark
// tool keeps every page's label as it puts the contents pages in), else "n" for the
// page number the output shows once the contents pages are in, which
// quiresmith-contents works out from `at`, the pages before the contents. The page is
// the output's first page as shown, kept within what a PDF page can be. evenPages: the
// sources start on odd pages, so the contents fill an even number.
// stampPlan: the page stamp's plan, when the book has one: each entry then prints what the
// stamp prints on its page, so the request carries the plan and every page's label.
QByteArray contentsRequestText(const DescribedPdf &pdf, const ContentsOptions &options, qint64 at,
                               bool evenPages = false, const QString &stampPlan = QString());

} // namespace qs
