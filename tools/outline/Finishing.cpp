#include "Finishing.h"

#include "BlankPages.h"
#include "CheckedFile.h"
#include "DocInfo.h"
#include "FinishPlan.h"
#include "IncrementalUpdate.h"
#include "NewObjects.h"
#include "PageLabels.h"
#include "PageSizes.h"
#include "PageTurns.h"
#include "PdfFile.h"
#include "ReadBack.h"

#include <qpdf/QPDFExc.hh>

#include <new>
#include <optional>

namespace qs::outline {

namespace {

template <typename Work> auto onFile(const std::string &path, Work work) {
    try {
        return work();
    } catch (const ToolError &) {
        throw;
    } catch (const std::bad_alloc &) {
        throw ToolError(path, "not enough memory");
    } catch (const QPDFExc &e) {
        if (e.getErrorCode() == qpdf_e_password)
            throw ToolError(path, "needs a password");
        throw ToolError(path, damagedReason(e));
    } catch (const std::exception &e) {
        throw ToolError(path, damagedReason(e));
    }
}

long long sourcePageCount(const FinishPlan &plan) {
    long long count = 0;
    for (const PlanPart &part : plan.parts)
        count += static_cast<long long>(part.pages.size());
    return count;
}

// Where the blanks go, by the page of the assembled output each follows.
std::vector<long long> blankPlaces(const FinishPlan &plan, const std::string &planPath) {
    std::vector<long long> places;
    long long pages = 0;
    for (const PlanPart &part : plan.parts) {
        if (part.kind == PlanPart::Kind::Source) {
            pages += static_cast<long long>(part.pages.size());
        } else if (pages == 0) {
            throw ToolError(planPath, "a blank page needs a page before it");
        } else {
            places.push_back(pages - 1);
        }
    }
    return places;
}

// Every output page's label as its source shows it, blanks continuing the page before;
// nothing when no source has labels.
std::optional<std::vector<PageLabel>> outputLabels(const FinishPlan &plan, bool quiet) {
    std::vector<PageLabel> labels;
    bool any = false;
    for (const PlanPart &part : plan.parts) {
        if (part.kind == PlanPart::Kind::Blank) {
            labels.push_back(nextLabel(labels.back()));
            continue;
        }
        PdfFile source(part.path, quiet);
        onFile(part.path, [&] {
            SourceLabels sourceLabels(source.qpdf());
            any = any || sourceLabels.any();
            const long long count = sourceLabels.any()
                                        ? static_cast<long long>(source.qpdf().getAllPages().size())
                                        : -1;
            for (long long page : part.pages) {
                if (count >= 0 && page >= count)
                    throw ToolError(part.path, "has no page " + std::to_string(page + 1));
                labels.push_back(sourceLabels.labelOf(page));
            }
        });
    }
    if (!any)
        return std::nullopt;
    return labels;
}

void checkWritten(const std::string &written, const std::string &pdfPath, std::size_t pages) {
    onFile(pdfPath, [&] {
        PdfFile check(written, true);
        if (check.qpdf().getAllPages().size() != pages)
            throw ToolError(pdfPath, "the finished file does not read back with its " +
                                         std::to_string(pages) + " pages");
    });
}

} // namespace

Finishing::Finishing(const std::string &planPath, bool quiet)
    : m_plan(parsePlan(readWholeFile(planPath), planPath)), m_blanks(blankPlaces(m_plan, planPath)),
      m_attachments(m_plan, quiet) {
    if (m_plan.labels == FinishPlan::Labels::Keep)
        m_labels = outputLabels(m_plan, quiet);
    if (!m_plan.stampPlan.empty())
        m_stamps = readStampPlan(m_plan.stampPlan);
}

long long Finishing::movedPage(long long page) const {
    long long moved = page;
    for (long long place : m_blanks)
        if (place < page)
            ++moved;
    return moved;
}

std::vector<QPDFObjectHandle> Finishing::apply(QPDF &pdf, const std::string &pdfPath) const {
    const FinishPlan &plan = m_plan;
    return onFile(pdfPath, [&] {
        checkPageCount(pdf, pdfPath);
        const long long assembled = static_cast<long long>(pdf.getAllPages().size());
        if (assembled != sourcePageCount(plan))
            throw ToolError(pdfPath, "has " + std::to_string(assembled) +
                                         " pages, but its sources give " +
                                         std::to_string(sourcePageCount(plan)));
        NewObjects made(pdf);
        std::vector<QPDFObjectHandle> objects{pdf.getRoot()};
        const auto add = [&](const std::vector<QPDFObjectHandle> &more) {
            objects.insert(objects.end(), more.begin(), more.end());
        };
        bool changed = false;
        // Before the blanks, which take the turn of the page before them.
        if (std::vector<QPDFObjectHandle> turned = turnPages(pdf, plan); !turned.empty()) {
            add(turned);
            changed = true;
        }
        // Before the blanks, which take the size of the page before them, and the stamps,
        // drawn on the new size. A turn changes only /Rotate, which the new size keeps.
        if (std::vector<QPDFObjectHandle> resized = resizePages(pdf, plan, made, *m_standIns);
            !resized.empty()) {
            add(resized);
            changed = true;
        }
        if (!m_blanks.empty()) {
            add(insertBlankPages(pdf, m_blanks, made));
            changed = true;
        }
        if (m_labels) {
            objects.push_back(writePageLabels(pdf, *m_labels, made));
            changed = true;
        }
        if (plan.labels == FinishPlan::Labels::Drop)
            changed = removePageLabels(pdf) || changed;
        if (m_attachments.any()) {
            add(m_attachments.apply(pdf));
            changed = true;
        }
        if (!plan.info.empty() || plan.displayDocTitle) {
            add(setDocumentInfo(pdf, plan.info, plan.displayDocTitle, made));
            changed = true;
        }
        // Last, so the stamps see the pages and labels the write gives them.
        if (m_stamps) {
            const std::vector<QPDFObjectHandle> stamped =
                stampPages(pdf, *m_stamps, plan.stampPlan, *m_standIns);
            add(stamped);
            changed = changed || !stamped.empty();
        }
        if (!changed)
            objects.clear();
        return objects;
    });
}

void finishOutput(const std::string &pdfPath, const std::string &planPath, bool quiet,
                  const Warn &) {
    const Finishing finishing(planPath, quiet);
    PdfFile pdf(pdfPath, quiet);
    const std::vector<QPDFObjectHandle> changed = finishing.apply(pdf.qpdf(), pdfPath);
    if (changed.empty() && !finishing.writeForm().any())
        return;
    const std::size_t pages = onFile(pdfPath, [&] { return pdf.qpdf().getAllPages().size(); });
    onFile(pdfPath, [&] {
        saveChanges(
            pdf, changed,
            [&](const std::string &written) { checkWritten(written, pdfPath, pages); },
            finishing.writeForm(), finishing.standIns());
    });
}

} // namespace qs::outline
