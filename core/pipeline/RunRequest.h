#pragma once

#include <QChar>
#include <QList>
#include <QString>

namespace qs {

// One row of the source list, in binding order.
struct SourceRow {
    QString fileName;
    QString bookmarkTitle; // empty: the source gets no top-level bookmark of its own
    QString fullPath;
};

enum class Assembler { None, Pdftk, MuPDFTool };

// Everything a Run reads from the window, so the same Run can be driven without one.
struct RunRequest {
    QList<SourceRow> rows;
    Assembler assembler = Assembler::None;
    QString pdftkPath;
    QString muPDFToolPath;
    QString beCyPDFMetaEditPath;
    QChar pageModeCode = '2'; // '2' shows the bookmark pane, '0' does not
    bool openResult = false;
    QString tempDir; // the private temp work folder, ending in a slash
    QString lastDir; // the save dialog's initial folder
};

} // namespace qs
