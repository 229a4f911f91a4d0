#include "cli/StderrProgress.h"

#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
// A line longer than the terminal would wrap, and the carriage return would then
// rewrite only its last part.
int terminalWidth() {
    struct winsize size {};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}
} // namespace

StderrProgress::StderrProgress(bool wanted) : m_enabled(wanted && ::isatty(STDERR_FILENO)) {}

void StderrProgress::show(const qs::RunProgress &progress) {
    if (!m_enabled)
        return;
    QString line = "quiresmith-bind: " + qs::progressText(progress);
    line.truncate(terminalWidth() - 1);
    std::fprintf(stderr, "\r\033[K%s", qPrintable(line));
    std::fflush(stderr);
    m_shown = true;
}

void StderrProgress::clear() {
    if (!m_shown)
        return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    m_shown = false;
}
