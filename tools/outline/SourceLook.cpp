#include "SourceLook.h"

#include "CheckedFile.h"
#include "PdfFile.h"
#include "ToolError.h"

#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFWriter.hh>

#include <fstream>
#include <memory>

#include <sys/stat.h>

namespace qs::outline {

namespace {

// A regular file whose first kilobyte holds a PDF header. Only that much is read: qpdf
// then reads from the file what the look needs, not the whole of a large source.
bool looksLikePdf(const std::string &path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    std::ifstream in(path, std::ios::binary);
    std::string head(1024, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return head.find("%PDF-") != std::string::npos;
}

// The file opened with password; null when the password does not open it.
std::unique_ptr<QPDF> opened(const std::string &path, const std::string &password, bool quiet) {
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(quiet);
    try {
        pdf->processFile(path.c_str(), password.c_str());
    } catch (const QPDFExc &e) {
        if (e.getErrorCode() == qpdf_e_password)
            return nullptr;
        throw;
    }
    return pdf;
}

bool holdsSignature(QPDF &pdf) {
    QPDFAcroFormDocumentHelper form(pdf);
    for (QPDFFormFieldObjectHelper &field : form.getFormFields())
        if (field.getFieldType() == "/Sig" && field.getValue().isDictionary())
            return true;
    return false;
}

std::string describe(QPDF &pdf) {
    std::string line = pdf.isEncrypted() ? "encrypted" : "plain";
    if (holdsSignature(pdf))
        line += " signed";
    if (const std::size_t files = QPDFEmbeddedFileDocumentHelper(pdf).getEmbeddedFiles().size())
        line += " attachments " + std::to_string(files);
    return line;
}

} // namespace

std::string lookAtSource(const std::string &path, bool quiet) {
    try {
        if (!looksLikePdf(path))
            return "unreadable";
        const std::unique_ptr<QPDF> pdf = opened(path, std::string(), quiet);
        return pdf ? describe(*pdf) : "locked";
    } catch (const std::exception &) {
        return "unreadable";
    }
}

void decryptedCopy(const std::string &source, const std::string &copy, const std::string &password,
                   bool quiet) {
    if (!looksLikePdf(source))
        throw ToolError(source, "not a PDF");
    try {
        const std::unique_ptr<QPDF> pdf = opened(source, password, quiet);
        if (!pdf)
            throw ToolError(source, password.empty() ? "needs a password"
                                                     : "the password does not open it");
        replaceFile(copy, false, [&](Pipeline &out) {
            QPDFWriter writer(*pdf);
            writer.setOutputPipeline(&out);
            writer.setPreserveEncryption(false);
            writer.setObjectStreamMode(qpdf_o_preserve);
            writer.setStreamDataMode(qpdf_s_preserve);
            writer.write();
        });
    } catch (const ToolError &) {
        throw;
    } catch (const std::bad_alloc &) {
        throw ToolError(source, "not enough memory");
    } catch (const std::exception &e) {
        throw ToolError(source, damagedReason(e));
    }
}

} // namespace qs::outline
