// The two support windows and the file-choice dialog: what they show and switch while a real
// connection on 127.0.0.1 runs, and how the control centre reaches them.
#include "admin/ui/sicherungsfortschritt.h"
#include "app/app_fixture.h"
#include "common/ui/fortschritt.h"
#include "fernwartung/dateiauswahl.h"
#include "fernwartung/ui/support_client.h"
#include "fernwartung/ui/support_dateiendialog.h"
#include "fernwartung/ui/support_server.h"
#include "fernwartung/ui/transferanzeige.h"
#include "platform/widgets/forms.h"
#include "support/fixture.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace fernwartung;

namespace {

constexpr int Geduld = 10000;

class SupportFensterTest : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        Support_Server::port = 0;
        Support_Client::port = SupportPort;
    }
    void TearDown() override {
        BelegwerkTest::TearDown();
        Support_Server::port = SupportPort;
        Support_Client::port = SupportPort;
    }
    // The server window shown, a key made and the server started.
    static Support_Server& gestartet() {
        auto& w = forms::get<Support_Server>();
        w.Show();
        w.Command2->click();
        w.Command3->click();
        return w;
    }
    static QStringList zeile(QTreeWidgetItem* z) {
        QStringList l;
        for (int i = 0; i < 5; ++i)
            l << z->text(i);
        return l;
    }
};

// A customer: socket and state machine, without a window.
struct Kunde {
    platform::TcpVerbindung socket;
    ClientVerbindung c{socket, [] { return key; }};
    QStringList status;
    static inline QString key;
    Kunde() {
        anschliessen(socket, c);
        QObject::connect(&c, &ClientVerbindung::status, [this](const QString& s) { status << s; });
    }
};

TEST_F(SupportFensterTest, ServerFensterMitEinemKunden) {
    auto& w = forms::get<Support_Server>();
    w.Show();
    EXPECT_FALSE(w.Command3->isEnabled());
    EXPECT_FALSE(w.Senden->isEnabled());
    EXPECT_TRUE(w.Check2->isChecked());
    EXPECT_EQ(w.TabStrip->count(), 1);

    w.Command2->click();
    ASSERT_FALSE(w.SupportKey.isEmpty());
    EXPECT_EQ(w.SupportKeyTXT->text(), w.SupportKey);
    ASSERT_TRUE(w.Command3->isEnabled());
    w.Command3->click();
    ASSERT_TRUE(w.betrieb()->lauscht());
    EXPECT_EQ(w.Protokoll->text(), "Server wurde gestartet.\r\nWarte auf Verbindungen.");
    EXPECT_EQ(w.Command3->text(), "Server stoppen");
    EXPECT_FALSE(w.Command2->isEnabled());

    Kunde::key = w.SupportKey;
    Kunde k;
    k.c.verbinden("127.0.0.1", w.betrieb()->port());
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.TabStrip->count() == 2; }, Geduld));
    ASSERT_EQ(w.Listview1->topLevelItemCount(), 1);
    const QStringList z = zeile(w.Listview1->topLevelItem(0));
    EXPECT_EQ(z[0], platform::rechnername());
    EXPECT_EQ(z[1], "127.0.0.1");
    EXPECT_EQ(z[2], " " + programmVersion());
    EXPECT_EQ(z[4], w.SupportKey);
    EXPECT_EQ(w.TabStrip->tabText(1), "127.0.0.1");
    EXPECT_EQ(w.TabStrip->currentIndex(), 1);
    EXPECT_EQ(w.Label1->text(), "1");
    EXPECT_TRUE(w.Protokoll->text().contains("Verbindung zu 127.0.0.1 wurde aufgebaut!"));

    // Text from the peer is plain text, never markup.
    ASSERT_TRUE(k.c.chatSenden("<b>fett</b> &amp;"));
    const int n = w.TabStrip->tabData(1).toInt();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return w.SrvStatus[n] && w.SrvStatus[n]->text().contains("fett"); }, Geduld));
    EXPECT_EQ(w.SrvStatus[n]->text(), "\r\n" + platform::rechnername() + ": <b>fett</b> &amp;");
    EXPECT_TRUE(w.SrvStatus[n]->toPlainText().endsWith(": <b>fett</b> &amp;"));

    QTest::keyClicks(w.Text1, "Guten Tag");
    QTest::keyClick(w.Text1, Qt::Key_Return);
    EXPECT_TRUE(w.Text1->text().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return k.status.contains("Support: Guten Tag"); }, Geduld));
    EXPECT_TRUE(w.SrvStatus[n]->text().endsWith(platform::rechnername() + " :Guten Tag"));

    // "An alle senden": every accepted connection gets the line, no box gets an entry.
    const QString vorher = w.SrvStatus[n]->text();
    w.Check1->setChecked(true);
    QTest::keyClicks(w.Text1, "Rundruf");
    w.Senden->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return k.status.contains("Support: Rundruf"); }, Geduld));
    EXPECT_EQ(w.SrvStatus[n]->text(), vorher);
    w.Check1->setChecked(false);

    // "Register schließen" removes only the tab; a double click on the row brings it back, and so
    // does the next chat line.
    w.Closetab_Click();
    EXPECT_EQ(w.TabStrip->count(), 1);
    w.Listview1->setCurrentItem(w.Listview1->topLevelItem(0));
    w.Listview1_DblClick();
    ASSERT_EQ(w.TabStrip->count(), 2);
    EXPECT_EQ(w.TabStrip->tabData(1).toInt(), n);
    EXPECT_EQ(w.SrvStatus[n]->text(), vorher);
    w.Closetab_Click();
    ASSERT_TRUE(k.c.chatSenden("noch da?"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.TabStrip->count() == 2; }, Geduld));

    // The customer leaves: row and tab go, the chat and action buttons are disabled.
    k.c.trennen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Listview1->topLevelItemCount() == 0; }, Geduld));
    EXPECT_EQ(w.TabStrip->count(), 1);
    EXPECT_FALSE(w.Senden->isEnabled());
    EXPECT_EQ(w.Label1->text(), "0");

    w.Command3->click();
    EXPECT_EQ(w.Protokoll->text(), "Server wurde gestoppt.");
    EXPECT_FALSE(w.Command3->isEnabled());
    EXPECT_TRUE(w.Command2->isEnabled());
    EXPECT_TRUE(w.SupportKey.isEmpty());
    EXPECT_TRUE(w.SupportKeyTXT->text().isEmpty());
}

TEST_F(SupportFensterTest, ClientFensterVerbindetChattetUndWirdGetrennt) {
    SupportServerBetrieb server;
    server.SupportKey = QStringLiteral("815");
    ASSERT_TRUE(server.starten(0));
    QStringList chats;
    QObject::connect(&server, &SupportServerBetrieb::chat, [&](int, const QString& e) { chats << e; });
    Support_Client::port = server.port();

    auto& w = forms::get<Support_Client>();
    w.Show();
    EXPECT_FALSE(w.Command1->isEnabled());
    EXPECT_FALSE(w.Text3->isEnabled());
    EXPECT_EQ(w.Protokoll->text(), "Client wartet auf Aktion...");
    QTest::keyClicks(w.Text2, "8");
    EXPECT_TRUE(w.Command1->isEnabled());
    QTest::keyClick(w.Text2, Qt::Key_Backspace);
    EXPECT_FALSE(w.Command1->isEnabled());
    QTest::keyClicks(w.Text2, "815");

    w.Check1->click();
    EXPECT_TRUE(w.Text3->isEnabled());
    QTest::keyClicks(w.Text3, "127.0.0.1");
    w.Command1->click();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return w.Status->text().endsWith("Warte auf Supportaktionen.."); }, Geduld));
    EXPECT_FALSE(w.Command1->isEnabled());
    EXPECT_TRUE(w.Command2->isEnabled());
    EXPECT_TRUE(w.Command3->isEnabled());
    EXPECT_TRUE(w.Command4->isEnabled());

    QTest::keyClicks(w.Text1, "Hallo Support");
    w.Command3->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !chats.isEmpty(); }, Geduld));
    EXPECT_TRUE(chats[0].endsWith(": Hallo Support"));
    EXPECT_TRUE(w.Text1->text().isEmpty());

    // The server ends: "Disconnect" brings the window back to idle.
    server.stoppen();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Command1->isEnabled(); }, Geduld));
    EXPECT_FALSE(w.Command2->isEnabled());
    EXPECT_FALSE(w.Command3->isEnabled());
    EXPECT_TRUE(w.Status->text().contains("Support: Support-Server wird beendet. Server trennt die "
                                          "Verbindung!\r\nVerbindung getrennt!"));
    w.TabStrip->setCurrentIndex(1);
    EXPECT_TRUE(w.Protokoll->isVisible());
    EXPECT_FALSE(w.Status->isVisible());
    // A chat line while not connected is kept.
    QTest::keyClicks(w.Text1, "x");
    QTest::keyClick(w.Text1, Qt::Key_Return);
    EXPECT_EQ(w.Text1->text(), "x");
}

// A peer that speaks the protocol by hand over a socket of its own.
struct Gegenstelle {
    QTcpSocket* s;
    QByteArray empfangen;
    explicit Gegenstelle(QTcpSocket* socket) : s(socket) {
        QObject::connect(s, &QTcpSocket::readyRead, [this] { empfangen += s->readAll(); });
    }
    bool warteAuf(const QByteArray& text, int ms = Geduld) {
        return QTest::qWaitFor([&] { return empfangen.contains(text); }, ms);
    }
    // Sends a line and a PING right after it: whether the PONG came.
    bool mitPing(const QByteArray& zeile) {
        empfangen.clear();
        s->write(zeile + "\r\nPING\r\n");
        return warteAuf("PONG\r\n");
    }
};

// A line of the full length limit, and what a box shows of it.
QByteArray langeZeile(const QByteArray& anfang, char fuellung) {
    return anfang + QByteArray(MaxZeilenLaenge - anfang.size(), fuellung);
}
QString gezeigt(const QString& anfang, char fuellung, qsizetype laenge = MaxZeilenLaenge) {
    return anfang + QString(MaxAnzeigeZeichen - anfang.size(), QLatin1Char(fuellung)) + "… (" +
           QString::number(laenge) + " Zeichen)";
}

TEST_F(SupportFensterTest, LangeZeilenHaltenDasServerfensterNichtAuf) {
    auto& w = gestartet();
    ASSERT_TRUE(w.betrieb()->lauscht());
    const QByteArray key = w.SupportKey.toLatin1();
    QTcpSocket sa, sb;
    Gegenstelle a(&sa), b(&sb);
    sa.connectToHost(QStringLiteral("127.0.0.1"), w.betrieb()->port());
    sb.connectToHost(QStringLiteral("127.0.0.1"), w.betrieb()->port());
    ASSERT_TRUE(a.warteAuf("SUPPPORTKEY?\r\n"));
    ASSERT_TRUE(b.warteAuf("SUPPPORTKEY?\r\n"));

    // Before the key: the line's PING and one on the other connection are answered.
    a.empfangen.clear();
    b.empfangen.clear();
    sa.write(langeZeile("", 'X') + "\r\nPING\r\n");
    sb.write("PING\r\n");
    ASSERT_TRUE(a.warteAuf("PONG\r\n"));
    ASSERT_TRUE(b.warteAuf("PONG\r\n"));
    EXPECT_TRUE(w.Protokoll->text().contains("\r\n" + gezeigt("", 'X') + "\r\nPING"));

    // After the key: a computer name and a chat line of the full length.
    b.s->write("SUPPORTKEY " + key + "\r\n");
    ASSERT_TRUE(b.warteAuf("IDENT?\r\n"));
    EXPECT_TRUE(b.mitPing(langeZeile("IDENT '", 'N')));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.TabStrip->count() == 2; }, Geduld));
    const int n = w.TabStrip->tabData(1).toInt();
    const QString name = gezeigt("", 'N', MaxZeilenLaenge - 7);
    ASSERT_NE(w.zeileVon(n), nullptr);
    EXPECT_EQ(w.zeileVon(n)->text(0), name);
    EXPECT_TRUE(b.mitPing(langeZeile("MSG ", 'C')));
    EXPECT_EQ(w.SrvStatus[n]->text(), "\r\n" + name + ": " + gezeigt("", 'C', MaxZeilenLaenge - 4));
    EXPECT_TRUE(w.Protokoll->text().contains("\r\n" + gezeigt("MSG ", 'C') + "\r\nPING"));
    // A chat line the chat input can hold is shown whole.
    const QString chat(300, u'c');
    EXPECT_TRUE(b.mitPing("MSG " + chat.toLatin1()));
    EXPECT_TRUE(w.SrvStatus[n]->text().endsWith(name + ": " + chat));

    // A wrong key as long as a line can be.
    a.empfangen.clear();
    sa.write(langeZeile("SUPPORTKEY ", 'K') + "\r\n");
    ASSERT_TRUE(a.warteAuf("Disconnect\r\n"));
    EXPECT_TRUE(w.Protokoll->text().contains("Falscher Supportkey empfangen! => " +
                                             gezeigt("", 'K', MaxZeilenLaenge - 11) +
                                             "\r\nTrenne Verbindung!\r\n" + gezeigt("SUPPORTKEY ", 'K')));
}

// "Dateien anfordern" asks the customers of the row selected when it began, also when another
// row is clicked before the file choice is confirmed; a customer gone meanwhile is told, not asked,
// and no other is asked in its place.
TEST_F(SupportFensterTest, DateienAnfordernFragtDieVerbindungFuerDieEsBegann) {
    QTemporaryDir ablage;
    auto& w = gestartet();
    ASSERT_TRUE(w.betrieb()->lauscht());
    const QByteArray key = w.SupportKey.toLatin1();
    // Two customers from two addresses, each identified.
    QTcpSocket sa, sb;
    ASSERT_TRUE(sa.bind(QHostAddress(QStringLiteral("127.0.0.1"))));
    ASSERT_TRUE(sb.bind(QHostAddress(QStringLiteral("127.0.0.2"))));
    Gegenstelle a(&sa), b(&sb);
    for (Gegenstelle* g : {&a, &b}) {
        g->s->connectToHost(QStringLiteral("127.0.0.1"), w.betrieb()->port());
        ASSERT_TRUE(g->warteAuf("SUPPPORTKEY?\r\n"));
        g->s->write("SUPPORTKEY " + key + "\r\n");
        ASSERT_TRUE(g->warteAuf("IDENT?\r\n"));
        g->s->write("IDENT 'Kasse','" + g->s->localAddress().toString().toLatin1() + "',' 1.0.0','" + key +
                    "\r\n");
    }
    auto zeileVon = [&](const QString& adresse) -> QTreeWidgetItem* {
        for (int i = 0; i < w.Listview1->topLevelItemCount(); ++i)
            if (w.Listview1->topLevelItem(i)->text(1) == adresse)
                return w.Listview1->topLevelItem(i);
        return nullptr;
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return w.TabStrip->count() == 3 && zeileVon("127.0.0.1") && zeileVon("127.0.0.2") &&
                   !zeileVon("127.0.0.1")->text(0).isEmpty() && !zeileVon("127.0.0.2")->text(0).isEmpty();
        },
        Geduld));
    auto klicken = [&](const QString& adresse) {
        QTreeWidgetItem* z = zeileVon(adresse);
        QTest::mouseClick(w.Listview1->viewport(), Qt::LeftButton, {},
                          w.Listview1->visualItemRect(z).center());
        ASSERT_EQ(w.Listview1->currentItem(), z);
    };
    // Whether a line that arrives before the answer to a PING came.
    auto bekam = [](Gegenstelle& g, const QByteArray& zeile) {
        g.s->write("PING\r\n");
        EXPECT_TRUE(g.warteAuf("PONG\r\n"));
        const bool da = g.empfangen.contains(zeile);
        g.empfangen.clear();
        return da;
    };
    auto& d = forms::get<Support_Dateiendialog>();

    // Begun for the first customer; the second one's row is clicked before OK.
    ASSERT_NO_FATAL_FAILURE(klicken("127.0.0.1"));
    a.empfangen.clear();
    b.empfangen.clear();
    dialogs().expectFolder(ablage.path());
    w.Command4->click();
    ASSERT_TRUE(d.isVisible());
    ASSERT_NO_FATAL_FAILURE(klicken("127.0.0.2"));
    d.Checks["KDCheck"]->setChecked(true);
    d.OKButton->click();
    EXPECT_TRUE(bekam(a, "DateienRCV?\r\n"));
    EXPECT_FALSE(bekam(b, "DateienRCV?\r\n"));
    EXPECT_TRUE(w.Protokoll->text().contains("Dateiliste gesendet! Warte auf Bestätigung..."));
    const qsizetype gelesen = w.Protokoll->text().size();

    // Begun for the second customer, who leaves before OK: the log says so, nobody is asked.
    ASSERT_NO_FATAL_FAILURE(klicken("127.0.0.2"));
    ASSERT_TRUE(w.Command4->isEnabled());
    dialogs().expectFolder(ablage.path());
    w.Command4->click();
    ASSERT_TRUE(d.isVisible());
    sb.abort();
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.Listview1->topLevelItemCount() == 1; }, Geduld));
    ASSERT_NO_FATAL_FAILURE(klicken("127.0.0.1"));
    d.Checks["KDCheck"]->setChecked(true);
    d.OKButton->click();
    EXPECT_FALSE(bekam(a, "DateienRCV?\r\n"));
    const QString danach = w.Protokoll->text().mid(gelesen);
    EXPECT_TRUE(danach.contains("Client 127.0.0.2 ist nicht mehr verbunden: Dateiliste nicht gesendet."))
        << danach.toStdString();
    EXPECT_FALSE(danach.contains("Dateiliste gesendet!")) << danach.toStdString();
}

TEST_F(SupportFensterTest, LangeZeilenHaltenDasClientfensterNichtAuf) {
    QTcpServer lauscher;
    ASSERT_TRUE(lauscher.listen(QHostAddress::LocalHost));
    Support_Client::port = lauscher.serverPort();
    auto& w = forms::get<Support_Client>();
    w.Show();
    w.Text2->setText("1");
    w.Check1->click();
    w.Text3->setText("127.0.0.1");
    w.Command1->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return lauscher.hasPendingConnections(); }, Geduld));
    Gegenstelle s(lauscher.nextPendingConnection());

    // Before the key, with the log in front ...
    w.TabStrip->setCurrentIndex(1);
    EXPECT_TRUE(s.mitPing("CONNECTED 127.0.0.1\r\n" + langeZeile("", 'X')));
    EXPECT_TRUE(w.Protokoll->text().contains("\r\n" + gezeigt("", 'X') + "\r\nPING"));
    // ... and after it: a chat line of the full length, and one the chat input can hold.
    s.s->write("SUPPPORTKEY?\r\nIDENT?\r\n");
    ASSERT_TRUE(s.warteAuf("IDENT '"));
    w.TabStrip->setCurrentIndex(0);
    EXPECT_TRUE(s.mitPing(langeZeile("MSG ", 'C')));
    EXPECT_TRUE(w.Status->text().contains("\r\nSupport: " + gezeigt("", 'C', MaxZeilenLaenge - 4)));
    EXPECT_TRUE(w.Protokoll->text().contains("\r\n" + gezeigt("MSG ", 'C') + "\r\nPING"));
    const QString chat(300, u'c');
    EXPECT_TRUE(s.mitPing("MSG " + chat.toLatin1()));
    EXPECT_TRUE(w.Status->text().endsWith("\r\nSupport: " + chat));
}

TEST_F(SupportFensterTest, DateiauswahlDialog) {
    auto& d = forms::get<Support_Dateiendialog>();
    d.Show();
    EXPECT_EQ(d.Checks.size(), 26u);
    d.OKButton->click();
    EXPECT_TRUE(d.OKPress);
    EXPECT_EQ(d.Filelist, ",config.txt");

    d.Command1->click(); // "alle markieren" of the tables
    d.Command4->click(); // "alle demarkieren" of the templates leaves the others
    d.OKButton->click();
    EXPECT_TRUE(d.Filelist.startsWith(",KundenDb.dbf,AuftragsDb.dbf,"));
    EXPECT_TRUE(d.Filelist.contains(",EntwurfDb.dbf,*.TMP,LieferantenDb.dbf"));
    EXPECT_TRUE(d.Filelist.endsWith(",erledigteBelegeDb.dbf,config.txt"));

    d.Command3->click();
    d.Checks["GruppenCheck"]->setChecked(true);
    d.Checks["BLW_Check"]->setChecked(true);
    d.OKButton->click();
    EXPECT_EQ(d.Filelist.split(u',').size(), 47); // the empty first entry and 46 names
    EXPECT_TRUE(d.Filelist.contains("Auftragsbestätigungvorlage.dot"));

    const QString vorher = d.Filelist;
    d.OKPress = false;
    d.CancelButton->click();
    EXPECT_TRUE(d.CancelPress);
    EXPECT_FALSE(d.OKPress);
    EXPECT_EQ(d.Filelist, vorher);

    // Closed by its frame: the caller's wait ends as with Abbrechen.
    d.CancelPress = false;
    d.close();
    EXPECT_TRUE(d.CancelPress);
    EXPECT_TRUE(d.isVisible());
}

TEST(Dateiauswahl, ListeAusHaken) {
    EXPECT_EQ(dateiliste({}), "");
    EXPECT_EQ(dateiliste({"LaufCheck", "KDCheck"}), ",KundenDb.dbf,AuftragsDokument.rtf,Adressdaten.rtf");
}

class SupportImHub : public apptest::AppTest {};

TEST_F(SupportImHub, MenueZeigtDieFensterUndDasProgrammendeEntlaedtSie) {
    useDataFolder();
    auto& h = forms::get<StartForm>();
    h.Show();
    h.SuportClient->trigger();
    h.SupportServer->trigger();
    EXPECT_TRUE(forms::isVisible<Support_Client>());
    EXPECT_TRUE(forms::isVisible<Support_Server>());
    EXPECT_TRUE(h.Unload());
    EXPECT_FALSE(forms::isLoaded<Support_Client>());
    EXPECT_FALSE(forms::isLoaded<Support_Server>());
}

} // namespace

// The progress window shows one run at a time: a transfer of the remote support neither takes it
// from a backup of the program, nor writes into it, nor closes it; a backup asked for while a
// transfer shows its run does not start.
TEST_F(SupportFensterTest, DerFortschrittZeigtEinenLaufZurZeit) {
    QWidget verwaltung, support;
    verwaltung.show();
    support.show();
    fernwartung::Transferanzeige anzeige(&support, [] {});
    auto& f = forms::get<Fortschritt2>();

    auto sicherung = admin::sicherungsfortschrittZeigen(&verwaltung);
    ASSERT_TRUE(sicherung);
    sicherung->stufe(1, "Kopiere Vorlagen...");
    anzeige.zeigen();
    anzeige.aktion("Sende Datei 1 von 3");
    anzeige.gesamtbalken(0, 3, 2);
    EXPECT_EQ(f.Aktion->text(), "Kopiere Vorlagen...");
    EXPECT_EQ(f.ProgressBar2->value(), 1);
    anzeige.schliessen();
    ASSERT_TRUE(f.isVisible());
    EXPECT_TRUE(sicherung->weiter()) << "the backup goes on";
    f.LaufBeenden(&verwaltung);
    EXPECT_FALSE(f.isFormLoaded());

    // The transfer shows its run: a backup is not started, and the transfer's window stays.
    anzeige.zeigen();
    anzeige.aktion("Sende Datei 1 von 3");
    dialogs().expectMsgBox("Die Fernwartung überträgt gerade Daten");
    EXPECT_FALSE(admin::sicherungsfortschrittZeigen(&verwaltung));
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.Aktion->text(), "Sende Datei 1 von 3");
    anzeige.schliessen();
    EXPECT_FALSE(f.isFormLoaded());
}

// A support window that goes takes the progress of its run with it (left over, that window could
// neither be closed nor let a backup of the program start); the run of another window keeps it.
TEST_F(SupportFensterTest, DerFortschrittGehtMitDemFensterSeinesLaufs) {
    auto& f = forms::get<Fortschritt2>();
    QWidget verwaltung;
    verwaltung.show();
    for (forms::FormBase* fenster : std::initializer_list<forms::FormBase*>{&forms::get<Support_Client>(),
                                                                            &forms::get<Support_Server>()}) {
        fenster->Show();
        ASSERT_TRUE(f.FuerLaufZeigen(fenster));
        ASSERT_TRUE(fenster->Unload());
        EXPECT_FALSE(f.isFormLoaded()) << fenster->objectName().toStdString();

        fenster->Show();
        ASSERT_TRUE(f.FuerLaufZeigen(&verwaltung));
        ASSERT_TRUE(fenster->Unload());
        EXPECT_TRUE(f.isVisible()) << fenster->objectName().toStdString();
        f.LaufBeenden(&verwaltung);
    }
}
