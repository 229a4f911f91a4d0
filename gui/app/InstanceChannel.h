#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What a second start hands to the instance that runs: the files its command line named.
struct Handoff {
    QString book;        // absolute; empty for none
    QStringList sources; // absolute, in the order given
};

QByteArray encodeHandoff(const Handoff &handoff);
// Nothing for bytes that are no handoff (another program, a message cut short).
std::optional<Handoff> decodeHandoff(const QByteArray &bytes);

// The running instance's socket: in the guard's folder (the user's runtime folder, else the
// private work folder), which only the user can enter.
QString instanceSocketPath(const QString &folder);

// The running instance's end: takes each handoff and answers whether it was taken.
class InstanceServer : public QObject {
    Q_OBJECT
public:
    // take: true when the window takes the files now (it acts on them after answering).
    explicit InstanceServer(std::function<bool(const Handoff &)> take, QObject *parent = nullptr);

    // Listens at the path, taking over a socket a crashed instance left there. Call only
    // while holding the single-instance guard, which makes any socket there stale.
    bool listen(const QString &path);

private:
    void serve(class QLocalSocket *socket);

    QLocalServer m_server;
    std::function<bool(const Handoff &)> m_take;
};

enum class HandoffResult {
    Delivered, // the running instance took the files
    Busy,      // it runs but cannot take them now (a Run at work)
    NoAnswer,  // nobody listens or answers in time
};

// The second start's end: blocks until the running instance has answered, at most
// timeoutMs.
HandoffResult handOff(const QString &socketPath, const Handoff &handoff, int timeoutMs = 5000);
