#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace qs::outline {

// How a reader shows the target page, as in a PDF destination array.
enum class ViewKind { XYZ, Fit, FitH, FitV, FitR, FitB, FitBH, FitBV };

// Where a bookmark lands on its page. Vertical positions are distances below the top of
// the page's crop box, so a text line "y0" means "top of the page" on any page size.
// An empty value means "keep the reader's current value", as a PDF null does.
struct View {
    ViewKind kind = ViewKind::XYZ;
    std::optional<double> left;
    std::optional<double> top;
    std::optional<double> zoom;
    std::optional<double> right;  // FitR only
    std::optional<double> bottom; // FitR only, below the top like `top`

    bool operator==(const View &) const = default;
};

// One bookmark, as one line of the outline text file holds it.
struct Entry {
    int depth = 0; // 0 = top level
    int page = 1;  // 1-based
    View view;
    bool open = false; // children shown; meaningful only for an item with children
    bool bold = false;
    bool italic = false;
    std::optional<std::array<std::uint8_t, 3>> colour; // RGB; none = the reader's default
    std::string title;                                 // UTF-8

    bool operator==(const Entry &) const = default;
};

} // namespace qs::outline
