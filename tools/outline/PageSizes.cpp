#include "PageSizes.h"

#include "ContentNesting.h"
#include "PageMoves.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <set>

namespace qs::outline {

namespace {

struct Box {
    double llx = 0, lly = 0, urx = 0, ury = 0;
    double width() const { return urx - llx; }
    double height() const { return ury - lly; }
};

std::optional<Box> boxFrom(QPDFObjectHandle array) {
    if (!array.isArray() || array.getArrayNItems() != 4)
        return std::nullopt;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        QPDFObjectHandle item = array.getArrayItem(i);
        if (!item.isNumber())
            return std::nullopt;
        v[i] = item.getNumericValue();
    }
    return Box{.llx = std::min(v[0], v[2]),
               .lly = std::min(v[1], v[3]),
               .urx = std::max(v[0], v[2]),
               .ury = std::max(v[1], v[3])};
}

// Its media box; Letter where it has none, as readers assume.
Box mediaBox(QPDFPageObjectHelper &page) {
    return boxFrom(page.getAttribute("/MediaBox", false)).value_or(Box{0, 0, 612, 792});
}

// What a reader shows of the page: its crop box within its media box; none where
// nothing is left.
std::optional<Box> visibleBox(QPDFPageObjectHelper &page) {
    const Box media = mediaBox(page);
    Box seen = boxFrom(page.getAttribute("/CropBox", false)).value_or(media);
    seen = {.llx = std::max(seen.llx, media.llx),
            .lly = std::max(seen.lly, media.lly),
            .urx = std::min(seen.urx, media.urx),
            .ury = std::min(seen.ury, media.ury)};
    // A box of no size, or of numbers past any page's, is left as it is.
    if (!(seen.width() >= 1 && seen.height() >= 1) || !std::isfinite(seen.width()) ||
        !std::isfinite(seen.height()))
        return std::nullopt;
    return seen;
}

// The unit a page's boxes are measured in, in points.
double userUnit(QPDFPageObjectHelper &page) {
    QPDFObjectHandle unit = page.getObjectHandle().getKey("/UserUnit");
    const double value = unit.isNumber() ? unit.getNumericValue() : 1;
    return value > 0 ? value : 1;
}

QPDFObjectHandle boxArray(const Box &box) {
    return QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
        QPDFObjectHandle::newReal(box.llx, 4, true), QPDFObjectHandle::newReal(box.lly, 4, true),
        QPDFObjectHandle::newReal(box.urx, 4, true), QPDFObjectHandle::newReal(box.ury, 4, true)});
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", value);
    return text;
}

std::string timesOver(const std::string &piece, long long times) {
    std::string text;
    for (long long i = 0; i < times; ++i)
        text += piece;
    return text;
}

// The page's new size (target sides in its orientation) and the move onto it.
struct Resize {
    Box page;
    PageMove move;
};

Resize resizeFor(const Box &seen, double shorter, double longer, PageSizePlan::Fit fit) {
    // A page wider than high takes the size on its side.
    const bool across = seen.width() > seen.height();
    const double width = across ? longer : shorter;
    const double height = across ? shorter : longer;
    const double fits = std::min(width / seen.width(), height / seen.height());
    double scale = fits;
    if (fit == PageSizePlan::Fit::Shrink)
        scale = std::min(fits, 1.0);
    else if (fit == PageSizePlan::Fit::Fill)
        scale = std::max(width / seen.width(), height / seen.height());
    const PageMove move{.scale = scale,
                        .dx = (width - scale * seen.width()) / 2 - scale * seen.llx,
                        .dy = (height - scale * seen.height()) / 2 - scale * seen.lly};
    return {.page = Box{0, 0, width, height}, .move = move};
}

// Whether the page is the new size already, shown whole: nothing of it need change.
bool alreadySized(QPDFPageObjectHelper &page, const Box &seen, const Resize &resize) {
    const auto near = [](double a, double b) {
        return std::abs(a - b) < 0.01;
    };
    const Box media = mediaBox(page);
    return near(resize.move.scale, 1) && near(resize.move.dx, 0) && near(resize.move.dy, 0) &&
           near(seen.llx, media.llx) && near(seen.lly, media.lly) && near(seen.urx, media.urx) &&
           near(seen.ury, media.ury);
}

// The content drawn through the move and clipped to what was seen: one q more than its
// stray Qs can pop before it, and after it what closes whatever it leaves open.
void wrapContent(QPDFObjectHandle page, const Box &seen, const PageMove &move,
                 const ContentNesting &nesting, NewObjects &numbers, StandInStreams &standIns,
                 std::vector<QPDFObjectHandle> &made) {
    QPDFObjectHandle own = page.getKey("/Contents");
    if (own.isNull())
        return;
    const long long opened = 1 - nesting.lowest;
    const std::string before = timesOver("q\n", opened) + number(move.scale) + " 0 0 " +
                               number(move.scale) + " " + number(move.dx) + " " + number(move.dy) +
                               " cm " + number(seen.llx) + " " + number(seen.lly) + " " +
                               number(seen.width()) + " " + number(seen.height()) + " re W n\n";
    const std::string after =
        std::string("\n") + (nesting.unclosed.empty() ? "" : nesting.unclosed + "\n") +
        (nesting.inText ? "ET\n" : "") + timesOver("Q\n", opened + nesting.depth);
    std::vector<QPDFObjectHandle> streams{
        standIns.add(numbers, QPDFObjectHandle::newDictionary(), before)};
    if (own.isArray()) {
        for (const QPDFObjectHandle &item : own.aitems())
            streams.push_back(item);
    } else {
        streams.push_back(own);
    }
    streams.push_back(standIns.add(numbers, QPDFObjectHandle::newDictionary(), after));
    made.push_back(streams.front());
    made.push_back(streams.back());
    page.replaceKey("/Contents", QPDFObjectHandle::newArray(streams));
}

// The printer's boxes moved with the content, kept on the new page.
void moveOtherBoxes(QPDFObjectHandle page, const Box &newPage, const PageMove &move) {
    for (const char *key : {"/BleedBox", "/TrimBox", "/ArtBox"}) {
        const std::optional<Box> box = boxFrom(page.getKey(key));
        if (!box)
            continue;
        const Box moved{.llx = std::max(newPage.llx, move.x(box->llx)),
                        .lly = std::max(newPage.lly, move.y(box->lly)),
                        .urx = std::min(newPage.urx, move.x(box->urx)),
                        .ury = std::min(newPage.ury, move.y(box->ury))};
        if (moved.width() > 0 && moved.height() > 0)
            page.replaceKey(key, boxArray(moved));
        else
            page.removeKey(key);
    }
}

void moveAnnotations(QPDFObjectHandle page, const PageMove &move, std::set<QPDFObjGen> &moved,
                     std::vector<QPDFObjectHandle> &changed) {
    QPDFObjectHandle annots = page.getKey("/Annots");
    if (!annots.isArray())
        return;
    for (QPDFObjectHandle annotation : annots.aitems()) {
        if (!annotation.isDictionary())
            continue;
        // An annotation two pages list moves once.
        if (annotation.isIndirect() && !moved.insert(annotation.getObjGen()).second)
            continue;
        if (moveAnnotation(annotation, move) && annotation.isIndirect())
            changed.push_back(annotation);
    }
    // Direct annotations are written with their array, or the page.
    if (annots.isIndirect())
        changed.push_back(annots);
}

// The size's sides in points, from the output's first page where the plan says so.
std::optional<std::pair<double, double>> targetSides(const PageSizePlan &size,
                                                     const std::vector<QPDFObjectHandle> &pages) {
    if (!size.first)
        return std::pair{size.shorter, size.longer};
    if (pages.empty())
        return std::nullopt;
    QPDFPageObjectHelper first(pages.front());
    const std::optional<Box> seen = visibleBox(first);
    if (!seen)
        return std::nullopt;
    const double unit = userUnit(first);
    return std::pair{std::min(seen->width(), seen->height()) * unit,
                     std::max(seen->width(), seen->height()) * unit};
}

} // namespace

std::vector<QPDFObjectHandle> resizePages(QPDF &pdf, const FinishPlan &plan, NewObjects &numbers,
                                          StandInStreams &standIns) {
    if (!plan.pageSize)
        return {};
    const std::vector<QPDFObjectHandle> &pages = pdf.getAllPages();
    const std::optional<std::pair<double, double>> sides = targetSides(*plan.pageSize, pages);
    if (!sides)
        return {};
    std::vector<QPDFObjectHandle> changed;
    PageMoves moves;
    std::set<QPDFObjGen> annotationsMoved;
    std::size_t next = 0;
    for (const PlanPart &part : plan.parts) {
        if (part.kind != PlanPart::Kind::Source)
            continue;
        const std::size_t first = next;
        next += part.pages.size();
        if (part.ownSize)
            continue;
        for (std::size_t i = first; i < next && i < pages.size(); ++i) {
            QPDFObjectHandle page = pages[i];
            // A page object the output shows twice is resized once.
            if (moves.count(page.getObjGen()))
                continue;
            QPDFPageObjectHelper helper(page);
            const std::optional<Box> seen = visibleBox(helper);
            if (!seen)
                continue;
            const double unit = userUnit(helper);
            const Resize resize =
                resizeFor(*seen, sides->first / unit, sides->second / unit, plan.pageSize->fit);
            if (alreadySized(helper, *seen, resize))
                continue;
            wrapContent(page, *seen, resize.move, pageNesting(page, standIns), numbers, standIns,
                        changed);
            page.replaceKey("/MediaBox", boxArray(resize.page));
            // Its own, so that none from above cuts the new page.
            page.replaceKey("/CropBox", boxArray(resize.page));
            moveOtherBoxes(page, resize.page, resize.move);
            moveAnnotations(page, resize.move, annotationsMoved, changed);
            moves[page.getObjGen()] = resize.move;
            changed.push_back(page);
        }
    }
    const std::vector<QPDFObjectHandle> destinations = moveDestinations(pdf, moves);
    changed.insert(changed.end(), destinations.begin(), destinations.end());
    return changed;
}

} // namespace qs::outline
