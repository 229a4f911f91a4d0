/*
 * Adds each source's turn from the plan to the /Rotate of its pages. One pass over the plan's
 * parts keeps a running page index, and the changed page objects are collected for the caller.
 */
#include "PageTurns.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <set>

namespace qs::outline {

namespace {

// The page's turn as a viewer takes it: a multiple of 90, else none.
long long ownTurn(QPDFPageObjectHelper &page) {
    QPDFObjectHandle rotate = page.getAttribute("/Rotate", false);
    if (!rotate.isInteger())
        return 0;
    const long long degrees = rotate.getIntValue();
    return degrees % 90 == 0 ? degrees : 0;
}

} // namespace

std::vector<QPDFObjectHandle> turnPages(QPDF &pdf, const FinishPlan &plan) {
    std::vector<QPDFObjectHandle> changed;
    const std::vector<QPDFObjectHandle> &pages = pdf.getAllPages();
    // A page object the output shows twice turns once.
    std::set<QPDFObjGen> turned;
    std::size_t next = 0;
    for (const PlanPart &part : plan.parts) {
        if (part.kind != PlanPart::Kind::Source)
            continue;
        const std::size_t first = next;
        // The index advances before a turn of 0 is skipped, so unturned sources still use up their
        // pages: after parts of 3 and 2 pages, next is 5.
        next += part.pages.size();
        if (part.rotate == 0)
            continue;
        for (std::size_t i = first; i < next && i < pages.size(); ++i) {
            QPDFObjectHandle page = pages[i];
            if (!turned.insert(page.getObjGen()).second)
                continue;
            QPDFPageObjectHelper helper(page);
            // C++'s % keeps the sign, hence the added 360: 0 turned by -90 gives 270.
            const long long degrees = ((ownTurn(helper) + part.rotate) % 360 + 360) % 360;
            page.replaceKey("/Rotate", QPDFObjectHandle::newInteger(degrees));
            changed.push_back(page);
        }
    }
    return changed;
}

} // namespace qs::outline
