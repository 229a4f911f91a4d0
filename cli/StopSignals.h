#pragma once

#include <QObject>

class QSocketNotifier;

// SIGINT and SIGTERM, turned into a Qt signal on the main thread: the handler only
// writes the signal's number into a pipe, and a notifier reads it from the event loop.
class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(QObject *parent = nullptr);
    ~StopSignals() override;

    // The first stop signal that came, or 0.
    int received() const { return m_received; }

signals:
    void stopRequested();

private:
    void readPipe();
    QSocketNotifier *m_notifier = nullptr;
    int m_received = 0;
};
