/*
 * Runs both ends of the handoff between two starts of the program inside one process. An
 * InstanceServer listens on a socket path and passes what arrives to a callback, whose bool
 * decides whether handOff reports Delivered or Busy; with no server the answer is NoAnswer. The
 * server answers from this thread's event loop, so a test has to keep that loop turning while a
 * client waits.
 */
#include "TestEnv.h"
#include "gui/app/InstanceChannel.h"

#include <QLocalSocket>
#include <QtTest>

#include <atomic>
#include <thread>

namespace {
// The second start blocks on its socket: it runs on a thread of its own while this
// thread's event loop serves, as the running instance's does.
HandoffResult handOffFromThread(const QString &path, const Handoff &handoff) {
    std::atomic<bool> done = false;
    HandoffResult result = HandoffResult::NoAnswer;
    std::thread client([&] {
        result = handOff(path, handoff, 10000);
        done = true;
    });
    // A bare join here would stop the event loop, and the server could not answer until the
    // client's 10000 ms had run out.
    while (!done)
        QTest::qWait(5);
    client.join();
    return result;
}
} // namespace

class TestInstanceChannel : public QObject {
    Q_OBJECT
    TestEnv env;
    QString path() const { return instanceSocketPath(env.runtimeDir()); }

private slots:
    void handoffArrivesWhole() {
        QList<Handoff> taken;
        InstanceServer server([&](const Handoff &h) {
            taken.append(h);
            return true;
        });
        QVERIFY(server.listen(path()));
        // The names hold a space, a line break and a non-ASCII letter, so a break inside a name
        // must not end the message early.
        const Handoff sent{"/b/my book.quire", {"/a/x y.pdf", "/a/line\nbreak.pdf", "/a/ü.pdf"}};
        QCOMPARE(handOffFromThread(path(), sent), HandoffResult::Delivered);
        QCOMPARE(taken.size(), 1);
        QCOMPARE(taken[0].book, sent.book);
        QCOMPARE(taken[0].sources, sent.sources);
    }

    void aWindowThatCannotTakeThemSaysBusy() {
        InstanceServer server([](const Handoff &) { return false; });
        QVERIFY(server.listen(path()));
        QCOMPARE(handOffFromThread(path(), {}), HandoffResult::Busy);
    }

    void nobodyListening() {
        QCOMPARE(handOff(env.runtimeDir() + "/nobody.socket", {}, 2000), HandoffResult::NoAnswer);
    }

    // A crashed instance leaves its socket behind; the next one takes the place over, and
    // the socket is the user's alone.
    void staleSocketIsTakenOverAndPrivate() {
        {
            // An ordinary file stands in for the leftover socket: listen has to cope with the path
            // being occupied.
            QFile stale(path());
            QVERIFY(stale.open(QIODevice::WriteOnly));
        }
        InstanceServer server([](const Handoff &) { return true; });
        QVERIFY(server.listen(path()));
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFileInfo(path()).permissions() & others, QFile::Permissions());
        QCOMPARE(handOffFromThread(path(), {}), HandoffResult::Delivered);
    }

    // Whatever else connects is dropped without effect; the server goes on serving.
    void strangersAreDropped_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not JSON") << QByteArray("hello\n");
        QTest::newRow("wrong shape") << QByteArray("{\"book\":1,\"sources\":[]}\n");
        QTest::newRow("a number among names") << QByteArray("{\"book\":\"\",\"sources\":[2]}\n");
        QTest::newRow("array") << QByteArray("[]\n");
    }
    void strangersAreDropped() {
        QFETCH(QByteArray, bytes);
        int takes = 0;
        // Counts the calls and accepts each one, since the count is above 0 once raised.
        InstanceServer server([&](const Handoff &) { return ++takes > 0; });
        QVERIFY(server.listen(path()));
        QLocalSocket stranger;
        stranger.connectToServer(path());
        QVERIFY(stranger.waitForConnected(5000));
        stranger.write(bytes);
        // The retries run the event loop, which lets the server read the bytes and hang up.
        QTRY_COMPARE(stranger.state(), QLocalSocket::UnconnectedState);
        QCOMPARE(stranger.readAll(), QByteArray());
        QCOMPARE(takes, 0);
        // Comes after the check on takes, because this genuine handoff raises the count to 1.
        QCOMPARE(handOffFromThread(path(), {}), HandoffResult::Delivered);
    }
};

QTEST_MAIN(TestInstanceChannel)
#include "tst_instancechannel.moc"
