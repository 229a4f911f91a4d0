#pragma once

#include "Bookmark.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

namespace qs::outline {

// The top of a page's crop box (its media box when it has none), in user space.
double cropBoxTop(QPDFObjectHandle page);

// Where a destination lands: a page of this document and the view there.
struct Target {
    int pageIndex = 0; // 0-based
    View view;
};

// Resolves the destinations of outline items: explicit arrays, names through the
// /Names /Dests tree (read whole, so an unsorted tree works too) and through the old
// catalog /Dests dictionary, values that are dictionaries with /D, /A GoTo actions,
// and integer page numbers.
class Destinations {
public:
    explicit Destinations(QPDF &pdf);

    // The item's target; none when it has none or it leads outside this document.
    std::optional<Target> ofItem(QPDFObjectHandle item);

    // The explicit array a destination (an array, a name, a string, a dictionary with /D)
    // stands for; null when it stands for none.
    QPDFObjectHandle explicitArray(QPDFObjectHandle destination);

private:
    std::optional<Target> resolve(QPDFObjectHandle destination);
    std::optional<Target> fromArray(QPDFObjectHandle array);
    QPDFObjectHandle named(const std::string &name);
    QPDFObjectHandle oldStyle(const std::string &name);
    double pageTop(int index);

    QPDF &m_pdf;
    std::vector<QPDFObjectHandle> m_pages;
    std::map<QPDFObjGen, int> m_pageIndex;
    std::vector<std::optional<double>> m_pageTops;
    std::optional<std::map<std::string, QPDFObjectHandle>> m_nameTree; // read when first needed
};

} // namespace qs::outline
