/*
 * Collects what was given ahead of a row, then turns it into a book entry, with defaults for
 * whatever was left unset. Both kinds of row pass one level check before they are appended, and
 * the settings are reset only after that, so a throw leaves book and settings as they were.
 */
#include "cli/NextRow.h"

#include "core/book/Levels.h"
#include "core/names/FileNames.h"
#include "core/platform/Error.h"

#include <QDir>

namespace {
void appendRow(qs::Book &book, const qs::BookEntry &entry, const QString &named) {
    // The position asked about is one past the last row: after a row of level 2 the limit is 3, in
    // an empty book 1.
    const int highest = qs::highestLevelAt(qs::levelsOf(book.entries), int(book.entries.size()));
    if (entry.level > highest)
        throw qs::Error(QString("--level %1 before %2: the first row's level is 1 and a row's "
                                "level is at most one more than the row above it (here %3)")
                            .arg(entry.level)
                            .arg(named)
                            .arg(highest));
    book.entries.append(entry);
}
} // namespace

void NextRow::noteFlag(NextRowUse use) {
    // SourceOnly raises both flags, SourceOrHeading only the second.
    sourceFlagGiven = sourceFlagGiven || use == NextRowUse::SourceOnly;
    anyFlagGiven = anyFlagGiven || use != NextRowUse::None;
}

void NextRow::addSource(qs::Book &book, const QString &path) {
    qs::BookEntry entry = qs::sourceEntry(qs::absolutePathIn(QDir::currentPath(), path),
                                          titleKind.value_or(qs::TitleKind::FileName), titleText);
    entry.pages = pages.value_or(QString());
    entry.level = level.value_or(1);
    entry.depth = depth.value_or(qs::kAllLevels);
    entry.rotate = rotate.value_or(0);
    // The source just named becomes the backs, and the stored fronts take over as the entry's main
    // path.
    if (fronts) {
        entry.backs = entry.path;
        entry.backsForward = backsForward;
        entry.path = qs::absolutePathIn(QDir::currentPath(), *fronts);
        if (qs::pathKey(entry.path) == qs::pathKey(entry.backs))
            throw qs::Error(
                QString("--interleave \"%1\" \"%2\": a scan cannot be the backs of itself")
                    .arg(*fronts, path));
    }
    appendRow(book, entry, QString("\"%1\"").arg(path));
    *this = NextRow();
}

void NextRow::addHeading(qs::Book &book, const QString &title) {
    // Only the level is used; other waiting settings are dropped by the reset.
    appendRow(book, qs::headingEntry(title, level.value_or(1)),
              QString("--heading \"%1\"").arg(title));
    *this = NextRow();
}
