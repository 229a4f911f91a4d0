#include "SourceLook.h"

#include "CheckedFile.h"
#include "PdfFile.h"
#include "Repair.h"
#include "ToolError.h"

#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFEmbeddedFileDocumentHelper.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include <memory>

namespace qs::outline {

namespace {

// Readers take a header anywhere in the first kilobyte.
bool isPdfHeader(const std::string &bytes) {
    return bytes.substr(0, 1024).find("%PDF-") != std::string::npos;
}

// The file opened with the password as given; null when it does not open it.
// Read from memory, as PdfFile does: qpdf reads a file on disk a few bytes at a time.
std::unique_ptr<QPDF> openedWith(const std::string &path, const std::string &bytes,
                                 const std::string &password, bool quiet) {
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(quiet);
    try {
        pdf->processMemoryFile(path.c_str(), bytes.data(), bytes.size(), password.c_str());
    } catch (const QPDFExc &e) {
        if (e.getErrorCode() == qpdf_e_password)
            return nullptr;
        throw;
    }
    return pdf;
}

// The file opened with the password; null when it does not open it. The password comes
// as UTF-8, which is what AES-256 wants; the older handlers want PDFDocEncoding (Latin-1
// for most letters), and some writers used another single-byte encoding: each is tried,
// as qpdf does.
std::unique_ptr<QPDF> opened(const std::string &path, const std::string &bytes,
                             const std::string &password, bool quiet) {
    std::unique_ptr<QPDF> pdf = openedWith(path, bytes, password, quiet);
    if (pdf || password.empty())
        return pdf;
    for (const std::string &spelling : QUtil::possible_repaired_encodings(password))
        if (spelling != password)
            if ((pdf = openedWith(path, bytes, spelling, quiet)))
                return pdf;
    return nullptr;
}

// A widget is a signature with a value when it, or a field above it, says so.
bool signedWidget(QPDFObjectHandle annotation) {
    if (!annotation.isDictionary() || !annotation.getKey("/Subtype").isNameAndEquals("/Widget"))
        return false;
    QPDFFormFieldObjectHelper field(annotation);
    return field.getFieldType() == "/Sig" && field.getValue().isDictionary();
}

// A signature field that viewers list although no form names it: a page's widget.
bool pagesHoldSignature(QPDF &pdf) {
    for (QPDFObjectHandle page : pdf.getAllPages()) {
        QPDFObjectHandle annotations = page.getKey("/Annots");
        if (!annotations.isArray())
            continue;
        for (QPDFObjectHandle annotation : annotations.aitems())
            if (signedWidget(annotation))
                return true;
    }
    return false;
}

bool holdsSignature(QPDF &pdf, const std::string &bytes) {
    // The form's helper reads every page's annotations: asked only where there is a form.
    if (pdf.getRoot().getKey("/AcroForm").isDictionary()) {
        QPDFAcroFormDocumentHelper form(pdf);
        for (QPDFFormFieldObjectHelper &field : form.getFormFields())
            if (field.getFieldType() == "/Sig" && field.getValue().isDictionary())
                return true;
    }
    // Reading every page's annotations costs more than the rest of the look on a book
    // full of links. A signature's value lies uncompressed in the file, since its
    // /ByteRange counts the file's own bytes: without that name there is none to find.
    return bytes.find("/ByteRange") != std::string::npos && pagesHoldSignature(pdf);
}

// What a repair would mend: qpdf had to reconstruct or fix something while reading the
// file (a warning says so), the top of the page tree is one that other readers walk
// differently, or the outline never ends. The pages are counted (every page read) only
// where there is something to mend or the tree claims none: a clean file's look stays
// as quick as opening it.
std::string damage(QPDF &pdf) {
    const bool irregular = mendRootPage(pdf) || pageTreeIrregular(pdf, 0);
    const bool loops = outlineLoops(pdf, false);
    const auto counted = [&pdf] {
        return " pages " + std::to_string(pdf.getAllPages().size());
    };
    std::string pages = claimsPages(pdf) ? std::string() : counted();
    const bool damaged = pdf.anyWarnings();
    if (pages.empty() && (damaged || irregular))
        pages = counted();
    std::string words = damaged ? " damaged" : "";
    if (irregular)
        words += " irregular";
    if (loops)
        words += " loops";
    return words + pages;
}

std::string describe(QPDF &pdf, const std::string &bytes) {
    std::string line = pdf.isEncrypted() ? "encrypted" : "plain";
    line += damage(pdf);
    if (holdsSignature(pdf, bytes))
        line += " signed";
    QPDFObjectHandle names = pdf.getRoot().getKey("/Names");
    if (names.isDictionary() && names.hasKey("/EmbeddedFiles"))
        if (const std::size_t files = QPDFEmbeddedFileDocumentHelper(pdf).getEmbeddedFiles().size())
            line += " attachments " + std::to_string(files);
    return line;
}

// What qpdf said when it could not read a file, on one line.
std::string brokenDetail(const std::exception &e) {
    auto *qpdfError = dynamic_cast<const QPDFExc *>(&e);
    std::string detail = qpdfError ? qpdfError->getMessageDetail() : std::string(e.what());
    for (char &c : detail)
        if (c == '\n' || c == '\r')
            c = ' ';
    return detail.empty() ? "qpdf cannot read it" : detail;
}

// What the copy mends beyond what qpdf mends by reading and writing the file; nothing
// changes in a file that needs no mending.
void repair(QPDF &pdf) {
    if (mendRootPage(pdf) || pageTreeIrregular(pdf, kWholeTree))
        flattenPageTree(pdf);
    outlineLoops(pdf, true);
}

} // namespace

std::string lookAtSource(const std::string &path, bool quiet) {
    try {
        const std::string bytes = readWholeFile(path);
        if (!isPdfHeader(bytes))
            return "unreadable";
        try {
            const std::unique_ptr<QPDF> pdf = opened(path, bytes, std::string(), quiet);
            return pdf ? describe(*pdf, bytes) : "locked";
        } catch (const std::bad_alloc &) {
            throw;
        } catch (const std::exception &e) {
            return "broken " + brokenDetail(e);
        }
    } catch (const std::exception &) {
        return "unreadable";
    }
}

void decryptedCopy(const std::string &source, const std::string &copy, const std::string &password,
                   bool quiet) {
    const std::string bytes = readWholeFile(source);
    if (!isPdfHeader(bytes))
        throw ToolError(source, "not a PDF");
    try {
        const std::unique_ptr<QPDF> pdf = opened(source, bytes, password, quiet);
        if (!pdf)
            throw ToolError(source, password.empty() ? "needs a password"
                                                     : "the password does not open it");
        repair(*pdf);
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
