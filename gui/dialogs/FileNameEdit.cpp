/*
 * Joins a line edit and a browse button into one path control. Typed text and chosen files end up
 * in the same line edit, which text() reads without checking that the path exists.
 */
#include "gui/dialogs/FileNameEdit.h"

#include "core/platform/Prompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

FileNameEdit::FileNameEdit(qs::Prompts &prompts, QWidget *parent)
    : QWidget(parent), m_prompts(prompts), m_edit(new QLineEdit(this)),
      m_browse(new QToolButton(this)) {
    m_browse->setText("...");
    m_browse->setObjectName("BrowseButton");
    m_browse->setToolTip(tr("Browse..."));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_browse);
    // Focus given to the control lands in the text field.
    setFocusProxy(m_edit);
    connect(m_browse, &QToolButton::clicked, this, &FileNameEdit::browse);
}

// Call this after the label has its text, as the names are taken once. "&Cover:" gives the field
// the name "Cover" and the button "Browse for Cover".
void FileNameEdit::setLabel(QLabel *label) {
    label->setBuddy(m_edit);
    QString name = label->text();
    name.remove('&');
    if (name.endsWith(':'))
        name.chop(1);
    // The label is no sibling of the field, where a screen reader would look for it.
    m_edit->setAccessibleName(name);
    m_browse->setAccessibleName(tr("Browse for %1").arg(name));
}

QString FileNameEdit::text() const {
    return m_edit->text();
}

void FileNameEdit::setText(const QString &text) {
    m_edit->setText(text);
}

void FileNameEdit::browse() {
    const QStringList chosen = m_prompts.openFiles(QString(), QString(), QString());
    // An empty list means the user cancelled, and the field then keeps its text.
    if (!chosen.isEmpty())
        m_edit->setText(chosen.first());
}
