#include "gui/dialogs/toolsetting.h"

#include "core/platform/CodePage.h"
#include "core/platform/FileChecks.h"
#include "core/platform/Prompts.h"
#include "core/settings/FoundTools.h"
#include "gui/dialogs/FileNameEdit.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

constexpr int kIndent = 20;
constexpr int kLeastField = 260;
constexpr int kGap = 8;

template <typename Widget> Widget *named(Widget *widget, const char *name) {
    widget->setObjectName(name);
    return widget;
}

// The pair is exclusive for the user, but the caller may uncheck the checked one.
void setRadioChecked(QRadioButton *button, bool checked) {
    if (checked || !button->isChecked()) {
        button->setChecked(checked);
        return;
    }
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

} // namespace

TDialogToolsSettings::TDialogToolsSettings(qs::Prompts &prompts, QWidget *owner)
    : QDialog(owner), m_prompts(prompts) {
    setObjectName("DialogToolsSettings");
    setWindowTitle(tr("Executors Settings"));
    // A border with only the system menu: no help, minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    buildControls();
    layOut();
    // As tall as its rows; wider at will, for long paths.
    const QSize least = sizeHint().expandedTo(QSize(577, 325));
    setMinimumSize(least);
    setMaximumHeight(least.height());
    resize(least);
    FormCreate();
}

// The labels name the programs as this system installs them; the letters after '&' reach
// each control with Alt.
void TDialogToolsSettings::buildControls() {
    GroupboxAssembler = named(new QGroupBox(tr("Assembler"), this), "GroupboxAssembler");
    RadioButtonUsePdftk = named(new QRadioButton(tr("Use &pdftk as assembler"), GroupboxAssembler),
                                "RadioButtonUsePdftk");
    LabelPathPdftk = named(new QLabel(tr("Pa&th of pdftk:"), GroupboxAssembler), "LabelPathPdftk");
    FileNameEditPdftk = named(new FileNameEdit(m_prompts, GroupboxAssembler), "FileNameEditPdftk");
    RadioButtonUseMuPdfTool =
        named(new QRadioButton(tr("Use &MuPDFTool as assembler"), GroupboxAssembler),
              "RadioButtonUseMuPdfTool");
    LabelPathMuPDFTool = named(new QLabel(tr("Path of &quiresmith-mupdf:"), GroupboxAssembler),
                               "LabelPathMuPDFTool");
    FileNameEditMuPDFTool =
        named(new FileNameEdit(m_prompts, GroupboxAssembler), "FileNameEditMuPDFTool");
    GroupboxOtherTools =
        named(new QGroupBox(tr("Bookmarks and Images"), this), "GroupboxOtherTools");
    LabelPathBeCyPDFMetaEdit = named(
        new QLabel(tr("Path of the &bookmark tool (quiresmith-outline):"), GroupboxOtherTools),
        "LabelPathBeCyPDFMetaEdit");
    FileNameEditBeCyPDFMetaEdit =
        named(new FileNameEdit(m_prompts, GroupboxOtherTools), "FileNameEditBeCyPDFMetaEdit");
    LabelPathImg2pdf = named(new QLabel(tr("Path of &img2pdf (for images):"), GroupboxOtherTools),
                             "LabelPathImg2pdf");
    FileNameEditImg2pdf =
        named(new FileNameEdit(m_prompts, GroupboxOtherTools), "FileNameEditImg2pdf");
    ButtonFindTools = named(new QPushButton(tr("&Find Tools"), this), "ButtonFindTools");
    ButtonOk = named(new QPushButton(tr("OK"), this), "ButtonOk");
    Button1 = named(new QPushButton(tr("Cancel"), this), "Button1");

    RadioButtonUsePdftk->setChecked(true);
    FileNameEditPdftk->setLabel(LabelPathPdftk);
    FileNameEditMuPDFTool->setLabel(LabelPathMuPDFTool);
    FileNameEditBeCyPDFMetaEdit->setLabel(LabelPathBeCyPDFMetaEdit);
    FileNameEditImg2pdf->setLabel(LabelPathImg2pdf);
    ButtonOk->setDefault(true);
    ButtonFindTools->setAutoDefault(false);

    connect(RadioButtonUsePdftk, &QRadioButton::toggled, this,
            &TDialogToolsSettings::RadioButtonUsePdftkChange);
    connect(RadioButtonUseMuPdfTool, &QRadioButton::toggled, this,
            &TDialogToolsSettings::RadioButtonUseMuPdfToolChange);
    connect(ButtonFindTools, &QPushButton::clicked, this,
            &TDialogToolsSettings::ButtonFindToolsClick);
    connect(ButtonOk, &QPushButton::clicked, this, &TDialogToolsSettings::ButtonOkClick);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
}

// Two groups of the same columns: an indent under the radio buttons, the labels as wide as
// the widest of all four, and the path fields, which therefore line up and share the
// width the dialog gives them.
void TDialogToolsSettings::layOut() {
    // Room for a path of some length, however long the labels are in a language.
    for (FileNameEdit *edit : {FileNameEditPdftk, FileNameEditMuPDFTool,
                               FileNameEditBeCyPDFMetaEdit, FileNameEditImg2pdf})
        edit->setMinimumWidth(kLeastField);
    int labels = 0;
    for (const QLabel *label :
         {LabelPathPdftk, LabelPathMuPDFTool, LabelPathBeCyPDFMetaEdit, LabelPathImg2pdf})
        labels = std::max(labels, label->sizeHint().width());
    // The gaps are part of the columns: a grid adds none beside a column that only a
    // radio button spans, so two groups would part by one gap.
    const auto grid = [labels](QGroupBox *group) {
        auto *rows = new QGridLayout(group);
        rows->setHorizontalSpacing(0);
        rows->setColumnMinimumWidth(0, kIndent);
        rows->setColumnMinimumWidth(1, labels + kGap);
        rows->setColumnStretch(2, 1);
        return rows;
    };
    QGridLayout *assembler = grid(GroupboxAssembler);
    assembler->addWidget(RadioButtonUsePdftk, 0, 0, 1, 3);
    assembler->addWidget(LabelPathPdftk, 1, 1);
    assembler->addWidget(FileNameEditPdftk, 1, 2);
    assembler->addWidget(RadioButtonUseMuPdfTool, 2, 0, 1, 3);
    assembler->addWidget(LabelPathMuPDFTool, 3, 1);
    assembler->addWidget(FileNameEditMuPDFTool, 3, 2);
    QGridLayout *others = grid(GroupboxOtherTools);
    others->addWidget(LabelPathBeCyPDFMetaEdit, 0, 1);
    others->addWidget(FileNameEditBeCyPDFMetaEdit, 0, 2);
    others->addWidget(LabelPathImg2pdf, 1, 1);
    others->addWidget(FileNameEditImg2pdf, 1, 2);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ButtonFindTools);
    buttons->addStretch(1);
    buttons->addWidget(ButtonOk);
    buttons->addWidget(Button1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupboxAssembler);
    layout->addWidget(GroupboxOtherTools);
    layout->addStretch(1);
    layout->addLayout(buttons);
}

// The rows match the radio buttons before the caller fills the dialog.
void TDialogToolsSettings::FormCreate() {
    RadioButtonUseMuPdfToolChange();
    RadioButtonUsePdftkChange();
}

void TDialogToolsSettings::RadioButtonUsePdftkChange() {
    const bool checked = RadioButtonUsePdftk->isChecked();
    LabelPathPdftk->setEnabled(checked);
    FileNameEditPdftk->setEnabled(checked);
}

void TDialogToolsSettings::RadioButtonUseMuPdfToolChange() {
    const bool checked = RadioButtonUseMuPdfTool->isChecked();
    LabelPathMuPDFTool->setEnabled(checked);
    FileNameEditMuPDFTool->setEnabled(checked);
}

// A tool found nowhere leaves its field as it was: nothing the user typed is lost.
void TDialogToolsSettings::ButtonFindToolsClick() {
    const qs::ToolPaths found = qs::foundTools();
    const auto fill = [](FileNameEdit *edit, const QString &path) {
        if (!path.isEmpty())
            edit->setText(qs::systemToUtf8(path));
    };
    fill(FileNameEditPdftk, found.pdftk);
    fill(FileNameEditMuPDFTool, found.muPdfTool);
    fill(FileNameEditBeCyPDFMetaEdit, found.beCyPdfMetaEdit);
    fill(FileNameEditImg2pdf, found.img2pdf);
}

// Only the executors in use must exist; the other assembler's path is kept as typed.
void TDialogToolsSettings::ButtonOkClick() {
    const auto invalid = [](const FileNameEdit *edit) {
        return !qs::namesExistingFile(qs::utf8ToSystem(edit->text()));
    };
    if (RadioButtonUsePdftk->isChecked() && invalid(FileNameEditPdftk))
        return refuse(tr("The path of pdftk is invalid."), FileNameEditPdftk);
    if (RadioButtonUseMuPdfTool->isChecked() && invalid(FileNameEditMuPDFTool))
        return refuse(tr("The path of quiresmith-mupdf is invalid."), FileNameEditMuPDFTool);
    if (invalid(FileNameEditBeCyPDFMetaEdit))
        return refuse(tr("The path of the bookmark tool (quiresmith-outline) is invalid."),
                      FileNameEditBeCyPDFMetaEdit);
    if (!FileNameEditImg2pdf->text().isEmpty() && invalid(FileNameEditImg2pdf))
        return refuse(tr("The path of img2pdf is invalid."), FileNameEditImg2pdf);
    accept();
}

void TDialogToolsSettings::refuse(const QString &text, FileNameEdit *edit) {
    m_prompts.message(text, tr("Bad path"), qs::MessageIcon::Stop, qs::MessageButtons::Ok);
    edit->setFocus();
}

bool TDialogToolsSettings::usePdftk() const {
    return RadioButtonUsePdftk->isChecked();
}

bool TDialogToolsSettings::useMuPdfTool() const {
    return RadioButtonUseMuPdfTool->isChecked();
}

void TDialogToolsSettings::setUsePdftk(bool checked) {
    setRadioChecked(RadioButtonUsePdftk, checked);
}

void TDialogToolsSettings::setUseMuPdfTool(bool checked) {
    setRadioChecked(RadioButtonUseMuPdfTool, checked);
}

QString TDialogToolsSettings::pdftkPath() const {
    return FileNameEditPdftk->text();
}

QString TDialogToolsSettings::muPdfToolPath() const {
    return FileNameEditMuPDFTool->text();
}

QString TDialogToolsSettings::beCyPdfMetaEditPath() const {
    return FileNameEditBeCyPDFMetaEdit->text();
}

void TDialogToolsSettings::setPdftkPath(const QString &path) {
    FileNameEditPdftk->setText(path);
}

void TDialogToolsSettings::setMuPdfToolPath(const QString &path) {
    FileNameEditMuPDFTool->setText(path);
}

void TDialogToolsSettings::setBeCyPdfMetaEditPath(const QString &path) {
    FileNameEditBeCyPDFMetaEdit->setText(path);
}

QString TDialogToolsSettings::img2pdfPath() const {
    return FileNameEditImg2pdf->text();
}

void TDialogToolsSettings::setImg2pdfPath(const QString &path) {
    FileNameEditImg2pdf->setText(path);
}
