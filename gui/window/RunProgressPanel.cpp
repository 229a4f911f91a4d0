#include "gui/window/RunProgressPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace {
constexpr int kCancelledShownMs = 4000;
}

RunProgressPanel::RunProgressPanel(QWidget *parent) : QFrame(parent) {
    setObjectName("RunProgressPanel");
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    m_status = new QLabel(this);
    m_status->setObjectName("LabelRunProgress");
    m_status->setTextFormat(Qt::PlainText);
    // A long file name must not widen the window.
    m_status->setMinimumWidth(1);
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName("ProgressBarRun");
    m_bar->setAccessibleName(tr("Run progress"));
    m_bar->setMaximumWidth(180);
    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName("ButtonRunCancel");
    m_cancel->setAccessibleName(tr("Cancel the Run"));
    m_cancel->setAutoDefault(false);
    row->addWidget(m_status, 1);
    row->addWidget(m_bar);
    row->addWidget(m_cancel);
    connect(m_cancel, &QPushButton::clicked, this, &RunProgressPanel::cancelClicked);
    hide();
}

void RunProgressPanel::begin(int sources) {
    ++m_generation;
    m_bar->setRange(0, qs::progressSteps(sources));
    m_bar->setValue(0);
    m_bar->show();
    m_cancel->setEnabled(true);
    m_cancel->show();
    m_status->setText(QString());
    show();
}

void RunProgressPanel::showProgress(const qs::RunProgress &progress) {
    m_status->setText(qs::progressText(progress));
    m_bar->setValue(qs::progressStep(progress));
}

void RunProgressPanel::showCancelling() {
    m_status->setText(tr("Cancelling"));
    m_cancel->setEnabled(false);
}

void RunProgressPanel::end(bool cancelled) {
    if (!cancelled) {
        hide();
        return;
    }
    m_bar->hide();
    m_cancel->hide();
    m_status->setText(tr("Cancelled"));
    QTimer::singleShot(kCancelledShownMs, this, [this, generation = m_generation] {
        if (generation == m_generation)
            hide();
    });
}
