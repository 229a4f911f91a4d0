#pragma once

#include <QList>
#include <QObject>

class QSocketNotifier;

namespace qs {

// Signals that ask the program to stop (SIGINT, SIGTERM, SIGHUP), turned into a Qt
// signal on the thread that made this, so a Run can be cancelled and cleaned up before
// the program ends: the handler only writes the signal's number into a pipe, and a
// notifier reads it from the event loop. One at a time; the signals get their usual
// effect back when it goes.
class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(const QList<int> &stopSignals, QObject *parent = nullptr);
    ~StopSignals() override;

    // The first stop signal that came, or 0.
    int received() const { return m_received; }

signals:
    void stopRequested(int signo);

private:
    void readPipe();
    QList<int> m_signals;
    QSocketNotifier *m_notifier = nullptr;
    int m_received = 0;
};

} // namespace qs
