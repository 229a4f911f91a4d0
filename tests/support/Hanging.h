#pragma once

#include "FixtureTools.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <functional>
#include <thread>

// True once the process has ended: no such process, or one that is only waiting to be
// reaped by whoever adopted it.
inline bool processGone(qint64 pid) {
    QFile stat(QString("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z";
}

// Waits up to a second for every pid to be gone.
inline bool processesEndWithinASecond(const QList<qint64> &pids) {
    QElapsedTimer clock;
    clock.start();
    for (;;) {
        bool allGone = true;
        for (qint64 pid : pids)
            allGone = allGone && processGone(pid);
        if (allGone)
            return true;
        if (clock.elapsed() > 1000)
            return false;
        QThread::msleep(10);
    }
}

// Calls cancel on another thread once the stand-in's call of the verb hangs, as a
// user's Cancel would come while a stage waits for the tool.
class CancelWhenHanging {
public:
    CancelWhenHanging(const FixtureTool &tool, const QString &verb, std::function<void()> cancel)
        : m_thread([&tool, verb, cancel = std::move(cancel), this] {
              while (tool.hangingPids(verb).size() < 2 && !m_stop)
                  QThread::msleep(5);
              m_pids = tool.hangingPids(verb);
              if (!m_stop)
                  cancel();
          }) {}
    ~CancelWhenHanging() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    // The hanging tool and its child, once cancelled.
    QList<qint64> pids() {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
        return m_pids;
    }

private:
    std::atomic<bool> m_stop{false};
    QList<qint64> m_pids;
    std::thread m_thread;
};
