#pragma once

#include <QDialog>

class QLineEdit;

// The question for a source's password: the reason as given, a field that shows dots and
// tells input methods to learn and suggest nothing, OK and Cancel. What is typed is kept
// only while the dialog lives.
class PasswordDialog : public QDialog {
    Q_OBJECT
public:
    PasswordDialog(const QString &text, const QString &caption, QWidget *parent = nullptr);

    QString password() const;
    QLineEdit *field() const { return m_field; }

private:
    QLineEdit *m_field = nullptr;
};
