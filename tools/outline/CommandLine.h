#pragma once

#include "ContentsInsert.h"
#include "OutlineBuilder.h"

#include <string>
#include <vector>

namespace qs::outline {

// What one run of the tool is asked to do.
struct Command {
    enum class Kind {
        Help,
        Version,
        Export,
        Import,
        Finish,
        Describe,
        Contents,
        Look,
        Decrypt,
        Interleave
    };
    Kind kind = Kind::Help;
    std::string pdf; // SRC for an export, OUT for an import
    // An export's sources in the order given, pdf first: one process exports many.
    std::vector<std::string> sources;
    std::string outlineFile; // the file an import reads
    std::string planFile;    // the finishing plan (see FinishPlan.h), also with an import
    PageMode pageMode = PageMode::Keep;
    ContentsInsertion insertion;  // the contents pages to put in
    std::string copyFile;         // where a decrypted copy of pdf goes, or the interleaved file
    std::string backs;            // the backs interleaved with pdf, the fronts
    bool forward = false;         // the backs run first page first
    bool passwordOnStdin = false; // the password is the first line of standard input
    bool quiet = false;
};

// Reads the arguments after the program name:
//   SRC... -tf ">" [-tm o] [-M auto] [-q]         export each SRC to SRC.ini
//   OUT -tf FILE [-PM 2|0] [-tm o] [-q]            import FILE into OUT
//     ... [--finish PLAN]                          and finish OUT, in one write
//   OUT --finish PLAN [-q]                         finish OUT as PLAN says
//   OUT --describe [-q]                            what a contents page of OUT needs
//                                                  (ContentsDescribe.h)
//   OUT --contents PAGES.pdf --links FILE --at N --title TEXT [--linearize]
//       [--stamp PLAN] [-q]                        put contents pages in (ContentsInsert.h),
//                                                  and draw the stamp plan's page stamps
//                                                  (PageStamps.h) in the same write
//   --look SRC... [-q]                             one line per SRC (SourceLook.h)
//   SRC --decrypt COPY [--password-stdin] [-q]     an unencrypted copy of SRC
//   FRONTS --interleave BACKS --into OUT [--forward] [-q]
//                                                  the two scans in one (Interleave.h)
//   --help | --version
// Options may come in any order. Throws std::invalid_argument saying what is wrong.
Command parseCommandLine(const std::vector<std::string> &args);

// The usage text for --help and, with the problem above it, for wrong arguments.
std::string usageText();

} // namespace qs::outline
