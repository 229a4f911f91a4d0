#pragma once

#include "core/pipeline/RunProgress.h"

#include <QFrame>

class QLabel;
class QProgressBar;
class QPushButton;

// The strip that shows a working Run: its stage and source, a bar and "Cancel". After
// a cancelled Run it says "Cancelled" for a moment; otherwise it is hidden.
class RunProgressPanel : public QFrame {
    Q_OBJECT
public:
    explicit RunProgressPanel(QWidget *parent = nullptr);

    void begin(int sources);
    void showProgress(const qs::RunProgress &progress);
    // The Run is stopping: the tools are being ended and the files put back.
    void showCancelling();
    void end(bool cancelled);

signals:
    void cancelClicked();

private:
    QLabel *m_status = nullptr;
    QProgressBar *m_bar = nullptr;
    QPushButton *m_cancel = nullptr;
    int m_generation = 0; // so that an old "Cancelled" never hides a newer Run
};
