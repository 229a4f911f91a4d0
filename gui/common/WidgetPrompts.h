/*
 * Declares the Qt widgets implementation of qs::Prompts, whose overrides all take their dialog's
 * parent from one private lookup, owner().
 */
#pragma once

#include "core/platform/Prompts.h"

#include <QPointer>
#include <QWidget>

// Prompts shown with Qt's own dialogs, owned by the given window when there is one.
class WidgetPrompts : public qs::Prompts {
public:
    explicit WidgetPrompts(QWidget *owner = nullptr) : m_owner(owner) {}

    QStringList openFiles(const QString &caption, const QString &folder,
                          const QString &filter) override;
    QString openFile(const QString &caption, const QString &folder, const QString &filter) override;
    QString saveFile(const QString &caption, const QString &folder, const QString &filter,
                     const QString &defaultSuffix) override;
    qs::MessageAnswer message(const QString &text, const QString &caption, qs::MessageIcon icon,
                              qs::MessageButtons buttons) override;
    void openExternally(const QString &pathOrUrl) override;
    QString password(const QString &text, const QString &caption) override;

private:
    // Picks the open modal dialog first, then m_owner, then the active window; may return null.
    QWidget *owner() const;
    QStringList openDialog(const QString &caption, const QString &folder, const QString &filter,
                           bool several);
    // Not owned. It clears itself when the window is destroyed, so a WidgetPrompts may outlive its
    // window.
    QPointer<QWidget> m_owner;
};
