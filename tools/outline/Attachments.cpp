#include "Attachments.h"

#include "IncrementalUpdate.h"

#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFFileSpecObjectHelper.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>

#include <algorithm>

namespace qs::outline {

namespace {

bool isTaken(const std::vector<std::string> &taken, const std::string &name) {
    return std::find(taken.begin(), taken.end(), name) != taken.end();
}

// Every file of the document's embedded-files tree, in its order: a name listed twice
// stands for two files, which a map by name would make one.
std::vector<std::pair<std::string, QPDFObjectHandle>> embeddedFiles(QPDF &pdf) {
    std::vector<std::pair<std::string, QPDFObjectHandle>> files;
    QPDFObjectHandle names = pdf.getRoot().getKey("/Names");
    if (!names.isDictionary())
        return files;
    QPDFObjectHandle tree = names.getKey("/EmbeddedFiles");
    if (!tree.isDictionary())
        return files;
    for (auto [name, spec] : QPDFNameTreeObjectHelper(tree, pdf))
        if (spec.isDictionary())
            files.emplace_back(name, spec);
    return files;
}

} // namespace

std::string freeAttachmentName(const std::string &name, const std::string &title,
                               std::vector<std::string> &taken) {
    std::string free = name;
    if (isTaken(taken, free)) {
        const std::string renamed = title + " - " + name;
        free = renamed;
        for (int n = 2; isTaken(taken, free); ++n)
            free = renamed + " (" + std::to_string(n) + ")";
    }
    taken.push_back(free);
    return free;
}

SourceAttachments::SourceAttachments(const FinishPlan &plan, bool quiet) {
    for (const PlanPart &part : plan.parts)
        if (part.kind == PlanPart::Kind::Source && part.attachments)
            m_sources.push_back({part.title, std::make_shared<PdfFile>(part.path, quiet)});
}

std::vector<QPDFObjectHandle> SourceAttachments::apply(QPDF &pdf) const {
    std::vector<QPDFObjectHandle> objects;
    // Built anew: an assembler that kept some source's files would have them twice.
    QPDFObjectHandle names = pdf.getRoot().getKey("/Names");
    if (names.isDictionary())
        names.removeKey("/EmbeddedFiles");
    QPDFEmbeddedFileDocumentHelper output(pdf);
    std::vector<std::string> taken;
    // Whatever a copy brings along (a stream's parameters, a collection item, the
    // file's own streams) is new and must go into an incremental update too.
    const std::size_t before = m_sources.empty() ? 0 : pdf.getObjectCount();
    for (const Source &source : m_sources) {
        QPDF &from = source.file->qpdf();
        for (const auto &[name, spec] : embeddedFiles(from)) {
            QPDFObjectHandle object = spec;
            if (!object.isIndirect())
                object = from.makeIndirectObject(object);
            QPDFObjectHandle copy = pdf.copyForeignObject(object);
            const std::string shown = freeAttachmentName(name, source.title, taken);
            if (shown != name) {
                copy.replaceKey("/F", QPDFObjectHandle::newUnicodeString(shown));
                copy.replaceKey("/UF", QPDFObjectHandle::newUnicodeString(shown));
            }
            output.replaceEmbeddedFile(shown, QPDFFileSpecObjectHelper(copy));
        }
    }
    if (!m_sources.empty())
        objects = objectsMadeSince(pdf, before);
    objects.push_back(pdf.getRoot());
    if (pdf.getRoot().getKey("/Names").isIndirect())
        objects.push_back(pdf.getRoot().getKey("/Names"));
    return objects;
}

} // namespace qs::outline
