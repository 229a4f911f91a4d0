#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "Compaction.h"

#include <qpdf/Pipeline.hh>

namespace qs::outline {

// A pipeline onto a file descriptor that checks every write, unlike qpdf's stdio output,
// which lets a full disk pass unnoticed. write() throws WriteFailed once anything has
// failed. qpdf calls finish() after every stream, from places that must not throw, so
// finish() does nothing: the owner calls flush() once at the end and reads error().
class CheckedPipeline : public Pipeline {
public:
    explicit CheckedPipeline(int fd);
    void write(unsigned char const *data, size_t len) override;
    void finish() override {}
    // Writes what is buffered; never throws, a failure stays in error().
    void flush() noexcept;
    const std::optional<std::string> &error() const { return m_error; }

private:
    void writeAll(const char *data, std::size_t size) noexcept;

    int m_fd;
    std::string m_buffer;
    std::optional<std::string> m_error;
};

class WriteFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Replaces the file at path with what produce writes into the pipeline, or leaves it
// untouched: the bytes go to a temporary file in the same folder, which is flushed,
// synced (when it replaces an existing file) and closed, each step checked, then given to
// check (when given) by its name, and only then renamed over the file. The file's mode is
// kept. With followSymlink, a symlink at path is resolved and its target replaced. Throws
// ToolError(path, "cannot write: ...") on any failure; the exceptions of produce and check
// pass through after the temporary file is removed.
void replaceFile(const std::string &path, bool followSymlink,
                 const std::function<void(Pipeline &)> &produce,
                 const std::function<void(const std::string &written)> &check = {});

// Replaces the file at path (a symlink followed) with the whole of pdf written anew, as
// replaceFile does. Everything not changed in pdf stays as it was: object streams,
// encryption, and stream data, which is copied without decoding; but a compact form
// first shares equal streams (shareEqualStreams) and packs objects anew, and a linearized
// form reorders the file for fast web view.
void rewriteWhole(const std::string &path, QPDF &pdf,
                  const std::function<void(const std::string &written)> &check = {},
                  const WriteForm &form = {});

// Makes SIGTERM, SIGINT and SIGHUP remove the temporary file of a replaceFile at work
// before they end the tool, so a tool stopped halfway leaves its folder as it was.
void removeTemporaryFilesOnEndingSignals();

// Makes a folder of the tool's own in parent ("stamps-" and a unique ending) for files of
// these names (a few), which the ending signals remove with the folder until
// forgetScratchFolder. Throws ToolError naming parent.
std::string makeScratchFolder(const std::string &parent, const std::vector<std::string> &names);
void forgetScratchFolder();

// The ending signals end child too (0: none), a program the tool waits for.
void endOnEndingSignals(pid_t child);

} // namespace qs::outline
