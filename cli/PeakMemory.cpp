#include "cli/PeakMemory.h"

#include <QtGlobal>

#include <cstdio>

#include <sys/resource.h>

void reportPeakMemory() {
    if (!qEnvironmentVariableIsSet("QUIRESMITH_PEAK_MEMORY"))
        return;
    rusage usage{};
    if (::getrusage(RUSAGE_SELF, &usage) == 0)
        std::fprintf(stderr, "quiresmith-bind: peak memory: %ld KiB\n", usage.ru_maxrss);
}
