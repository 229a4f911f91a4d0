#pragma once

#include "core/book/Book.h"

#include <QChar>
#include <QString>

namespace qs {

// Everything a Run reads: the book, and what the window or the command line settled
// for it (the assembler and page mode in use, the tools, the work folder), so the same
// Run can be driven without a window.
struct RunRequest {
    Book book;
    Assembler assembler = Assembler::None;
    QString pdftkPath;
    QString muPDFToolPath;
    QString beCyPDFMetaEditPath;
    QString img2pdfPath;      // the converter of image sources
    QChar pageModeCode = '2'; // '2' shows the bookmark pane, '0' does not
    bool openResult = false;
    QString tempDir; // the private temp work folder, ending in a slash
    QString lastDir; // the save dialog's initial folder
    // How many tool runs go side by side: 0 for as many as the machine has cores, 1 for
    // one after the other in list order.
    int jobs = 0;
    // Our own tools take several files in one run: the caller knows them by where they
    // lie (isOurTool). A tool of the user's is given one file per run.
    bool muPDFToolTakesMany = false;
    bool outlineToolTakesMany = false;
    // Whether the output shows the sources' page labels (a setting of the machine).
    bool keepPageLabels = true;
    // Our own bookmark tool, which finishes the output (blank pages, page labels,
    // document information) whichever tool imports the bookmarks; empty: the one above.
    QString finishToolPath;
    // The password for the sources that need one, as the user gave it for this Run: held
    // in memory only, handed to our tool on its input, never written anywhere.
    QString password;
};

} // namespace qs
