#pragma once

#include "core/pipeline/RunRequest.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace qs {

// Our own tools the contents page and the page stamp need, whatever bookmark tool the
// user set: forms only quiresmith-outline has, and the painter. Found as the other
// executors are: beside the program, else on PATH; empty when found nowhere.
struct ContentsTools {
    QString outline;  // quiresmith-outline
    QString contents; // quiresmith-contents
};

// What the book's outline needs of a source, and what its tools read.
struct PlannedSource {
    // Its row, the path the one the tools read: the file itself, its unencrypted copy or
    // the PDF made of an image, all in the Run's folder but the first.
    BookEntry entry;
    // The image to convert into imagePdf (entry.path, or the fronts of a pair); empty for
    // a PDF.
    QString image;
    QString imagePdf;
    // A pair of one-sided scans: the PDFs of the fronts and the backs (after the look and
    // the conversion) that the interleave step writes into entry.path, the stand-in every
    // later step reads; empty for a source of its own. The backs may be an image too.
    QString fronts;
    QString backs;
    QString backsImage;
    // The row's index in the book (headings counted), which names its image's folder.
    int row = 0;
    // The bookmark title, else the file name without its extension: what the stamp
    // prints for it and what its attachments are filed under.
    QString name;
    bool hasRanges = false;   // only some of its pages, or another order
    bool attachments = false; // its embedded files go into the output
    // The pages qpdf found in it when the Run looked; -1 when it did not look.
    int readPages = -1;
};

// How the assembler's join goes with the page counts and the bookmark exports.
enum class JoinForm {
    // The counts, then the join, then the exports, one after the other (one job).
    OneAfterAnother,
    // The join runs beside the exports: from the start, beside the counts, when no source
    // has ranges; else once the counts have checked the ranges.
    BesideCounts,
    // pdftk tells the counts as it joins (our bookmark tool then holds the output's pages
    // against them); the exports run beside it unless there is one job.
    Listed,
};

// Where the page stamp is drawn: in the last write of the output.
enum class StampWrite { None, Finishing, Contents };

// What the finishing write does for a Run; none of it when no option asks for it, so a
// Run without the options runs the tools it always ran.
struct FinishNeeds {
    bool labels = false;     // keep the sources' labels (some source seems to have them)
    bool oddStarts = false;  // blank pages after sources of an odd page count
    bool turns = false;      // some source's pages are turned
    bool pageSize = false;   // every page made the book's one size
    bool properties = false; // document information
    QList<bool> attachments; // per source: its embedded files go into the output
    // hold the output's pages against the sources' counts (counts from pdftk's listing)
    bool pageCheck = false;
    bool compact = false;   // equal streams stored once, objects packed
    bool linearize = false; // fast web view (with a contents page, its write does it)
    QString stampPlan;      // the page stamp's plan, drawn in this write; empty: no stamp
    bool any() const {
        return labels || oddStarts || turns || pageSize || properties || pageCheck || compact ||
               linearize || attachments.contains(true) || !stampPlan.isEmpty();
    }
};

// Everything a Run decides, once, before its first tool reads a page: the steps only
// carry it out.
struct RunPlan {
    Assembler assembler = Assembler::None;
    JoinForm join = JoinForm::OneAfterAnother;
    // BesideCounts: the join needs no count (no ranges) and starts before them.
    bool joinBeforeCounts = false;
    // Whether the exports run while the join does.
    bool exportsBesideJoin = false;
    int jobs = 1;       // tool runs at once
    int exportJobs = 1; // the exports' share of them, the join beside holding one
    // Our tools take several sources in one run.
    bool countsTakeMany = false;
    bool exportsTakeMany = false;

    QString folder;         // the Run's own, ending in a slash
    QString output;         // the file the tools write, under a temporary name
    QString outlinePath;    // the merged outline file
    QString finishPlanPath; // the finishing plan
    QString stampPlanPath;  // the stamp plan, where the stamp is drawn

    // The executors.
    QString pdftkPath;
    QString muPDFToolPath;
    QString bookmarkTool;
    QString img2pdfPath;
    QString finishTool;     // ours, which finishes the output (the bookmark tool else)
    QString interleaveTool; // ours, which interleaves pairs of scans; empty: none
    ContentsTools ours;     // found only when the contents page or the stamp need them
    QChar pageModeCode = '2';

    BookOptions options;
    // The book's rows, headings included, each source's path the one its tools read.
    QList<BookEntry> rows;
    QList<PlannedSource> sources;
    // Files the tools read in place of the user's (unencrypted copies, the PDFs made of
    // images) and the file each stands for: failures name the user's file.
    QList<std::pair<QString, QString>> copies;

    // The finishing write's needs as far as they are known before the counts (the
    // labels come with them: see finishNeeds).
    FinishNeeds finish;
    bool keepPageLabels = true;
    // Our bookmark tool finishes in the import's write; another tool's import is
    // followed by a finishing run of ours.
    bool finishInImport = false;
    StampWrite stamp = StampWrite::None;
    // What the user should know of the plan: settings that ask for opposite things.
    QStringList notes;
    bool contents = false;
    bool linearizeInContents = false;
};

// What a Run has come to know before it is planned.
struct PlanInputs {
    QString outputName;
    QString output;          // the temporary file; outputName when empty
    QString folder;          // the Run's own folder; the request's work folder when empty
    QList<BookEntry> looked; // the sources after the look (empty: as the book has them)
    QList<bool> attachments; // per source, from the look
    QList<int> pages;        // per source, qpdf's count from the look; -1 where none
    QList<std::pair<QString, QString>> copies;
    // Asked only when the book needs our contents tools.
    std::function<ContentsTools()> findContentsTools;
};

// The tool the Run trusts to look at the sources and to finish the output: ours, which
// finishes every Run that has it; empty when the Run has no tool of ours.
QString ourBookmarkTool(const RunRequest &request);

// The plan of a Run: a function of the request and what the look found alone; it runs
// no tool and touches no file.
RunPlan planRun(const RunRequest &request, const PlanInputs &inputs = {});

// The finishing write's needs once the counts are in. labelled: per source, whether its
// page-count answer told of labels.
FinishNeeds finishNeeds(const RunPlan &plan, const QList<bool> &labelled);

// The plan as text, a line per decision, for tests and for reading.
QString planText(const RunPlan &plan);

} // namespace qs
