#pragma once

#include <stdexcept>
#include <string>

namespace qs::outline {

// A failure that stops the tool: the message names the file and the reason, in one line.
class ToolError : public std::runtime_error {
public:
    ToolError(const std::string &file, const std::string &reason)
        : std::runtime_error(file + ": " + reason) {}
};

} // namespace qs::outline

#include <functional>

namespace qs::outline {

// Where warnings go: stderr in the tool, a list in tests; the tool's -q drops them.
using Warn = std::function<void(const std::string &)>;

} // namespace qs::outline
