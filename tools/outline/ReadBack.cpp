/*
 * Compares a PDF's claimed page count with the pages found, and a written file with what was
 * expected of it. ExpectedImport reduces the document and the entries to plain strings and numbers
 * when it is constructed; verify reduces the written file in the same way and compares the two.
 * Both sides go through pageKeys and targetsOf, so equal content gives equal lists.
 */
#include "ReadBack.h"

#include "OutlineReader.h"
#include "PdfFile.h"
#include "ToolError.h"

#include <new>

namespace qs::outline {

namespace {

// Only the key names count, not their values, so a page whose /Rotate changes still matches while
// one that gains or loses a key does not. getKeys returns a sorted set, so the order within the
// file does not matter.
std::vector<std::string> pageKeys(QPDF &pdf) {
    std::vector<std::string> keys;
    for (QPDFObjectHandle page : pdf.getAllPages()) {
        std::string joined;
        for (const std::string &key : page.getKeys())
            joined += key;
        keys.push_back(std::move(joined));
    }
    return keys;
}

std::string pages(long long count) {
    return std::to_string(count) + (count == 1 ? " page" : " pages");
}

} // namespace

void checkPageCount(QPDF &pdf, const std::string &path) {
    QPDFObjectHandle claim = pdf.getRoot().getKey("/Pages").getKey("/Count");
    const std::size_t found = pdf.getAllPages().size();
    // A /Count that is missing or not an integer makes no claim to contradict, and passes.
    if (claim.isInteger() && claim.getIntValue() != static_cast<long long>(found))
        throw ToolError(path, "its page tree claims " + pages(claim.getIntValue()) + " and holds " +
                                  std::to_string(found) + "; readers would not agree on its pages");
}

ExpectedImport::ExpectedImport(QPDF &pdf, const std::vector<Entry> &entries)
    : m_pages(pageKeys(pdf)), m_outline(targetsOf(entries)) {}

// An entry's depth becomes its number of open ancestors, so depths 0, 2, 2, 1 give 0, 1, 1, 1: the
// second 2 closes the first, and the 1 closes that one, leaving only the 0 open.
std::vector<ExpectedImport::Target> ExpectedImport::targetsOf(const std::vector<Entry> &entries) {
    std::vector<Target> targets;
    std::vector<int> open; // depths of the open ancestors
    for (const Entry &entry : entries) {
        while (!open.empty() && open.back() >= entry.depth)
            open.pop_back();
        targets.push_back({static_cast<int>(open.size()), entry.page});
        open.push_back(entry.depth);
    }
    return targets;
}

void ExpectedImport::verify(const std::string &writtenPath, const std::string &pdfPath) const {
    auto wrong = [&](const std::string &what) {
        return ToolError(pdfPath, "what was written does not read back as written (" + what +
                                      "); the file is left as it was");
    };
    std::string bytes;
    try {
        bytes = readWholeFile(writtenPath);
    } catch (const ToolError &) {
        // The reason names the temporary file, which is gone once this ends.
        throw wrong("it could not be read again");
    }
    std::vector<std::string> pagesBack;
    std::vector<Target> outlineBack;
    try {
        QPDF back;
        back.setSuppressWarnings(true);
        // Parsed under pdfPath, so that qpdf's messages do not name the temporary file.
        back.processMemoryFile(pdfPath.c_str(), bytes.data(), bytes.size());
        pagesBack = pageKeys(back);
        outlineBack = targetsOf(readOutline(back, {}));
    } catch (const std::bad_alloc &) {
        // Running out of memory says nothing about what was written, so it is not reported as a
        // mismatch.
        throw ToolError(pdfPath, "not enough memory");
    } catch (const std::exception &e) {
        throw wrong(damagedReason(e));
    }
    // The sizes are compared before the items, so the loops can index both lists.
    if (pagesBack.size() != m_pages.size())
        throw wrong(pages(static_cast<long long>(pagesBack.size())) + " instead of " +
                    std::to_string(m_pages.size()));
    for (std::size_t i = 0; i < m_pages.size(); ++i)
        if (pagesBack[i] != m_pages[i])
            throw wrong("page " + std::to_string(i + 1) + " is not the page it was");
    if (outlineBack.size() != m_outline.size())
        throw wrong(std::to_string(outlineBack.size()) + " bookmarks instead of " +
                    std::to_string(m_outline.size()));
    for (std::size_t i = 0; i < m_outline.size(); ++i)
        if (!(outlineBack[i] == m_outline[i]))
            throw wrong("bookmark " + std::to_string(i + 1) + " is not where it was put");
}

} // namespace qs::outline
