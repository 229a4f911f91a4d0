#pragma once

#include <QString>
#include <QStringList>

namespace qs {

enum class MessageIcon { None, Information, Question, Warning, Stop };
enum class MessageButtons { Ok, OkCancel, YesNo, SaveDiscardCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No, Save, Discard };

// Everything the program asks of or tells the user goes through here, so the
// window uses real dialogs, the tests scripted answers and the command line stderr.
class Prompts {
public:
    virtual ~Prompts() = default;

    // Multi-select open dialog. An empty list means the user cancelled.
    virtual QStringList openFiles(const QString &caption, const QString &folder,
                                  const QString &filter) = 0;
    // Single-select open dialog. Empty means the user cancelled.
    virtual QString openFile(const QString &caption, const QString &folder, const QString &filter) {
        return openFiles(caption, folder, filter).value(0);
    }
    // Save dialog that asks before overwriting. Empty means cancelled.
    virtual QString saveFile(const QString &caption, const QString &folder, const QString &filter,
                             const QString &defaultSuffix) = 0;
    virtual MessageAnswer message(const QString &text, const QString &caption, MessageIcon icon,
                                  MessageButtons buttons) = 0;
    // Hands a file or address to the desktop's default handler; the caller waits for
    // nothing, and a handler that fails is told to the user by the prompts themselves.
    virtual void openExternally(const QString &pathOrUrl) = 0;
    // Asks for a password, shown as dots and kept nowhere. Empty means the user cancelled;
    // where no one can be asked, nobody answers.
    virtual QString password(const QString &text, const QString &caption) {
        Q_UNUSED(text);
        Q_UNUSED(caption);
        return QString();
    }
};

} // namespace qs
