#pragma once

#include <QString>

namespace qs {

// The steps of a Run, in the order they come.
enum class RunStage {
    ConvertingImages,
    Interleaving,
    CountingPages,
    Joining,
    ReadingBookmarks,
    WritingBookmarks,
    WritingContents
};

// How far a Run is: the stage and, for a stage that works source by source, which
// source (1-based) of how many.
struct RunProgress {
    RunStage stage = RunStage::CountingPages;
    int source = 0; // 0: the stage works on all sources at once
    int sources = 0;
    QString fileName; // of the current source, when there is one
    // The join runs beside this stage and has not ended yet: the bar does not count it.
    bool joining = false;

    bool operator==(const RunProgress &) const = default;
};

// "Counting pages", "Joining", "Reading bookmarks", "Writing bookmarks", "Writing the
// contents".
QString stageText(RunStage stage);
// The stage, then "source 2 of 5: b.pdf" when the stage works source by source.
QString progressText(const RunProgress &progress);

// The whole Run in steps for a bar: one per page count, the join, one per export,
// the import; pdftk's reading of the sources before a listed join takes the counts'
// steps. progressStep is
// the number of steps done when this one begins.
int progressSteps(int sources);
int progressStep(const RunProgress &progress);

} // namespace qs
