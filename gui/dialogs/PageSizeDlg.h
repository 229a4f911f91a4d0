#pragma once

#include "core/book/PageSize.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;

// Options > Page Size: one page size for every page of the book, and how the pages meet
// it. OK stays disabled while a size of one's own cannot be used; the note then says why.
class PageSizeDlg : public QDialog {
    Q_OBJECT
public:
    explicit PageSizeDlg(const qs::BookPageSize &pageSize, QWidget *parent = nullptr);

    // The size as set; none at all (the fit at its default) when each page keeps its own.
    qs::BookPageSize pageSize() const;

private:
    void buildControls();
    void updateState();

    QComboBox *ComboBoxSize = nullptr;
    QLineEdit *EditCustomSize = nullptr;
    QComboBox *ComboBoxFit = nullptr;
    QLabel *LabelNote = nullptr;
    QDialogButtonBox *Buttons = nullptr;
};
