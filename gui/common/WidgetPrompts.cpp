/*
 * Puts the program's questions, messages and file choices on screen as modal Qt dialogs and turns
 * the results into plain values or qs types. Each call builds its dialog on the stack with owner()
 * as parent, runs it with exec() and returns once the user has answered. Cancelling a file or
 * password dialog yields an empty result rather than an error. The two toQt overloads and fromQt
 * translate between the qs enums and QMessageBox's, so callers handle no Qt button values.
 */
#include "gui/common/WidgetPrompts.h"

#include "gui/common/DesktopOpener.h"
#include "gui/common/PasswordDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {
// None leaves the switch by its break and meets the NoIcon return below. With no default case, a
// compiler that warns about unhandled enumerators can point out a new MessageIcon.
QMessageBox::Icon toQt(qs::MessageIcon icon) {
    switch (icon) {
    case qs::MessageIcon::Information:
        return QMessageBox::Information;
    case qs::MessageIcon::Question:
        return QMessageBox::Question;
    case qs::MessageIcon::Warning:
        return QMessageBox::Warning;
    case qs::MessageIcon::Stop:
        return QMessageBox::Critical;
    case qs::MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons toQt(qs::MessageButtons buttons) {
    switch (buttons) {
    case qs::MessageButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case qs::MessageButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case qs::MessageButtons::SaveDiscardCancel:
        return QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    case qs::MessageButtons::Ok:
        break;
    }
    return QMessageBox::Ok;
}

// Ok shares the default case, so a button added to toQt without a case here would come back as Ok.
qs::MessageAnswer fromQt(int button) {
    switch (button) {
    case QMessageBox::Cancel:
        return qs::MessageAnswer::Cancel;
    case QMessageBox::Yes:
        return qs::MessageAnswer::Yes;
    case QMessageBox::No:
        return qs::MessageAnswer::No;
    case QMessageBox::Save:
        return qs::MessageAnswer::Save;
    case QMessageBox::Discard:
        return qs::MessageAnswer::Discard;
    default:
        return qs::MessageAnswer::Ok;
    }
}
} // namespace

// Looked up afresh for each dialog, since the active modal window changes between calls.
QWidget *WidgetPrompts::owner() const {
    // A modal dialog that is open (the settings dialog, say) owns the box, so it stays on top.
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    // The QPointer turns null once the owner window is destroyed, and the active window then steps
    // in. With no active window either, the result is null and the dialog has no parent.
    return m_owner ? m_owner.data() : QApplication::activeWindow();
}

QStringList WidgetPrompts::openDialog(const QString &caption, const QString &folder,
                                      const QString &filter, bool several) {
    QFileDialog dialog(owner(), caption, folder, filter);
    dialog.setFileMode(several ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setViewMode(QFileDialog::Detail);
    // A cancelled dialog gives an empty list, which openFile passes on as an empty string.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QStringList WidgetPrompts::openFiles(const QString &caption, const QString &folder,
                                     const QString &filter) {
    return openDialog(caption, folder, filter, true);
}

QString WidgetPrompts::saveFile(const QString &caption, const QString &folder,
                                const QString &filter, const QString &defaultSuffix) {
    QFileDialog dialog(owner(), caption, folder, filter);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.setDefaultSuffix(defaultSuffix);
    // Refusing to replace a link goes round the loop and runs the same dialog again, so the user
    // can pick another name or cancel.
    for (;;) {
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return QString();
        const QString chosen = dialog.selectedFiles().constFirst();
        // The dialog asks before replacing a file, but takes a link to a missing file for
        // a free name; the link is the user's all the same.
        const QFileInfo info(chosen);
        // exists() follows a link, so only a link whose target is missing reaches the question. A
        // plain file, a new name and a link to an existing file are returned at once.
        if (!info.isSymLink() || info.exists() ||
            QMessageBox::question(
                &dialog, dialog.windowTitle(),
                QCoreApplication::translate("WidgetPrompts",
                                            "%1 already exists.\nDo you want to replace it?")
                    .arg(info.fileName())) == QMessageBox::Yes)
            return chosen;
    }
}

QString WidgetPrompts::openFile(const QString &caption, const QString &folder,
                                const QString &filter) {
    // value(0) on an empty list gives an empty QString, where first() would need an entry.
    return openDialog(caption, folder, filter, false).value(0);
}

qs::MessageAnswer WidgetPrompts::message(const QString &text, const QString &caption,
                                         qs::MessageIcon icon, qs::MessageButtons buttons) {
    // The program's texts end lines with CR LF; a label wants LF alone.
    QString shown = text;
    shown.replace("\r\n", "\n");
    QMessageBox box(toQt(icon), caption, shown, toQt(buttons), owner());
    // Without this QMessageBox guesses the format, and text that looks like HTML would be rendered
    // as markup.
    box.setTextFormat(Qt::PlainText);
    return fromQt(box.exec());
}

void WidgetPrompts::openExternally(const QString &pathOrUrl) {
    openWithDesktop(pathOrUrl, owner());
}

QString WidgetPrompts::password(const QString &text, const QString &caption) {
    PasswordDialog dialog(text, caption, owner());
    return dialog.exec() == QDialog::Accepted ? dialog.password() : QString();
}
