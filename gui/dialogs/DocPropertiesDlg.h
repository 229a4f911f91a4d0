#pragma once

#include "core/book/Book.h"

#include <QDialog>

class QLineEdit;

// File > Document Properties: the output's title, author, subject and keywords, as the
// book keeps them. A field left empty stays unset in the output.
class DocPropertiesDlg : public QDialog {
    Q_OBJECT
public:
    explicit DocPropertiesDlg(const qs::DocumentProperties &properties, QWidget *parent = nullptr);

    // The fields as typed, blanks at the ends cut.
    qs::DocumentProperties properties() const;

private:
    QLineEdit *EditTitle = nullptr;
    QLineEdit *EditAuthor = nullptr;
    QLineEdit *EditSubject = nullptr;
    QLineEdit *EditKeywords = nullptr;
};
