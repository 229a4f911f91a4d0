#include "gui/dialogs/FileNameEdit.h"

#include "core/platform/Prompts.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

FileNameEdit::FileNameEdit(qs::Prompts &prompts, QWidget *parent)
    : QWidget(parent), m_prompts(prompts), m_edit(new QLineEdit(this)),
      m_browse(new QToolButton(this)) {
    m_browse->setText("...");
    m_browse->setObjectName("BrowseButton");
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_browse);
    // Focus given to the control lands in the text field.
    setFocusProxy(m_edit);
    connect(m_browse, &QToolButton::clicked, this, &FileNameEdit::browse);
}

QString FileNameEdit::text() const {
    return m_edit->text();
}

void FileNameEdit::setText(const QString &text) {
    m_edit->setText(text);
}

void FileNameEdit::browse() {
    const QStringList chosen = m_prompts.openFiles(QString(), QString(), QString());
    if (!chosen.isEmpty())
        m_edit->setText(chosen.first());
}
