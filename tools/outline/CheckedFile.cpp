#include "CheckedFile.h"

#include "ToolError.h"

#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qs::outline {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;

std::string folderOf(const std::string &path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string resolvedTarget(const std::string &path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (!::realpath(path.c_str(), resolved))
        throw ToolError(path,
                        std::string("cannot write: the link's target: ") + std::strerror(errno));
    return resolved;
}

mode_t currentUmask() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// The signals that end the tool early (a Cancel in the binder, Ctrl-C) and the
// temporary file they must not leave behind, where a handler can reach it.
constexpr int kEndingSignals[] = {SIGTERM, SIGINT, SIGHUP};
char g_temporaryName[PATH_MAX];
volatile sig_atomic_t g_haveTemporary = 0;
// A folder of the tool's own: its files, then the folder itself; and the program at work
// in it.
constexpr int kMostScratchFiles = 4;
char g_scratch[kMostScratchFiles + 1][PATH_MAX];
volatile sig_atomic_t g_scratchPaths = 0;
volatile sig_atomic_t g_child = 0;

extern "C" void removeTemporaryAndEnd(int signo) {
    if (g_child > 0)
        ::kill(g_child, SIGTERM);
    if (g_haveTemporary)
        ::unlink(g_temporaryName);
    for (int i = 0; i < g_scratchPaths; ++i)
        if (::unlink(g_scratch[i]) != 0)
            ::rmdir(g_scratch[i]);
    ::signal(signo, SIG_DFL);
    ::raise(signo);
}

// Blocks the ending signals while it lives, so a file is never made without the
// handler knowing its name.
class EndingSignalsHeld {
public:
    EndingSignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (int signo : kEndingSignals)
            sigaddset(&set, signo);
        ::sigprocmask(SIG_BLOCK, &set, &m_previous);
    }
    ~EndingSignalsHeld() { ::sigprocmask(SIG_SETMASK, &m_previous, nullptr); }
    EndingSignalsHeld(const EndingSignalsHeld &) = delete;
    EndingSignalsHeld &operator=(const EndingSignalsHeld &) = delete;

private:
    sigset_t m_previous;
};

// The temporary file: removed unless committed, also when a signal ends the tool.
class TemporaryFile {
public:
    TemporaryFile(const std::string &folder, const std::string &pathForMessages) {
        m_name = folder + "/.quiresmith-outline-XXXXXX";
        const EndingSignalsHeld held;
        m_fd = ::mkostemp(m_name.data(), O_CLOEXEC);
        if (m_fd < 0)
            throw ToolError(pathForMessages, std::string("cannot write: a file in its folder: ") +
                                                 std::strerror(errno));
        if (m_name.size() < sizeof g_temporaryName) {
            std::memcpy(g_temporaryName, m_name.c_str(), m_name.size() + 1);
            g_haveTemporary = 1;
        }
    }
    ~TemporaryFile() {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_committed)
            ::unlink(m_name.c_str());
        g_haveTemporary = 0;
    }
    TemporaryFile(const TemporaryFile &) = delete;
    TemporaryFile &operator=(const TemporaryFile &) = delete;

    int fd() const { return m_fd; }
    const std::string &name() const { return m_name; }
    // Closes the descriptor; false (with errno) when close reports a failed write.
    bool close() {
        int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }
    void commit() { m_committed = true; }

private:
    std::string m_name;
    int m_fd = -1;
    bool m_committed = false;
};

} // namespace

std::string makeScratchFolder(const std::string &parent, const std::vector<std::string> &names) {
    std::string folder = (parent.empty() ? std::string(".") : parent) + "/stamps-XXXXXX";
    const EndingSignalsHeld held;
    if (::mkdtemp(folder.data()) == nullptr)
        throw ToolError(parent, std::string("cannot make a folder of the tool's own in it: ") +
                                    std::strerror(errno));
    std::vector<std::string> paths;
    for (const std::string &name : names)
        paths.push_back(folder + "/" + name);
    paths.push_back(folder);
    const bool fits = paths.size() <= kMostScratchFiles + 1 &&
                      std::all_of(paths.begin(), paths.end(),
                                  [](const std::string &path) { return path.size() < PATH_MAX; });
    g_scratchPaths = 0;
    if (fits) {
        for (std::size_t i = 0; i < paths.size(); ++i)
            std::memcpy(g_scratch[i], paths[i].c_str(), paths[i].size() + 1);
        g_scratchPaths = static_cast<sig_atomic_t>(paths.size());
    }
    return folder;
}

void forgetScratchFolder() {
    g_scratchPaths = 0;
}

void endOnEndingSignals(pid_t child) {
    g_child = child;
}

void removeTemporaryFilesOnEndingSignals() {
    struct sigaction action {};
    action.sa_handler = removeTemporaryAndEnd;
    sigemptyset(&action.sa_mask);
    for (int signo : kEndingSignals) {
        struct sigaction previous {};
        // A signal the caller ignores stays ignored.
        if (::sigaction(signo, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
            ::sigaction(signo, &action, nullptr);
    }
}

CheckedPipeline::CheckedPipeline(int fd) : Pipeline("checked file", nullptr), m_fd(fd) {
    m_buffer.reserve(kBufferSize);
}

void CheckedPipeline::write(unsigned char const *data, size_t len) {
    if (m_error)
        throw WriteFailed(*m_error);
    if (len >= kBufferSize) {
        // A large block (a whole file's bytes) goes out as it is, without a copy.
        flush();
        writeAll(reinterpret_cast<const char *>(data), len);
    } else {
        m_buffer.append(reinterpret_cast<const char *>(data), len);
        if (m_buffer.size() >= kBufferSize)
            flush();
    }
    if (m_error)
        throw WriteFailed(*m_error);
}

void CheckedPipeline::flush() noexcept {
    writeAll(m_buffer.data(), m_buffer.size());
    m_buffer.clear();
}

void CheckedPipeline::writeAll(const char *data, std::size_t size) noexcept {
    std::size_t done = 0;
    while (!m_error && done < size) {
        ssize_t n = ::write(m_fd, data + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            m_error = std::strerror(errno);
        else if (n == 0)
            m_error = "the system wrote nothing";
        else
            done += static_cast<std::size_t>(n);
    }
}

void replaceFile(const std::string &path, bool followSymlink,
                 const std::function<void(Pipeline &)> &produce,
                 const std::function<void(const std::string &written)> &check) {
    const std::string target = followSymlink ? resolvedTarget(path) : path;
    auto failed = [&](const std::string &reason) {
        return ToolError(path, "cannot write: " + reason);
    };

    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    TemporaryFile temp(folderOf(target), path);
    const mode_t mode = exists ? (existing.st_mode & 07777) : (0666 & ~currentUmask());
    if (::fchmod(temp.fd(), mode) != 0)
        throw failed(std::strerror(errno));
    if (exists && ::geteuid() == 0 && ::fchown(temp.fd(), existing.st_uid, existing.st_gid) != 0)
        throw failed(std::strerror(errno));

    CheckedPipeline pipeline(temp.fd());
    try {
        produce(pipeline);
        pipeline.flush();
    } catch (const WriteFailed &e) {
        throw failed(e.what());
    }
    if (pipeline.error())
        throw failed(*pipeline.error());
    // Only a file that replaces another is synced: a crash can then cost nothing that
    // was there before. A new file (an export, say, which the binder reads and deletes
    // at once) has nothing to lose, and two syncs would be most of its time.
    if (exists && ::fsync(temp.fd()) != 0)
        throw failed(std::strerror(errno));
    if (!temp.close())
        throw failed(std::strerror(errno));
    if (check)
        check(temp.name());
    if (::rename(temp.name().c_str(), target.c_str()) != 0)
        throw failed(std::strerror(errno));
    temp.commit();
    if (!exists)
        return;

    // Makes the rename itself durable; the new content is already safe, so a failure
    // here changes nothing the user could act on.
    int folder = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

void rewriteWhole(const std::string &path, QPDF &pdf,
                  const std::function<void(const std::string &written)> &check,
                  const WriteForm &form) {
    if (form.compact)
        shareEqualStreams(pdf);
    replaceFile(
        path, true,
        [&](Pipeline &out) {
            QPDFWriter writer(pdf);
            writer.setOutputPipeline(&out);
            setUpWriter(writer, form);
            writer.write();
        },
        check);
}

} // namespace qs::outline
