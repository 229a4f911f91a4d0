/*
 * Builds the password question in its constructor and leaves the typed text in the field, where
 * password() reads it once the dialog has closed.
 */
#include "gui/common/PasswordDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

PasswordDialog::PasswordDialog(const QString &text, const QString &caption, QWidget *parent)
    : QDialog(parent) {
    setObjectName("PasswordDialog");
    setWindowTitle(caption);
    auto *label = new QLabel(text, this);
    // Keeps Qt from reading markup in the text, such as a file name with angle brackets.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    m_field = new QLineEdit(this);
    m_field->setObjectName("PasswordField");
    m_field->setEchoMode(QLineEdit::Password);
    m_field->setInputMethodHints(Qt::ImhHiddenText | Qt::ImhSensitiveData |
                                 Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    label->setBuddy(m_field);
    // The reason is long; a screen reader names the field by what it asks for and reads the
    // reason as its description.
    m_field->setAccessibleName(tr("Password"));
    m_field->setAccessibleDescription(text);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_field);
    layout->addWidget(buttons);
    // Measured in characters, so the width follows the user's font.
    setMinimumWidth(fontMetrics().averageCharWidth() * 50);
}

// Gives what was typed even after Cancel, so the caller must check the dialog's result first.
QString PasswordDialog::password() const {
    return m_field->text();
}
