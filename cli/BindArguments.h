#pragma once

#include "core/pipeline/RunRequest.h"

#include <QStringList>
#include <optional>

// What the command line of quiresmith-bind asks for.
struct BindArguments {
    QString output;
    bool force = false;
    bool quiet = false;
    QList<qs::SourceRow> sources;
    std::optional<qs::Assembler> assembler;
    std::optional<QChar> pageModeCode;
    QString pdftkPath, muPDFToolPath, outlinePath;
    bool help = false;
    bool version = false;
};

// Parses the arguments after the program name. Throws qs::Error with a message for the
// user when they make no sense.
BindArguments parseBindArguments(const QStringList &args);

QString bindUsage();
