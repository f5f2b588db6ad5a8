// The support file transfer: its rules, both windows exchanging files over 127.0.0.1 (text and
// binary, both ways, a 10 MB file, cancels from either side, the remote backup), and a hostile
// support server that gets nothing written outside the data folders and nothing run.
#include "common/belegwerk_ctrl.h"
#include "common/ui/fortschritt.h"
#include "fernwartung/fernsicherung.h"
#include "fernwartung/transferregeln.h"
#include "fernwartung/ui/rueckfragen.h"
#include "fernwartung/ui/support_client.h"
#include "fernwartung/ui/support_dateiendialog.h"
#include "fernwartung/ui/support_server.h"
#include "platform/datentraeger.h"
#include "platform/textfile.h"
#include "support/fixture.h"
#include "support/fremdesperre.h"
#include "support/recording_datentraeger.h"

#include <QApplication>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <atomic>
#include <deque>
#include <gtest/gtest.h>

using namespace fernwartung;

namespace {

constexpr int Geduld = 20000;

// Waits for a condition while the event loop runs; unlike QTest::qWaitFor it does not sleep
// between passes, so a stop-and-wait exchange in this process runs at its own pace.
template <class F> bool warteBis(F bedingung, int ms) {
    QElapsedTimer uhr;
    uhr.start();
    while (!bedingung()) {
        if (uhr.elapsed() > ms)
            return bedingung();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    }
    return true;
}

// Answers the support windows' questions from a queue, a little later as a user would; a box
// withdrawn meanwhile (what it belongs to is gone) is not answered.
struct Antworten : Rueckfragen {
    std::deque<bool> ja;
    QStringList gefragt, hinweise;
    void frage(QWidget*, const QString& titel, const QString& text, std::function<void(bool)> antwort,
               const QObject* gehoertZu) override {
        gefragt << titel + u'|' + text;
        bool a = false;
        if (ja.empty())
            ADD_FAILURE() << "unerwartete Frage: " << text.toStdString();
        else {
            a = ja.front();
            ja.pop_front();
        }
        QTimer::singleShot(
            0, [antwort, a, zu = QPointer<const QObject>(gehoertZu), mitZu = gehoertZu != nullptr] {
                if (!mitZu || zu)
                    antwort(a);
            });
    }
    void hinweis(QWidget*, const QString& text, std::function<void()> danach,
                 const QObject* gehoertZu) override {
        hinweise << text;
        QTimer::singleShot(0,
                           [danach, zu = QPointer<const QObject>(gehoertZu), mitZu = gehoertZu != nullptr] {
                               if (danach && (!mitZu || zu))
                                   danach();
                           });
    }
};

QByteArray zufall(qsizetype n, quint32 saat) {
    QByteArray b(n, Qt::Uninitialized);
    QRandomGenerator g(saat);
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char(g.generate() & 0xff);
    return b;
}

bool schreiben(const QString& pfad, const QByteArray& inhalt) {
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(inhalt) == inhalt.size();
}

QByteArray lesen(const QString& pfad) {
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

QStringList alleDateien(const QString& wurzel) {
    QStringList l;
    QDirIterator it(wurzel, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        l << it.next().mid(wurzel.size());
    l.sort();
    return l;
}

class TransferTest : public testsupport::BelegwerkTest {
protected:
    Antworten* antworten = nullptr;
    QTemporaryDir sonst;

    void SetUp() override {
        BelegwerkTest::SetUp();
        auto a = std::make_unique<Antworten>();
        antworten = a.get();
        setRueckfragen(std::move(a));
        Belegwerk_Ctrl::DBPath = dataDir();
        Belegwerk_Ctrl::SupportPfad.clear();
        Support_Server::port = 0;
    }
    void TearDown() override {
        BelegwerkTest::TearDown();
        setRueckfragen(nullptr);
        dateienWaehlen = nullptr;
        Support_Server::port = SupportPort;
        Support_Client::port = SupportPort;
        MaxDateigroesse = qint64(1) << 30;
    }
};

// ---------------------------------------------------------------- rules

TEST(Transferregeln, NamenKopfzeilenUndTextzeilen) {
    EXPECT_TRUE(istTextdatei("DATEN.TXT"));
    EXPECT_TRUE(istTextdatei("Neue Kunden.grp"));
    EXPECT_FALSE(istTextdatei("readme"));
    EXPECT_FALSE(istTextdatei("ab"));
    EXPECT_EQ(leitungsname("Logo 1.bmp"), "Logo_1.bmp");

    const struct {
        QString name;
        bool sicher;
    } namen[] = {{"KundenDb.dbf", true}, {"Logo_1.bmp", true}, {"../x.dbf", false},
                 {"/etc/passwd", false}, {"a\\b.dbf", false},  {"..", false},
                 {"-rf.dbf", false},     {"a\x01.dbf", false}, {"", false},
                 {"x..dbf", false},      {"a\nb", false},      {"Brief (1) & Co ä.doc", true}};
    for (const auto& n : namen)
        EXPECT_EQ(sichererName(n.name), n.sicher) << n.name.toStdString();
    EXPECT_TRUE(ausfuehrbarerName("Belegwerk.EXE"));
    EXPECT_TRUE(ausfuehrbarerName("x.sh"));
    EXPECT_FALSE(ausfuehrbarerName("brief.doc"));
    EXPECT_TRUE(ausfuehrbarerInhalt("\x7f"
                                    "ELF\x02"));
    EXPECT_TRUE(ausfuehrbarerInhalt("#!/bin/sh"));

    // The text keeps its blanks; a line that ends after word 7 is an empty line.
    auto k = kopfzeileLesen("SENDDATA Kundendb.dbf 2 2 1 2 10004   A  ");
    ASSERT_TRUE(k);
    EXPECT_EQ(k->name, "Kundendb.dbf");
    EXPECT_EQ(k->nummer, 2);
    EXPECT_EQ(k->gesamt, 10004);
    EXPECT_EQ(k->text, "  A  ");
    k = kopfzeileLesen("SENDDATA a.txt 1 0 1 1 0");
    ASSERT_TRUE(k);
    EXPECT_TRUE(k->text.isEmpty());
    EXPECT_FALSE(kopfzeileLesen("SENDDATA mein brief.doc 1 0 5 1 5 1"));
    EXPECT_FALSE(kopfzeileLesen("SENDDATA a.doc 1 0 -5 1 5 1"));
    EXPECT_EQ(binaerkopf("SENDDATA", "Logo 1.bmp", 3, 2, 10000, 10004),
              "SENDDATA Logo_1.bmp 3 2 10000 1 10004 1\r\n");
    EXPECT_EQ(textzeile("Kundendb.dbf", 2, 2, 1, 2, 10004, "A"), "SENDDATA Kundendb.dbf 2 2 1 2 10004 A\r\n");
    EXPECT_EQ(textzeilen("x\r\ny\r\n"), (QList<QByteArray>{"x", "y", ""}));
    EXPECT_TRUE(textzeilen("").isEmpty());
}

TEST(Transferregeln, Fortschrittstexte) {
    auto t = fortschrittstexte(512000, 3250000, 257000);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->anzahl, "Transfer: 512,00 KB/3,25 MB - Speed: 128,5 KB/s");
    EXPECT_EQ(t->aktion, "Geschätzte Restzeit: 21 Sekunden.");
    // 150 s left, exactly 60 s, under one second; more carried than announced; no data.
    EXPECT_EQ(fortschrittstexte(0, 150000, 2000)->aktion, "Geschätzte Restzeit: 2:30 Minuten.");
    EXPECT_EQ(fortschrittstexte(0, 60000, 2000)->aktion, "Geschätzte Restzeit: 60 Sekunden.");
    EXPECT_EQ(fortschrittstexte(0, 400, 2000)->aktion, "Geschätzte Restzeit: 0 Sekunden.");
    EXPECT_EQ(fortschrittstexte(500, 400, 1500)->anzahl, "Transfer: 0,50 KB/0,40 KB - Speed: 750 Bytes/s");
    EXPECT_FALSE(fortschrittstexte(500, 400, 1500)->aktion);
    EXPECT_FALSE(fortschrittstexte(500, 4000, 0));
}

TEST(Transferregeln, ConfigWirdAufDenSupportordnerUmgelenkt) {
    EXPECT_EQ(
        configUmlenken("MWSTSatz=19\r\nABPath=C:\\A\\\r\nrgpath=x\r\nDBPathAlt=y\r\nFirma=z", "/s/4711/"),
        "MWSTSatz=19\r\nABPath=/s/4711/\r\nRGPath=/s/4711/\r\nDBPath=/s/4711/\r\nFirma=z\r\n");
}

TEST_F(TransferTest, AnforderungWirdAufgeloestUndNurAngeboteneNamenWerdenBedient) {
    writeText(dataDir() + "KUNDENDB.DBF", "K1\r\n");
    ASSERT_TRUE(schreiben(dataDir() + "b.grp", "B"));
    ASSERT_TRUE(schreiben(dataDir() + "a.grp", "AA"));
    ASSERT_TRUE(schreiben(dataDir() + "x.tmp", "XXX"));
    ASSERT_TRUE(schreiben(dataDir() + "geheim.dbf", "G"));
    ASSERT_TRUE(schreiben(dataDir() + "Briefvorlage.dot", ""));
    writeText(programDir() + "config.txt", "DBPath=x\r\n");
    const Anforderung a =
        anforderungAufloesen(",KundenDb.dbf,config.txt,*.GRP,geheim.dbf,../config.txt,Briefvorlage.dot,*.TMP",
                             dataDir(), programDir());
    QStringList namen, gesendet;
    for (const auto& e : a.eintraege) {
        namen << e.name;
        gesendet << (e.pfad.isEmpty() ? QString() : QFileInfo(e.pfad).fileName());
    }
    EXPECT_EQ(namen, (QStringList{"", "KundenDb.dbf", "config.txt", "", "geheim.dbf", "../config.txt",
                                  "Briefvorlage.dot", "", "a.grp", "b.grp", "x.tmp"}));
    // Found without regard to case; a name the dialog does not offer, a path and an empty binary
    // file keep their place with nothing sent.
    EXPECT_EQ(gesendet,
              (QStringList{"", "KUNDENDB.DBF", "config.txt", "", "", "", "", "", "a.grp", "b.grp", "x.tmp"}));
    EXPECT_EQ(a.gesamt, 4 + 10 + 2 + 1 + 3);
}

TEST_F(TransferTest, FernsicherungHaeltAnUndEndetVorDerNaechstenDatei) {
    writeText(programDir() + "config.txt", "DBPath=x\r\n");
    writeText(dataDir() + "Kundendb.dbf", "K\r\n");
    // Paused as while the cancel question is open, then stopped: nothing more is copied and the
    // backup has no Backupdata.txt.
    Fernsicherung f(programDir(), dataDir(), QDateTime(QDate(2026, 6, 15), QTime(10, 0)));
    std::optional<admin::Kopierergebnis> ende;
    QObject::connect(&f, &Fernsicherung::fertig, [&](const admin::Kopierergebnis& e) { ende = e; });
    int stufen = 0;
    QObject::connect(&f, &Fernsicherung::stufe, [&](int, const QString&) { ++stufen; });
    f.anhalten();
    f.starten();
    EXPECT_TRUE(f.laeuft());
    ASSERT_TRUE(warteBis([&] { return stufen > 0; }, Geduld));
    QCoreApplication::processEvents();
    EXPECT_FALSE(ende);
    EXPECT_TRUE(alleDateien(programDir() + "Datensicherung/").isEmpty());
    f.stoppen();
    ASSERT_TRUE(warteBis([&] { return ende.has_value(); }, Geduld));
    EXPECT_EQ(ende->art, admin::Kopierergebnis::Art::Abgebrochen);
    const QString ordner = programDir() + "Datensicherung/Backup_15.06.2026_10_00_00/";
    EXPECT_FALSE(QFileInfo::exists(ordner + "Backupdata.txt"));
    EXPECT_FALSE(QFileInfo::exists(ordner + "Datenbanken/Kundendb.dbf"));

    // Run through: the layout of the administration's backup.
    Fernsicherung g(programDir(), dataDir(), QDateTime(QDate(2026, 6, 15), QTime(10, 0, 1)));
    ende.reset();
    QObject::connect(&g, &Fernsicherung::fertig, [&](const admin::Kopierergebnis& e) { ende = e; });
    g.starten();
    ASSERT_TRUE(warteBis([&] { return ende.has_value(); }, Geduld));
    EXPECT_TRUE(ende->ok());
    const auto daten = admin::backupdatenLesen(programDir() + "Datensicherung/Backup_15.06.2026_10_00_01");
    ASSERT_TRUE(daten);
    EXPECT_EQ(daten->backupfolder, programDir() + "Datensicherung/Backup_15.06.2026_10_00_01");
    EXPECT_EQ(lesen(programDir() + "Datensicherung/Backup_15.06.2026_10_00_01/Datenbanken/Kundendb.dbf"),
              "K\r\n");
}

// ---------------------------------------------------------------- both windows over 127.0.0.1

class ZweiFensterTest : public TransferTest {
protected:
    Support_Server* server = nullptr;
    Support_Client* client = nullptr;
    int nummer = 0;
    QString supportOrdner;

    void verbinden() {
        supportOrdner = sonst.path() + "/Support/";
        QDir().mkpath(supportOrdner);
        server = &forms::get<Support_Server>();
        server->Show();
        server->Command2->click();
        server->Command3->click();
        ASSERT_TRUE(server->betrieb()->lauscht());
        Support_Client::port = server->betrieb()->port();
        client = &forms::get<Support_Client>();
        client->Show();
        client->Text2->setText(server->SupportKey);
        client->Check1->click();
        client->Text3->setText("127.0.0.1");
        client->Command1->click();
        ASSERT_TRUE(warteBis([&] { return server->TabStrip->count() == 2; }, Geduld));
        ASSERT_TRUE(warteBis(
            [&] { return client->verbindung()->phase() == ClientVerbindung::Phase::Freigegeben; }, Geduld));
        server->Listview1->setCurrentItem(server->Listview1->topLevelItem(0));
        server->Listview1_Click();
        nummer = server->TabStrip->tabData(1).toInt();
    }
    QString keyOrdner() const { return supportOrdner + server->SupportKey + "/"; }
    bool warteAufStatus(Logbox* box, const QString& text) {
        return warteBis([&] { return box->text().contains(text); }, Geduld);
    }
};

TEST_F(ZweiFensterTest, DateienInBeideRichtungenByteGleichUndFernsicherung) {
    ASSERT_NO_FATAL_FAILURE(verbinden());
    // The customer's files: a table (text with CR LF, a final line without one, an 8-bit byte),
    // a template, the settings and two group files.
    const QByteArray tabelle = "'1','Müller','Köln'\r\n\r\n  eingerückt  \r\n\x81\x8d\x9d letzte";
    ASSERT_TRUE(schreiben(dataDir() + "Kundendb.dbf", tabelle));
    const QByteArray vorlage = zufall(3 * 8192, 1);
    ASSERT_TRUE(schreiben(dataDir() + "Briefvorlage.dot", vorlage));
    writeText(programDir() + "config.txt", "MWSTSatz=19\r\nDBPath=" + dataDir() + "\r\n");
    ASSERT_TRUE(schreiben(dataDir() + "a.grp", "A\r\n"));

    // "Dateien anfordern": folder, dialog, the customer's Yes, the files into the key's folder.
    dialogs().expectFolder(supportOrdner);
    server->Command4_Click();
    auto& d = forms::get<Support_Dateiendialog>();
    ASSERT_TRUE(d.isVisible());
    d.Checks["KDCheck"]->setChecked(true);
    d.Checks["BriefCheck"]->setChecked(true);
    d.Checks["GruppenCheck"]->setChecked(true);
    antworten->ja = {true};
    d.OKButton->click();
    EXPECT_EQ(server->Anforderungsliste, ",KundenDb.dbf,Briefvorlage.dot,config.txt,*.GRP");
    ASSERT_TRUE(warteAufStatus(client->Status, "Senden der Supportdaten erfolgreich abgeschlossen."));
    ASSERT_TRUE(warteBis([&] { return server->Senden->isEnabled(); }, Geduld));
    EXPECT_EQ(antworten->gefragt.value(0), "Support-Dateien senden?|Support möchte Support-Dateien "
                                           "herunterladen.\r\nMöchten Sie dies zulassen?");
    EXPECT_EQ(lesen(keyOrdner() + "KundenDb.dbf"), tabelle + "\r\n");
    EXPECT_EQ(lesen(keyOrdner() + "Briefvorlage.dot"), vorlage);
    EXPECT_EQ(lesen(keyOrdner() + "a.grp"), "A\r\n\r\n");
    EXPECT_EQ(lesen(keyOrdner() + "ORG_config.txt"),
              "MWSTSatz=19\r\nDBPath=" + dataDir().toUtf8() + "\r\n\r\n");
    EXPECT_EQ(lesen(keyOrdner() + "config.txt"),
              "MWSTSatz=19\r\nDBPath=" + keyOrdner().toUtf8() + "\r\n\r\n\r\n");
    EXPECT_EQ(Belegwerk_Ctrl::SupportPfad, supportOrdner);

    // "Dateien senden": a 10 MB file and a text file with a blank in its name, to the customer.
    QDir().mkpath(sonst.path() + "/Senden");
    const QString gross = sonst.path() + "/Senden/gross.bin";
    const QByteArray zehn = zufall(10 * 1000 * 1000 + 123, 2);
    ASSERT_TRUE(schreiben(gross, zehn));
    ASSERT_TRUE(schreiben(sonst.path() + "/Senden/Neue Kunden.grp", "x\r\ny"));
    antworten->ja = {true};
    server->dateienSenden({gross, sonst.path() + "/Senden/Neue Kunden.grp"});
    EXPECT_EQ(server->Sendeliste, ",gross.bin,Neue Kunden.grp");
    ASSERT_TRUE(
        warteAufStatus(server->SrvStatus[nummer], "Senden der Supportdaten erfolgreich abgeschlossen."))
        << client->Status->text().toStdString();
    ASSERT_TRUE(warteBis([&] { return client->Command4->isEnabled(); }, Geduld));
    EXPECT_TRUE(lesen(dataDir() + "gross.bin") == zehn);
    EXPECT_EQ(lesen(dataDir() + "Neue_Kunden.grp"), "x\r\ny\r\n");
    EXPECT_FALSE(forms::isVisible<Fortschritt2>());

    // The customer's own files, all as binary files, into the key's folder.
    const QByteArray brief = zufall(20000, 3);
    ASSERT_TRUE(schreiben(dataDir() + "mein brief.doc", brief));
    ASSERT_TRUE(schreiben(dataDir() + "notiz.txt", "kein\r\nText"));
    antworten->ja = {true};
    dialogs().expectFolder(supportOrdner);
    client->dateienAnbieten({dataDir() + "mein brief.doc", dataDir() + "notiz.txt"});
    ASSERT_TRUE(warteAufStatus(client->Status, "Senden der Daten erfolgreich abgeschlossen."));
    ASSERT_TRUE(warteBis([&] { return QFileInfo::exists(keyOrdner() + "notiz.txt"); }, Geduld));
    EXPECT_EQ(lesen(keyOrdner() + "mein_brief.doc"), brief);
    EXPECT_EQ(lesen(keyOrdner() + "notiz.txt"), "kein\r\nText");
    EXPECT_TRUE(
        antworten->gefragt.last().startsWith("Datei senden zulassen?|Client 127.0.0.1 möchte Daten senden."));

    // The remote backup, into the customer's Datensicherung in the administration's layout.
    server->TabStrip->setCurrentIndex(1);
    server->Command6_Click();
    EXPECT_TRUE(server->SrvStatus[nummer]->text().endsWith("Backup auf der Gegenseite wurde ausgelöst!"));
    ASSERT_TRUE(warteAufStatus(server->Protokoll, "Client 127.0.0.1 hat Backup beendet."));
    EXPECT_TRUE(server->Command6->styleSheet().isEmpty());
    const QString backup = programDir() + "Datensicherung/Backup_15.06.2026_10_00_00/";
    EXPECT_EQ(lesen(backup + "Datenbanken/Kundendb.dbf"), tabelle);
    EXPECT_EQ(lesen(backup + "Vorlagen/Briefvorlage.dot"), vorlage);
    EXPECT_TRUE(QFileInfo::exists(backup + "Programmverzeichnis/config.txt"));
    EXPECT_EQ(admin::backupdatenLesen(backup)->orgDBPath, dataDir());
    EXPECT_TRUE(antworten->hinweise.contains("Die Belegwerk führt nun ein Backup durch!"));
    EXPECT_TRUE(antworten->hinweise.contains("Backup erfolgreich!"));
    EXPECT_TRUE(client->Status->text().contains("Support hat Backup der Belegwerk gestartet!"));
}

TEST_F(ZweiFensterTest, AbbruchVonJederSeiteLaesstKeineTeildatei) {
    ASSERT_NO_FATAL_FAILURE(verbinden());
    QDir().mkpath(sonst.path() + "/Senden");
    const QString gross = sonst.path() + "/Senden/gross.bin";
    ASSERT_TRUE(schreiben(gross, zufall(10 * 1000 * 1000, 4)));
    const QStringList vorher = alleDateien(dataDir());

    for (const bool empfaengerBricht : {true, false}) {
        SCOPED_TRACE(empfaengerBricht ? "Kunde bricht ab" : "Support bricht ab");
        antworten->ja = {true};
        server->dateienSenden({gross});
        ASSERT_TRUE(warteBis([&] { return client->transfer()->bytesUebertragen > 100000; }, Geduld))
            << client->Status->text().toStdString() << "\n---\n"
            << client->Protokoll->text().right(500).toStdString() << "\n---\n"
            << server->Protokoll->text().right(500).toStdString();
        // "Abbrechen" in the progress window, confirmed.
        antworten->ja = {true};
        if (empfaengerBricht)
            forms::get<Fortschritt2>().CancelButton->click();
        else
            server->transfer(nummer)->abbrechen();
        Logbox* gegenseite = empfaengerBricht ? server->Protokoll.data() : client->Status.data();
        Logbox* selbst = empfaengerBricht ? client->Status.data() : server->Protokoll.data();
        ASSERT_TRUE(warteBis(
            [&] { return gegenseite->text().contains("Gegenseite hat Aktion abgebrochen!"); }, Geduld));
        EXPECT_TRUE(selbst->text().contains("Aktion abgebrochen!"));
        EXPECT_FALSE(client->transfer()->aktiv());
        EXPECT_FALSE(server->transfer(nummer)->aktiv());
        EXPECT_EQ(alleDateien(dataDir()), vorher);
        EXPECT_TRUE(server->Senden->isEnabled());
        EXPECT_TRUE(client->Command3->isEnabled());
        EXPECT_FALSE(forms::isVisible<Fortschritt2>());
        server->SrvStatus[nummer]->setzen(QString());
        client->Status->setzen(QString());
        server->Protokoll->setzen(QString());
    }
    // The line is usable afterwards: chat still goes through.
    ASSERT_TRUE(client->verbindung()->chatSenden("noch da"));
    ASSERT_TRUE(warteAufStatus(server->SrvStatus[nummer], "noch da"));
}

// Holds the first copy into a backup until the test lets it go: the backup is surely under way,
// its folder made and a file begun, when the test pauses it or cuts it off.
class Schranke : public platform::Datentraeger {
public:
    std::atomic<bool> erreicht{false};
    QSemaphore frei;
    bool dateiSichern(const QString& pfad) override {
        if (pfad.contains("/Datensicherung/") && !erreicht.exchange(true))
            frei.tryAcquire(1, Geduld);
        return Datentraeger::dateiSichern(pfad);
    }
};

// A remote backup cut off, by the customer closing the support window or by the support side
// stopping its server: no half backup stays in the customer's Datensicherung, and the side that
// is left is told.
TEST_F(ZweiFensterTest, EinAbgeschnittenesFernbackupWirdGemeldetUndLaesstKeinenOrdner) {
    writeText(programDir() + "config.txt", "DBPath=" + dataDir() + "\r\n");
    writeText(dataDir() + "Kundendb.dbf", "K\r\n");
    ASSERT_TRUE(schreiben(dataDir() + "Briefvorlage.dot", "PK"));
    const QString sicherungen = programDir() + "Datensicherung";
    // The folder the backup fills; it takes its Backup_ name when it is complete.
    const QString laufend = sicherungen + "/15.06.2026_10.00.00";
    for (const bool kundeSchliesst : {true, false}) {
        SCOPED_TRACE(kundeSchliesst ? "Kunde schließt das Fenster" : "Support stoppt den Server");
        ASSERT_NO_FATAL_FAILURE(verbinden());
        auto schranke = std::make_unique<Schranke>();
        Schranke* s = schranke.get();
        platform::setDatentraeger(std::move(schranke));
        server->TabStrip->setCurrentIndex(1);
        server->Command6->click(); // "Backup Client"
        ASSERT_TRUE(warteBis([&] { return s->erreicht.load(); }, Geduld));
        // Paused before its next file, as while the customer's cancel question is open.
        client->sicherung()->anhalten();
        s->frei.release();
        EXPECT_TRUE(QFileInfo(laufend).isDir());

        if (kundeSchliesst) {
            client->close();
            EXPECT_FALSE(forms::isLoaded<Support_Client>());
            EXPECT_TRUE(QDir(sicherungen).isEmpty());
        } else {
            server->Command3->click(); // "Server stoppen"
            EXPECT_TRUE(warteAufStatus(
                client->Status, "Backup abgebrochen! Die unvollständige Datensicherung wurde entfernt."));
            EXPECT_TRUE(QDir(sicherungen).isEmpty());
        }
        EXPECT_TRUE(warteAufStatus(server->Protokoll,
                                   "Client 127.0.0.1 hat Backup nicht beendet: Verbindung getrennt."));
        EXPECT_TRUE(server->Command6->styleSheet().isEmpty());
        EXPECT_FALSE(antworten->hinweise.contains("Backup erfolgreich!"));
        platform::setDatentraeger(nullptr);
        forms::unload<Support_Client>();
        forms::unload<Support_Server>();
    }
}

// ---------------------------------------------------------------- a hostile support server

class FeindTest : public TransferTest {
protected:
    QTcpServer lauscher;
    QTcpSocket* s = nullptr;
    QByteArray empfangen;
    Support_Client* client = nullptr;

    void verbinden() {
        ASSERT_TRUE(lauscher.listen(QHostAddress::LocalHost));
        Support_Client::port = lauscher.serverPort();
        client = &forms::get<Support_Client>();
        client->Show();
        client->Text2->setText("1");
        client->Check1->click();
        client->Text3->setText("127.0.0.1");
        ASSERT_NO_FATAL_FAILURE(anmelden());
    }
    // "Verbinden" pressed, the connection taken and the customer identified.
    void anmelden() {
        empfangen.clear();
        client->Command1->click();
        ASSERT_TRUE(warteBis([&] { return lauscher.hasPendingConnections(); }, Geduld));
        s = lauscher.nextPendingConnection();
        QObject::connect(s, &QTcpSocket::readyRead, [this] { empfangen += s->readAll(); });
        s->write("CONNECTED 127.0.0.1\r\nSUPPPORTKEY?\r\nIDENT?\r\n");
        ASSERT_TRUE(warte("IDENT "));
    }
    bool warte(const QByteArray& text) {
        const bool da = warteBis([&] { return empfangen.contains(text); }, Geduld);
        return da;
    }
    // The customer agrees to receive files.
    void zustimmen() {
        empfangen.clear();
        antworten->ja = {true};
        s->write("SendData? ,a\r\n");
        ASSERT_TRUE(warte("SendDataTrue\r\n"));
        empfangen.clear();
    }
};

TEST_F(FeindTest, SchreibtNichtsAusserhalbUndNimmtKeineProgramme) {
    ASSERT_NO_FATAL_FAILURE(verbinden());
    writeText(programDir() + "config.txt", "DBPath=" + dataDir() + "\r\n");
    MaxDateigroesse = 50 * 1000 * 1000;
    const QString wurzel = QFileInfo(dataDir() + "..").canonicalFilePath() + "/";
    const QStringList vorher = alleDateien(wurzel);

    // Without the customer's Yes: no file leaves, none is taken.
    s->write("GETFILES ,config.txt\r\n");
    ASSERT_TRUE(warte("BREAK\r\n"));
    empfangen.clear();
    antworten->ja = {false};
    s->write("DateienRCV?\r\n");
    ASSERT_TRUE(warte("DateiRCVFalse\r\n"));
    s->write("GETFILES ,config.txt\r\n");
    ASSERT_TRUE(warte("BREAK\r\n"));
    EXPECT_FALSE(empfangen.contains("SENDDATA"));
    empfangen.clear();
    s->write("SENDDATA x.dbf 1 0 1 1 3 abc\r\nEOF x.dbf\r\n");
    ASSERT_TRUE(warte("BREAK\r\n"));
    EXPECT_FALSE(empfangen.contains("OK"));

    // After the Yes: names that leave the folder, programs, an oversized size.
    const QByteArray faelle[] = {
        "SENDDATA ../boese.dbf 1 0 1 1 3 abc\r\n",
        "SENDDATA /tmp/boese.dbf 1 0 1 1 3 abc\r\n",
        "SENDDATA ..\\boese.dbf 1 0 1 1 3 abc\r\n",
        "SENDDATA -rf.dbf 1 0 1 1 3 abc\r\n",
        "SENDDATA boese.exe 1 0 4 1 4 1\r\n",
        "SENDDATA boese.sh 1 0 4 1 4 1\r\n",
        "SENDDATA gross.doc 1 0 99999999999 1 99999999999 1\r\n",
        "SENDDATA bild.doc 1 0 8 1 8 1\r\n\x7f"
        "ELF1234",
        "SENDDATA skript.txt 1 0 1 1 9 #!/bin/sh\r\nEOF skript.txt\r\n",
    };
    for (const QByteArray& fall : faelle) {
        SCOPED_TRACE(fall.toStdString());
        ASSERT_NO_FATAL_FAILURE(zustimmen());
        s->write(fall);
        ASSERT_TRUE(warte("BREAK\r\n"));
        EXPECT_FALSE(client->transfer()->aktiv());
    }

    // "BREAK" in the middle of a binary file: the part received is discarded.
    ASSERT_NO_FATAL_FAILURE(zustimmen());
    s->write("SENDDATA teil.doc 1 0 20000 1 20000 1\r\n");
    ASSERT_TRUE(warte("OK\r\n"));
    empfangen.clear();
    s->write(zufall(8192, 5));
    ASSERT_TRUE(warte("OK\r\n"));
    s->write("BREAK\r\n");
    ASSERT_TRUE(warteBis(
        [&] { return client->Status->text().endsWith("Gegenseite hat Aktion abgebrochen!"); }, Geduld));
    EXPECT_FALSE(client->transfer()->aktiv());

    EXPECT_EQ(alleDateien(wurzel), vorher);
    EXPECT_FALSE(QFileInfo::exists("/tmp/boese.dbf"));

    // A file the customer agreed to still arrives whole, on disk with its folder.
    testsupport::DatentraegerAufzeichnung datentraeger(dataDir());
    ASSERT_NO_FATAL_FAILURE(zustimmen());
    s->write("SENDDATA gut.doc 1 0 5 1 5 1\r\n");
    ASSERT_TRUE(warte("OK\r\n"));
    s->write("12345");
    ASSERT_TRUE(warte("EMPFANGOK\r\n"));
    s->write("ENDSENDDATA\r\n");
    EXPECT_EQ(lesen(dataDir() + "gut.doc"), "12345");
    EXPECT_EQ(datentraeger.schritte(), QStringList({"festgeschrieben gut.doc", "Ordner ."}));
}

// The box of the program's own questions and notices whose text holds `text`, while it is shown.
QMessageBox* offeneBox(const QString& text) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible() && box->text().contains(text))
            return box;
    return nullptr;
}

// A request of the support side that waits for the customer's answer (or, for the backup, for
// the notice to be closed) belongs to its connection: when that drops, the box goes, and nothing
// of it reaches the next connection.
TEST_F(FeindTest, EineRueckfrageGehtMitIhrerVerbindung) {
    setRueckfragen(nullptr); // the program's own boxes
    writeText(programDir() + "config.txt", "DBPath=" + dataDir() + "\r\n");
    writeText(dataDir() + "Kundendb.dbf", "K\r\n");
    const QString wurzel = QFileInfo(dataDir() + "..").canonicalFilePath() + "/";
    ASSERT_NO_FATAL_FAILURE(verbinden());
    const QStringList vorher = alleDateien(wurzel);
    const struct {
        QByteArray anfrage;
        QString box;
        // What the old request's answer would let the next connection do unasked.
        QByteArray danach, antwort;
    } faelle[] = {
        {"SendData? ,a.dbf\r\n", "Support möchte Support-Dateien zusenden.",
         "SENDDATA a.dbf 1 0 1 1 3 abc\r\nEOF a.dbf\r\n", "BREAK\r\n"},
        {"DateienRCV?\r\n", "Support möchte Support-Dateien herunterladen.", "GETFILES ,KundenDb.dbf\r\n",
         "BREAK\r\n"},
        {"MakeBackup!\r\n", "Die Belegwerk führt nun ein Backup durch!", "", ""},
    };
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.anfrage.toStdString());
        s->write(fall.anfrage);
        ASSERT_TRUE(warteBis([&] { return offeneBox(fall.box) != nullptr; }, Geduld));
        const QPointer<QMessageBox> box = offeneBox(fall.box);
        // The support side ends the connection.
        s->write("Disconnect\r\n");
        ASSERT_TRUE(warteBis(
            [&] { return client->verbindung()->phase() == ClientVerbindung::Phase::Getrennt; }, Geduld));
        s->abort();
        EXPECT_TRUE(warteBis([&] { return !box || !box->isVisible(); }, 2000)) << "die Frage steht noch";
        // Where it is still there, the person says "Ja" (or closes the notice).
        if (box && box->isVisible()) {
            QAbstractButton* ja = box->button(QMessageBox::Yes);
            (ja ? ja : box->button(QMessageBox::Ok))->click();
        }
        QCoreApplication::processEvents();
        EXPECT_FALSE(client->sicherung());

        ASSERT_NO_FATAL_FAILURE(anmelden());
        if (!fall.danach.isEmpty()) {
            empfangen.clear();
            s->write(fall.danach);
            ASSERT_TRUE(warte(fall.antwort));
            EXPECT_FALSE(empfangen.contains("SENDDATA")) << empfangen.toStdString();
            EXPECT_FALSE(empfangen.contains("EMPFANGOK")) << empfangen.toStdString();
        }
        EXPECT_EQ(alleDateien(wurzel), vorher);
    }
}

// The characters no Windows file name holds; each one in a received name is refused on both sides.
const QString WindowsVerboten = QStringLiteral(":*?\"<>|");

TEST_F(FeindTest, NamenDieWindowsNichtKenntWerdenAbgelehnt) {
    ASSERT_NO_FATAL_FAILURE(verbinden());
    const QStringList vorher = alleDateien(dataDir());
    const QStringList programmVorher = alleDateien(programDir());
    for (const QChar c : WindowsVerboten) {
        const QByteArray name = QByteArray("a") + c.toLatin1() + "b";
        for (const QByteArray& fall : {"SENDDATA " + name + ".dbf 1 0 1 1 3 abc\r\nEOF " + name + ".dbf\r\n",
                                       "SENDDATA " + name + ".doc 1 0 5 1 5 1\r\n"}) {
            SCOPED_TRACE(fall.toStdString());
            ASSERT_NO_FATAL_FAILURE(zustimmen());
            s->write(fall);
            ASSERT_TRUE(warte("BREAK\r\n"));
            EXPECT_FALSE(empfangen.contains("OK"));
            EXPECT_FALSE(client->transfer()->aktiv());
        }
    }
    EXPECT_EQ(alleDateien(dataDir()), vorher);
    EXPECT_EQ(alleDateien(programDir()), programmVorher);
}

// A customer that sends names the support side must never store: the support window over
// 127.0.0.1 with a peer that speaks the protocol by hand.
TEST_F(TransferTest, SupportSeiteLehntNamenAbDieWindowsNichtKennt) {
    const QString supportOrdner = sonst.path() + "/Support/";
    QDir().mkpath(supportOrdner);
    auto& server = forms::get<Support_Server>();
    server.Show();
    server.Command2->click();
    server.Command3->click();
    ASSERT_TRUE(server.betrieb()->lauscht());
    QTcpSocket kunde;
    QByteArray empfangen;
    QObject::connect(&kunde, &QTcpSocket::readyRead, [&] { empfangen += kunde.readAll(); });
    auto warte = [&](const QByteArray& text) {
        return warteBis([&] { return empfangen.contains(text); }, Geduld);
    };
    kunde.connectToHost(QStringLiteral("127.0.0.1"), server.betrieb()->port());
    ASSERT_TRUE(warte("SUPPPORTKEY?\r\n"));
    const QByteArray key = server.SupportKey.toLatin1();
    kunde.write("SUPPORTKEY " + key + "\r\n");
    ASSERT_TRUE(warte("IDENT?\r\n"));
    kunde.write("IDENT 'Kasse','127.0.0.1',' 1.0.0','" + key + "\r\n");
    ASSERT_TRUE(warteBis([&] { return server.TabStrip->count() == 2; }, Geduld));
    server.Listview1->setCurrentItem(server.Listview1->topLevelItem(0));
    server.Listview1_Click();

    for (const QChar c : WindowsVerboten) {
        const QByteArray name = QByteArray("a") + c.toLatin1() + "b";
        // Text lines after the support side's request ...
        {
            SCOPED_TRACE("SENDDATA " + name.toStdString());
            empfangen.clear();
            dialogs().expectFolder(supportOrdner);
            server.Command4_Click();
            auto& d = forms::get<Support_Dateiendialog>();
            d.Checks["KDCheck"]->setChecked(true);
            d.OKButton->click();
            ASSERT_TRUE(warte("DateienRCV?\r\n"));
            kunde.write("DateiRCVTrue\r\n");
            ASSERT_TRUE(warte("GETFILES "));
            empfangen.clear();
            kunde.write("SENDDATA " + name + ".dbf 1 0 1 1 3 abc\r\nEOF " + name + ".dbf\r\n");
            ASSERT_TRUE(warte("BREAK\r\n"));
            EXPECT_FALSE(empfangen.contains("OK"));
        }
        // ... and a file the customer offers on its own.
        {
            SCOPED_TRACE("SENDDATEI " + name.toStdString());
            empfangen.clear();
            antworten->ja = {true};
            dialogs().expectFolder(supportOrdner);
            kunde.write("SendDateien? ," + name + ".doc\r\n");
            ASSERT_TRUE(warte("SendDateienTrue\r\n"));
            empfangen.clear();
            kunde.write("SENDDATEI " + name + ".doc 1 0 5 1 5 1\r\n");
            ASSERT_TRUE(warte("BREAK\r\n"));
            EXPECT_FALSE(empfangen.contains("OK"));
        }
        EXPECT_FALSE(server.transfer(server.TabStrip->tabData(1).toInt())->aktiv());
    }
    EXPECT_TRUE(QFileInfo(supportOrdner + server.SupportKey).isDir());
    EXPECT_EQ(alleDateien(supportOrdner), QStringList());
}

} // namespace

// A table the support side sends into the data folder is put in place only under the folder's
// write lock: while another workstation writes, it is refused and the stored table stays.
class EmpfangSperreTest : public testsupport::BelegwerkTest {};

TEST_F(EmpfangSperreTest, EinEmpfangenerTabellenstandWartetAufDieSchreibsperre) {
    const QString pfad = dataDir() + "Kundendb.dbf";
    ASSERT_TRUE(schreiben(pfad, "'00100','alt'\r\n"));
    for (const bool gesperrt : {true, false}) {
        SCOPED_TRACE(gesperrt ? "locked" : "free");
        QByteArrayList gesendet;
        QStringList protokoll;
        Anschluss a;
        a.senden = [&](const QByteArray& b) { gesendet << b; };
        a.verbunden = [] { return true; };
        Dateitransfer t(a);
        QObject::connect(&t, &Dateitransfer::protokoll, [&](const QString& e) { protokoll << e; });
        t.zielordner = [this](const QString&) { return std::optional<QString>(dataDir()); };
        t.datenordner = [this] { return dataDir(); };
        t.empfangErlauben(true);
        std::optional<testsupport::FremdeSperre> sperre;
        if (gesperrt)
            sperre.emplace(dataDir());
        t.kopfzeile(textzeile("Kundendb.dbf", 1, 1, 1, 1, 14, "'00100','neu'").trimmed());
        t.eofZeile("EOF Kundendb.dbf");
        if (gesperrt) {
            EXPECT_EQ(lesen(pfad), "'00100','alt'\r\n");
            EXPECT_FALSE(QFile::exists(pfad + ".bak"));
            EXPECT_TRUE(protokoll.join("|").contains("KASSE-2")) << protokoll.join("|").toStdString();
            EXPECT_TRUE(gesendet.join().contains("BREAK"));
        } else {
            EXPECT_EQ(lesen(pfad), "'00100','neu'\r\n");
            EXPECT_EQ(lesen(pfad + ".bak"), "'00100','alt'\r\n");
        }
    }
}
