#include "OutlineTool.h"

#include "CheckedFile.h"
#include "CommandLine.h"
#include "ContentsDescribe.h"
#include "ContentsInsert.h"
#include "Finishing.h"
#include "IncrementalUpdate.h"
#include "Interleave.h"
#include "OutlineReader.h"
#include "OutlineText.h"
#include "PdfFile.h"
#include "ReadBack.h"
#include "SourceLook.h"

#include <future>
#include <iostream>
#include <istream>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>

namespace qs::outline {

namespace {

const char *const kProgram = "quiresmith-outline";

// Runs work on an open PDF, turning qpdf's late complaints (it reads objects only when
// they are used) into one message naming the file.
template <typename Work> auto onPdf(const std::string &path, Work work) {
    try {
        return work();
    } catch (const ToolError &) {
        throw;
    } catch (const std::bad_alloc &) {
        throw ToolError(path, "not enough memory");
    } catch (const std::exception &e) {
        throw ToolError(path, damagedReason(e));
    }
}

} // namespace

// Places bookmarks deeper than kDeepestLevel at that level, and says so.
void boundDepth(std::vector<Entry> &entries, const Warn &warn) {
    std::size_t raised = 0;
    for (Entry &entry : entries) {
        if (entry.depth > kDeepestLevel) {
            entry.depth = kDeepestLevel;
            ++raised;
        }
    }
    // An item whose children now stand beside it has none left to show open.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const bool hasChildren = i + 1 < entries.size() && entries[i + 1].depth > entries[i].depth;
        entries[i].open = entries[i].open && hasChildren;
    }
    if (raised > 0 && warn)
        warn(std::to_string(raised) + " bookmarks nest deeper than level " +
             std::to_string(kDeepestLevel) + " (the top level is 0); they are written at level " +
             std::to_string(kDeepestLevel));
}

void exportOutline(const std::string &pdfPath, bool quiet, const Warn &warn) {
    PdfFile pdf(pdfPath, quiet);
    auto prefixed = [&](const std::string &message) {
        if (warn)
            warn(pdfPath + ": " + message);
    };
    std::vector<Entry> entries = onPdf(pdfPath, [&] { return readOutline(pdf.qpdf(), prefixed); });
    boundDepth(entries, prefixed);
    replaceFile(pdfPath + ".ini", false, [&](Pipeline &out) {
        encodeFile(entries, [&](const std::string &piece) {
            out.write(reinterpret_cast<const unsigned char *>(piece.data()), piece.size());
        });
    });
}

namespace {

// Runs work while the plan's sources are read beside it; the reading's failure comes
// first, as when the plan was read before the output was opened.
template <typename Work>
auto besideReading(std::future<std::optional<Finishing>> &reading, Work work) {
    try {
        return work();
    } catch (...) {
        if (reading.valid())
            reading.get();
        throw;
    }
}

} // namespace

void importOutline(const std::string &pdfPath, const std::string &outlineFile, PageMode mode,
                   bool quiet, const Warn &warn, const std::string &planFile) {
    std::vector<Entry> entries = parseFile(readWholeFile(outlineFile), outlineFile, warn);
    // The sources' labels are read on a thread of their own while the output is read and
    // given its outline: by now the Run runs no other tool.
    std::future<std::optional<Finishing>> reading =
        std::async(std::launch::async, [&]() -> std::optional<Finishing> {
            if (planFile.empty())
                return std::nullopt;
            return std::optional<Finishing>(std::in_place, planFile, quiet);
        });
    std::optional<PdfFile> pdf;
    // Taken before anything changes, so that what is written can be held against it.
    std::optional<ExpectedImport> expected;
    std::vector<QPDFObjectHandle> changed = besideReading(reading, [&] {
        pdf.emplace(pdfPath, quiet);
        onPdf(pdfPath, [&] {
            checkPageCount(pdf->qpdf(), pdfPath);
            if (planFile.empty())
                expected.emplace(pdf->qpdf(), entries);
        });
        return onPdf(pdfPath, [&] {
            try {
                return replaceOutline(pdf->qpdf(), entries, mode);
            } catch (const PageBeyondEnd &e) {
                throw ToolError(outlineFile, e.what());
            }
        });
    });
    // Kept to the write: the sources' attachments are copied from it as it is written.
    const std::optional<Finishing> finishing = reading.get();
    WriteForm form;
    StandInStreams *standIns = nullptr;
    if (finishing) {
        standIns = finishing->standIns();
        form = finishing->writeForm();
        for (const QPDFObjectHandle &object : finishing->apply(pdf->qpdf(), pdfPath))
            changed.push_back(object);
        // Blank pages move the bookmarks' pages; the pages themselves are the finished ones.
        for (Entry &entry : entries)
            entry.page = static_cast<int>(finishing->movedPage(entry.page - 1) + 1);
        onPdf(pdfPath, [&] { expected.emplace(pdf->qpdf(), entries); });
    }
    onPdf(pdfPath, [&] {
        saveChanges(
            *pdf, changed, [&](const std::string &written) { expected->verify(written, pdfPath); },
            form, standIns);
    });
}

namespace {

// The first line of in, its line end left out.
std::string firstLine(std::istream &in) {
    std::string line;
    std::getline(in, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

} // namespace

int runTool(const std::vector<std::string> &args, std::ostream &out, std::ostream &err) {
    return runTool(args, std::cin, out, err);
}

int runTool(const std::vector<std::string> &args, std::istream &in, std::ostream &out,
            std::ostream &err) {
    Command command;
    try {
        command = parseCommandLine(args);
    } catch (const std::invalid_argument &e) {
        err << kProgram << ": " << e.what() << "\n" << usageText();
        return 2;
    }
    Warn warn;
    if (!command.quiet)
        warn = [&err](const std::string &message) {
            err << kProgram << ": warning: " << message << "\n";
        };
    try {
        switch (command.kind) {
        case Command::Kind::Help:
            out << usageText();
            return 0;
        case Command::Kind::Version:
            out << kProgram << " " << QS_OUTLINE_VERSION << " (libqpdf " << QPDF::QPDFVersion()
                << ")\n";
            return 0;
        case Command::Kind::Export:
            // Each export is the one that a run of its own would write; the first
            // failure ends the run, so the sources after it have no export.
            for (const std::string &source : command.sources)
                exportOutline(source, command.quiet, warn);
            return 0;
        case Command::Kind::Import:
            importOutline(command.pdf, command.outlineFile, command.pageMode, command.quiet, warn,
                          command.planFile);
            return 0;
        case Command::Kind::Finish:
            finishOutput(command.pdf, command.planFile, command.quiet, warn);
            return 0;
        case Command::Kind::Describe:
            describeForContents(command.pdf, command.quiet, warn, out);
            return 0;
        case Command::Kind::Contents:
            insertContents(command.pdf, command.insertion, command.quiet, warn);
            return 0;
        case Command::Kind::Look:
            for (const std::string &source : command.sources)
                out << lookAtSource(source, command.quiet) << "\n";
            return 0;
        case Command::Kind::Decrypt:
            decryptedCopy(command.pdf, command.copyFile,
                          command.passwordOnStdin ? firstLine(in) : std::string(), command.quiet);
            return 0;
        case Command::Kind::Interleave:
            interleaveScans(command.pdf, command.backs, command.copyFile, command.forward,
                            command.quiet);
            return 0;
        }
    } catch (const std::bad_alloc &) {
        err << kProgram << ": " << command.pdf << ": not enough memory\n";
        return 1;
    } catch (const std::exception &e) {
        err << kProgram << ": " << e.what() << "\n";
        return 1;
    }
    return 1;
}

} // namespace qs::outline
