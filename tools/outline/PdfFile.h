#pragma once

#include <memory>
#include <string>

#include <qpdf/QPDF.hh>

namespace qs::outline {

// A file's whole content. Throws ToolError naming the file: "not found", "cannot read: ...".
std::string readWholeFile(const std::string &path);

// A PDF read whole into memory and opened with qpdf, which repairs what it can.
// Reading from memory is several times faster than qpdf's own file reading on pdftk's
// output, and leaves the file on disk free to be replaced.
class PdfFile {
public:
    // Throws ToolError: not found, not a PDF, needs a password, damaged beyond repair.
    PdfFile(const std::string &path, bool quiet);

    QPDF &qpdf() { return *m_qpdf; }
    const std::string &path() const { return m_path; }
    // The file's bytes as read.
    const std::string &bytes() const { return m_bytes; }

private:
    std::string m_path;
    std::string m_bytes; // declared before m_qpdf, which reads from it until destroyed
    std::unique_ptr<QPDF> m_qpdf;
};

// The reason to show for an exception from qpdf while working on an open file.
std::string damagedReason(const std::exception &e);

} // namespace qs::outline
