/*
 * Carries stop signals from the handler to the event loop through a pipe held in a global. The
 * constructor makes the pipe and notifier before it installs the handlers, and the destructor
 * takes the handlers away before it closes the pipe. Because the pipe is global, two objects must
 * not live at once.
 */
#include "core/platform/StopSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace qs {

namespace {

// A signal handler can reach nothing but what is global.
int g_pipe[2] = {-1, -1};

extern "C" void onStopSignal(int signo) {
    // The interrupted code may be about to read errno, which write can change.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signo);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

StopSignals::StopSignals(const QList<int> &stopSignals, QObject *parent)
    : QObject(parent), m_signals(stopSignals) {
    // Non-blocking, so the handler cannot hang on a full pipe and readPipe's loop ends once it is
    // empty; close-on-exec keeps the pipe out of programs started later.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // without the pipe the signals keep their usual effect
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &StopSignals::readPipe);
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signo : m_signals)
        ::sigaction(signo, &action, nullptr);
}

StopSignals::~StopSignals() {
    if (!m_notifier)
        return;
    for (int signo : m_signals)
        ::signal(signo, SIG_DFL);
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void StopSignals::readPipe() {
    unsigned char byte = 0;
    // Empties the pipe, but only the first signal is kept and announced.
    while (::read(g_pipe[0], &byte, 1) == 1) {
        if (m_received == 0) {
            m_received = byte;
            emit stopRequested(m_received);
        }
    }
}

} // namespace qs
