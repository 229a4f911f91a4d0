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

namespace {

constexpr int kIndent = 20;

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
    // A fixed border with only the system menu: no help, minimise or maximise button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    buildControls();
    setFixedSize(sizeHint().expandedTo(QSize(577, 325)));
    FormCreate();
}

void TDialogToolsSettings::buildControls() {
    GroupboxAssembler = named(new QGroupBox(tr("Assembler"), this), "GroupboxAssembler");
    RadioButtonUsePdftk = named(new QRadioButton(tr("Use pdftk as assembler"), GroupboxAssembler),
                                "RadioButtonUsePdftk");
    LabelPathPdftk =
        named(new QLabel(tr("Path of pdftk.exe:"), GroupboxAssembler), "LabelPathPdftk");
    FileNameEditPdftk = named(new FileNameEdit(m_prompts, GroupboxAssembler), "FileNameEditPdftk");
    RadioButtonUseMuPdfTool =
        named(new QRadioButton(tr("Use MuPDFTool as assembler"), GroupboxAssembler),
              "RadioButtonUseMuPdfTool");
    LabelPathMuPDFTool =
        named(new QLabel(tr("Path of MuPDFTool.exe:"), GroupboxAssembler), "LabelPathMuPDFTool");
    FileNameEditMuPDFTool =
        named(new FileNameEdit(m_prompts, GroupboxAssembler), "FileNameEditMuPDFTool");
    LabelPathBeCyPDFMetaEdit =
        named(new QLabel(tr("Path of BeCyPDFMetaEdit.exe:"), this), "LabelPathBeCyPDFMetaEdit");
    FileNameEditBeCyPDFMetaEdit =
        named(new FileNameEdit(m_prompts, this), "FileNameEditBeCyPDFMetaEdit");
    LabelPathImg2pdf =
        named(new QLabel(tr("Path of img2pdf (for images):"), this), "LabelPathImg2pdf");
    FileNameEditImg2pdf = named(new FileNameEdit(m_prompts, this), "FileNameEditImg2pdf");
    ButtonFindTools = named(new QPushButton(tr("Find Tools"), this), "ButtonFindTools");
    ButtonOk = named(new QPushButton(tr("OK"), this), "ButtonOk");
    Button1 = named(new QPushButton(tr("Cancel"), this), "Button1");

    RadioButtonUsePdftk->setChecked(true);
    FileNameEditPdftk->setLabel(LabelPathPdftk);
    FileNameEditMuPDFTool->setLabel(LabelPathMuPDFTool);
    FileNameEditBeCyPDFMetaEdit->setLabel(LabelPathBeCyPDFMetaEdit);
    FileNameEditImg2pdf->setLabel(LabelPathImg2pdf);
    ButtonOk->setDefault(true);
    ButtonFindTools->setAutoDefault(false);

    // Column 0 only indents the path rows under their radio buttons.
    auto *group = new QGridLayout(GroupboxAssembler);
    group->setColumnMinimumWidth(0, kIndent);
    group->setColumnStretch(2, 1);
    group->addWidget(RadioButtonUsePdftk, 0, 0, 1, 3);
    group->addWidget(LabelPathPdftk, 1, 1);
    group->addWidget(FileNameEditPdftk, 1, 2);
    group->addWidget(RadioButtonUseMuPdfTool, 2, 0, 1, 3);
    group->addWidget(LabelPathMuPDFTool, 3, 1);
    group->addWidget(FileNameEditMuPDFTool, 3, 2);

    auto *beCy = new QGridLayout;
    beCy->setColumnStretch(1, 1);
    beCy->addWidget(LabelPathBeCyPDFMetaEdit, 0, 0);
    beCy->addWidget(FileNameEditBeCyPDFMetaEdit, 0, 1);
    beCy->addWidget(LabelPathImg2pdf, 1, 0);
    beCy->addWidget(FileNameEditImg2pdf, 1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ButtonFindTools);
    buttons->addStretch(1);
    buttons->addWidget(ButtonOk);
    buttons->addWidget(Button1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(GroupboxAssembler);
    layout->addSpacing(8);
    layout->addLayout(beCy);
    layout->addStretch(1);
    layout->addLayout(buttons);

    connect(RadioButtonUsePdftk, &QRadioButton::toggled, this,
            &TDialogToolsSettings::RadioButtonUsePdftkChange);
    connect(RadioButtonUseMuPdfTool, &QRadioButton::toggled, this,
            &TDialogToolsSettings::RadioButtonUseMuPdfToolChange);
    connect(ButtonFindTools, &QPushButton::clicked, this,
            &TDialogToolsSettings::ButtonFindToolsClick);
    connect(ButtonOk, &QPushButton::clicked, this, &TDialogToolsSettings::ButtonOkClick);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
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
        return refuse(tr("The path of pdftk.exe is invalid."), FileNameEditPdftk);
    if (RadioButtonUseMuPdfTool->isChecked() && invalid(FileNameEditMuPDFTool))
        return refuse(tr("The path of MuPDFTool.exe is invalid."), FileNameEditMuPDFTool);
    if (invalid(FileNameEditBeCyPDFMetaEdit))
        return refuse(tr("The path of BeCyPDFMetaEdit.exe is invalid."),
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
