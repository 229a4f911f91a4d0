/*
 * Answers dialog questions without showing anything. Each question method first appends what it
 * was asked to one shared record, then takes the front answer from the list for its kind, or falls
 * back to a cancelling or default answer when that list is empty. Tests fill the lists before
 * running the code and afterwards read the record, directly or through the two query methods.
 */
#include "ScriptedPrompts.h"

QStringList ScriptedPrompts::openFiles(const QString &caption, const QString &folder,
                                       const QString &filter) {
    asked.append({"openFiles", caption, filter, folder});
    return openAnswers.isEmpty() ? QStringList() : openAnswers.takeFirst();
}

QString ScriptedPrompts::saveFile(const QString &caption, const QString &folder,
                                  const QString &filter, const QString &) {
    asked.append({"saveFile", caption, filter, folder});
    return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
}

qs::MessageAnswer ScriptedPrompts::message(const QString &text, const QString &caption,
                                           qs::MessageIcon icon, qs::MessageButtons buttons) {
    // The empty string fills the folder's place, so that icon and buttons reach their own fields.
    asked.append({"message", caption, text, QString(), icon, buttons});
    if (!messageAnswers.isEmpty())
        return messageAnswers.takeFirst();
    switch (buttons) {
    case qs::MessageButtons::YesNo:
        return qs::MessageAnswer::No;
    case qs::MessageButtons::SaveDiscardCancel:
        return qs::MessageAnswer::Cancel; // nothing is lost unless a test says so
    default:
        return qs::MessageAnswer::Ok;
    }
}

void ScriptedPrompts::openExternally(const QString &pathOrUrl) {
    asked.append({"openExternally", QString(), pathOrUrl, QString()});
}

QString ScriptedPrompts::password(const QString &text, const QString &caption) {
    asked.append({"password", caption, text, QString()});
    return passwordAnswers.isEmpty() ? QString() : passwordAnswers.takeFirst();
}

QList<ScriptedPrompts::Asked> ScriptedPrompts::of(const QString &kind) const {
    QList<Asked> result;
    for (const Asked &a : asked)
        if (a.kind == kind)
            result.append(a);
    return result;
}

QStringList ScriptedPrompts::messages() const {
    QStringList result;
    // One item per box, in the order shown: caption "Save" with text "Replace?" gives
    // "Save|Replace?".
    for (const Asked &a : of("message"))
        result.append(a.caption + "|" + a.text);
    return result;
}
