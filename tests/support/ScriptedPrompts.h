#pragma once

#include "core/platform/Prompts.h"

#include <QList>

// A Prompts that answers from scripts and records every question, so tests can
// drive each dialog path without a display.
class ScriptedPrompts : public qs::Prompts {
public:
    struct Asked {
        QString kind; // "openFiles", "saveFile", "message", "openExternally" or "password"
        QString caption;
        QString text; // message text, filter of a file dialog, or the opened path
        QString folder;
        qs::MessageIcon icon = qs::MessageIcon::None;
        qs::MessageButtons buttons = qs::MessageButtons::Ok;
    };

    // Answers are taken from the front. When a list runs dry: file dialogs cancel,
    // a message box answers Ok (No for a Yes/No question, Cancel for Save/Discard/Cancel).
    QList<QStringList> openAnswers;
    QStringList saveAnswers;
    QList<qs::MessageAnswer> messageAnswers;
    // A password question answers empty (cancelled) when this runs dry.
    QStringList passwordAnswers;

    QList<Asked> asked;

    QStringList openFiles(const QString &caption, const QString &folder,
                          const QString &filter) override;
    QString saveFile(const QString &caption, const QString &folder, const QString &filter,
                     const QString &defaultSuffix) override;
    qs::MessageAnswer message(const QString &text, const QString &caption, qs::MessageIcon icon,
                              qs::MessageButtons buttons) override;
    void openExternally(const QString &pathOrUrl) override;
    QString password(const QString &text, const QString &caption) override;

    // The recorded questions of one kind, in order.
    QList<Asked> of(const QString &kind) const;
    // Captions and texts of the message boxes shown, "caption|text" each.
    QStringList messages() const;
};
