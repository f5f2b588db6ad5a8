// The server's and the client's connection state machines, driven by strings and timer ticks.
#include "fernwartung/aufnahmeleitung.h"
#include "fernwartung/clientverbindung.h"
#include "fernwartung/serververbindung.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace fernwartung;
using fernwartungtest::AufnahmeLeitung;

namespace {

class ServerSitzungTest : public ::testing::Test {
protected:
    // The order of these members matters. The line, the key and the flag must exist before the
    // connection that refers to them, and the spies come after the connection whose signals they
    // record.
    AufnahmeLeitung leitung;
    QString key = QStringLiteral("4711");
    bool nichtTrennen = false;
    // Key and flag are handed over as callbacks that read the members, so a test can change them
    // after construction, as PongAusfallOhneTrennen does.
    ServerVerbindung s{3, leitung, [this] { return key; }, [this] { return nichtTrennen; }};
    QSignalSpy protokoll{&s, &ServerVerbindung::protokoll};
    QSignalSpy ident{&s, &ServerVerbindung::identifiziert};
    QSignalSpy chat{&s, &ServerVerbindung::chat};
    QSignalSpy befehl{&s, &ServerVerbindung::befehl};

    void SetUp() override {
        s.begruessen();
        // Taking the sent lines also removes them from the recording. Later checks therefore see
        // only what was sent after the greeting.
        ASSERT_EQ(leitung.nehmen(), (QStringList{"CONNECTED 10.0.0.7", "SUPPPORTKEY?"}));
    }
    void rein(const QByteArray& d) { s.empfangen(d); }
    QStringList log() const {
        QStringList l;
        for (const auto& a : protokoll)
            l << a.at(0).toString();
        return l;
    }
    // Nothing of the identified or support part has happened.
    void nichtsAusgefuehrt() {
        EXPECT_EQ(ident.count(), 0);
        EXPECT_EQ(chat.count(), 0);
        EXPECT_EQ(befehl.count(), 0);
        EXPECT_FALSE(s.okEmpfangen);
        EXPECT_FALSE(s.freigegeben());
        EXPECT_TRUE(s.rechnername().isEmpty());
    }
};

TEST_F(ServerSitzungTest, RichtigerKeyIdentifikationUndChat) {
    // The keep-alive starts with the greeting and does not wait for the key.
    EXPECT_TRUE(s.pingTimer()->isActive());
    // The blank after the key does not spoil the match. Once the key fits, the server asks for the
    // identification and stops the timer that limits the wait.
    rein("SUPPORTKEY 4711 \r\n");
    EXPECT_EQ(leitung.nehmen(), QStringList{"IDENT?"});
    EXPECT_FALSE(s.srvTimer()->isActive());
    // Three lines in one arrival are handled in order, so the chat texts already carry the name
    // from the IDENT line before them. Blanks after MSG are dropped while the double blank inside
    // the text stays, and a bare MSG still counts as a chat with empty text.
    rein("IDENT 'PC-Kasse','10.0.0.7',' 1.0.0','4711\r\nMSG   Guten  Tag\r\nMSG\r\n");
    ASSERT_EQ(ident.count(), 1);
    const auto i = ident.at(0).at(0).value<Ident>();
    EXPECT_EQ(i.rechnername, "PC-Kasse");
    EXPECT_EQ(i.version, " 1.0.0");
    EXPECT_EQ(chat.count(), 2);
    EXPECT_EQ(chat.at(0).at(0).toString(), "PC-Kasse: Guten  Tag");
    EXPECT_EQ(chat.at(1).at(0).toString(), "PC-Kasse: ");
    EXPECT_TRUE(s.chatSenden("Hallo"));
    EXPECT_EQ(leitung.nehmen(), QStringList{"MSG Hallo"});
    // Every received line is logged, in order.
    EXPECT_EQ(log().mid(log().size() - 3),
              (QStringList{"IDENT 'PC-Kasse','10.0.0.7',' 1.0.0','4711", "MSG   Guten  Tag", "MSG"}));
    // Transfer commands go on to the support actions.
    rein("OK\r\nDateiRCVTrue\r\n");
    EXPECT_TRUE(s.okEmpfangen);
    ASSERT_EQ(befehl.count(), 1);
    EXPECT_EQ(befehl.at(0).at(0).toString(), "DateiRCVTrue");
}

TEST_F(ServerSitzungTest, FalscherKeyWirdAbgelehntUndDanachGiltNichtsMehr) {
    // The line after the wrong key holds a complete identification, so the test would notice if
    // the rest of the arrival were still processed.
    rein("SUPPORTKEY 4712\r\nIDENT 'x','y',' 1','4711\r\n");
    EXPECT_EQ(leitung.nehmen(),
              (QStringList{"MSG Flascher Support-Schlüssel.. Server Trennt die Verbindung!", "Disconnect"}));
    // The refusal is logged before the key line; the IDENT in the same arrival is not even read.
    EXPECT_EQ(log(), (QStringList{"Falscher Supportkey empfangen! => 4712\r\nTrenne Verbindung!",
                                  "SUPPORTKEY 4712"}));
    EXPECT_FALSE(s.pingTimer()->isActive());
    // The refusal sends Disconnect but leaves the line open for now. This timer closes it if the
    // peer does not.
    EXPECT_TRUE(s.srvTimer()->isActive());
    // A second attempt, a PING: nothing is answered or acted on.
    rein("SUPPORTKEY 4711\r\nPING\r\nMSG x\r\n");
    EXPECT_TRUE(leitung.nehmen().isEmpty());
    nichtsAusgefuehrt();
    // Calling the slot directly stands in for the timer running out, so the test does not have to
    // wait. The line is closed here for the first time.
    s.SrvTimer_Timer();
    EXPECT_EQ(leitung.geschlossen, 1);
    EXPECT_EQ(log().last(), "Zeitüberschreitung.. vom Client 10.0.0.7\r\nTrenne Verbindung!");
}

TEST(ServerSitzung, KeyVarianten) {
    struct Fall {
        QByteArray zeile;
        QString key;
        bool offen;
    };
    // The key ends at the next blank, so "4711 x" passes as 4711, while a second blank before the
    // key is refused. 47110 fails although it begins with the right digits, upper and lower case
    // count in both the command and the key, and an empty key does not open even when the server's
    // own key is empty.
    for (const Fall& f : {Fall{"SUPPORTKEY 4711", "4711", true}, Fall{"SUPPORTKEY 4711 x", "4711", true},
                          Fall{"SUPPORTKEY  4711", "4711", false}, Fall{"SUPPORTKEY 47110", "4711", false},
                          Fall{"SUPPORTKEY AbC", "abc", false}, Fall{"SUPPORTKEY ", "", false},
                          Fall{"supportkey 4711", "4711", false}}) {
        AufnahmeLeitung l;
        ServerVerbindung s(
            1, l, [&] { return f.key; }, [] { return false; });
        s.begruessen();
        // Drops the greeting, which is of no interest here.
        l.nehmen();
        s.empfangen(f.zeile + "\r\n");
        EXPECT_EQ(s.freigegeben(), f.offen) << f.zeile.toStdString();
    }
}

// Sends support commands before any key. PING is the single line that gets an answer, and the
// refused lines do not end the connection, so the right key still opens it afterwards.
TEST_F(ServerSitzungTest, VorDemKeyGeltenNurPingUndPong) {
    rein("IDENT 'PC','10.0.0.7',' 1.0.0','4711\r\nMSG hallo\r\nOK\r\nSENDDATEI a.exe 1 0 5 1 5 1\r\n"
         "BackupOK\r\nDateiRCVTrue\r\nPING\r\n");
    nichtsAusgefuehrt();
    EXPECT_EQ(leitung.nehmen(), QStringList{"PONG"});
    // Logged all the same, as plain lines.
    EXPECT_EQ(log().size(), 7);
    // The key still works afterwards.
    rein("SUPPORTKEY 4711\r\n");
    EXPECT_TRUE(s.freigegeben());
}

TEST_F(ServerSitzungTest, EndloseZeileBeendetDieVerbindung) {
    rein("SUPPORTKEY 4711\r\n");
    leitung.nehmen();
    const QByteArray block(64 * 1024, 'A');
    // Sixteen blocks of 65536 bytes fill the limit of 1048576 exactly and the seventeenth passes
    // it. The bound of 20 keeps the loop finite should the connection not close.
    for (int i = 0; i < 20 && leitung.geschlossen == 0; ++i)
        rein(block);
    EXPECT_EQ(leitung.geschlossen, 1);
    EXPECT_EQ(log().last(), "Zeile zu lang vom Client 10.0.0.7\r\nTrenne Verbindung!");
    EXPECT_FALSE(s.pingTimer()->isActive());
    // A line end would normally complete the long line and make the MSG readable. After the
    // overflow the connection takes in no more lines.
    rein("\r\nMSG x\r\n");
    EXPECT_EQ(chat.count(), 0);
}

TEST_F(ServerSitzungTest, RohdatenWerdenGenauGezaehltDanachWiederZeilen) {
    rein("SUPPORTKEY 4711\r\n");
    leitung.nehmen();
    QSignalSpy roh(&s, &ServerVerbindung::rohdaten);
    // The first arrival has four bytes and uses up four of the six, line end included. The second
    // gives the remaining two, "PI", and from there on the stream is read as lines again, so "N"
    // and "PING" follow.
    s.rohErwarten(6);
    // File data may hold line ends and command words; they are data, not lines.
    rein("ab\r\n");
    rein("PIN\r\nPING\r\n");
    ASSERT_EQ(roh.count(), 2);
    EXPECT_EQ(roh.at(0).at(0).toByteArray(), "ab\r\n");
    EXPECT_EQ(roh.at(1).at(0).toByteArray(), "PI");
    EXPECT_EQ(s.rohErwartet(), 0);
    // "N\r\n" is the rest of a line that began as data: logged and not acted on.
    EXPECT_EQ(leitung.nehmen(), QStringList{"PONG"});
}

TEST_F(ServerSitzungTest, KeepAliveUndPongAusfall) {
    QSignalSpy ausfall(&s, &ServerVerbindung::pongAusfall);
    s.Ping_Timer();
    EXPECT_EQ(leitung.nehmen(), QStringList{"PING"});
    // The first wait for an answer is the long one. After a miss the next wait is 5000, as the
    // loop below checks.
    EXPECT_EQ(s.pongTimer()->interval(), 20000);
    rein("PONG\r\n");
    EXPECT_FALSE(s.pongTimer()->isActive());
    EXPECT_EQ(s.pingTimer()->interval(), 15000);

    s.Ping_Timer();
    // Three misses in a row are tolerated, and each is logged with its number. The fourth call
    // after the loop ends the connection.
    for (int i = 1; i <= 3; ++i) {
        s.Pong_Timer();
        EXPECT_EQ(log().last(), QStringLiteral("Kein Pong vom Client Nr. %1").arg(i));
        EXPECT_EQ(s.pongTimer()->interval(), 5000);
    }
    EXPECT_EQ(ausfall.count(), 0);
    // Each miss has sent another PING. Dropping them here lets the next check show that the fourth
    // miss sends Disconnect alone.
    leitung.nehmen();
    s.Pong_Timer();
    EXPECT_EQ(ausfall.count(), 1);
    EXPECT_EQ(leitung.nehmen(), QStringList{"Disconnect"});
    EXPECT_EQ(log().last(), "Kein Pong vom Client 10.0.0.7\r\nTrenne Verbindung!");
    EXPECT_TRUE(s.srvTimer()->isActive());
    EXPECT_EQ(s.srvTimer()->interval(), 5000);
}

TEST_F(ServerSitzungTest, PongAusfallOhneTrennen) {
    // With the flag set, the count runs past the usual limit: five misses give five entries and
    // five new PINGs, and no Disconnect.
    nichtTrennen = true;
    for (int i = 1; i <= 5; ++i)
        s.Pong_Timer();
    EXPECT_EQ(log().last(), "Kein Pong vom Client Nr. 5");
    EXPECT_EQ(leitung.nehmen(), QStringList(5, "PING"));
}

class ClientSitzungTest : public ::testing::Test {
protected:
    AufnahmeLeitung leitung;
    QString key = QStringLiteral("4711");
    ClientVerbindung c{leitung, [this] { return key; }};
    QSignalSpy status{&c, &ClientVerbindung::status};
    QSignalSpy protokoll{&c, &ClientVerbindung::protokoll};
    QSignalSpy befehl{&c, &ClientVerbindung::befehl};
    QSignalSpy getrennt{&c, &ClientVerbindung::getrennt};

    // The text is the first argument of these signals, so one helper serves the spies for status
    // and log alike.
    static QStringList texte(const QSignalSpy& spy) {
        QStringList l;
        for (const auto& a : spy)
            l << a.at(0).toString();
        return l;
    }
    void SetUp() override {
        // Connecting already writes one log entry and closes the line once. Tests that compare the
        // whole log skip that entry with mid(1), and the count of closings starts from one.
        c.verbinden("support.example");
        EXPECT_EQ(leitung.host, "support.example");
        EXPECT_TRUE(c.cltTimer()->isActive());
    }
};

TEST_F(ClientSitzungTest, HandshakeInEinerAnkunft) {
    // Both greeting lines arrive together, and the second must already find the state set by the
    // first. CONNECTED tells the customer its own address as the server sees it, which is kept and
    // sent back in the IDENT line below.
    c.empfangen("CONNECTED 192.168.1.20\r\nSUPPPORTKEY?\r\n");
    EXPECT_FALSE(c.cltTimer()->isActive());
    EXPECT_EQ(c.pingTimer()->interval(), 30000);
    EXPECT_EQ(c.EigeneIP, "192.168.1.20");
    EXPECT_EQ(leitung.nehmen(), QStringList{"SUPPORTKEY 4711"});
    EXPECT_EQ(texte(protokoll).mid(1),
              (QStringList{"CONNECTED 192.168.1.20", "Verbindung zum Server aufgebaut!", "SUPPPORTKEY?"}));
    c.empfangen("IDENT?\r\n");
    const QStringList z = leitung.nehmen();
    ASSERT_EQ(z.size(), 1);
    // Only the start and the end are compared, because the computer name between them differs from
    // machine to machine.
    EXPECT_TRUE(z[0].startsWith("IDENT '"));
    EXPECT_TRUE(z[0].endsWith("','192.168.1.20',' " + programmVersion() + "','4711"));
    EXPECT_EQ(texte(status).last(), "Warte auf Supportaktionen..");
    // The chat line becomes a status text and GETFILES goes on as a command, so one command is
    // counted for the two lines.
    c.empfangen("MSG   Hallo Kunde\r\nGETFILES ,config.txt\r\n");
    EXPECT_EQ(texte(status).last(), "Support: Hallo Kunde");
    EXPECT_EQ(befehl.count(), 1);
}

TEST_F(ClientSitzungTest, UnterstuetzungErstNachDemKey) {
    // A server that skips the key check gets neither our identity nor our files.
    c.empfangen("CONNECTED 1.2.3.4\r\nIDENT?\r\nGETFILES ,config.txt\r\nMakeBackup!");
    EXPECT_TRUE(leitung.nehmen().isEmpty());
    EXPECT_EQ(befehl.count(), 0);
    // The key question is what unlocks the rest: now the key and the identification go out, two
    // lines. That both are recognised also shows that the "MakeBackup!" sent before without a line
    // end did not stay in front of them.
    c.empfangen("SUPPPORTKEY?\r\nIDENT?\r\n");
    EXPECT_EQ(leitung.nehmen().size(), 2);
    // "MakeBackup!" travels without a line end and still counts alone.
    c.empfangen("MakeBackup!");
    ASSERT_EQ(befehl.count(), 1);
    EXPECT_EQ(befehl.at(0).at(0).toString(), "MakeBackup!");
}

TEST_F(ClientSitzungTest, DisconnectUndAblehnung) {
    c.empfangen("CONNECTED 1.2.3.4\r\nSUPPPORTKEY?\r\n");
    leitung.nehmen();
    // The wire carries Windows-1252.
    c.empfangen(zeileKodieren("MSG Flascher Support-Schlüssel.. Server Trennt die Verbindung!") +
                "Disconnect\r\n");
    EXPECT_EQ(texte(status).mid(texte(status).size() - 2),
              (QStringList{"Support: Flascher Support-Schlüssel.. Server Trennt die Verbindung!",
                           "Verbindung getrennt!"}));
    // One Disconnect line reports the end once, closes the line and stops the keep-alive.
    EXPECT_EQ(getrennt.count(), 1);
    EXPECT_EQ(leitung.geschlossen, 2); // once before connecting, once now
    EXPECT_FALSE(c.pingTimer()->isActive());
    EXPECT_EQ(c.phase(), ClientVerbindung::Phase::Getrennt);
}

TEST_F(ClientSitzungTest, KeepAliveUndStillerServer) {
    QSignalSpy ohneKuerzen(&c, &ClientVerbindung::statusOhneKuerzen);
    c.empfangen("CONNECTED 1.2.3.4\r\n");
    c.Ping_Timer();
    EXPECT_EQ(leitung.nehmen(), QStringList{"PING"});
    // A miss sends a fresh PING and reports its status through a signal of its own, apart from the
    // ordinary status texts.
    c.Pong_Timer();
    EXPECT_EQ(ohneKuerzen.count(), 1);
    EXPECT_EQ(texte(protokoll).last(), "Kein Pong vom Server Nr. 1");
    // The PONG clears the miss and reports the recovery, and the server's PING is answered. The
    // PING among the sent lines below comes from the miss before.
    c.empfangen("PONG\r\nPING\r\n");
    EXPECT_EQ(texte(status).last(), "Verbindungsprobleme behoben!");
    EXPECT_EQ(leitung.nehmen(), (QStringList{"PING", "PONG"}));
    EXPECT_EQ(c.keinPong(), 0);
    // The PONG has set the count back to zero, so it again takes four misses in a row to end the
    // connection.
    for (int i = 0; i < 4; ++i)
        c.Pong_Timer();
    EXPECT_EQ(texte(status).last(), "Verbindung ist unterbrochen.....");
    EXPECT_EQ(getrennt.count(), 1);
    EXPECT_FALSE(leitung.offen);
}

TEST_F(ClientSitzungTest, VerbindungsTimeoutUndVerweigert) {
    // A refused connection is logged with its error text and reported as disconnected at once. The
    // status that the server cannot be reached comes later, from the time-out.
    c.fehler("Verbindung verweigert", true);
    EXPECT_EQ(texte(protokoll).mid(1), (QStringList{"Fehler aufgetreten: \r\nVerbindung verweigert",
                                                    "Verbindung zum Server wurde getrennt!"}));
    EXPECT_EQ(getrennt.count(), 1);
    // The time-out still follows.
    EXPECT_TRUE(c.cltTimer()->isActive());
    c.CltTimer_Timer();
    EXPECT_EQ(texte(status).last(), "Konnte Support-Server nicht erreichen..");
    EXPECT_FALSE(c.cltTimer()->isActive());
}

TEST_F(ClientSitzungTest, ChatNurVerbunden) {
    // The flag of the recording line is switched by hand. No CONNECTED has arrived in this test,
    // so the open line alone decides whether a chat text is sent, and an empty text is still sent
    // as "MSG ".
    leitung.offen = false;
    EXPECT_FALSE(c.chatSenden("x"));
    leitung.offen = true;
    EXPECT_TRUE(c.chatSenden(""));
    EXPECT_EQ(leitung.nehmen(), QStringList{"MSG "});
    EXPECT_EQ(texte(status).last(), platform::rechnername() + " :");
}

// The entries of a connection the client ends name the server by the line's address.
TEST_F(ClientSitzungTest, PongAusfallUndEndloseZeileNennenDenServer) {
    // The address in the greeting differs on purpose from the line's own, so the log entry shows
    // which of the two is used.
    c.empfangen("CONNECTED 1.2.3.4\r\n");
    for (int i = 0; i < 4; ++i)
        c.Pong_Timer();
    EXPECT_EQ(texte(protokoll).last(), "Kein Pong vom Server 10.0.0.7\r\nTrenne Verbindung!");
    EXPECT_EQ(getrennt.count(), 1);

    // The same object connects again after the failure. The two ends must be counted separately,
    // which gives a total of two below.
    c.verbinden("support.example");
    c.empfangen("CONNECTED 1.2.3.4\r\n");
    const QByteArray block(64 * 1024, 'A');
    for (int i = 0; i < 20 && c.phase() != ClientVerbindung::Phase::Getrennt; ++i)
        c.empfangen(block);
    EXPECT_TRUE(texte(protokoll).contains("Zeile zu lang vom Server 10.0.0.7\r\nTrenne Verbindung!"));
    EXPECT_EQ(getrennt.count(), 2);
    EXPECT_FALSE(c.pingTimer()->isActive());
}

// An over-long line ends the connection with the arrival that makes it too long; the next
// connection of the same window reads lines again.
TEST_F(ClientSitzungTest, NachEinerZuLangenZeileVerbindetDasFensterWieder) {
    c.empfangen("CONNECTED 1.2.3.4\r\n");
    // One byte more than the limit, in a single arrival and without a line end, is enough to end
    // the connection.
    c.empfangen(QByteArray(MaxZeilenLaenge + 1, 'A'));
    EXPECT_EQ(c.phase(), ClientVerbindung::Phase::Getrennt);
    EXPECT_EQ(getrennt.count(), 1);

    c.verbinden("support.example");
    leitung.nehmen();
    // If the overflow or the old bytes were still held by the reader, neither line would be
    // recognised. The PONG shows that the new connection starts with an empty reader, and the
    // unchanged count shows that reconnecting does not report another end.
    c.empfangen("CONNECTED 1.2.3.4\r\nPING\r\n");
    EXPECT_NE(c.phase(), ClientVerbindung::Phase::Getrennt);
    EXPECT_EQ(getrennt.count(), 1);
    EXPECT_TRUE(leitung.nehmen().contains("PONG"));
}

// A line of the full length that trickles in after a short line costs only its length: each
// arrival is searched from where the one before ended and nothing already held is moved again.
// Returns the reader's work for the whole line, which is about its length; searching each arrival
// from the line's start would cost some 10^11 bytes here.
template <class Sitzung> qint64 langeZeileInStuecken(Sitzung& s) {
    // The counter adds up over the reader's whole life, so the cost of this line is the difference
    // from its value here.
    const qint64 vorher = s.leser().arbeit();
    const QByteArray stueck(4, 'X');
    s.empfangen("PING\r\n" + stueck);
    // The first piece went out together with the PING, so counting starts with its four bytes. The
    // limit is a multiple of four, so the line ends up exactly at the limit and does not overflow.
    for (qsizetype n = stueck.size(); n < MaxZeilenLaenge; n += stueck.size())
        s.empfangen(stueck);
    // Ends the long line and adds a PING, so that the callers can see from its answer that the
    // reader goes on after it.
    s.empfangen("\r\nPING\r\n");
    return s.leser().arbeit() - vorher;
}

TEST_F(ClientSitzungTest, LangeZeileInKleinenStuecken) {
    c.empfangen("CONNECTED 1.2.3.4\r\n");
    leitung.nehmen();
    EXPECT_LT(langeZeileInStuecken(c), 3 * MaxZeilenLaenge);
    // One PONG for the short line before the long one and one for the line after it. The long line
    // itself is an unknown word: it is logged in shortened form and gets no answer.
    EXPECT_EQ(leitung.nehmen(), (QStringList{"PONG", "PONG"}));
    EXPECT_TRUE(texte(protokoll).contains(QString(200, u'X') + "… (1048576 Zeichen)"));
    EXPECT_EQ(c.leser().gepuffert(), 0);
}

// Runs without a key, since PING is answered before it as well, and checks that the server's side
// has the same cost as the client's.
TEST_F(ServerSitzungTest, LangeZeileInKleinenStuecken) {
    EXPECT_LT(langeZeileInStuecken(s), 3 * MaxZeilenLaenge);
    EXPECT_EQ(leitung.nehmen(), (QStringList{"PONG", "PONG"}));
    EXPECT_TRUE(log().contains(QString(200, u'X') + "… (1048576 Zeichen)"));
    EXPECT_EQ(s.leser().gepuffert(), 0);
}

} // namespace
