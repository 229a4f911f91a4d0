#pragma once

#include "core/book/Book.h"

#include <QStringList>

#include <optional>

// The contents page's settings the command line gives, each only when given, so that
// they go over a book's own.
struct ContentsGiven {
    std::optional<bool> enabled;
    std::optional<bool> afterFirst;
    std::optional<int> depth;
    std::optional<QString> title;
    std::optional<qs::ContentsNumbers> numbers;

    // The options with what was given over them.
    qs::ContentsOptions over(qs::ContentsOptions options) const;
};

// The page stamp's settings the command line gives, each only when given, so that they go
// over a book's own; --no-stamp takes the stamp away whatever else is given.
struct StampGiven {
    std::optional<QString> pattern;
    std::optional<QString> position;
    std::optional<double> size;
    std::optional<double> margin;
    std::optional<qint64> start;
    std::optional<QString> skip;
    std::optional<bool> labelsFollow;
    bool none = false;

    bool givenBesidePattern() const {
        return position || size || margin || start || skip || labelsFollow;
    }
    // The stamp with what was given over it. Throws qs::Error when a setting is given for
    // a book without a pattern.
    qs::PageStamp over(qs::PageStamp stamp) const;
};

// What the command line of quiresmith-bind asks for.
struct BindArguments {
    // The book the sources and options describe; its output is the -o given.
    qs::Book book;
    // --project: bind this saved book (its own sources) rather than the sources given.
    QString project;
    // --save-project: write the book to this file and bind nothing.
    QString saveProject;
    ContentsGiven contents;
    StampGiven stamp;
    bool force = false;
    // Nothing on standard output or a terminal when all goes well.
    bool quiet = false;
    // --jobs: how many tool runs at once; 0 for one per core.
    int jobs = 0;
    // --image-page, when given, so that it goes over a book's own.
    std::optional<qs::ImagePage> imagePage;
    // --page-size and --page-fit, when given, so that each goes over a book's own.
    std::optional<QString> pageSize;
    std::optional<qs::PageFit> pageFit;
    // --compact or --no-compact, when given, so that either goes over a book's own.
    std::optional<bool> compact;
    QString pdftkPath, muPDFToolPath, outlinePath, img2pdfPath;
    // --password-file: where this Run's password is; the password itself is read only
    // when the Run starts, and the book never holds either.
    QString passwordFile;
    bool help = false;
    bool version = false;
};

// Parses the arguments after the program name, as getopt_long would split them: long
// options with "=VALUE" or the next argument, bundled short ones, "--". Throws qs::Error with a
// one-line message for the user when they make no sense.
BindArguments parseBindArguments(const QStringList &args);

// The book to bind: the project's, with the options the command line gives over its
// own, or the book the command line describes. Throws qs::Error naming the project
// when it cannot be read.
qs::Book bookToBind(const BindArguments &args);

QString bindUsage();
