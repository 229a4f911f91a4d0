#include "core/pipeline/RunContext.h"

namespace qs {

QString RunFailure::message() const {
    if (errorTail.isEmpty())
        return text;
    return text + " It reported:\n\n" + errorTail;
}

void RunContext::throwIfCancelled() const {
    if (cancelRequested())
        throw RunCancelled();
}

void RunContext::report(const RunProgress &progress) {
    throwIfCancelled();
    if (m_onProgress)
        m_onProgress(progress);
}

bool RunContext::fail(RunFailure failure) {
    m_failure = std::move(failure);
    return false;
}

} // namespace qs
