#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace qs {

// How a page meets the book's page size: it is scaled and centred on a page of that size,
// its content kept as it is drawn (text and vectors).
enum class PageFit {
    Shrink, // only pages larger than the size are made smaller
    Fit,    // every page as large as fits, smaller ones scaled up too
    Fill    // every page covers the size, its edges cut where the shapes differ
};

// One page size for every page of the book, each page keeping its orientation.
struct BookPageSize {
    // As the user names it: a4, letter, legal, a3, a5, first (the book's first page), or
    // WIDTHxHEIGHT with a unit, mm, in or pt ("210x297mm"); empty: every page keeps its
    // own size.
    QString size;
    PageFit fit = PageFit::Shrink;

    bool enabled() const { return !size.isEmpty(); }
    bool operator==(const BookPageSize &) const = default;
};

// A page size read from its name: the book's first page's, or a size in points with the
// shorter side first (the orientation is each page's own). error says what is wrong.
struct PageSizeValue {
    bool first = false;
    double shorter = 0;
    double longer = 0;
    QString error;
};

// The sides a page size may have, in points: one inch to 200 inches, as PDF allows.
inline constexpr double kSmallestPageSide = 72;
inline constexpr double kLargestPageSide = 14400;

PageSizeValue parsePageSize(const QString &text);

// The names the size takes besides WIDTHxHEIGHT, and the fits' names.
QStringList pageSizeNames();
QString pageFitName(PageFit fit);
std::optional<PageFit> pageFitNamed(const QString &name);

// The size as the book keeps it: trimmed, in lower case.
QString pageSizeText(const QString &typed);

} // namespace qs
