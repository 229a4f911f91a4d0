#pragma once

// With QUIRESMITH_PEAK_MEMORY set in the environment, writes the binder's own peak
// resident memory to standard error: "quiresmith-bind: peak memory: N KiB". It is this
// process's alone (its peak resident set, VmHWM); the tools it ran are not in it.
void reportPeakMemory();
