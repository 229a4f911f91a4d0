/*
 * Handles the command line forms for contents pages, from raw arguments to exit status. The entry
 * point first looks for one of the two options that mark these forms and returns nothing without
 * them, so the caller can try other forms. Parsing then fills one command record, and that record
 * decides whether the PDF is described or has pages inserted. Wrong usage is caught apart from
 * failures of the work itself, because only wrong usage prints the usage text and gives status 2.
 */
#include "ContentsCommand.h"

#include "ContentsDescribe.h"
#include "ContentsInsert.h"

#include <algorithm>
#include <map>
#include <new>
#include <ostream>
#include <stdexcept>

namespace qs::outline {

namespace {

const char *const kProgram = "quiresmith-outline";

// When describe is set, insertion stays as constructed, because parse returns before filling it.
struct ContentsCommand {
    bool describe = false;
    std::string pdf;
    ContentsInsertion insertion;
    bool quiet = false;
};

// The whole text must be consumed: "12a" stops after 2 of 3 characters and is refused, and "-1"
// parses but fails the sign test. Whether the PDF has that many pages is checked later, in
// insertContents.
long long pageNumber(const std::string &text) {
    std::size_t used = 0;
    long long value = -1;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception &) {
        // Text without digits and numbers too large for long long both land here, and share the
        // message below.
        used = 0;
    }
    if (used == 0 || used != text.size() || value < 0)
        throw std::invalid_argument("--at takes a page count (0 or more), not \"" + text + "\"");
    return value;
}

ContentsCommand parse(const std::vector<std::string> &args) {
    ContentsCommand command;
    std::map<std::string, std::string> values;
    bool havePdf = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "-q") {
            command.quiet = true;
        } else if (arg == "--describe") {
            command.describe = true;
        } else if (arg == "--contents" || arg == "--links" || arg == "--at" || arg == "--title") {
            if (i + 1 == args.size())
                throw std::invalid_argument(arg + " needs a value");
            // The next argument is taken as the value whatever it looks like, so a title may begin
            // with a dash. emplace keeps the first value and reports a repeat.
            if (!values.emplace(arg, args[++i]).second)
                throw std::invalid_argument(arg + " is given twice");
        } else if (!arg.empty() && arg[0] == '-') {
            throw std::invalid_argument("unknown option " + arg);
        } else if (havePdf) {
            throw std::invalid_argument("more than one PDF file: " + command.pdf + " and " + arg);
        } else {
            command.pdf = arg;
            havePdf = true;
        }
    }
    // An empty argument passes the option test above and counts as the PDF, hence the second
    // check.
    if (!havePdf || command.pdf.empty())
        throw std::invalid_argument("no PDF file named");
    if (command.describe) {
        if (!values.empty())
            throw std::invalid_argument("--describe takes no other option but -q");
        return command;
    }
    // An empty title is allowed but must still be given; the other three must hold text.
    for (const char *needed : {"--contents", "--links", "--at", "--title"})
        if (!values.count(needed) || (values[needed].empty() && std::string(needed) != "--title"))
            throw std::invalid_argument(std::string(needed) + " is missing");
    // The values fill the struct by position, so their order must follow the order of its members.
    command.insertion = {values["--contents"], values["--links"], pageNumber(values["--at"]),
                         values["--title"]};
    return command;
}

} // namespace

std::optional<int> runContentsCommand(const std::vector<std::string> &args, std::ostream &out,
                                      std::ostream &err) {
    const bool ours = std::any_of(args.begin(), args.end(), [](const std::string &arg) {
        return arg == "--describe" || arg == "--contents";
    });
    if (!ours)
        return std::nullopt;
    ContentsCommand command;
    try {
        command = parse(args);
    } catch (const std::invalid_argument &e) {
        err << kProgram << ": " << e.what() << "\n" << contentsUsageText();
        return 2;
    }
    // With -q this stays empty, so code that warns must test it before calling it.
    Warn warn;
    if (!command.quiet)
        warn = [&err](const std::string &message) {
            err << kProgram << ": warning: " << message << "\n";
        };
    try {
        if (command.describe)
            describeForContents(command.pdf, command.quiet, warn, out);
        else
            insertContents(command.pdf, command.insertion, command.quiet, warn);
        return 0;
    } catch (const std::bad_alloc &) {
        // Handled apart from other exceptions because bad_alloc's own text does not say which file
        // was being worked on.
        err << kProgram << ": " << command.pdf << ": not enough memory\n";
    } catch (const std::exception &e) {
        err << kProgram << ": " << e.what() << "\n";
    }
    return 1;
}

std::string contentsUsageText() {
    return "  quiresmith-outline OUT --describe [-q]\n"
           "      prints OUT's page count, first page size, page labels and bookmarks, for\n"
           "      a contents page\n"
           "  quiresmith-outline OUT --contents PAGES.pdf --links FILE --at N --title TEXT [-q]\n"
           "      puts the contents pages PAGES.pdf into OUT after its first N pages, makes\n"
           "      the rows in FILE links, and adds the bookmark TEXT for them at the top\n";
}

} // namespace qs::outline
