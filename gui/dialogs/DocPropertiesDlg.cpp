/*
 * Edits the four document properties in a small form. The constructor fills the line edits from
 * the given properties and keeps no reference to them; the caller reads the result back through
 * properties() once the dialog is accepted.
 */
#include "gui/dialogs/DocPropertiesDlg.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

DocPropertiesDlg::DocPropertiesDlg(const qs::DocumentProperties &properties, QWidget *parent)
    : QDialog(parent) {
    setObjectName("DocPropertiesDlg");
    setWindowTitle(tr("Document Properties"));
    auto *form = new QFormLayout;
    // Adds one labelled row and returns its edit. Giving addRow the label as a string makes the
    // edit its buddy, so the letter after & moves the focus there.
    auto field = [&](const char *name, const QString &label, const QString &text) {
        auto *edit = new QLineEdit(text, this);
        edit->setObjectName(name);
        edit->setMinimumWidth(320);
        form->addRow(label, edit);
        return edit;
    };
    EditTitle = field("EditTitle", tr("&Title:"), properties.title);
    EditAuthor = field("EditAuthor", tr("&Author:"), properties.author);
    EditSubject = field("EditSubject", tr("&Subject:"), properties.subject);
    EditKeywords = field("EditKeywords", tr("&Keywords:"), properties.keywords);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName("Buttons");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(buttons);
}

qs::DocumentProperties DocPropertiesDlg::properties() const {
    // The values fill the struct by position, so their order must follow the order of its fields.
    return {EditTitle->text().trimmed(), EditAuthor->text().trimmed(),
            EditSubject->text().trimmed(), EditKeywords->text().trimmed()};
}
