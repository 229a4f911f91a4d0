#pragma once

#include "core/pipeline/RunContext.h"
#include "core/pipeline/RunRequest.h"
#include "core/pipeline/ToolCommand.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace qs {

// What our bookmark tool's look (quiresmith-outline --look) tells of one source.
struct SourceLook {
    // Broken: a PDF that qpdf cannot read even by repairing it.
    enum class Lock { Plain, Encrypted, Locked, Unreadable, Broken };
    Lock lock = Lock::Unreadable;
    QString broken;         // what qpdf said of a broken one
    bool isSigned = false;  // a signature field holds a value
    int attachments = 0;    // document-level embedded files
    bool damaged = false;   // qpdf repaired something while reading it
    bool irregular = false; // a page tree that other readers walk differently
    bool loops = false;     // an outline that leads back to itself
    int pages = -1;         // the pages qpdf finds; -1 when it did not say
};

// The answer of a look at count sources, one line each. Throws Error when it does not
// fit (another count of lines, a word it does not know).
QList<SourceLook> parseSourceLooks(const QString &answer, int count);

ToolCommand sourceLookCommand(const QString &toolPath, const QStringList &sources);
// An unencrypted copy of source at copy; withPassword: the tool reads it on its input.
ToolCommand decryptCommand(const QString &toolPath, const QString &source, const QString &copy,
                           bool withPassword);

// The warning for sources whose signature the binding breaks; empty when there is none.
QString signedSourcesWarning(const QStringList &sources);
// The refusal of a source that neither qpdf nor MuPDF can repair; qpdfSays: qpdf's reason.
QString unrepairableText(const QString &source, const QString &qpdfSays);
// The warning for a source bound from a repaired copy.
QString repairedSourceWarning(const QString &source);
// The failure for a source in which qpdf finds no page.
QString noPagesText(const QString &source);
// The failure for sources that cannot be opened without a password.
QString passwordNeededText(const QStringList &sources);

// The sources as the assembler and the other stages are to see them.
struct LookedSources {
    // The rows, each encrypted source's path replaced by its decrypted copy.
    QList<BookEntry> entries;
    // Per row: whether it carries attachments to keep.
    QList<bool> attachments;
    // Per row: the pages qpdf found in it; -1 where it did not look.
    QList<int> pages;
    // Each decrypted or repaired copy's path and the source it was made from.
    QList<std::pair<QString, QString>> copies;
    // Sources that need a password where none was given (the Run stops).
    QStringList needPassword;
    // The source the password given did not open (the Run stops); empty for none.
    QString wrongPassword;
};

// Looks at the sources (request's entries, all with files) with our bookmark tool, when
// the Run has it, before any assembler reads them: warns of signed ones, makes
// unencrypted copies of encrypted ones in the Run's folder (request.tempDir), with
// request.password where they need one, and repaired copies of damaged ones, with a
// warning; refuses a source without pages. Without our tool the sources stay as they are.
// False once the failure is recorded in the Run; a source that needs a password where
// none was given is also listed in looked.needPassword.
bool lookAtSources(const RunRequest &request, RunContext &run, LookedSources &looked);

} // namespace qs
