/*
 * Lets the user choose one page size for the book and how pages are fitted to it. The constructor
 * turns the given size into a list entry, or into text in the free field when no entry has it, and
 * from then on every change of either runs updateState, which sets the note, the enabled fields
 * and the OK button. pageSize reads the widgets back into a value. The entries' data, not their
 * translated texts, carries the choice through all of this.
 */
#include "gui/dialogs/PageSizeDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The list's entry for a size of one's own; the other entries' data is the size's name,
// empty for each page's own size.
const QString kCustom = QStringLiteral("custom");

} // namespace

PageSizeDlg::PageSizeDlg(const qs::BookPageSize &pageSize, QWidget *parent) : QDialog(parent) {
    setObjectName("PageSizeDlg");
    setWindowTitle(tr("Page Size"));
    buildControls();
    const QString size = qs::pageSizeText(pageSize.size);
    // The entries are searched by data: "a4" selects the A4 entry, while a text that no entry
    // holds selects Other Size and is put into the free field.
    const int named = ComboBoxSize->findData(size);
    if (named >= 0) {
        ComboBoxSize->setCurrentIndex(named);
    } else {
        ComboBoxSize->setCurrentIndex(ComboBoxSize->findData(kCustom));
        EditCustomSize->setText(size);
    }
    // findData gives -1 for a fit the list lacks; the maximum turns that into row 0, Shrink.
    ComboBoxFit->setCurrentIndex(std::max(0, ComboBoxFit->findData(int(pageSize.fit))));
    // Connected only after the fields are filled, so the starting state is worked out once, by the
    // direct call below, and not for each field set.
    connect(ComboBoxSize, &QComboBox::currentIndexChanged, this, [this] { updateState(); });
    connect(EditCustomSize, &QLineEdit::textChanged, this, [this] { updateState(); });
    updateState();
}

void PageSizeDlg::buildControls() {
    ComboBoxSize = new QComboBox(this);
    ComboBoxSize->setObjectName("ComboBoxSize");
    ComboBoxSize->addItem(tr("Each Page's Own Size"), QString());
    ComboBoxSize->addItem(tr("A4 (210 x 297 mm)"), QStringLiteral("a4"));
    ComboBoxSize->addItem(tr("Letter (8.5 x 11 in)"), QStringLiteral("letter"));
    ComboBoxSize->addItem(tr("Legal (8.5 x 14 in)"), QStringLiteral("legal"));
    ComboBoxSize->addItem(tr("A3 (297 x 420 mm)"), QStringLiteral("a3"));
    ComboBoxSize->addItem(tr("A5 (148 x 210 mm)"), QStringLiteral("a5"));
    ComboBoxSize->addItem(tr("The First Page's Size"), QStringLiteral("first"));
    ComboBoxSize->addItem(tr("Other Size"), kCustom);

    EditCustomSize = new QLineEdit(this);
    EditCustomSize->setObjectName("EditCustomSize");
    EditCustomSize->setPlaceholderText(tr("for example 210x297mm, 6x9in or 432x648pt"));

    ComboBoxFit = new QComboBox(this);
    ComboBoxFit->setObjectName("ComboBoxFit");
    ComboBoxFit->addItem(tr("Shrink larger pages only"), int(qs::PageFit::Shrink));
    ComboBoxFit->addItem(tr("Fit every page, enlarging smaller ones"), int(qs::PageFit::Fit));
    ComboBoxFit->addItem(tr("Fill the page, cutting the edges"), int(qs::PageFit::Fill));

    LabelNote = new QLabel(this);
    LabelNote->setObjectName("LabelNote");
    LabelNote->setTextFormat(Qt::PlainText);
    LabelNote->setWordWrap(true);

    auto *form = new QFormLayout;
    form->addRow(tr("&Size:"), ComboBoxSize);
    form->addRow(tr("&Other size:"), EditCustomSize);
    form->addRow(tr("&Pages:"), ComboBoxFit);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->setObjectName("Buttons");
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(LabelNote);
    column->addWidget(Buttons);
}

// Derives everything from the current choice and keeps no state of its own, so it may run at any
// time and in any order.
void PageSizeDlg::updateState() {
    const QString chosen = ComboBoxSize->currentData().toString();
    const bool custom = chosen == kCustom;
    EditCustomSize->setEnabled(custom);
    // With each page at its own size there is nothing to fit to, and pageSize drops the fit as
    // well.
    ComboBoxFit->setEnabled(!chosen.isEmpty());
    QString note = tr("Each page is scaled and centred, keeping its orientation; its text "
                      "stays text.");
    bool usable = true;
    if (chosen.isEmpty()) {
        note = tr("Each page keeps the size it has.");
    } else if (custom) {
        // Only a typed size can be unusable; the listed entries leave OK enabled.
        const qs::PageSizeValue size = qs::parsePageSize(EditCustomSize->text());
        usable = size.error.isEmpty();
        if (!usable)
            note = tr("Give the width and height with a unit: mm, in or pt.");
    }
    LabelNote->setText(note);
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(usable);
}

// The typed text is not checked here: OK is what holds back a size that does not parse, so read
// this after the dialog was accepted.
qs::BookPageSize PageSizeDlg::pageSize() const {
    const QString chosen = ComboBoxSize->currentData().toString();
    if (chosen.isEmpty())
        return {};
    // A typed size passes through pageSizeText, as the constructor's did; a listed entry's data is
    // already the value to store.
    return {.size = chosen == kCustom ? qs::pageSizeText(EditCustomSize->text()) : chosen,
            .fit = qs::PageFit(ComboBoxFit->currentData().toInt())};
}
