#pragma once

#include "core/pipeline/RunProgress.h"

// One line on standard error that shows how far the Run is, rewritten in place; only
// when standard error is a terminal, so logs and pipes get nothing of it.
class StderrProgress {
public:
    explicit StderrProgress(bool wanted);
    ~StderrProgress() { clear(); }

    void show(const qs::RunProgress &progress);
    // Removes the line, so that what comes next starts on a clean line.
    void clear();

private:
    bool m_enabled = false;
    bool m_shown = false;
};
