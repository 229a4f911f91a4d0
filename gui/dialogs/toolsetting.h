#pragma once

#include <QDialog>

class FileNameEdit;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace qs {
class Prompts;
}

// The Executors Settings dialog: the assembler choice and the paths of the executors
// (the image converter's may stay empty: only image sources need it). The caller fills it, shows it
// modally and reads it back only after OK, which it gives only when every path it needs names an
// existing file. "Find Tools" puts the tools found on this machine into the fields. Texts are
// UTF-8.
class TDialogToolsSettings : public QDialog {
    Q_OBJECT
public:
    // `prompts` shows the browse dialogs and the "Bad path" box.
    TDialogToolsSettings(qs::Prompts &prompts, QWidget *owner = nullptr);

    bool usePdftk() const;
    bool useMuPdfTool() const;
    // Either may be unchecked from here, so both can be off, as a stored setting allows.
    void setUsePdftk(bool checked);
    void setUseMuPdfTool(bool checked);

    QString pdftkPath() const;
    QString muPdfToolPath() const;
    QString beCyPdfMetaEditPath() const;
    void setPdftkPath(const QString &path);
    void setMuPdfToolPath(const QString &path);
    void setBeCyPdfMetaEditPath(const QString &path);
    QString img2pdfPath() const;
    void setImg2pdfPath(const QString &path);

private:
    void buildControls();
    void layOut();
    void FormCreate();
    void RadioButtonUsePdftkChange();
    void RadioButtonUseMuPdfToolChange();
    void ButtonFindToolsClick();
    void ButtonOkClick();
    void refuse(const QString &text, FileNameEdit *edit);

    qs::Prompts &m_prompts;
    QGroupBox *GroupboxAssembler;
    QRadioButton *RadioButtonUsePdftk;
    QLabel *LabelPathPdftk;
    FileNameEdit *FileNameEditPdftk;
    QRadioButton *RadioButtonUseMuPdfTool;
    QLabel *LabelPathMuPDFTool;
    FileNameEdit *FileNameEditMuPDFTool;
    QGroupBox *GroupboxOtherTools;
    QLabel *LabelPathBeCyPDFMetaEdit;
    FileNameEdit *FileNameEditBeCyPDFMetaEdit;
    QLabel *LabelPathImg2pdf;
    FileNameEdit *FileNameEditImg2pdf;
    QPushButton *ButtonFindTools;
    QPushButton *ButtonOk;
    QPushButton *Button1;
};
