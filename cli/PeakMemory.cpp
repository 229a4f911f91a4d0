#include "cli/PeakMemory.h"

#include <QByteArray>
#include <QFile>
#include <QtGlobal>

#include <cstdio>

namespace {

// VmHWM of /proc/self/status: the peak of this process image alone. getrusage's
// ru_maxrss is kept across exec on Linux, so it would report the peak of whatever
// forked the binder (a Python script's, say) when that was larger.
long peakKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

} // namespace

void reportPeakMemory() {
    if (!qEnvironmentVariableIsSet("QUIRESMITH_PEAK_MEMORY"))
        return;
    if (const long kib = peakKiB(); kib >= 0)
        std::fprintf(stderr, "quiresmith-bind: peak memory: %ld KiB\n", kib);
}
