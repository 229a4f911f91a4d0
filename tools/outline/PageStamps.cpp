#include "PageStamps.h"

#include "ContentNesting.h"
#include "IncrementalUpdate.h"
#include "NewObjects.h"
#include "PageLabelText.h"
#include "PageLabels.h"
#include "PdfFile.h"
#include "StampPainter.h"
#include "StandInStreams.h"
#include "ToolError.h"

#include <qpdf/Buffer.hh>
#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDFMatrix.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageLabelDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace qs::outline {

namespace {

using Rectangle = QPDFObjectHandle::Rectangle;

// The largest page a PDF may have, and the smallest the painter paints, in points.
constexpr double kLargestSide = 14400;
constexpr double kSmallestSide = 3;

std::optional<Rectangle> boxOf(QPDFObjectHandle box) {
    if (!box.isRectangle())
        return std::nullopt;
    const Rectangle r = box.getArrayAsRectangle();
    const Rectangle sorted(std::min(r.llx, r.urx), std::min(r.lly, r.ury), std::max(r.llx, r.urx),
                           std::max(r.lly, r.ury));
    // Its sides too must be numbers: a hostile box from -1e308 to 1e308 has none.
    const bool usable = std::isfinite(sorted.urx - sorted.llx) &&
                        std::isfinite(sorted.ury - sorted.lly) && sorted.urx > sorted.llx &&
                        sorted.ury > sorted.lly;
    return usable ? std::optional<Rectangle>(sorted) : std::nullopt;
}

// The part of the page a viewer shows, in the page's user space, and how it turns it.
struct VisibleArea {
    Rectangle box;
    int rotate = 0;  // 0, 90, 180 or 270, clockwise
    double unit = 1; // points per unit of user space
    bool turned() const { return rotate == 90 || rotate == 270; }
    // Width and height as the reader sees them, in user space units.
    double seenWidth() const { return turned() ? box.ury - box.lly : box.urx - box.llx; }
    double seenHeight() const { return turned() ? box.urx - box.llx : box.ury - box.lly; }
};

VisibleArea visibleArea(QPDFPageObjectHelper page) {
    VisibleArea area;
    // Without a usable media box a viewer takes US Letter.
    const Rectangle media =
        boxOf(page.getAttribute("/MediaBox", false)).value_or(Rectangle(0, 0, 612, 792));
    area.box = media;
    if (const std::optional<Rectangle> crop = boxOf(page.getAttribute("/CropBox", false))) {
        // Viewers show the crop box within the media box.
        const Rectangle both(std::max(crop->llx, media.llx), std::max(crop->lly, media.lly),
                             std::min(crop->urx, media.urx), std::min(crop->ury, media.ury));
        if (both.urx > both.llx && both.ury > both.lly)
            area.box = both;
    }
    if (QPDFObjectHandle rotate = page.getAttribute("/Rotate", false); rotate.isInteger()) {
        // A turn between quarter turns shows as the nearest of them.
        const long long turn = (rotate.getIntValue() % 360 + 360) % 360;
        area.rotate = static_cast<int>((turn + 45) / 90 * 90 % 360);
    }
    if (QPDFObjectHandle unit = page.getObjectHandle().getKey("/UserUnit"); unit.isNumber()) {
        const double value = unit.getNumericValue();
        if (std::isfinite(value) && value > 0 && value <= 75000)
            area.unit = value;
    }
    return area;
}

// Maps the painted page (its box, upright) onto the visible area, turned against the
// page's /Rotate so the text reads upright once the viewer turns the page.
QPDFMatrix placement(const Rectangle &painted, const VisibleArea &area) {
    const Rectangle &box = area.box;
    // From the reader's view (origin at the lower left as seen) into user space.
    double a = 1, b = 0, c = 0, d = 1, e = box.llx, f = box.lly;
    switch (area.rotate) {
    case 90:
        a = 0, b = 1, c = -1, d = 0, e = box.urx, f = box.lly;
        break;
    case 180:
        a = -1, b = 0, c = 0, d = -1, e = box.urx, f = box.ury;
        break;
    case 270:
        a = 0, b = -1, c = 1, d = 0, e = box.llx, f = box.ury;
        break;
    default:
        break;
    }
    // The painter's page is the visible size in points, rounded as it pleases: scaling
    // its box onto the area puts its edges on the area's.
    const double sx = area.seenWidth() / (painted.urx - painted.llx);
    const double sy = area.seenHeight() / (painted.ury - painted.lly);
    return QPDFMatrix(a * sx, b * sx, c * sy, d * sy,
                      e - a * sx * painted.llx - c * sy * painted.lly,
                      f - b * sx * painted.llx - d * sy * painted.lly);
}

std::string repeated(const std::string &piece, long long times) {
    std::string text;
    for (long long i = 0; i < times; ++i)
        text += piece;
    return text;
}

// A name for the stamp that the page's resources do not use yet.
std::string freshName(QPDFObjectHandle xobjects) {
    std::string name = "/QsStamp";
    for (int n = 1; xobjects.hasKey(name); ++n)
        name = "/QsStamp" + std::to_string(n);
    return name;
}

// New objects of the write: numbers from NewObjects, streams as stand-ins, each kept in
// the list an incremental update writes.
class NewStreams {
public:
    NewStreams(NewObjects &numbers, StandInStreams &standIns)
        : m_numbers(numbers), m_standIns(standIns) {}
    QPDFObjectHandle add(const std::string &data) {
        return keep(m_standIns.add(m_numbers, QPDFObjectHandle::newDictionary(), data));
    }
    QPDFObjectHandle reserveStream() { return keep(m_standIns.reserve(m_numbers)); }
    void fillStream(QPDFObjectHandle holder, QPDFObjectHandle dict, std::string data) {
        m_standIns.fill(holder, dict, std::move(data));
    }
    QPDFObjectHandle reserveObject() { return keep(m_numbers.dictionary()); }
    const std::vector<QPDFObjectHandle> &made() const { return m_made; }

private:
    QPDFObjectHandle keep(QPDFObjectHandle object) {
        m_made.push_back(object);
        return object;
    }
    NewObjects &m_numbers;
    StandInStreams &m_standIns;
    std::vector<QPDFObjectHandle> m_made;
};

// Copies objects of the painter's file into the output as new objects, each once however
// often it is referred to (the font of every painted page).
class CopyIn {
public:
    CopyIn(QPDF &pdf, NewStreams &made) : m_pdf(pdf), m_made(made) {}

    QPDFObjectHandle copy(QPDFObjectHandle foreign) {
        if (!foreign.isIndirect())
            return copyDirect(foreign);
        const QPDFObjGen number = foreign.getObjGen();
        if (const auto found = m_copied.find(number); found != m_copied.end())
            return found->second;
        if (foreign.isStream()) {
            // Numbered first: what the dictionary refers to may refer back.
            QPDFObjectHandle holder = m_made.reserveStream();
            m_copied[number] = holder;
            const std::shared_ptr<Buffer> data = foreign.getRawStreamData();
            m_made.fillStream(
                holder, copyDirect(foreign.getDict()),
                std::string(reinterpret_cast<const char *>(data->getBuffer()), data->getSize()));
            return holder;
        }
        QPDFObjectHandle holder = m_made.reserveObject();
        m_copied[number] = holder;
        m_pdf.replaceObject(holder.getObjGen(), copyDirect(foreign));
        return holder;
    }

private:
    QPDFObjectHandle copyDirect(QPDFObjectHandle foreign) {
        const auto copied = [&](QPDFObjectHandle item) {
            return item.isIndirect() ? copy(item) : copyDirect(item);
        };
        if (foreign.isArray()) {
            QPDFObjectHandle array = QPDFObjectHandle::newArray();
            for (const QPDFObjectHandle &item : foreign.aitems())
                array.appendItem(copied(item));
            return array;
        }
        if (foreign.isDictionary()) {
            QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
            for (const std::string &key : foreign.getKeys())
                dict.replaceKey(key, copied(foreign.getKey(key)));
            return dict;
        }
        return foreign.shallowCopy();
    }

    QPDF &m_pdf;
    NewStreams &m_made;
    std::map<QPDFObjGen, QPDFObjectHandle> m_copied;
};

// Lays the form over the page. The page gets resources of its own (shallow copies, so
// resources it shares with other pages stay as they are) and its content becomes
// [q... own content ...Q stamp], the streams of its own content in between untouched.
// The two streams made are stand-ins (see StandInStreams.h); they join `made`.
void overlay(QPDFPageObjectHelper page, QPDFObjectHandle form, const QPDFMatrix &matrix,
             const ContentNesting &nesting, NewStreams &streamsMade) {
    QPDFObjectHandle pageObject = page.getObjectHandle();
    QPDFObjectHandle resources = page.getAttribute("/Resources", false);
    resources =
        resources.isDictionary() ? resources.shallowCopy() : QPDFObjectHandle::newDictionary();
    QPDFObjectHandle xobjects = resources.getKey("/XObject");
    xobjects = xobjects.isDictionary() ? xobjects.shallowCopy() : QPDFObjectHandle::newDictionary();
    const std::string name = freshName(xobjects);
    xobjects.replaceKey(name, form);
    resources.replaceKey("/XObject", xobjects);
    pageObject.replaceKey("/Resources", resources);

    // One q more than the content's stray Qs can pop, and as many Qs as then stay open.
    const long long opened = 1 - nesting.lowest;
    const std::string before = repeated("q\n", opened);
    // Whatever the content leaves open (a string, image data) is closed first, so that
    // the stamp is read as operators rather than as part of it.
    const std::string after =
        std::string("\n") + (nesting.unclosed.empty() ? "" : nesting.unclosed + "\n") +
        (nesting.inText ? "ET\n" : "") + repeated("Q\n", opened + nesting.depth) + "q " +
        matrix.unparse() + " cm " + name + " Do Q\n";
    std::vector<QPDFObjectHandle> streams{streamsMade.add(before)};
    QPDFObjectHandle own = pageObject.getKey("/Contents");
    if (own.isArray()) {
        for (const QPDFObjectHandle &item : own.aitems())
            streams.push_back(item);
    } else if (!own.isNull()) {
        streams.push_back(own);
    }
    streams.push_back(streamsMade.add(after));
    pageObject.replaceKey("/Contents", QPDFObjectHandle::newArray(streams));
}

// Each page's label as a viewer shows it; all empty when the document has none.
std::vector<std::string> currentLabels(QPDF &pdf, std::size_t pageCount) {
    std::vector<std::string> labels(pageCount);
    QPDFPageLabelDocumentHelper helper(pdf);
    if (!helper.hasPageLabels())
        return labels;
    for (std::size_t i = 0; i < pageCount; ++i)
        labels[i] = pageLabelText(helper.getLabelForPage(static_cast<long long>(i)));
    return labels;
}

// Left, center or right on the page of this 0-based index: an odd page number is a
// right-hand page, its outer edge the right one.
std::string across(stamp::Horizontal horizontal, std::size_t index) {
    const bool rightHand = index % 2 == 0;
    switch (horizontal) {
    case stamp::Horizontal::Left:
        return "left";
    case stamp::Horizontal::Right:
        return "right";
    case stamp::Horizontal::Outer:
        return rightHand ? "right" : "left";
    case stamp::Horizontal::Inner:
        return rightHand ? "left" : "right";
    case stamp::Horizontal::Center:
        break;
    }
    return "center";
}

// The folder the plan is in, where the painter's files go.
std::string folderOf(const std::string &path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The labels once each stamped page's is its stamp's text (a range with only /P).
std::vector<PageLabel> followingLabels(QPDF &pdf,
                                       const std::vector<std::optional<std::string>> &texts) {
    SourceLabels own(pdf);
    std::vector<PageLabel> labels;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i])
            labels.push_back(
                {"", QPDFObjectHandle::newUnicodeString(*texts[i]).getStringValue(), 1});
        else
            labels.push_back(own.labelOf(static_cast<long long>(i)));
    }
    return labels;
}

// The painter's pages as form XObjects of its own file, one per stamp.
std::vector<QPDFObjectHandle> paintedForms(PdfFile &painted, const std::string &painter,
                                           std::size_t stamps) {
    try {
        std::vector<QPDFPageObjectHelper> pages =
            QPDFPageDocumentHelper(painted.qpdf()).getAllPages();
        if (pages.size() != stamps)
            throw ToolError(painter, "painted " + std::to_string(pages.size()) + " pages for " +
                                         std::to_string(stamps) + " stamps");
        std::vector<QPDFObjectHandle> forms;
        for (QPDFPageObjectHelper &page : pages)
            forms.push_back(page.getFormXObjectForPage(false));
        return forms;
    } catch (const ToolError &) {
        throw;
    } catch (const std::exception &e) {
        throw ToolError(painter, "painted a file that cannot be read: " + damagedReason(e));
    }
}

// One page's stamp: the page, its visible area, the form drawing it and the form's box.
struct PageStamp {
    std::size_t page = 0;
    VisibleArea area;
    QPDFObjectHandle form;
    Rectangle box;
};

} // namespace

stamp::StampPlan readStampPlan(const std::string &planPath) {
    return stamp::parseStampPlan(readWholeFile(planPath), planPath);
}

std::vector<QPDFObjectHandle> stampPages(QPDF &pdf, const stamp::StampPlan &plan,
                                         const std::string &planPath, StandInStreams &standIns,
                                         const ContentsPlace &contents) {
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    std::vector<std::optional<std::string>> texts;
    try {
        texts = stamp::stampTexts(
            plan.settings, stamp::planPages(plan, currentLabels(pdf, pages.size()), contents.at,
                                            contents.pages, contents.title, contents.padded));
    } catch (const ToolError &) {
        throw;
    } catch (const std::runtime_error &e) {
        throw ToolError(planPath, e.what());
    }
    if (texts.size() != pages.size())
        throw ToolError(planPath, "its pages do not add up to the document's " +
                                      std::to_string(pages.size()));

    std::vector<PageStamp> stamps;
    std::vector<PaintedStamp> request;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (!texts[i])
            continue;
        const VisibleArea area = visibleArea(pages[i]);
        stamps.push_back({i, area, {}, {}});
        // The painter's page is the visible area in points, as far as a PDF page can be.
        request.push_back({std::clamp(area.seenWidth() * area.unit, kSmallestSide, kLargestSide),
                           std::clamp(area.seenHeight() * area.unit, kSmallestSide, kLargestSide),
                           *texts[i], plan.settings.vertical == stamp::Vertical::Top,
                           across(plan.settings.horizontal, i)});
    }
    if (stamps.empty())
        return {};

    // While the painter paints: how each page's content nests.
    std::vector<ContentNesting> nestings;
    const std::unique_ptr<PdfFile> painted = paintStamps(
        plan.painter, folderOf(planPath), request, plan.settings.size, plan.settings.margin, [&] {
            for (const PageStamp &stamp : stamps)
                nestings.push_back(pageNesting(pages[stamp.page].getObjectHandle(), standIns));
        });
    const std::vector<QPDFObjectHandle> forms = paintedForms(*painted, plan.painter, stamps.size());
    std::vector<QPDFObjectHandle> pageObjects;
    for (const QPDFPageObjectHelper &page : pages)
        pageObjects.push_back(page.getObjectHandle());
    NewObjects numbers(pdf, pageObjects);
    NewStreams made(numbers, standIns);
    CopyIn copyIn(pdf, made);
    for (std::size_t j = 0; j < stamps.size(); ++j) {
        QPDFObjectHandle form = forms[j];
        const std::optional<Rectangle> box = boxOf(form.getDict().getKey("/BBox"));
        if (!box)
            throw ToolError(plan.painter, "painted a page without a size");
        stamps[j].box = *box;
        // The painter's pages share their font: it is copied once for them all.
        stamps[j].form = copyIn.copy(form);
    }

    std::vector<QPDFObjectHandle> objects;
    for (std::size_t j = 0; j < stamps.size(); ++j) {
        const PageStamp &stamp = stamps[j];
        overlay(pages[stamp.page], stamp.form, placement(stamp.box, stamp.area), nestings[j], made);
        objects.push_back(pages[stamp.page].getObjectHandle());
    }
    if (plan.settings.labelsFollow) {
        NewObjects made(pdf);
        objects.push_back(writePageLabels(pdf, followingLabels(pdf, texts), made));
        objects.push_back(pdf.getRoot());
    }
    objects.insert(objects.end(), made.made().begin(), made.made().end());
    return objects;
}

} // namespace qs::outline
