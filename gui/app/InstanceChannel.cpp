/*
 * Carries the file names of a second start to the running instance over a local socket, one line
 * each way. handOff connects, sends the JSON line from encodeHandoff and blocks for a one-word
 * answer. InstanceServer waits for the whole line, decodes it with decodeHandoff, asks its
 * callback and writes the answer. Both ends need the path instanceSocketPath gives for the same
 * folder.
 */
#include "gui/app/InstanceChannel.h"

#include "core/platform/Identity.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalSocket>
#include <QTimer>

namespace {
// A command line's worth of names; more is no handoff of ours.
constexpr qsizetype kLargestHandoff = 4 * 1024 * 1024;
// A client that connects and says nothing is dropped after this.
constexpr int kServeMs = 5000;
const QByteArray kTaken = "taken\n";
const QByteArray kBusy = "busy\n";
} // namespace

// Compact JSON escapes a newline inside a file name, so the one appended here is the only one and
// marks the end of the message.
QByteArray encodeHandoff(const Handoff &handoff) {
    const QJsonObject json{{"book", handoff.book},
                           {"sources", QJsonArray::fromStringList(handoff.sources)}};
    return QJsonDocument(json).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<Handoff> decodeHandoff(const QByteArray &bytes) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes.trimmed(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject json = document.object();
    if (!json.value("book").isString() || !json.value("sources").isArray())
        return std::nullopt;
    Handoff handoff{json.value("book").toString(), {}};
    for (const QJsonValue &source : json.value("sources").toArray()) {
        // One entry that is not a string refuses the whole handoff, so a partial list never
        // reaches the window.
        if (!source.isString())
            return std::nullopt;
        handoff.sources.append(source.toString());
    }
    return handoff;
}

QString instanceSocketPath(const QString &folder) {
    return QDir(folder).filePath(qs::kAppGuid + ".socket");
}

InstanceServer::InstanceServer(std::function<bool(const Handoff &)> take, QObject *parent)
    : QObject(parent), m_take(std::move(take)) {
    // Only the user's own processes may hand files over, whatever the folder allows.
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_server.nextPendingConnection())
            serve(socket);
    });
}

bool InstanceServer::listen(const QString &path) {
    QLocalServer::removeServer(path);
    return m_server.listen(path);
}

void InstanceServer::serve(QLocalSocket *socket) {
    socket->setParent(this);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // Counted from the connection, not from the last byte, so a client that trickles data is
    // dropped too. With the socket as context, the timer dies with it.
    QTimer::singleShot(kServeMs, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        if (socket->bytesAvailable() > kLargestHandoff) {
            socket->abort();
            return;
        }
        if (!socket->canReadLine())
            return;
        const std::optional<Handoff> handoff = decodeHandoff(socket->readLine(kLargestHandoff));
        if (!handoff) {
            socket->abort();
            return;
        }
        // m_take runs before the answer is written, so it must return well within the client's
        // timeout. disconnectFromServer still sends what is waiting to be written.
        socket->write(m_take(*handoff) ? kTaken : kBusy);
        socket->disconnectFromServer();
    });
}

HandoffResult handOff(const QString &socketPath, const Handoff &handoff, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    // The waits share one budget: of 5000 ms, a connect that took 1200 leaves 3800. The floor of 1
    // matters because Qt takes a negative timeout as no limit.
    const auto left = [&] {
        return int(qMax<qint64>(1, timeoutMs - clock.elapsed()));
    };
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(left()))
        return HandoffResult::NoAnswer;
    socket.write(encodeHandoff(handoff));
    if (!socket.waitForBytesWritten(left()))
        return HandoffResult::NoAnswer;
    // An answer may come in pieces; a cut one matches neither word and ends as NoAnswer.
    while (!socket.canReadLine() && clock.elapsed() < timeoutMs &&
           socket.state() == QLocalSocket::ConnectedState)
        socket.waitForReadyRead(left());
    const QByteArray answer = socket.readLine();
    if (answer == kTaken)
        return HandoffResult::Delivered;
    return answer == kBusy ? HandoffResult::Busy : HandoffResult::NoAnswer;
}
