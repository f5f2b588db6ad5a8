// Both sides of the remote support in one process over real sockets on 127.0.0.1: handshake,
// chat both ways, keep-alive, a silent peer, and hostile peers that get nothing done.
#include "fernwartung/clientverbindung.h"
#include "fernwartung/supportserverbetrieb.h"

#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace fernwartung;

namespace {

constexpr int Geduld = 10000; // ms; generous, only an upper bound for waiting

// A customer installation: the socket and its state machine.
struct Kunde {
    // Members are built in the order they stand here. The state machine takes the socket by
    // reference and reads the key through its callback, so both must be declared before it.
    platform::TcpVerbindung socket;
    QString key;
    ClientVerbindung c;
    QStringList status, protokoll;
    explicit Kunde(QString k, ClientZeiten z = {})
        : key(std::move(k)), c(
                                 socket, [this] { return key; }, z) {
        anschliessen(socket, c);
        QObject::connect(&c, &ClientVerbindung::status, [this](const QString& s) { status << s; });
        QObject::connect(&c, &ClientVerbindung::protokoll, [this](const QString& s) { protokoll << s; });
    }
};

// A peer that speaks the protocol by hand.
struct Roh {
    QTcpSocket s;
    QByteArray empfangen;
    Roh(quint16 port) {
        // The slot holds this object's address, so a peer must stay where it was created. The
        // flood below therefore keeps its peers behind unique_ptr, and growing the vector moves
        // only the pointers. Connecting the slot before connectToHost means no arrival is missed.
        QObject::connect(&s, &QTcpSocket::readyRead, [this] { empfangen += s.readAll(); });
        s.connectToHost(QStringLiteral("127.0.0.1"), port);
    }
    // Searches all bytes received so far, so a text that came before the call counts as well, and
    // waiting twice for the same text returns at once. The wait runs the event loop, which also
    // drives the server in this same process.
    bool warteAuf(const QByteArray& text) {
        return QTest::qWaitFor([&] { return empfangen.contains(text); }, Geduld);
    }
};

class UeberTcpTest : public ::testing::Test {
protected:
    std::unique_ptr<SupportServerBetrieb> server;
    QStringList log;
    QList<int> identifiziert, befehle;
    QStringList chats;

    // The key and the signal handlers are set before the server listens, so the first connection
    // already meets them. Port 0 lets the system pick a free port, which port() then returns for
    // the peers to connect to.
    void starten(ServerZeiten z = {}) {
        server = std::make_unique<SupportServerBetrieb>(z);
        server->SupportKey = QStringLiteral("4711");
        QObject::connect(server.get(), &SupportServerBetrieb::protokoll,
                         [this](const QString& e) { log << e; });
        QObject::connect(server.get(), &SupportServerBetrieb::identifiziert,
                         [this](int n, const Ident&) { identifiziert << n; });
        QObject::connect(server.get(), &SupportServerBetrieb::chat,
                         [this](int, const QString& e) { chats << e; });
        QObject::connect(server.get(), &SupportServerBetrieb::befehl,
                         [this](int n, const QString&, const QString&) { befehle << n; });
        ASSERT_TRUE(server->starten(0)) << server->fehlerText().toStdString();
    }
    quint16 port() const { return server->port(); }
};

TEST_F(UeberTcpTest, VerbindenMitKeyChatInBeideRichtungenUndKeepAlive) {
    // Short intervals so that several keep-alive rounds pass while the test waits.
    starten(ServerZeiten{100, 5000, 500, 500, 5000});
    Kunde k("4711", ClientZeiten{5000, 150, 5000, 500});
    k.c.verbinden("127.0.0.1", port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return identifiziert.size() == 1; }, Geduld));
    EXPECT_TRUE(k.status.contains("Warte auf Supportaktionen.."));
    // The signal delivers the connection's number, not the connection, and the server looks the
    // object up by that number.
    ServerVerbindung* v = server->verbindung(identifiziert[0]);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->rechnername(), platform::rechnername());
    EXPECT_EQ(v->adresse(), "127.0.0.1");
    EXPECT_EQ(k.c.EigeneIP, "127.0.0.1");

    ASSERT_TRUE(k.c.chatSenden("Drucker streikt"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chats.isEmpty(); }, Geduld));
    // The server puts the name from the customer's IDENT line in front of the text, so this check
    // needs the identification awaited above.
    EXPECT_EQ(chats[0], platform::rechnername() + ": Drucker streikt");
    ASSERT_TRUE(v->chatSenden("Schauen wir uns an"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return k.status.contains("Support: Schauen wir uns an"); }, Geduld));

    // Several PING rounds from both sides, each answered.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return k.protokoll.count("PING") >= 3 && k.protokoll.count("PONG") >= 3; }, Geduld));
    // An unanswered PING would raise this counter and log an entry with "Kein Pong". Zero on both
    // sides after several rounds shows that the answers arrive in both directions.
    EXPECT_EQ(v->keinPong(), 0);
    EXPECT_EQ(k.c.keinPong(), 0);
    EXPECT_FALSE(log.join('\n').contains("Kein Pong"));
    EXPECT_EQ(server->Verbindungen(), 1);
}

TEST_F(UeberTcpTest, StillerKundeWirdErkanntUndGetrennt) {
    starten(ServerZeiten{50, 100, 50, 100, 5000});
    QSignalSpy beendet(server.get(), &SupportServerBetrieb::verbindungBeendet);
    QSignalSpy ausfall(server.get(), &SupportServerBetrieb::pongAusfall);
    // This peer passes the key check and then stops talking, so the missing PONG ends the
    // connection and not a missing key.
    Roh still(port());
    ASSERT_TRUE(still.warteAuf("SUPPPORTKEY?\r\n"));
    still.s.write("SUPPORTKEY 4711\r\n");
    ASSERT_TRUE(still.warteAuf("IDENT?\r\n"));
    // It never answers a PING.
    ASSERT_TRUE(QTest::qWaitFor([&] { return beendet.count() == 1; }, Geduld));
    EXPECT_EQ(ausfall.count(), 1);
    // Three misses are logged with a number. The fourth ends the connection, with an entry naming
    // the address instead of a number.
    EXPECT_TRUE(log.contains("Kein Pong vom Client Nr. 3"));
    EXPECT_TRUE(log.contains("Kein Pong vom Client 127.0.0.1\r\nTrenne Verbindung!"));
    EXPECT_TRUE(still.empfangen.contains("PING\r\n"));
    // Disconnect has to be the last thing sent: no further PING may follow once the server has
    // given up.
    EXPECT_TRUE(still.empfangen.endsWith("Disconnect\r\n"));
    EXPECT_EQ(server->Verbindungen(), 0);
}

TEST_F(UeberTcpTest, StillerServerWirdVomKundenErkannt) {
    // A server that greets and then stays silent.
    platform::TcpServer stumm;
    ASSERT_TRUE(stumm.lauschen(0));
    // The test owns the accepted connection. Holding it here keeps the line open while the server
    // side stays silent, so the customer sees missing answers and not a closed socket.
    std::unique_ptr<platform::TcpVerbindung> gegenueber;
    QObject::connect(&stumm, &platform::TcpServer::neueVerbindung, [&](platform::TcpVerbindung* v) {
        gegenueber.reset(v);
        // The greeting makes the customer count the connection as established. What ends it later
        // is the missing PONG, not the time-out for connecting, which would leave a different last
        // status.
        v->senden("CONNECTED 127.0.0.1\r\n");
    });
    Kunde k("4711", ClientZeiten{5000, 50, 100, 50});
    QSignalSpy getrennt(&k.c, &ClientVerbindung::getrennt);
    k.c.verbinden("127.0.0.1", stumm.port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return getrennt.count() == 1; }, Geduld));
    EXPECT_TRUE(k.protokoll.contains("Kein Pong vom Server Nr. 3"));
    EXPECT_EQ(k.status.last(), "Verbindung ist unterbrochen.....");
}

TEST_F(UeberTcpTest, FalscherKeyWirdAbgewiesenUndGeschlossen) {
    starten(ServerZeiten{15000, 20000, 5000, 200, 5000});
    Kunde k("1234");
    QSignalSpy getrennt(&k.c, &ClientVerbindung::getrennt);
    QSignalSpy beendet(server.get(), &SupportServerBetrieb::verbindungBeendet);
    k.c.verbinden("127.0.0.1", port());
    // Both sides report the end through their own signal and in no fixed order, so the test waits
    // for both before it looks at the texts.
    ASSERT_TRUE(QTest::qWaitFor([&] { return getrennt.count() == 1 && beendet.count() == 1; }, Geduld));
    EXPECT_TRUE(k.status.contains("Support: Flascher Support-Schlüssel.. Server Trennt die Verbindung!"));
    EXPECT_TRUE(log.contains("Falscher Supportkey empfangen! => 1234\r\nTrenne Verbindung!"));
    EXPECT_TRUE(identifiziert.isEmpty());
}

TEST_F(UeberTcpTest, FeindlicheGegenstellenRichtenNichtsAus) {
    starten(ServerZeiten{15000, 20000, 5000, 200, 5000});
    // Commands before the key, then a wrong key followed by the right one.
    Roh vorlaut(port());
    ASSERT_TRUE(vorlaut.warteAuf("SUPPPORTKEY?\r\n"));
    // Everything goes out in one write, so the right key may already lie in the server's buffer
    // when the wrong one is refused. The missing "IDENT?" afterwards shows that the later key no
    // longer opens the connection.
    vorlaut.s.write("IDENT 'x','127.0.0.1',' 1','4711\r\nMSG hallo\r\nSENDDATEI a.exe 1 0 3 1 3 1\r\n"
                    "OK\r\nSUPPORTKEY 0000\r\nSUPPORTKEY 4711\r\nIDENT 'x','127.0.0.1',' 1','4711\r\n");
    ASSERT_TRUE(vorlaut.warteAuf("Disconnect\r\n"));
    EXPECT_FALSE(vorlaut.empfangen.contains("IDENT?"));

    // An endless line.
    Roh endlos(port());
    ASSERT_TRUE(endlos.warteAuf("SUPPPORTKEY?\r\n"));
    // The line limit is 1048576 bytes. Four blocks of 262144 fill it exactly and the fifth passes
    // it, so six leave one to spare. The loop stops early once the server has closed.
    const QByteArray block(256 * 1024, 'X');
    for (int i = 0; i < 6 && endlos.s.state() == QAbstractSocket::ConnectedState; ++i) {
        endlos.s.write(block);
        // Runs the event loop so that the block is really sent and the server can read it. Without
        // this the writes would only pile up in the socket's buffer.
        QTest::qWait(20);
    }
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return endlos.s.state() == QAbstractSocket::UnconnectedState; }, Geduld));
    EXPECT_TRUE(log.contains("Zeile zu lang vom Client 127.0.0.1\r\nTrenne Verbindung!"));

    // A flood of connections that never send a key.
    std::vector<std::unique_ptr<Roh>> flut;
    for (int i = 0; i < 40; ++i) {
        flut.push_back(std::make_unique<Roh>(port()));
        flut.back()->s.write("MSG flut\r\nBackupOK\r\n");
    }
    // The two peers above and the 40 of the flood make 42. Waiting for that number ensures the
    // server has taken in the whole flood before the waiting connections are counted.
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->IntMax() >= 42; }, Geduld));
    QTest::qWait(100);
    int warten = 0;
    // The comparison adds 1 for a connection still waiting for its key and 0 otherwise. The sum
    // must stay within the server's cap although 40 peers arrived.
    for (int n : server->offeneNummern())
        warten += server->verbindung(n)->phase() == ServerVerbindung::Phase::KeyErwartet;
    EXPECT_LE(warten, SupportServerBetrieb::MaxOhneKey);

    EXPECT_TRUE(identifiziert.isEmpty());
    EXPECT_TRUE(chats.isEmpty());
    EXPECT_TRUE(befehle.isEmpty());
    for (int n : server->offeneNummern())
        EXPECT_FALSE(server->verbindung(n)->freigegeben());

    // A customer with the key is still served.
    Kunde k("4711");
    k.c.verbinden("127.0.0.1", port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return identifiziert.size() == 1; }, Geduld));
}

} // namespace
