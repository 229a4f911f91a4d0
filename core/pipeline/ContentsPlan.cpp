/*
 * Reads the bookmark tool's tab-separated description of a PDF into a DescribedPdf, and writes
 * from it the request that the contents pages are laid out from. parseDescription checks the page
 * count, the label count and the bookmarks' pages; the code that later looks up a label by a
 * bookmark's page relies on those checks. Labels or page numbers are chosen once for the whole
 * contents, not entry by entry. Titles and labels pass through oneLine on their way into the
 * request.
 */
#include "core/pipeline/ContentsPlan.h"

#include "core/platform/Error.h"
#include "core/platform/LineSplit.h"

#include <QHash>

#include <algorithm>

namespace qs {

namespace {

// Blanks in place of what would break a line of the request.
QString oneLine(const QString &text) {
    return singleLine(text);
}

[[noreturn]] void refuse(qsizetype line, const QString &why) {
    throw Error(QString("The bookmark tool's description of the output is not understood "
                        "(line %1: %2).")
                    .arg(line)
                    .arg(why));
}

qint64 wholeNumber(const QString &text, qsizetype line, qint64 least) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok || value < least)
        refuse(line, "\"" + text + "\" is not a whole number");
    return value;
}

double pageLength(double points) {
    // One inch to the 200 inches a PDF page can have; a box that cannot be read is A4.
    if (!(points > 0))
        return 595.28;
    return std::clamp(points, 72.0, 14400.0);
}

// A label in the contents helps a reader only if it leads to one page: sources that
// each count from 1 would send every entry to "1". Blank labels lead nowhere either.
bool labelsAreUnique(const DescribedPdf &pdf, const ContentsOptions &options) {
    // Labels are counted in the form that would be printed, so two that differ only in what
    // oneLine replaces count as the same.
    QHash<QString, int> pagesLabelled;
    for (const QString &label : pdf.labels)
        ++pagesLabelled[oneLine(label)];
    // The contents pages themselves count C-1, C-2, ... (quiresmith-outline --contents);
    // the first is sure to be there.
    ++pagesLabelled[QStringLiteral("C-1")];
    // Only the bookmarks that will be listed are tested, but against the counts of all pages: a
    // label shared with a page that has no bookmark still leads to two places.
    for (const DescribedPdf::Bookmark &bookmark : pdf.bookmarks) {
        if (bookmark.depth >= options.depth)
            continue;
        const QString label = oneLine(pdf.labels.at(bookmark.page - 1));
        if (label.trimmed().isEmpty() || pagesLabelled.value(label) > 1)
            return false;
    }
    return true;
}

} // namespace

bool contentsPrintLabels(const DescribedPdf &pdf, const ContentsOptions &options) {
    // Comes before the options' choice, since even Labels cannot print what the output lacks, and
    // the lookups by page need a label for each page.
    if (pdf.labels.isEmpty())
        return false;
    switch (options.numbers) {
    case ContentsNumbers::Labels:
        return true;
    case ContentsNumbers::Pages:
        return false;
    case ContentsNumbers::Auto:
        break;
    }
    return labelsAreUnique(pdf, options);
}

DescribedPdf parseDescription(const QString &text) {
    DescribedPdf pdf;
    const QStringList lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty())
            continue;
        const QStringList f = line.split('\t');
        // Counted from 1 with blank lines included, so that an error names the line as it stands
        // in the tool's text.
        const qsizetype n = i + 1;
        if (f.at(0) == "pages" && f.size() == 2) {
            pdf.pages = wholeNumber(f.at(1), n, 1);
        } else if (f.at(0) == "size" && f.size() == 3) {
            pdf.width = f.at(1).toDouble();
            pdf.height = f.at(2).toDouble();
        } else if (f.at(0) == "label" && f.size() == 2) {
            pdf.labels.append(f.at(1));
        } else if (f.at(0) == "entry" && f.size() == 4) {
            const qint64 depth = wholeNumber(f.at(1), n, 0);
            // Capped before the cast: a depth too big for an int could otherwise turn negative and
            // pass as a top-level bookmark.
            pdf.bookmarks.append(
                {int(std::min<qint64>(depth, 1000000)), wholeNumber(f.at(2), n, 1), f.at(3)});
        } else {
            refuse(n, "an unknown line");
        }
    }
    // These checks wait for the whole text, because the lines are accepted in whatever order they
    // come and the page count may follow the labels and entries.
    if (pdf.pages < 1)
        refuse(lines.size(), "no page count");
    if (!pdf.labels.isEmpty() && pdf.labels.size() != pdf.pages)
        refuse(lines.size(), "a label count other than the page count");
    for (const DescribedPdf::Bookmark &bookmark : pdf.bookmarks)
        if (bookmark.page > pdf.pages)
            refuse(lines.size(), "a bookmark beyond the last page");
    return pdf;
}

QString contentsHeading(const ContentsOptions &options) {
    const QString title = oneLine(options.title).trimmed();
    return title.isEmpty() ? ContentsOptions::defaultTitle() : title;
}

QByteArray contentsRequestText(const DescribedPdf &pdf, const ContentsOptions &options, qint64 at,
                               bool evenPages, const QString &stampPlan) {
    QString text = "size\t" + QString::number(pageLength(pdf.width)) + "\t" +
                   QString::number(pageLength(pdf.height)) + "\ntitle\t" +
                   contentsHeading(options) + "\nat\t" +
                   QString::number(std::clamp<qint64>(at, 0, pdf.pages)) + "\n";
    if (evenPages)
        text += "even\n";
    if (!stampPlan.isEmpty()) {
        text += "stamp\t" + stampPlan + "\n";
        for (const QString &label : pdf.labels)
            text += "label\t" + oneLine(label) + "\n";
    }
    const bool labels = contentsPrintLabels(pdf, options);
    for (const DescribedPdf::Bookmark &bookmark : pdf.bookmarks) {
        // Depths count from 0, so an options' depth of 2 keeps the bookmarks at 0 and 1.
        if (bookmark.depth >= options.depth)
            continue;
        // The leading letter tells the two kinds apart whatever the label says: a page labelled
        // "n" is sent as "ln", while a bare "n" asks for the page number.
        const QString label =
            labels ? "l" + oneLine(pdf.labels.at(bookmark.page - 1)) : QString("n");
        // The request counts levels from 1, so a top-level bookmark of depth 0 is written as 1.
        text += "entry\t" + QString::number(bookmark.depth + 1) + "\t" +
                QString::number(bookmark.page) + "\t" + label + "\t" + oneLine(bookmark.title) +
                "\n";
    }
    return text.toUtf8();
}

} // namespace qs
