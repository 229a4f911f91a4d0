/*
 * Reads a regular file whole into a string and opens those bytes with qpdf, turning failures into
 * ToolErrors with a short reason. The PdfFile constructor reads the bytes first, looks for a
 * header in them, and only then lets qpdf parse them. damagedReason words the exceptions, both
 * here and for callers that work on the open document later.
 */
#include "PdfFile.h"

#include "ToolError.h"

#include <qpdf/QPDFExc.hh>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace qs::outline {

namespace {

// Each line break becomes one space, so a qpdf message stays on a single line inside the error
// that quotes it.
std::string oneLine(std::string text) {
    for (char &c : text) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return text;
}

// Closes the descriptor on every way out of readWholeFile, the throws included. A negative one,
// from a failed open, is left alone.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    // A copy would close the same descriptor a second time.
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

} // namespace

std::string readWholeFile(const std::string &path) {
    // Non-blocking, so a named pipe cannot hold the open; the check below refuses it.
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw ToolError(path, "not found");
        throw ToolError(path, std::string("cannot read: ") + std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        throw ToolError(path, std::string("cannot read: ") + std::strerror(errno));
    if (S_ISDIR(info.st_mode))
        throw ToolError(path, "is a folder, not a file");
    // A pipe or a device could feed us forever.
    if (!S_ISREG(info.st_mode))
        throw ToolError(path, "is not a regular file");
    std::string bytes;
    // The size only saves reallocations; the loop below reads until the end, whatever the length
    // turns out to be.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[1 << 16];
    for (;;) {
        ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw ToolError(path, std::string("cannot read: ") + std::strerror(errno));
        if (n == 0)
            break;
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
    return bytes;
}

PdfFile::PdfFile(const std::string &path, bool quiet) : m_path(path), m_bytes(readWholeFile(path)) {
    // Readers accept a header anywhere in the first kilobyte; qpdf's recovery would
    // otherwise turn any file at all into an empty "PDF".
    if (m_bytes.substr(0, 1024).find("%PDF-") == std::string::npos)
        throw ToolError(path, "not a PDF");
    m_qpdf = std::make_unique<QPDF>();
    m_qpdf->setSuppressWarnings(quiet);
    try {
        // qpdf does not copy the buffer, so m_bytes must stay unchanged while m_qpdf lives.
        m_qpdf->processMemoryFile(path.c_str(), m_bytes.data(), m_bytes.size());
    } catch (const QPDFExc &e) {
        if (e.getErrorCode() == qpdf_e_password)
            throw ToolError(path, "needs a password");
        throw ToolError(path, damagedReason(e));
    } catch (const std::bad_alloc &) {
        throw ToolError(path, "not enough memory");
    } catch (const std::exception &e) {
        throw ToolError(path, damagedReason(e));
    }
}

std::string damagedReason(const std::exception &e) {
    // The detail leaves out the file name that what() would include, as the ToolError is given the
    // path already.
    if (auto *qpdfError = dynamic_cast<const QPDFExc *>(&e))
        return "damaged beyond repair (" + oneLine(qpdfError->getMessageDetail()) + ")";
    return "damaged beyond repair (" + oneLine(e.what()) + ")";
}

} // namespace qs::outline
