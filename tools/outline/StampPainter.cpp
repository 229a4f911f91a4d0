/*
 * Has a separate program paint stamps into a PDF: writes a request file to a scratch folder,
 * starts the program on it, waits, and loads the result. The scratch folder object lives as long
 * as the call, so its files go on return and on a throw alike. A failed run travels as a string,
 * empty for success, and becomes a ToolError only in paintStamps; an exception from the caller's
 * own work passes through once the child has been stopped and waited for.
 */
#include "StampPainter.h"

#include "CheckedFile.h"
#include "ToolError.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves this declaration to the program; through it the painter gets the tool's own
// environment.
extern char **environ;

namespace qs::outline {

namespace {

// A number as the request has it, in digits whatever the locale.
std::string requestNumber(double value) {
    char text[64];
    // Three decimals: 595.2756 becomes "595.276". A value too long for the buffer gives "0".
    const auto [end, error] =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 3);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

// Tabs separate the fields of a request line and a line break ends it, so neither may come from a
// text.
std::string flatText(std::string text) {
    for (char &c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

const char *const kRequest = "request.txt";
const char *const kPainted = "stamps.pdf";
const char *const kErrors = "painter-errors.txt";

// A folder of our own for the painter's files, gone with this object, and with the tool
// when a signal ends it.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string &parent)
        : m_path(makeScratchFolder(parent, {kRequest, kPainted, kErrors})) {}
    ~ScratchFolder() {
        forgetScratchFolder();
        // With an error code remove_all reports a failure instead of throwing, which a destructor
        // must not do, least of all while a ToolError is on its way.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // A copy would delete the folder while the other object still uses it.
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;
    std::string file(const char *name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

// The last line the painter wrote on stderr: its reason.
std::string lastLine(const std::string &text) {
    // In "loading\nno font\n\n" the trailing breaks are passed over: end is 14, the newline before
    // it 7, and the result "no font".
    const std::size_t end = text.find_last_not_of("\r\n \t");
    if (end == std::string::npos)
        return std::string();
    const std::size_t newline = text.find_last_of('\n', end);
    const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
    const std::string line = text.substr(start, end + 1 - start);
    return line.size() > 1000 ? line.substr(0, 1000) + "..." : line;
}

// Read only to explain a failure already known, so a missing file must not replace that failure
// with its own.
std::string readIfThere(const std::string &path) {
    try {
        return readWholeFile(path);
    } catch (const ToolError &) {
        return std::string();
    }
}

// Runs painter with args, its input from /dev/null, its output dropped, its errors into
// errorsPath; waits for it. Returns what went wrong, empty when it succeeded.
std::string run(const std::string &painter, const std::vector<std::string> &args,
                const std::string &errorsPath, const std::function<void()> &meanwhile) {
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0)
        return "could not be started";
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errorsPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<char *> argv;
    // The array holds pointers into painter and args, which must stay unchanged until the spawn;
    // the null pointer marks its end.
    argv.push_back(const_cast<char *>(painter.c_str()));
    for (const std::string &arg : args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Takes painter as a path, without a search through PATH, and returns the error number instead
    // of setting errno.
    const int started = posix_spawn(&pid, painter.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0)
        return std::string("could not be started: ") + std::strerror(started);
    endOnEndingSignals(pid);
    int status = 0;
    int waited = 0;
    // A signal can interrupt waitpid, which is then called again. Once the child is reaped its
    // number may go to another process, so the zero takes it back from endOnEndingSignals.
    const auto wait = [&] {
        while ((waited = ::waitpid(pid, &status, 0)) < 0 && errno == EINTR) {
        }
        endOnEndingSignals(0);
    };
    try {
        if (meanwhile)
            meanwhile();
    } catch (...) {
        ::kill(pid, SIGTERM);
        // Waiting here leaves no zombie, and no painter still writing into the folder about to be
        // removed.
        wait();
        throw;
    }
    wait();
    if (waited < 0)
        return std::string("could not be waited for: ") + std::strerror(errno);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return std::string();
    const std::string said = lastLine(readIfThere(errorsPath));
    // Exit status 2 with "no font" on stderr gives "failed with exit status 2: no font".
    std::string what = WIFSIGNALED(status)
                           ? "ended on signal " + std::to_string(WTERMSIG(status))
                           : "failed with exit status " + std::to_string(WEXITSTATUS(status));
    return said.empty() ? what : what + ": " + said;
}

} // namespace

// A page line has eight fields, the free text last; across goes in unchanged, so it must hold no
// tab or line break.
std::string stampRequestText(const std::vector<PaintedStamp> &stamps, double fontSize,
                             double margin) {
    std::string text = "quiresmith-stamps 1\n";
    for (const PaintedStamp &stamp : stamps)
        text += "page\t" + requestNumber(stamp.width) + "\t" + requestNumber(stamp.height) + "\t" +
                requestNumber(fontSize) + "\t" + requestNumber(margin) + "\t" +
                (stamp.top ? "top" : "bottom") + "\t" + stamp.across + "\t" + flatText(stamp.text) +
                "\n";
    return text;
}

std::unique_ptr<PdfFile> paintStamps(const std::string &painter, const std::string &folder,
                                     const std::vector<PaintedStamp> &stamps, double fontSize,
                                     double margin, const std::function<void()> &meanwhile) {
    if (painter.empty())
        throw ToolError(folder, "the stamp plan names no painter");
    const ScratchFolder scratch(folder);
    const std::string request = scratch.file(kRequest);
    const std::string painted = scratch.file(kPainted);
    const std::string text = stampRequestText(stamps, fontSize, margin);
    replaceFile(request, false, [&](Pipeline &out) {
        out.write(reinterpret_cast<const unsigned char *>(text.data()), text.size());
    });
    const std::string failure =
        run(painter, {"--stamps", request, painted}, scratch.file(kErrors), meanwhile);
    if (!failure.empty())
        throw ToolError(painter, failure);
    // The result is built before scratch is destroyed, while the painted file still exists.
    return std::make_unique<PdfFile>(painted, true);
}

} // namespace qs::outline
