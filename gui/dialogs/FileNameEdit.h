#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace qs {
class Prompts;
}

// A one-line path field with a browse button at its right. The button asks for one
// existing file (no caption, filter or start folder) and puts its full path in the field.
class FileNameEdit : public QWidget {
    Q_OBJECT
public:
    FileNameEdit(qs::Prompts &prompts, QWidget *parent = nullptr);

    // The label that names the field: its shortcut leads into the field, and a screen
    // reader names the field and its button after it.
    void setLabel(QLabel *label);

    QString text() const;
    void setText(const QString &text);

private:
    void browse();

    qs::Prompts &m_prompts;
    QLineEdit *m_edit;
    QToolButton *m_browse;
};
