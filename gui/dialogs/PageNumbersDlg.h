#pragma once

#include "core/book/Book.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QWidget;

// Options > Page Numbers: the stamp the book prints on its bound pages (page numbers,
// Bates numbers), with an example of the first pages' stamps that follows every change.
// OK stays disabled while the pattern cannot be used; the example then says why.
class PageNumbersDlg : public QDialog {
    Q_OBJECT
public:
    // book: the open book, whose stamp the dialog shows and whose rows the example
    // numbers; rowPages: the pages each of its rows gives, as the window knows them.
    PageNumbersDlg(const qs::Book &book, const QList<qint64> &rowPages, QWidget *parent = nullptr);

    // The stamp as set; no stamp at all (every setting at its default) when the pages
    // are not to be numbered. A size or margin left as shown keeps the book's own value,
    // which the spin box may show rounded.
    qs::PageStamp stamp() const;

private:
    void buildControls();
    void showStamp(const qs::PageStamp &stamp);
    void numberPagesToggled(bool on);
    void updateExample();

    qs::Book m_book;
    QList<qint64> m_rowPages;
    qs::PageStamp m_original;
    double m_shownSize = 0;
    double m_shownMargin = 0;

    QCheckBox *CheckBoxNumberPages = nullptr;
    QWidget *PanelStamp = nullptr; // every setting but the check box, off with it
    QComboBox *ComboBoxPattern = nullptr;
    QComboBox *ComboBoxVertical = nullptr;
    QComboBox *ComboBoxHorizontal = nullptr;
    QDoubleSpinBox *SpinBoxSize = nullptr;
    QDoubleSpinBox *SpinBoxMargin = nullptr;
    QDoubleSpinBox *SpinBoxStart = nullptr;
    QCheckBox *CheckBoxSkipCover = nullptr;
    QCheckBox *CheckBoxSkipContents = nullptr;
    QCheckBox *CheckBoxSkipBlanks = nullptr;
    QCheckBox *CheckBoxLabelsFollow = nullptr;
    QLabel *LabelExample = nullptr;
    QDialogButtonBox *Buttons = nullptr;
};
