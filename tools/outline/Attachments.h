#pragma once

#include "FinishPlan.h"
#include "PdfFile.h"

#include <memory>
#include <string>
#include <vector>

#include <qpdf/QPDF.hh>

namespace qs::outline {

// The name an attachment takes in the bound output: its own while no source before took
// it, else "TITLE - name", then "TITLE - name (2)" and on. Adds it to taken.
std::string freeAttachmentName(const std::string &name, const std::string &title,
                               std::vector<std::string> &taken);

// The document-level embedded files of the sources a plan marks, kept open from when
// this is made until the output that takes them has been written (qpdf copies their data
// only then).
class SourceAttachments {
public:
    SourceAttachments(const FinishPlan &plan, bool quiet);

    bool any() const { return !m_sources.empty(); }
    // Makes pdf's embedded files the sources' in plan order, each under a name of its
    // own. Returns the objects made (the files' streams among them).
    std::vector<QPDFObjectHandle> apply(QPDF &pdf) const;

private:
    struct Source {
        std::string title;
        std::shared_ptr<PdfFile> file;
    };
    std::vector<Source> m_sources;
};

} // namespace qs::outline
