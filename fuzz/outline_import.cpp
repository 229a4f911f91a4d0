// quiresmith-outline's import: any outline text either is refused or becomes an outline
// that qpdf reads back whole (every bookmark, its page and its depth) from the written PDF,
// and exporting that again gives the same text.
#include "FuzzCheck.h"
#include "OutlineBuilder.h"
#include "OutlineReader.h"
#include "OutlineText.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <cstdint>
#include <memory>
#include <string>

using namespace qs::outline;

namespace {

// A document of three pages, the second with an offset crop box, made once.
const std::string &threePages() {
    static const std::string bytes = [] {
        QPDF pdf;
        pdf.emptyPDF();
        for (int i = 0; i < 3; ++i) {
            auto page =
                QPDFObjectHandle::parse(i == 1 ? "<< /Type /Page /MediaBox [0 0 300 400] "
                                                 "/CropBox [10 20 290 380] >>"
                                               : "<< /Type /Page /MediaBox [0 0 612 792] >>");
            pdf.addPage(pdf.makeIndirectObject(page), false);
        }
        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        writer.write();
        std::unique_ptr<Buffer> buffer(writer.getBuffer());
        return std::string(reinterpret_cast<const char *>(buffer->getBuffer()), buffer->getSize());
    }();
    return bytes;
}

std::string imported(const std::vector<Entry> &entries, const std::string &pdfBytes) {
    QPDF pdf;
    pdf.processMemoryFile("three.pdf", pdfBytes.data(), pdfBytes.size());
    replaceOutline(pdf, entries, PageMode::UseOutlines);
    QPDFWriter writer(pdf);
    writer.setOutputMemory();
    writer.write();
    std::unique_ptr<Buffer> buffer(writer.getBuffer());
    return std::string(reinterpret_cast<const char *>(buffer->getBuffer()), buffer->getSize());
}

std::vector<Entry> readBack(const std::string &pdfBytes) {
    QPDF pdf;
    pdf.setSuppressWarnings(true);
    pdf.processMemoryFile("written.pdf", pdfBytes.data(), pdfBytes.size());
    std::vector<Entry> entries = readOutline(pdf, {});
    FUZZ_CHECK(!pdf.anyWarnings()); // qpdf dropped or repaired something we wrote
    return entries;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string text(reinterpret_cast<const char *>(data), size);
    std::vector<Entry> entries;
    std::string written;
    try {
        entries = parseFile(text, "fuzz", {});
        written = imported(entries, threePages());
    } catch (const ToolError &) {
        return 0;
    } catch (const PageBeyondEnd &) {
        return 0;
    }
    const std::vector<Entry> back = readBack(written);
    FUZZ_CHECK(back.size() == entries.size());
    // A jump of several levels makes a child: the depth read back is the tree's.
    std::vector<int> stack; // depths in the text of the open ancestors
    for (std::size_t i = 0; i < entries.size(); ++i) {
        while (!stack.empty() && stack.back() >= entries[i].depth)
            stack.pop_back();
        FUZZ_CHECK(back[i].depth == static_cast<int>(stack.size()));
        stack.push_back(entries[i].depth);
        FUZZ_CHECK(back[i].page == entries[i].page);
        FUZZ_CHECK(back[i].view.kind == entries[i].view.kind);
    }
    // Export, import, export: the same text.
    const std::string exported = encodeFile(back);
    const std::vector<Entry> again =
        readBack(imported(parseFile(exported, "exported", {}), threePages()));
    FUZZ_CHECK(encodeFile(again) == exported);
    return 0;
}
