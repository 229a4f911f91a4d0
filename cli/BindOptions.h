#pragma once

#include "cli/BindArguments.h"
#include "cli/NextRow.h"

#include <QList>
#include <QString>

// The options of quiresmith-bind, in one table: what the tokenizer knows, what each option
// does with its value, what --help says of it and which book setting it is. The manual
// page and docs/command-line.md are held to it by tests.

// One option given, for its reader: where its value goes, and the value.
struct OptionReading {
    BindArguments &args;
    qs::BookOptions &options; // args.book's
    NextRow &next;
    const QString &value;
    const QString &spelled; // the option as typed (-o or --output), for messages
};

struct BindOption {
    QString name = {};      // the long name, without "--"
    QChar letter = {};      // the short letter; null for none
    QString valueName = {}; // the value in --help (FILE, N, TEXT); empty for a flag without one
    // Where a book file keeps the setting, as BookJson writes it: "options.oddStarts",
    // "sources[].title" for a row's; empty for an option of the run only.
    QString bookKey = {};
    NextRowUse nextRow = NextRowUse::None;
    void (*read)(const OptionReading &) = nullptr;
    // The --help text, broken into lines as --help prints it. Empty: the option shares the
    // entry of the row above, listed beside it under that row's text.
    QString help = {};

    bool takesValue() const { return !valueName.isEmpty(); }
    // Whether its value names a file (a source, the output, a book, a tool), which a user
    // renames when its name is not UTF-8, rather than text to type again.
    bool valueNamesFile() const {
        return valueName == "FILE" || valueName == "PATH" || valueName.startsWith("BOOK");
    }
};

// In --help's order.
const QList<BindOption> &bindOptions();
// Null for an option the table does not know.
const BindOption *optionNamed(const QString &longName);
const BindOption *optionLettered(QChar letter);

// True when the argument is the value of an option that takes text, not a file's name
// ("--doc-title X", "-j X", "--doc-title=X"), as the arguments stand before they are read.
bool isTextValue(const QByteArray &argument, const QByteArray &previous);

// The option entries of --help.
QString bindOptionsHelp();

// The flags a message names, in the table's order: those only a source takes ("--title,
// --no-title, --pages and --depth"), and those that go before a source or a heading.
QString sourceOnlyFlags();
QString nextRowFlags();
