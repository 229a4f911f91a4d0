#pragma once

#include <QByteArray>
#include <QDebug>
#include <QList>
#include <QString>

// Small, valid PDF files for tests: every page has its own width, so the order of
// pages in a bound result can be read back, and an optional nested outline.
namespace minipdf {

struct Bookmark {
    QString title;
    int page = 1; // 1-based
    QList<Bookmark> children;
};

// A link annotation on a page to another page of the same document, both 1-based.
struct Link {
    int onPage = 1;
    int toPage = 1;
};

// A document whose page i (0-based) is widths[i] points wide, with page labels when
// given: the entries of the /Nums array, as "0 << /S /D >> 3 << /S /r >>".
QByteArray document(const QList<int> &widths, const QList<Bookmark> &outline = {},
                    const QList<Link> &links = {}, const QByteArray &pageLabels = {});

// Page trees that readers take apart differently, each page again as wide as given.
// Every one claims /Count 3 unless told otherwise.
enum class OddTree {
    SharedPage,        // /Kids [201 202 201]: the first page listed twice
    DirectPage,        // /Kids [201 202 <<203>>]: pdftk drops the page written in place
    PageWithKids,      // /Kids [201 P] where P, 209 wide, is typed /Page and has /Kids
                       // [203 204]: qpdf and pdftk find 201 203 204, mutool loads 201 P
    PageWithEmptyKids, // /Kids [201 202 203], 202 with /Kids []: qpdf and pdftk find
                       // 201 203, mutool 201 202 203
};
QByteArray oddTree(OddTree kind, int claimedCount = 3);

// Writes document() to path; fails the process if it cannot.
void write(const QString &path, const QList<int> &widths, const QList<Bookmark> &outline = {},
           const QList<Link> &links = {});

// Per page of a PDF file, the 1-based pages its link annotations lead to, in order
// (0 for a link without a target or with one that is no page), read with qpdf.
QList<QList<int>> linkTargets(const QString &path);

// The page widths of a PDF file in page order, read with mutool; empty if unreadable.
QList<int> pageWidths(const QString &path);

// The number of pages qpdf finds by walking the page tree; -1 if unreadable.
int qpdfPageCount(const QString &path);

// One outline item as read back: depth (0 = top level), title, 1-based target page
// (0 when it has none).
struct OutlineEntry {
    int depth = 0;
    QString title;
    int page = 0;
    bool operator==(const OutlineEntry &) const = default;
};

// The outline of a PDF file in document order, read with qpdf.
QList<OutlineEntry> outline(const QString &path);

// The catalog's /PageMode ("/UseOutlines", "/UseNone", ...), read with mutool;
// empty when it has none.
QString pageMode(const QString &path);

inline QDebug operator<<(QDebug debug, const OutlineEntry &e) {
    return debug << e.depth << e.title << e.page;
}

} // namespace minipdf
