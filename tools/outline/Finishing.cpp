#include "Finishing.h"

#include "BlankPages.h"
#include "CheckedFile.h"
#include "DocInfo.h"
#include "FinishPlan.h"
#include "PageLabels.h"
#include "PdfFile.h"
#include "ReadBack.h"

#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFWriter.hh>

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
        onFile(part.path, [&] {
            QPDF source;
            source.setSuppressWarnings(quiet);
            source.processFile(part.path.c_str());
            SourceLabels sourceLabels(source);
            any = any || sourceLabels.any();
            const long long count =
                sourceLabels.any() ? static_cast<long long>(source.getAllPages().size()) : -1;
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
        QPDF check;
        check.setSuppressWarnings(true);
        check.processFile(written.c_str());
        if (check.getAllPages().size() != pages)
            throw ToolError(pdfPath, "the finished file does not read back with its " +
                                         std::to_string(pages) + " pages");
    });
}

} // namespace

void finishOutput(const std::string &pdfPath, const std::string &planPath, bool quiet,
                  const Warn &) {
    const FinishPlan plan = parsePlan(readWholeFile(planPath), planPath);
    const std::vector<long long> blanks = blankPlaces(plan, planPath);
    std::optional<std::vector<PageLabel>> labels;
    if (plan.labels == FinishPlan::Labels::Keep)
        labels = outputLabels(plan, quiet);

    PdfFile pdf(pdfPath, quiet);
    bool changed = false;
    std::size_t pageCount = 0;
    onFile(pdfPath, [&] {
        checkPageCount(pdf.qpdf(), pdfPath);
        const long long assembled = static_cast<long long>(pdf.qpdf().getAllPages().size());
        if (assembled != sourcePageCount(plan))
            throw ToolError(pdfPath, "has " + std::to_string(assembled) +
                                         " pages, but its sources give " +
                                         std::to_string(sourcePageCount(plan)));
        if (!blanks.empty()) {
            insertBlankPages(pdf.qpdf(), blanks);
            changed = true;
        }
        if (labels) {
            writePageLabels(pdf.qpdf(), *labels);
            changed = true;
        }
        if (plan.labels == FinishPlan::Labels::Drop)
            changed = removePageLabels(pdf.qpdf()) || changed;
        if (!plan.info.empty() || plan.displayDocTitle) {
            setDocumentInfo(pdf.qpdf(), plan.info, plan.displayDocTitle);
            changed = true;
        }
        pageCount = pdf.qpdf().getAllPages().size();
    });
    if (!changed)
        return;
    onFile(pdfPath, [&] {
        rewriteWhole(pdfPath, pdf.qpdf(), [&](const std::string &written) {
            checkWritten(written, pdfPath, pageCount);
        });
    });
}

} // namespace qs::outline
