/*
 * Turns the program's arguments into one Command, or throws std::invalid_argument with a message
 * for the user; it opens no file and checks no path beyond its being empty. parseCommandLine
 * chooses the form from the options it finds, then that form calls scan with the options it
 * accepts. Scan sorts the arguments into a Scanned without judging how they combine; the form then
 * applies its own rules and fills in the Command. Since each form passes its own option lists, an
 * option belonging to another form is refused as unknown. The usage text at the end is separate
 * from the parsing.
 */
#include "CommandLine.h"

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>

namespace qs::outline {

namespace {

// The arguments of one form: -q, the flags and the options with a value it knows (each
// given once), and the file names. Throws std::invalid_argument for anything else.
struct Scanned {
    bool quiet = false;
    std::set<std::string> flags;
    // Keyed by the option as typed, dashes included. Reading a missing key with [] adds it with an
    // empty value, so code that has to tell "absent" from "empty" calls count or find first.
    std::map<std::string, std::string> values;
    std::vector<std::string> files;
};

// Walks the arguments once, in any order of options and files. An option in withValue swallows the
// argument after it unseen, so "--title -q" gives the title "-q" and does not set quiet. File
// names keep their order, which matters to the forms that take several.
Scanned scan(const std::vector<std::string> &args, const std::set<std::string> &withValue,
             const std::set<std::string> &flags = {}) {
    Scanned scanned;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        if (arg == "-q") {
            scanned.quiet = true;
        } else if (flags.count(arg)) {
            scanned.flags.insert(arg);
        } else if (withValue.count(arg)) {
            // Must come before the ++i below, which would otherwise read past the end of args.
            if (i + 1 == args.size())
                throw std::invalid_argument(arg + " needs a value");
            // The emplace fails when the key is already there, which is how a repeated option is
            // caught. arg still refers to the option and not its value, as it was bound before i
            // moved on.
            if (!scanned.values.emplace(arg, args[++i]).second)
                throw std::invalid_argument(arg + " is given twice");
        } else if (!arg.empty() && arg[0] == '-') {
            // A lone "-" ends up here too. An empty argument does not: it is kept as a file name,
            // and refusing it is left to the calling form.
            throw std::invalid_argument("unknown option " + arg);
        } else {
            scanned.files.push_back(arg);
        }
    }
    return scanned;
}

// Reads the whole of text as a number from 0 up. stoll stops at the first character it can't use
// and reports how many it took: "12x" gives 12 with used 2 against a size of 3, so it is refused.
// No upper limit is applied, as the document's page count is not known here.
long long pageNumber(const std::string &text) {
    std::size_t used = 0;
    long long value = -1;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception &) {
        // Reached both for text that is no number and for one too large for long long; the test
        // below then gives the same message for either.
        used = 0;
    }
    if (used == 0 || used != text.size() || value < 0)
        throw std::invalid_argument("--at takes a page count (0 or more), not \"" + text + "\"");
    return value;
}

// The contents forms: --describe, or --contents with its three companions.
Command contentsCommand(const std::vector<std::string> &args) {
    Scanned scanned = scan(args, {"--contents", "--links", "--at", "--title", "--stamp"},
                           {"--describe", "--linearize"});
    std::map<std::string, std::string> &values = scanned.values;
    Command command;
    command.quiet = scanned.quiet;
    if (scanned.files.size() > 1)
        throw std::invalid_argument("more than one PDF file: " + scanned.files[0] + " and " +
                                    scanned.files[1]);
    if (scanned.files.empty() || scanned.files[0].empty())
        throw std::invalid_argument("no PDF file named");
    command.pdf = scanned.files[0];
    const bool describe = scanned.flags.count("--describe") > 0;
    if (describe) {
        // This also settles --describe together with --contents, as --contents leaves an entry in
        // values.
        if (!values.empty() || scanned.flags.count("--linearize"))
            throw std::invalid_argument("--describe takes no other option but -q");
        command.kind = Command::Kind::Describe;
        return command;
    }
    // All four must be given, but only --title may be empty. count is asked first, so the [] after
    // it never adds a key.
    for (const char *needed : {"--contents", "--links", "--at", "--title"})
        if (!values.count(needed) || (values[needed].empty() && std::string(needed) != "--title"))
            throw std::invalid_argument(std::string(needed) + " is missing");
    command.kind = Command::Kind::Contents;
    // An empty path is what the Command carries when --stamp is absent, so an empty one given by
    // the user has to be refused here or it would pass for no stamping.
    if (values.count("--stamp") && values["--stamp"].empty())
        throw std::invalid_argument("--stamp needs the stamp plan's path");
    // Filled by position, so the order must match the members of insertion. Without --stamp, the
    // last [] yields an empty string.
    command.insertion = {values["--contents"],
                         values["--links"],
                         pageNumber(values["--at"]),
                         values["--title"],
                         scanned.flags.count("--linearize") > 0,
                         values["--stamp"]};
    return command;
}

// Takes one or more files and refuses the whole command if a single name is empty. The separate
// empty() test is needed because any_of is false for an empty list.
Command lookCommand(const std::vector<std::string> &args) {
    Scanned scanned = scan(args, {}, {"--look"});
    Command command;
    command.kind = Command::Kind::Look;
    command.quiet = scanned.quiet;
    command.sources = std::move(scanned.files);
    if (command.sources.empty() ||
        std::any_of(command.sources.begin(), command.sources.end(),
                    [](const std::string &file) { return file.empty(); }))
        throw std::invalid_argument("no PDF file named");
    return command;
}

// The plain argument is the file to read and the value of --decrypt the file to write. The
// password itself is never taken from the arguments; only the wish to read it from standard input
// is noted.
Command decryptCommand(const std::vector<std::string> &args) {
    Scanned scanned = scan(args, {"--decrypt"}, {"--password-stdin"});
    Command command;
    command.kind = Command::Kind::Decrypt;
    command.quiet = scanned.quiet;
    command.passwordOnStdin = scanned.flags.count("--password-stdin") > 0;
    if (scanned.files.size() != 1 || scanned.files[0].empty())
        throw std::invalid_argument("--decrypt takes one PDF file");
    command.pdf = scanned.files[0];
    command.copyFile = scanned.values["--decrypt"];
    if (command.copyFile.empty())
        throw std::invalid_argument("--decrypt needs the copy's file name");
    return command;
}

// "F.pdf --interleave B.pdf --into O.pdf" gives pdf F.pdf, backs B.pdf and copyFile O.pdf. A
// missing --into reads as an empty string and gets the same message as an empty one.
Command interleaveCommand(const std::vector<std::string> &args) {
    Scanned scanned = scan(args, {"--interleave", "--into"}, {"--forward"});
    Command command;
    command.kind = Command::Kind::Interleave;
    command.quiet = scanned.quiet;
    command.forward = scanned.flags.count("--forward") > 0;
    if (scanned.files.size() != 1 || scanned.files[0].empty())
        throw std::invalid_argument("--interleave takes one PDF file of fronts");
    command.pdf = scanned.files[0];
    command.backs = scanned.values["--interleave"];
    command.copyFile = scanned.values["--into"];
    if (command.backs.empty() || command.copyFile.empty())
        throw std::invalid_argument("--interleave needs the backs and --into the file to write");
    return command;
}

// Compares whole arguments at any position, before scan has told options from values.
bool given(const std::vector<std::string> &args, const char *option) {
    return std::find(args.begin(), args.end(), option) != args.end();
}

} // namespace

// --help and --version count only when they stand alone; beside other arguments scan meets them as
// unknown options. For --help the Command goes back just as constructed.
Command parseCommandLine(const std::vector<std::string> &args) {
    Command command;
    if (args.size() == 1 && args[0] == "--help")
        return command;
    if (args.size() == 1 && args[0] == "--version") {
        command.kind = Command::Kind::Version;
        return command;
    }
    // The forms with an option of their own are tried first, and the first match decides. With
    // both --look and --decrypt, lookCommand gets the arguments and its scan refuses --decrypt.
    if (given(args, "--look"))
        return lookCommand(args);
    if (given(args, "--decrypt"))
        return decryptCommand(args);
    if (given(args, "--interleave"))
        return interleaveCommand(args);
    if (std::any_of(args.begin(), args.end(), [](const std::string &arg) {
            return arg == "--describe" || arg == "--contents";
        }))
        return contentsCommand(args);

    // What is left is export, import and finish, which share one scan because --finish may
    // accompany an import.
    Scanned scanned = scan(args, {"-tf", "-tm", "-M", "-PM", "--finish"});
    std::map<std::string, std::string> &values = scanned.values;
    command.quiet = scanned.quiet;
    command.sources = std::move(scanned.files);
    if (command.sources.empty() || command.sources.front().empty())
        throw std::invalid_argument("no PDF file named");
    command.pdf = command.sources.front();
    if (auto finish = values.find("--finish"); finish != values.end()) {
        if (finish->second.empty())
            throw std::invalid_argument("--finish needs a plan file");
        if (command.sources.size() > 1)
            throw std::invalid_argument("more than one PDF file to finish: " + command.pdf +
                                        " and " + command.sources[1]);
        command.planFile = finish->second;
        // With -tf FILE the import and the finishing share one write.
        if (values.size() == 1) {
            command.kind = Command::Kind::Finish;
            return command;
        }
        // Rules out an export, and also -tm, -M or -PM beside --finish without -tf. An empty -tf
        // value gets past this and is refused just below.
        if (auto tf = values.find("-tf"); tf == values.end() || tf->second == ">")
            throw std::invalid_argument("--finish goes alone or with an import (-tf FILE)");
    }
    auto tf = values.find("-tf");
    if (tf == values.end() || tf->second.empty())
        throw std::invalid_argument("-tf is missing: \">\" to export, or the file to import");
    // Checked but not stored: "o" leaves the Command as it would be without -tm.
    if (auto tm = values.find("-tm"); tm != values.end() && tm->second != "o")
        throw std::invalid_argument("-tm takes only \"o\" (the outline)");

    // The argument is a literal ">", which has to be quoted in a shell or it would redirect the
    // output.
    const bool exporting = tf->second == ">";
    command.kind = exporting ? Command::Kind::Export : Command::Kind::Import;
    if (exporting) {
        if (values.count("-PM"))
            throw std::invalid_argument("-PM belongs to an import, not an export");
        // Like -tm, accepted in its one form and not passed on.
        if (auto m = values.find("-M"); m != values.end() && m->second != "auto")
            throw std::invalid_argument("-M takes only \"auto\"");
    } else {
        // An export may name many sources, but an import has a single file to change.
        if (command.sources.size() > 1)
            throw std::invalid_argument("more than one PDF file: " + command.sources[0] + " and " +
                                        command.sources[1]);
        command.outlineFile = tf->second;
        if (values.count("-M"))
            throw std::invalid_argument("-M belongs to an export, not an import");
        // Without -PM, pageMode keeps the value the Command was constructed with.
        if (auto pm = values.find("-PM"); pm != values.end()) {
            if (pm->second == "2")
                command.pageMode = PageMode::UseOutlines;
            else if (pm->second == "0")
                command.pageMode = PageMode::UseNone;
            else
                throw std::invalid_argument("-PM takes 2 (show the bookmarks) or 0 (do not)");
        }
    }
    return command;
}

// One string made of adjacent literals, so each line needs its own \n. Nothing ties it to the
// option lists given to scan: a changed option has to be changed here by hand as well.
std::string usageText() {
    return "Usage:\n"
           "  quiresmith-outline SRC... -tf \">\" [-tm o] [-M auto] [-q]\n"
           "      writes each SRC's outline to SRC.ini (SRC's full name with .ini appended),\n"
           "      in order, stopping at the first SRC that fails\n"
           "  quiresmith-outline OUT -tf FILE [-PM 2|0] [-tm o] [--finish PLAN] [-q]\n"
           "      makes FILE's bookmarks OUT's whole outline; -PM 2 opens OUT with the\n"
           "      bookmarks shown, -PM 0 without; with --finish, also finishes OUT as\n"
           "      below, in the same write\n"
           "  quiresmith-outline OUT --finish PLAN [-q]\n"
           "      finishes the bound OUT as the plan file says: blank pages, the sources'\n"
           "      page labels, document information, page stamps, and the compact or\n"
           "      linearized write\n"
           "      (the binder writes the plan)\n"
           "  quiresmith-outline OUT --describe [-q]\n"
           "      prints OUT's page count, first page size, page labels and bookmarks, for\n"
           "      a contents page\n"
           "  quiresmith-outline OUT --contents PAGES.pdf --links FILE --at N --title TEXT\n"
           "                     [--linearize] [--stamp PLAN] [-q]\n"
           "      puts the contents pages PAGES.pdf into OUT after its first N pages, makes\n"
           "      the rows in FILE links, and adds the bookmark TEXT for them at the top;\n"
           "      --linearize writes OUT for fast web view; --stamp draws the page stamps\n"
           "      the stamp plan PLAN asks for, in the same write\n"
           "  quiresmith-outline --look SRC... [-q]\n"
           "      prints one line per SRC: plain, encrypted, locked (needs a password) or\n"
           "      unreadable, then \"signed\" when a signature field holds a value and\n"
           "      \"attachments N\" when it carries N embedded files\n"
           "  quiresmith-outline SRC --decrypt COPY [--password-stdin] [-q]\n"
           "      writes an unencrypted copy of SRC to COPY; with --password-stdin the\n"
           "      password is the first line of standard input (never an argument)\n"
           "  quiresmith-outline FRONTS --interleave BACKS --into OUT [--forward] [-q]\n"
           "      writes to OUT the pages of two one-sided scans in reading order: front 1,\n"
           "      back 1, front 2, ...; the backs last page first unless --forward\n"
           "  quiresmith-outline --help | --version\n"
           "\n"
           "  -q  no warnings (errors are always shown)\n"
           "\n"
           "The outline file is UTF-16LE text: \"[Outlines]\", then one line per bookmark,\n"
           "2 tabs per level, \"p\" and the page, a space, fields, \">\" and the title, e.g.\n"
           "  p12 x22 y0 >Introduction\n"
           "Fields: x<left> y<below the top> z<zoom> r<right> b<bottom below the top>\n"
           "        v<Fit|FitH|FitV|FitR|FitB|FitBH|FitBV> (else XYZ), o (open),\n"
           "        s<b|i|bi> (bold, italic), c<rrggbb> (colour).\n"
           "Exit status: 0 done, 1 nothing written (the reason is on stderr), 2 wrong usage.\n";
}

} // namespace qs::outline
