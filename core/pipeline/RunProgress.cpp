/*
 * Turns a Run's progress into words for the user and into a position on a bar. Both look at the
 * stage first and at the source number only where it matters.
 */
#include "core/pipeline/RunProgress.h"

namespace qs {

QString stageText(RunStage stage) {
    switch (stage) {
    case RunStage::ConvertingImages:
        return QStringLiteral("Converting images");
    case RunStage::Interleaving:
        return QStringLiteral("Interleaving scans");
    case RunStage::CountingPages:
        return QStringLiteral("Counting pages");
    case RunStage::Joining:
        return QStringLiteral("Joining");
    case RunStage::ReadingBookmarks:
        return QStringLiteral("Reading bookmarks");
    case RunStage::WritingContents:
        return QStringLiteral("Writing the contents");
    case RunStage::WritingBookmarks:
        break;
    }
    return QStringLiteral("Writing bookmarks");
}

QString progressText(const RunProgress &progress) {
    const QString stage = stageText(progress.stage);
    // Source 0 means all sources at once, so there is no number or file name to show.
    if (progress.source <= 0)
        return stage;
    return QString("%1, source %2 of %3: %4")
        .arg(stage)
        .arg(progress.source)
        .arg(progress.sources)
        .arg(progress.fileName);
}

int progressSteps(int sources) {
    return 2 * sources + 2;
}

// With 5 sources the bar has 12 steps: counting source 2 stands at 1, joining at 5, the first
// export at 6 (5 while the join still runs), the last writes at 11. Converting and interleaving
// have no steps of their own.
int progressStep(const RunProgress &progress) {
    const int n = progress.sources;
    switch (progress.stage) {
    case RunStage::ConvertingImages:
    case RunStage::Interleaving:
        return 0;
    case RunStage::CountingPages:
        return progress.source - 1;
    case RunStage::Joining:
        // The join is one step, also where pdftk's listing names its sources (pdftk
        // read them as the counts' steps before).
        return n;
    case RunStage::ReadingBookmarks:
        // The join counts as done only once it is.
        return n + progress.source - (progress.joining ? 1 : 0);
    case RunStage::WritingContents:
    case RunStage::WritingBookmarks:
        break;
    }
    return 2 * n + 1;
}

} // namespace qs
