/*
 * Edits the page stamp of a book and shows what the first pages would carry. The constructor
 * builds the controls, fills them from the book's present stamp, and only then connects the
 * signals that rerun updateExample. That method checks the pattern, allows or blocks OK, and tries
 * the settings on a copy of the book, so the dialog itself leaves the book unchanged. The caller
 * gets the outcome from stamp(), which the example uses as well, so both come from the same
 * reading of the controls.
 */
#include "gui/dialogs/PageNumbersDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// A pattern the box offers when numbering is turned on with none typed.
const QString kFirstPattern = QStringLiteral("{page}");
// Page numbers, page numbers with the count, the sources' own labels, Bates numbers.
QStringList presets() {
    // Only the second preset is translated. A translation must keep {page} and {total} as they
    // stand, because they are fields of the pattern and not words.
    return {"{page}", QCoreApplication::translate("PageNumbersDlg", "Page {page} of {total}"),
            "{label}", "ACME-{n:6}"};
}

// The macro only marks the text for the translation tools; the lookup happens later in
// tr(kFields). The context must equal the class name, or tr() would not find the translation.
const char *const kFields = QT_TRANSLATE_NOOP(
    "PageNumbersDlg",
    "Fields: {page} the page's number, {total} the pages in all, {label} the page's label, "
    "{source} its source's title, {n} a counter from the start number ({n:6}: six digits). "
    "\"{{\" and \"}}\" print a brace.");

// The examples one to a line: what each of the first pages carries.
QString exampleText(const QStringList &stamps) {
    if (stamps.isEmpty())
        return QCoreApplication::translate("PageNumbersDlg",
                                           "Add sources to see the first pages' stamps.");
    QStringList lines;
    for (int i = 0; i < stamps.size(); ++i) {
        const QString page = QString::number(i + 1);
        // The two-argument arg() fills both places in one pass, so a stamp that itself contains
        // "%1" stays as typed. With the stamps "" and "2" the lines read: Page 1: no stamp, then
        // Page 2: "2".
        lines.append(
            stamps.at(i).isEmpty()
                ? QCoreApplication::translate("PageNumbersDlg", "Page %1: no stamp").arg(page)
                : QCoreApplication::translate("PageNumbersDlg", "Page %1: \"%2\"")
                      .arg(page, stamps.at(i)));
    }
    return lines.join('\n');
}

// One decimal means the box rounds what it is given, which is why showStamp notes the value shown
// and stamp() compares against it.
QDoubleSpinBox *pointsBox(const char *name, double lowest, double highest, QWidget *parent) {
    auto *box = new QDoubleSpinBox(parent);
    box->setObjectName(name);
    box->setDecimals(1);
    box->setRange(lowest, highest);
    box->setSuffix(" pt");
    return box;
}

void selectData(QComboBox *box, int value) {
    // findData returns -1 for a value not in the list; the first entry is then chosen, so
    // currentData() still holds a valid number for stamp().
    box->setCurrentIndex(std::max(0, box->findData(value)));
}

} // namespace

PageNumbersDlg::PageNumbersDlg(const qs::Book &book, const QList<qint64> &rowPages, QWidget *parent)
    : QDialog(parent), m_book(book), m_rowPages(rowPages), m_original(book.options.stamp) {
    setObjectName("PageNumbersDlg");
    setWindowTitle(tr("Page Numbers"));
    buildControls();
    // Filled before the connections below are made, so setting each control does not recompute the
    // example; the single updateExample at the end does it once.
    showStamp(m_original);
    // Every change shows in the example at once.
    connect(CheckBoxNumberPages, &QCheckBox::toggled, this,
            [this](bool on) { numberPagesToggled(on); });
    // Fires for typing and for choosing a preset alike, since both change the edit text.
    connect(ComboBoxPattern, &QComboBox::editTextChanged, this, [this] { updateExample(); });
    connect(SpinBoxStart, &QDoubleSpinBox::valueChanged, this, [this] { updateExample(); });
    for (QCheckBox *box : {CheckBoxSkipCover, CheckBoxSkipContents, CheckBoxSkipBlanks})
        connect(box, &QCheckBox::toggled, this, [this] { updateExample(); });
    updateExample();
}

void PageNumbersDlg::buildControls() {
    CheckBoxNumberPages = new QCheckBox(tr("&Number the pages"), this);
    CheckBoxNumberPages->setObjectName("CheckBoxNumberPages");
    PanelStamp = new QWidget(this);
    PanelStamp->setObjectName("PanelStamp");
    // Its wrapped help grows taller as it gets narrower; the dialog asks it how much.
    QSizePolicy panelPolicy = PanelStamp->sizePolicy();
    panelPolicy.setHeightForWidth(true);
    PanelStamp->setSizePolicy(panelPolicy);

    // Editable, with the presets in its list; typing completes nothing, so a field name
    // is never finished for the user behind their back.
    ComboBoxPattern = new QComboBox(PanelStamp);
    ComboBoxPattern->setObjectName("ComboBoxPattern");
    ComboBoxPattern->setEditable(true);
    ComboBoxPattern->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxPattern->setCompleter(nullptr);
    ComboBoxPattern->addItems(presets());
    ComboBoxPattern->lineEdit()->setObjectName("EditPattern");
    ComboBoxPattern->setMinimumWidth(320);
    ComboBoxPattern->setToolTip(tr(kFields));
    auto *fields = new QLabel(tr(kFields), PanelStamp);
    fields->setObjectName("LabelFields");
    fields->setTextFormat(Qt::PlainText);
    fields->setWordWrap(true);

    ComboBoxVertical = new QComboBox(PanelStamp);
    ComboBoxVertical->setObjectName("ComboBoxVertical");
    ComboBoxVertical->setAccessibleName(tr("Vertical position"));
    // Each entry carries its enum value as data, and both selectData and stamp() go by that, so
    // the entries can be reordered or translated without changing what is stored.
    ComboBoxVertical->addItem(tr("Top"), int(qs::stamp::Vertical::Top));
    ComboBoxVertical->addItem(tr("Bottom"), int(qs::stamp::Vertical::Bottom));
    ComboBoxHorizontal = new QComboBox(PanelStamp);
    ComboBoxHorizontal->setObjectName("ComboBoxHorizontal");
    ComboBoxHorizontal->setAccessibleName(tr("Horizontal position"));
    ComboBoxHorizontal->addItem(tr("Left"), int(qs::stamp::Horizontal::Left));
    ComboBoxHorizontal->addItem(tr("Centre"), int(qs::stamp::Horizontal::Center));
    ComboBoxHorizontal->addItem(tr("Right"), int(qs::stamp::Horizontal::Right));
    ComboBoxHorizontal->addItem(tr("Outer Edge"), int(qs::stamp::Horizontal::Outer));
    ComboBoxHorizontal->addItem(tr("Inner Edge"), int(qs::stamp::Horizontal::Inner));
    ComboBoxHorizontal->setToolTip(tr("For two-sided printing the outer edge is the right one of "
                                      "odd pages and the left one of even pages"));
    auto *position = new QHBoxLayout;
    position->addWidget(ComboBoxVertical);
    position->addWidget(ComboBoxHorizontal);
    position->addStretch();

    SpinBoxSize =
        pointsBox("SpinBoxSize", qs::PageStamp::kSmallest, qs::PageStamp::kLargest, PanelStamp);
    SpinBoxMargin = pointsBox("SpinBoxMargin", 0, qs::PageStamp::kWidestMargin, PanelStamp);
    SpinBoxMargin->setToolTip(tr("From the edge of the page's visible area to the text"));
    // Fifteen digits: a double holds each of them exactly.
    SpinBoxStart = new QDoubleSpinBox(PanelStamp);
    SpinBoxStart->setObjectName("SpinBoxStart");
    // With no decimals the box takes whole numbers only, and stamp() can turn its double back into
    // an integer without loss.
    SpinBoxStart->setDecimals(0);
    SpinBoxStart->setRange(0, double(qs::PageStamp::kLargestStart));
    SpinBoxStart->setToolTip(tr("What {n} prints on the first stamped page"));

    auto *form = new QFormLayout;
    form->addRow(tr("&Pattern:"), ComboBoxPattern);
    // A row of two boxes has no buddy of its own: the first takes the shortcut.
    auto *positionLabel = new QLabel(tr("P&osition:"), PanelStamp);
    positionLabel->setBuddy(ComboBoxVertical);
    form->addRow(positionLabel, position);
    form->addRow(tr("Font &size:"), SpinBoxSize);
    form->addRow(tr("&Margin:"), SpinBoxMargin);
    form->addRow(tr("&Start number:"), SpinBoxStart);

    auto *skips = new QGroupBox(tr("Leave Unstamped"), PanelStamp);
    skips->setObjectName("GroupSkips");
    // Makes a named tick box; the parent decides whether it sits in the skip group or directly on
    // the panel.
    auto check = [&](const char *name, const QString &caption, QWidget *parent) {
        auto *box = new QCheckBox(caption, parent);
        box->setObjectName(name);
        return box;
    };
    CheckBoxSkipCover = check("CheckBoxSkipCover", tr("The &cover (the first source)"), skips);
    CheckBoxSkipContents = check("CheckBoxSkipContents", tr("The c&ontents pages"), skips);
    CheckBoxSkipBlanks =
        check("CheckBoxSkipBlanks", tr("The &blank pages added for odd starts"), skips);
    auto *skipColumn = new QVBoxLayout(skips);
    skipColumn->addWidget(CheckBoxSkipCover);
    skipColumn->addWidget(CheckBoxSkipContents);
    skipColumn->addWidget(CheckBoxSkipBlanks);
    CheckBoxLabelsFollow =
        check("CheckBoxLabelsFollow", tr("&Labels follow the stamp"), PanelStamp);
    CheckBoxLabelsFollow->setToolTip(tr("Each stamped page's label becomes its stamp, so that the "
                                        "viewer, the contents and the paper agree"));

    auto *panelColumn = new QVBoxLayout(PanelStamp);
    panelColumn->setContentsMargins(0, 0, 0, 0);
    panelColumn->addLayout(form);
    // Below the form rather than in it: a form row does not give a wrapped text the height
    // it needs once the text is large.
    panelColumn->addWidget(fields);
    panelColumn->addWidget(skips);
    panelColumn->addWidget(CheckBoxLabelsFollow);

    auto *example = new QGroupBox(tr("Example"), this);
    example->setObjectName("GroupExample");
    LabelExample = new QLabel(example);
    LabelExample->setObjectName("LabelExample");
    // What the user typed is shown as typed, never read as markup.
    LabelExample->setTextFormat(Qt::PlainText);
    LabelExample->setWordWrap(true);
    LabelExample->setTextInteractionFlags(Qt::TextSelectableByMouse);
    (new QVBoxLayout(example))->addWidget(LabelExample);

    // updateExample asks this box for its OK button, so it must exist before the constructor's
    // first call to it.
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->setObjectName("Buttons");
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *column = new QVBoxLayout(this);
    // The dialog is never smaller than its wrapped help needs, whatever the text size.
    column->setSizeConstraint(QLayout::SetMinimumSize);
    column->addWidget(CheckBoxNumberPages);
    // The example stands beside the settings rather than below them, so that the dialog
    // keeps within a screen's height at large text sizes.
    auto *sides = new QHBoxLayout;
    // The settings and the example share the width 3 to 2.
    sides->addWidget(PanelStamp, 3);
    sides->addWidget(example, 2);
    column->addLayout(sides);
    column->addWidget(Buttons);
}

// Loads a stamp into the controls. The panel is enabled here by hand because the tick box's signal
// is not connected yet when the constructor calls this.
void PageNumbersDlg::showStamp(const qs::PageStamp &stamp) {
    CheckBoxNumberPages->setChecked(stamp.enabled());
    PanelStamp->setEnabled(stamp.enabled());
    // Clears the list selection first, since changing the index also rewrites the edit text; the
    // pattern has to be set after it. With no entry selected, the box shows just the stamp's own
    // pattern.
    ComboBoxPattern->setCurrentIndex(-1);
    ComboBoxPattern->setEditText(stamp.pattern);
    selectData(ComboBoxVertical, int(stamp.vertical));
    selectData(ComboBoxHorizontal, int(stamp.horizontal));
    SpinBoxSize->setValue(stamp.size);
    SpinBoxMargin->setValue(stamp.margin);
    SpinBoxStart->setValue(double(stamp.start));
    // Read back from the boxes rather than taken from the stamp, because a box rounds and clamps.
    // A size of 10.04 shows as 10.0, and 10.0 is what gets remembered.
    m_shownSize = SpinBoxSize->value();
    m_shownMargin = SpinBoxMargin->value();
    CheckBoxSkipCover->setChecked(stamp.skipCover);
    CheckBoxSkipContents->setChecked(stamp.skipContents);
    CheckBoxSkipBlanks->setChecked(stamp.skipBlanks);
    CheckBoxLabelsFollow->setChecked(stamp.labelsFollow);
}

void PageNumbersDlg::numberPagesToggled(bool on) {
    PanelStamp->setEnabled(on);
    // A pattern that is already there survives turning numbering off and on; only an empty one is
    // replaced.
    if (on && ComboBoxPattern->currentText().isEmpty())
        ComboBoxPattern->setEditText(kFirstPattern);
    // Needed even though setEditText triggers an update of its own: when the pattern was not
    // empty, or numbering was turned off, no text changes and the example would stay stale.
    updateExample();
}

// Reads the controls into a new stamp. With numbering off it returns a default-made stamp, so
// neither the pattern nor any other setting on the disabled panel reaches the caller.
qs::PageStamp PageNumbersDlg::stamp() const {
    if (!CheckBoxNumberPages->isChecked())
        return {};
    qs::PageStamp stamp;
    stamp.pattern = ComboBoxPattern->currentText();
    stamp.vertical = qs::stamp::Vertical(ComboBoxVertical->currentData().toInt());
    stamp.horizontal = qs::stamp::Horizontal(ComboBoxHorizontal->currentData().toInt());
    // A box still at the value first shown gives back the original number, not its rounded form:
    // 10.04 shown as 10.0 stays 10.04, while a change to 10.5 gives 10.5. Comparing doubles
    // exactly works here, as both sides come from the same box.
    stamp.size = SpinBoxSize->value() == m_shownSize ? m_original.size : SpinBoxSize->value();
    stamp.margin =
        SpinBoxMargin->value() == m_shownMargin ? m_original.margin : SpinBoxMargin->value();
    // The box holds a double; rounding rather than truncating gives the whole number it shows.
    stamp.start = std::llround(SpinBoxStart->value());
    stamp.skipCover = CheckBoxSkipCover->isChecked();
    stamp.skipContents = CheckBoxSkipContents->isChecked();
    stamp.skipBlanks = CheckBoxSkipBlanks->isChecked();
    stamp.labelsFollow = CheckBoxLabelsFollow->isChecked();
    return stamp;
}

// Ends in one of three texts: the note that there is no stamp, the pattern's problem, or the
// example lines. OK is blocked only in the second case.
void PageNumbersDlg::updateExample() {
    QPushButton *ok = Buttons->button(QDialogButtonBox::Ok);
    if (!CheckBoxNumberPages->isChecked()) {
        LabelExample->setText(tr("The pages carry no stamp."));
        // An earlier bad pattern may have disabled OK. Turning numbering off makes the pattern
        // irrelevant, so the button has to come back.
        ok->setEnabled(true);
        return;
    }
    // An empty string means the pattern can be used; otherwise it is the message shown in place of
    // the example.
    const QString problem = qs::stampPatternProblem(ComboBoxPattern->currentText());
    ok->setEnabled(problem.isEmpty());
    if (!problem.isEmpty()) {
        LabelExample->setText(problem);
        return;
    }
    // The trial stamp goes into a copy, so m_book keeps the options it was given. The example is
    // asked for three pages.
    qs::Book book = m_book;
    book.options.stamp = stamp();
    LabelExample->setText(exampleText(qs::exampleStamps(book, m_rowPages, 3)));
}
