#pragma once

#include "core/book/Book.h"

#include <QString>

#include <optional>

// Which rows a flag given before a row applies to: the next source only (a heading has no
// file, title kind or bookmarks of its own), the next source or heading, or none (an option
// of the book or of the run).
enum class NextRowUse { None, SourceOnly, SourceOrHeading };

// The settings given for the next row of the book, before it; adding the row spends them.
struct NextRow {
    std::optional<qs::TitleKind> titleKind;
    QString titleText;
    std::optional<QString> pages;
    std::optional<int> level;
    std::optional<int> depth;
    std::optional<int> rotate;
    // The fronts of a pair whose backs are the next source, as typed.
    std::optional<QString> fronts;
    bool backsForward = false;
    // What kinds of flag wait for the row, as the option table marks them.
    bool sourceFlagGiven = false;
    bool anyFlagGiven = false;

    void noteFlag(NextRowUse use);
    // Add the source (its path as typed) or the heading after the book's rows, and forget
    // the settings. Throw qs::Error for a level the rows above do not allow: the outline
    // would not be the one the command line describes.
    void addSource(qs::Book &book, const QString &path);
    void addHeading(qs::Book &book, const QString &title);
};
