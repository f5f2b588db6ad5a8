// The administration window: what it shows when it opens, the template help and editing, the
// number changes, the reorganisation, a full backup and its restore through the window, and how
// the control centre opens and unloads it.
#include "admin/datenbankpflege.h"
#include "admin/sicherung.h"
#include "admin/ui/adminform.h"
#include "admin/vorlagenhilfe.h"
#include "app/ui/startform.h"
#include "belege/speichern/saving_fixture.h"
#include "belege/speichern/speicherlauf.h"
#include "common/belegwerk_ctrl.h"
#include "common/fensterschritte.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "common/ui/fortschritt.h"
#include "gruppen/ui/gruppenaktion.h"
#include "offeneposten/ui/obsuche.h"
#include "offeneposten/ui/zahlungseingang.h"
#include "platform/datentraeger.h"
#include "platform/widgets/warteanzeige.h"
#include "support/beispieldaten.h"
#include "support/fixture.h"
#include "support/fortschritt_klick.h"
#include "support/fremdesperre.h"
#include "support/recording_datentraeger.h"
#include "support/recording_shell.h"
#include "support/recording_word.h"
#include "support/seriendruck.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>

namespace B = Belegwerk_Ctrl;
using platform::MsgResult;

// Readable failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

class Admin : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        B::resetAll();
        writeDefaultConfig();
        B::ConfigLesen();
    }
    void TearDown() override {
        BelegwerkTest::TearDown();
        B::resetAll();
    }
    AdminForm& fenster() {
        auto& f = forms::get<AdminForm>();
        f.Show();
        return f;
    }
    QString zeile(AdminForm& f, int n) { return f.TXT[size_t(n - 1)]->text(); }
    void bytes(const QString& path, const QByteArray& b) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(b);
    }
};

// The number change beside the save-and-print run that gives the numbers.
class NummerZurueck : public testsupport::SavingTest {
protected:
    void TearDown() override {
        forms::unload<AdminForm>();
        SavingTest::TearDown();
    }
};

TEST_F(Admin, OpeningShowsFolderListHelpAndNextNumbers) {
    bytes(dataDir() + "Rechnungendb.dbf", "'short','0150/2007','01.01.2007 ','','x\r\n");
    bytes(dataDir() + "Angebotedb.dbf", "'short','0042/2008','Temp','12.03.2008','Muster\r\n");
    auto& f = fenster();
    EXPECT_EQ(f.windowTitle(), "Belegwerk - Administation");
    EXPECT_EQ(f.Label3->text(), B::DBPath);
    ASSERT_EQ(f.ComboVorlagen->count(), 22);
    EXPECT_EQ(f.ComboVorlagen->currentIndex(), 0);
    EXPECT_EQ(f.ComboVorlagen->itemText(1), "Angebot");
    EXPECT_TRUE(f.Beschreibung->text().startsWith("Das Auftragsbestätigungsformular"));
    EXPECT_EQ(zeile(f, 1), "[KDNr]");
    EXPECT_EQ(zeile(f, 20), "[Datum]");
    EXPECT_EQ(zeile(f, 21), "");
    EXPECT_EQ(f.RGdbNr->text(), "0151/2007"); // the stored year, not today's
    EXPECT_EQ(f.ABdbNr->text(), "0043/2008");
    EXPECT_EQ(f.LFdbNr->text(), admin::kKeineNummer);
    for (QLineEdit* e : {f.Text1.data(), f.Text2.data(), f.Text3.data()}) {
        EXPECT_EQ(e->text(), "/2026");
        EXPECT_EQ(e->maxLength(), 9);
    }

    // With the uniform documents the short list is built at the next opening.
    f.Unload();
    B::Einheitsbelege = true;
    auto& g = fenster();
    ASSERT_EQ(g.ComboVorlagen->count(), 10);
    EXPECT_EQ(g.ComboVorlagen->itemText(1), "Belegvorlage");
}

TEST_F(Admin, HelpReplacesEveryLineOfTheEntryBefore) {
    auto& f = fenster();
    f.ComboVorlagen->setCurrentText("Rechnung_long3");
    EXPECT_EQ(zeile(f, 2), "[Rechnungsnummer]");
    EXPECT_EQ(zeile(f, 26), "[Übertrag] - Übertrag der vorherigen Seite");
    EXPECT_EQ(zeile(f, 27), "[LieferscheinNr] -> Lieferschein-Nr: xxxx/xxxx (sofern vorhanden)");
    f.ComboVorlagen->setCurrentText("Briefvorlage");
    EXPECT_EQ(zeile(f, 1), "[KDName]");
    for (int n = 9; n <= 28; ++n)
        EXPECT_EQ(zeile(f, n), "") << n;
    EXPECT_TRUE(f.Beschreibung->text().contains("'Suchmaske'ausgewählt"));

    // The setting at the moment of the choice decides; a position it does not hold changes nothing.
    B::Einheitsbelege = true;
    f.ComboVorlagen->setCurrentIndex(1);
    EXPECT_EQ(zeile(f, 2), "[Belegnummer]");
    f.ComboVorlagen->setCurrentIndex(12);
    EXPECT_EQ(zeile(f, 2), "[Belegnummer]");
}

TEST(Vorlagenhilfe, PageVariantsDifferWhereTheyShould) {
    const auto rg = admin::vorlagenhilfe("Rechnung");
    const auto rg1 = admin::vorlagenhilfe("Rechnung_long1");
    const auto ab = admin::vorlagenhilfe("Angebot");
    const auto bv3 = admin::vorlagenhilfe("Belegvorlage_long3");
    const auto bv = admin::vorlagenhilfe("Belegvorlage");
    const auto m1 = admin::vorlagenhilfe("Mahnung1");
    const auto m3 = admin::vorlagenhilfe("Mahnung3");
    ASSERT_TRUE(rg && rg1 && ab && bv3 && bv && m1 && m3);
    EXPECT_EQ(rg->zeilen[27], "");
    EXPECT_EQ(rg1->zeilen[26], rg->zeilen[26]);
    EXPECT_EQ(rg1->zeilen[27], "[Seitenangabe] - Seite x von y");
    for (int i : {17, 18, 19, 23, 24, 25})
        EXPECT_EQ(rg1->zeilen[size_t(i)], "") << i;
    EXPECT_EQ(ab->zeilen[26], "");
    EXPECT_EQ(bv3->zeilen[19], "[Betrag] - Betrag");
    EXPECT_EQ(bv->zeilen[19], "[Betrag] - Rechnungsbetrag");
    EXPECT_EQ(m1->zeilen, m3->zeilen);
    EXPECT_NE(m1->beschreibung, m3->beschreibung);
    EXPECT_EQ(m1->zeilen[7], "[Datum] - aktuell");
    EXPECT_EQ(m1->zeilen[16], "[Mahngebühr] ");
    EXPECT_TRUE(m1->zeilen.end() != std::find(m1->zeilen.begin(), m1->zeilen.end(), QString("[Nachname]")));
    EXPECT_EQ(admin::vorlagenhilfe("Leistungsnachweis")->zeilen,
              admin::vorlagenhilfe("Auftragsbestätigung")->zeilen);
    EXPECT_TRUE(rg->beschreibung.contains("Rechnungs nuraus einer Seite"));
    EXPECT_LE(admin::vorlagenhilfe("Leistungsnachweis")->beschreibung.size(), 200);
    // Every entry of both lists has its help and its file.
    for (bool einheit : {false, true}) {
        const QStringList& e = admin::vorlagenEintraege(einheit);
        for (int i = 0; i < e.size(); ++i) {
            EXPECT_TRUE(admin::vorlagenhilfe(i, einheit)) << e[i].toStdString();
            EXPECT_TRUE(admin::vorlagendatei(i, einheit).endsWith(".dot"));
        }
        EXPECT_FALSE(admin::vorlagenhilfe(int(e.size()), einheit));
        EXPECT_TRUE(admin::vorlagendatei(int(e.size()), einheit).isEmpty());
    }
}

// The template itself goes to the office program ("-o": edit it, not a new document made from it).
TEST_F(Admin, EditingOpensTheChosenTemplateOfTheDataFolder) {
    bytes(dataDir() + "Angebotsvorlage.dot", "PK");
    bytes(dataDir() + "belegvorlage.DOT", "PK");
    bytes(dataDir() + "Auftragsbestätigungvorlage.dot", "PK");
    auto& shell = testsupport::recordingShell();
    shell.setProgram("soffice", "/usr/bin/soffice");
    auto& f = fenster();
    f.Command1->click();
    f.ComboVorlagen->setCurrentIndex(1);
    f.Command1->click();
    B::Einheitsbelege = true; // read at the click
    f.Command1->click();
    ASSERT_EQ(shell.started().size(), 3u);
    const QString erwartet[] = {dataDir() + "Auftragsbestätigungvorlage.dot",
                                dataDir() + "Angebotsvorlage.dot", dataDir() + "belegvorlage.DOT"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(shell.started()[i].program, "/usr/bin/soffice");
        EXPECT_EQ(shell.started()[i].args.mid(shell.started()[i].args.size() - 2),
                  (QStringList{"-o", erwartet[i]}));
    }

    f.ComboVorlagen->setCurrentIndex(9); // Briefvorlage.dot is missing
    dialogs().expectMsgBox("Konnte gewünschte Datei nicht aufrufen!");
    f.Command1->click();
    // Without the office program the notice says what to install.
    f.ComboVorlagen->setCurrentIndex(1);
    shell.setProgram("soffice", "");
    dialogs().expectMsgBox(
        "Konnte gewünschte Datei nicht aufrufen!\n" + dataDir() +
        "belegvorlage.DOT\n\nDas Textverarbeitungsprogramm LibreOffice (soffice) ist nicht "
        "installiert");
    f.Command1->click();
    EXPECT_TRUE(dialogs().boxTexts().last().endsWith("(Paket libreoffice-writer)."));
    EXPECT_EQ(shell.started().size(), 3u);
    EXPECT_TRUE(shell.opened().isEmpty());
}

TEST_F(Admin, NumberChangeThroughTheWindow) {
    const QByteArray alt = "'1','0150/2007'\r\n";
    bytes(dataDir() + "Rechnungendb.dbf", alt);
    auto& f = fenster();
    f.Text1->setText("150/2008");
    dialogs().expectMsgBox("Rechnungsnummer weist falsches Format auf!!\nBsp: 0150/2007");
    f.Command3_Click();
    EXPECT_EQ(readBytes(dataDir() + "Rechnungendb.dbf"), alt);

    f.Text1->setText("0150/2008");
    dialogs().expectMsgBox("Sind Sie sicher, dass Sie die Rechnungendatenbank updaten wollen?",
                           MsgResult::No);
    f.Command3_Click();
    EXPECT_EQ(f.Text1->text(), "0150/2008");
    EXPECT_EQ(readBytes(dataDir() + "Rechnungendb.dbf"), alt);

    dialogs().expectMsgBox("Rechnungendatenbank updaten", MsgResult::Yes);
    dialogs().expectMsgBox("Rechnungsdatenbank wurde geändert!");
    f.Command3_Click();
    EXPECT_EQ(readBytes(dataDir() + "Rechnungendb.dbf"),
              "'short','0149/2008','15.06.2026 ','','Datenbank Nummernupdate - Belegwerk-System\r\n" + alt);
    EXPECT_EQ(f.RGdbNr->text(), "0150/2008");
    EXPECT_EQ(f.Text1->text(), "/2026");

    // No success text when the table cannot be written.
    QDir().mkpath(dataDir() + "Lieferscheinedb.dbf");
    f.Text3->setText("0007/2026");
    dialogs().expectMsgBox("Lieferscheindatenbank updaten", MsgResult::Yes);
    dialogs().expectMsgBox("Lieferscheinedb.dbf");
    f.Command2_Click();
    EXPECT_EQ(f.Text3->text(), "0007/2026");
}

// A next number set too high by mistake is set back: "99999" typed into the box keeps nine
// characters and says so, the question names the number stored, an invoice takes it; then a
// lower number no invoice holds is taken and the next invoice gets it. A stored number is refused
// before the question, the table, the shown number and the typed text staying as they were.
TEST_F(NummerZurueck, SetTooHighThenBackDownWithInvoicesBetween) {
    fuellen(belege::Belegtyp::Rechnung,
            {"'short','4100/2026','02.01.2026 ','','Datenbank Nummernupdate - Belegwerk-System",
             "'1','4101/2026','alt"});
    auto& f = forms::get<AdminForm>();
    f.Show();
    ASSERT_EQ(f.Text1->text(), "/2026");
    f.Text1->setFocus();
    f.Text1->setCursorPosition(0);
    dialogs().expectMsgBox(
        "Die Rechnungsnummer hat neun Zeichen: vier Ziffern, „/“ und das Jahr (Bsp: "
        "0150/2007).\nWeitere Zeichen werden nicht übernommen. Im Feld steht „9999/2026“.");
    QTest::keyClicks(f.Text1, "99999");
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(f.Text1->text(), "9999/2026");
    dialogs().expectMsgBox("Sind Sie sicher, dass Sie die Rechnungendatenbank updaten wollen?\n"
                           "Nächste Rechnungsnummer: 9999/2026",
                           MsgResult::Yes);
    dialogs().expectMsgBox("Rechnungsdatenbank wurde geändert!");
    f.Command3->click();
    EXPECT_EQ(f.RGdbNr->text(), "9999/2026");

    const auto rechnungSpeichern = [&] {
        belege::Editorstand e = stand(0);
        e.LFRGNr = "2";
        drucker();
        EXPECT_EQ(belege::BelegSpeichernDrucken(e), belege::Laufende::Nachbuchen)
            << e.status.join(" | ").toStdString();
        return e.ABRGNR;
    };
    EXPECT_EQ(rechnungSpeichern(), "9999/2026");

    // Back down to a number no invoice holds.
    f.Text1->clear();
    QTest::keyClicks(f.Text1, "4102/2026");
    dialogs().expectMsgBox("Nächste Rechnungsnummer: 4102/2026", MsgResult::Yes);
    dialogs().expectMsgBox("Rechnungsdatenbank wurde geändert!");
    f.Command3->click();
    EXPECT_EQ(f.RGdbNr->text(), "4102/2026");
    EXPECT_EQ(rechnungSpeichern(), "4102/2026");
    EXPECT_EQ(rechnungSpeichern(), "4103/2026");

    // Numbers that invoices hold are refused, above and below the counter.
    for (const QString nummer : {"9999/2026", "4101/2026"}) {
        SCOPED_TRACE(nummer.toStdString());
        const QByteArray vorher = readBytes(tabelle(belege::Belegtyp::Rechnung));
        f.Text1->clear();
        QTest::keyClicks(f.Text1, nummer);
        dialogs().clear();
        dialogs().expectMsgBox(
            "Die Rechnungsnummer " + nummer +
            " ist bereits vergeben!\nDie höchste gespeicherte Rechnungsnummer ist 9999/2026.");
        f.Command3->click();
        EXPECT_EQ(dialogs().boxes().size(), 1u);
        EXPECT_EQ(readBytes(tabelle(belege::Belegtyp::Rechnung)), vorher);
        EXPECT_EQ(f.RGdbNr->text(), "4102/2026");
        EXPECT_EQ(f.Text1->text(), nummer);
    }
}

// Drafts of the year hold EF0050 to EF0054, the invoice counter having been set back below them:
// "update" refuses a next invoice number a draft holds as it refuses a stored one, the notice
// naming the number and the draft, counter and shown number unchanged; a free number is taken.
// Offer drafts hold offer numbers; a delivery note's own number names no draft.
TEST_F(Admin, NumberChangeRefusesANumberADraftOfTheKindHolds) {
    const QByteArray rechnungen =
        "'short','0049/2026','02.01.2026 ','','Datenbank Nummernupdate - Belegwerk-System\r\n";
    bytes(dataDir() + "Rechnungendb.dbf", rechnungen);
    const QByteArray angebote = "'17','0029/2026','01.06.2026'\r\n";
    bytes(dataDir() + "Angebotedb.dbf", angebote);
    const QStringList index{"EF0050/2026=vom 23.10.2026 Richter OHG, 10115 Berlin",
                            "EF0051/2026=vom 23.10.2026 Maier KG, 80331 München",
                            "EF0052/2026=vom 24.10.2026 Huber AG, 94032 Passau",
                            "AB0030/2026=vom 01.06.2026 Maier KG, 80331 München",
                            "EF0053/2026=vom 25.10.2026 Bäckerei Sonne, 12345 Sonnenhausen",
                            "EF0054/2026=vom 26.10.2026 Stefan Wolf, 80331 München"};
    writeLines(dataDir() + "Entwurfdb.dbf", index);
    auto& f = fenster();
    ASSERT_EQ(f.RGdbNr->text(), "0050/2026");

    const auto tippen = [](QLineEdit* box, const QString& nummer) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, nummer);
        ASSERT_EQ(box->text(), nummer);
    };
    const auto ablehnung = [](const QString& art, const QString& nummer, const QString& eintrag,
                              const QString& hoechste) {
        return "Die " + art + " " + nummer + " ist bereits vergeben!\nDer Entwurf " + eintrag +
               " trägt sie.\nDie höchste " + art + " eines Entwurfs ist " + hoechste +
               ".\nBitte geben Sie eine Nummer an, die noch nicht vergeben ist. Es wurde nichts geändert.";
    };
    for (const char* nummer : {"0050/2026", "0054/2026"}) {
        SCOPED_TRACE(nummer);
        tippen(f.Text1, nummer);
        dialogs().clear();
        dialogs().expectMsgBox(QString("Die Rechnungsnummer ") + nummer + " ist bereits vergeben!");
        f.Command3->click(); // "update"
        ASSERT_EQ(dialogs().boxes().size(), 1u);
        const int i = QString(nummer) == "0050/2026" ? 0 : 5;
        EXPECT_EQ(dialogs().boxes().front().text,
                  ablehnung("Rechnungsnummer", nummer, QString(index[i]).replace('=', ' '), "0054/2026"));
        EXPECT_EQ(readBytes(dataDir() + "Rechnungendb.dbf"), rechnungen);
        EXPECT_EQ(f.RGdbNr->text(), "0050/2026");
        EXPECT_EQ(f.Text1->text(), nummer);
    }

    // A number above the drafts is taken, and the next invoice gets it.
    tippen(f.Text1, "0055/2026");
    dialogs().clear();
    dialogs().expectMsgBox("Nächste Rechnungsnummer: 0055/2026", MsgResult::Yes);
    dialogs().expectMsgBox("Rechnungsdatenbank wurde geändert!");
    f.Command3->click();
    EXPECT_EQ(f.RGdbNr->text(), "0055/2026");
    EXPECT_TRUE(readBytes(dataDir() + "Rechnungendb.dbf").startsWith("'short','0054/2026','15.06.2026 ','"));

    // The offer draft AB0030 holds its number without a reservation; the delivery notes' counter
    // may stand where the invoice drafts' numbers are.
    tippen(f.Text2, "0030/2026");
    dialogs().clear();
    dialogs().expectMsgBox("Die Angebotsnummer 0030/2026 ist bereits vergeben!");
    f.Command4->click();
    EXPECT_EQ(dialogs().boxes().front().text,
              ablehnung("Angebotsnummer", "0030/2026", QString(index[3]).replace('=', ' '), "0030/2026"));
    EXPECT_EQ(readBytes(dataDir() + "Angebotedb.dbf"), angebote);

    tippen(f.Text3, "0050/2026");
    dialogs().clear();
    dialogs().expectMsgBox("Nächste Lieferscheinnummer: 0050/2026", MsgResult::Yes);
    dialogs().expectMsgBox("Lieferscheindatenbank wurde geändert!");
    f.Command2->click();
    EXPECT_EQ(f.LFdbNr->text(), "0050/2026");
}

// Each kind's box takes only a whole number in the documents' form: typed text that is none is
// refused with the kind's format notice before the question, the box keeps it, the table stays.
// "05000/2026" is cut to "05000/202" by the box's nine characters, which says so.
TEST_F(Admin, EveryKindsBoxRefusesANumberThatIsNotInTheDocumentsForm) {
    const QByteArray alt = "'1','0150/2026','x\r\n";
    for (const char* tabelle : {"Lieferscheinedb.dbf", "Rechnungendb.dbf", "Angebotedb.dbf"})
        bytes(dataDir() + tabelle, alt);
    auto& f = fenster();
    struct Art {
        QLineEdit* box;
        QPushButton* knopf;
        const char* tabelle;
        QString meldung;
    };
    const Art arten[] = {
        {f.Text3, f.Command2, "Lieferscheinedb.dbf", "Lieferscheinnummer weist falsches Format auf!!"},
        {f.Text1, f.Command3, "Rechnungendb.dbf", "Rechnungsnummer weist falsches Format auf!!"},
        {f.Text2, f.Command4, "Angebotedb.dbf", "Angebotsnummer weist falsches Format auf!!"},
    };
    for (const Art& a : arten)
        for (const QString eingabe : {"05000/2026", "0500-2026", "0500/20a6", "0500//202"}) {
            SCOPED_TRACE(std::string(a.tabelle) + " " + eingabe.toStdString());
            a.box->setFocus();
            a.box->selectAll();
            if (eingabe.size() > 9)
                dialogs().expectMsgBox("Weitere Zeichen werden nicht übernommen. Im Feld steht „" +
                                       eingabe.left(9) + "“.");
            QTest::keyClicks(a.box, eingabe);
            dialogs().clear();
            const QString getippt = a.box->text();
            dialogs().expectMsgBox(a.meldung + "\nBsp: 0150/2007");
            a.knopf->click(); // "update"
            EXPECT_EQ(dialogs().boxes().size(), 1u);
            EXPECT_EQ(readBytes(dataDir() + a.tabelle), alt);
            EXPECT_EQ(a.box->text(), getippt);
            dialogs().clear();
        }
}

TEST_F(Admin, ReorganisationTouchesTheSevenTablesOnly) {
    bytes(dataDir() + "Kundendb.dbf", "'00001','A'\r\n\r\n'00002','B'\r\n");
    bytes(dataDir() + "Gutschriftendb.dbf", "'1'\r\n\r\n");
    auto& f = fenster();
    dialogs().expectMsgBox("Datenbank reorganisieren wollen", MsgResult::No);
    f.Command6_Click();
    EXPECT_FALSE(QFileInfo::exists(dataDir() + "Artikeldb.dbf"));

    QDir().mkpath(dataDir() + "Lieferantendb.dbf");
    dialogs().expectMsgBox("kein Zugriff auf die Datenbanken erfolgt!", MsgResult::Yes);
    dialogs().expectMsgBox("Diese Datenbanken wurden nicht reorganisiert:\nDie Datei Lieferantendb.dbf");
    f.Command6_Click();
    EXPECT_EQ(readBytes(dataDir() + "Kundendb.dbf"), "'00001','A'\r\n'00002','B'\r\n");
    EXPECT_EQ(readBytes(dataDir() + "Gutschriftendb.dbf"), "'1'\r\n\r\n");
    EXPECT_TRUE(QFileInfo(dataDir() + "Artikeldb.dbf").isFile());
    EXPECT_TRUE(QFileInfo(dataDir() + "LagerArtikeldb.dbf").isFile());
    EXPECT_EQ(f.ProgressBar_KD->value(), f.ProgressBar_KD->maximum());

    dialogs().expectMsgBox("reorganisieren wollen", MsgResult::Yes);
    dialogs().expectMsgBox("Lieferantendb.dbf");
    f.Command6_Click();
}

TEST_F(Admin, FullBackupAndRestoreThroughTheWindow) {
    bytes(dataDir() + "Kundendb.dbf", "'00001','Muster'\r\n");
    bytes(dataDir() + "Briefvorlage.dot", "PK");
    const QString ziel = QDir::cleanPath(dataDir() + "../Sicherung") + "/";
    QDir().mkpath(ziel);
    auto& f = fenster();
    dialogs().expectMsgBox("Wählen Sie nun ein Backup-Verzeichnis. In diesem Verzeichnis werden");
    dialogs().expectFolder(ziel);
    dialogs().expectMsgBox("Sollen die Backup-Daten nun kopiert werden?\n\nZielpfad: " + ziel,
                           MsgResult::Yes);
    dialogs().expectMsgBox("Backup erfolgreich!");
    f.Command11_Click();
    const QString b = ziel + "15.06.2026_10.00.00/";
    ASSERT_TRUE(QFileInfo::exists(b + "Backupdata.txt"));
    EXPECT_TRUE(forms::isLoaded<Fortschritt2>());
    EXPECT_FALSE(forms::isVisible<Fortschritt2>());
    EXPECT_EQ(forms::get<Fortschritt2>().ProgressBar2->value(), 3);

    bytes(dataDir() + "Kundendb.dbf", "kaputt");
    dialogs().expectMsgBox(
        "Wählen Sie nun ein Backup-Verzeichnis um eine Datensicherung zurückzuspielen.\n"
        "In diesem Verzeichnis muss sich eine Datei mit dem Namen 'Backupdata.txt' befinden!");
    dialogs().expectFolder(b);
    dialogs().expectMsgBox("ACHTUNG: Bisherige Daten werden komplett überschrieben!!!", MsgResult::Yes);
    dialogs().expectMsgBox("Datenrücksicherung erfolgreich!");
    f.Command13_Click();
    EXPECT_EQ(readBytes(dataDir() + "Kundendb.dbf"), "'00001','Muster'\r\n");

    // A folder without Backupdata.txt changes nothing.
    dialogs().expectMsgBox("Wählen Sie nun ein Backup-Verzeichnis um");
    dialogs().expectFolder(ziel);
    dialogs().expectMsgBox(
        "Backupdata.txt nicht gefunden oder fehlerhaft. Rückspielen der Daten wurde abgebrochen!");
    f.Command13_Click();

    // Cancelling the folder choice ends the command silently.
    dialogs().expectMsgBox("Wählen Sie nun ein Backup-Verzeichnis. In diesem");
    dialogs().expectFolder(QString());
    f.Command11_Click();
}

// Every file under `ordner` with the md5 of its bytes.
std::map<QString, QByteArray> pruefsummen(const QString& ordner) {
    std::map<QString, QByteArray> out;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        out[f.fileName()] = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5);
    }
    return out;
}

// A full backup of another installation restored here: that installation stays as it is, the
// settings keep this installation's folders, and the tables come into this data folder.
TEST_F(Admin, ARestoreOfAnotherInstallationsBackupWritesOnlyThisInstallation) {
    const QString erste = QDir::cleanPath(dataDir() + "../Erste") + "/";
    const QString ersteDaten = erste + "Daten/";
    QDir().mkpath(ersteDaten);
    QDir().mkpath(erste + "Rechnungen");
    bytes(erste + "config.txt",
          "MWSTSatz=19\r\nRGPath=" + erste.toUtf8() + "Rechnungen/\r\nABPath=" + erste.toUtf8() +
              "Angebote/\r\nDBPath=" + ersteDaten.toUtf8() + "\r\nFirmenAbsender=Erste GmbH\r\n");
    bytes(ersteDaten + "Kundendb.dbf", "'00001','Kunde der Sicherung'\r\n");
    bytes(ersteDaten + "Briefvorlage.dot", "PK erste");
    bytes(erste + "Rechnungen/RG0001-2026_A.doc", "Seite");
    const QString ziel = QDir::cleanPath(dataDir() + "../Sicherung") + "/";
    QDir().mkpath(ziel);
    const admin::Kopierergebnis sicherung =
        admin::vollsicherung({erste, ersteDaten}, ziel, QDateTime(QDate(2026, 6, 1), QTime(8, 0)));
    ASSERT_TRUE(sicherung.ok());
    // The first installation works on after its backup.
    bytes(ersteDaten + "Kundendb.dbf", "'00001','Kunde heute'\r\n'00002','Neu'\r\n");
    const auto ersteVorher = pruefsummen(erste);

    bytes(dataDir() + "Kundendb.dbf", "'00009','Kunde der Testinstallation'\r\n");
    auto& f = fenster();
    dialogs().expectMsgBox("Wählen Sie nun ein Backup-Verzeichnis um eine Datensicherung zurückzuspielen.");
    dialogs().expectFolder(sicherung.sicherungsordner + "/");
    dialogs().expectMsgBox("ACHTUNG: Bisherige Daten werden komplett überschrieben!!!", MsgResult::Yes);
    dialogs().expectMsgBox("Datenrücksicherung erfolgreich!\n\nVorlagen und Datenbanken wurden in den "
                           "Datenbanken-Pfad " +
                           dataDir() + " zurückgespielt.\nDie Datensicherung stammt aus der Installation " +
                           QDir::cleanPath(erste) + ":");
    f.Command13->click();
    EXPECT_EQ(dialogs().pending(), 0);

    EXPECT_EQ(pruefsummen(erste), ersteVorher);
    const QString base = QDir::cleanPath(dataDir() + "..");
    EXPECT_EQ(readText(programDir() + "config.txt"),
              "MWSTSatz=19\r\nRGPath=" + base + "/Rechnungen/\r\nABPath=" + base +
                  "/Angebote/\r\nDBPath=" + dataDir() + "\r\nFirmenAbsender=Erste GmbH\r\n");
    EXPECT_EQ(B::DBPath, dataDir());
    EXPECT_EQ(B::FirmenAbsender, "Erste GmbH");
    EXPECT_EQ(readBytes(dataDir() + "Kundendb.dbf"), "'00001','Kunde der Sicherung'\r\n");
    EXPECT_EQ(readBytes(dataDir() + "Briefvorlage.dot"), "PK erste");
}

// While a mail merge makes its letters from the letter template: a restore, which would put back
// the templates and the customer table the merge reads, and editing that template are refused
// with the reason; another template opens for editing meanwhile.
TEST_F(Admin, DuringAMergeOnlyWhatWouldChangeWhatItReadsIsRefused) {
    bytes(dataDir() + "Briefvorlage.dot", "PK");
    bytes(dataDir() + "Angebotsvorlage.dot", "PK");
    auto& shell = testsupport::recordingShell();
    auto& f = fenster();
    testsupport::waehrendEinesSerienbriefs(
        [&] {
            dialogs().expectMsgBox("Die Datensicherung kann nicht zurückgespielt werden, solange der "
                                   "Seriendruck läuft: Das Rückspielen ersetzt die Vorlagen und die "
                                   "Kundendatenbank, aus denen er seine Serienbriefe erstellt.");
            f.Command13->click();
            f.ComboVorlagen->setCurrentText("Briefvorlage");
            dialogs().expectMsgBox("kann nicht bearbeitet werden, solange der Seriendruck läuft: Er erstellt "
                                   "seine Serienbriefe aus dieser Vorlage");
            f.Command1->click();
            EXPECT_TRUE(shell.started().empty());
            f.ComboVorlagen->setCurrentText("Angebot");
            f.Command1->click();
            ASSERT_EQ(shell.started().size(), 1u);
            EXPECT_EQ(shell.started()[0].args.last(), dataDir() + "Angebotsvorlage.dot");
            EXPECT_EQ(dialogs().pending(), 0);
        },
        dataDir() + "Briefvorlage.dot");
    EXPECT_TRUE(dialogs().boxTexts().last().contains(dataDir() + "Briefvorlage.dot"));

    // After the run both are open again.
    f.ComboVorlagen->setCurrentText("Briefvorlage");
    f.Command1->click();
    EXPECT_EQ(shell.started().size(), 2u);
    dialogs().expectMsgBox("Wählen Sie nun ein Backup-Verzeichnis um eine Datensicherung zurückzuspielen.");
    dialogs().expectFolder("");
    f.Command13->click();
    EXPECT_EQ(dialogs().pending(), 0);
}

// "Ausführen" of the group window pressed while a restore runs starts no merge and says why; the
// restore goes on.
TEST_F(Admin, NoMailMergeStartsWhileARestoreRuns) {
    bytes(dataDir() + "Kundendb.dbf", "'00001','Kunde der Sicherung'\r\n'00002','Zweiter Kunde'\r\n");
    const QString ziel = QDir::cleanPath(dataDir() + "../Sicherung") + "/";
    QDir().mkpath(ziel);
    const admin::Kopierergebnis sicherung =
        admin::vollsicherung({programDir(), dataDir()}, ziel, QDateTime(QDate(2026, 6, 1), QTime(8, 0)));
    ASSERT_TRUE(sicherung.ok());
    auto& g = testsupport::seriendruckBereit();
    auto& f = fenster();
    dialogs().expectMsgBox("Wählen Sie nun ein Backup-Verzeichnis um eine Datensicherung zurückzuspielen.");
    dialogs().expectFolder(sicherung.sicherungsordner + "/");
    dialogs().expectMsgBox("ACHTUNG: Bisherige Daten werden komplett überschrieben!!!", MsgResult::Yes, [&] {
        dialogs().expectMsgBox("Der Seriendruck kann nicht gestartet werden, solange eine Datensicherung "
                               "zurückgespielt wird: Das Rückspielen ersetzt die Vorlagen und die "
                               "Kundendatenbank, aus denen er seine Serienbriefe erstellt.");
        QTest::mouseClick(g.Command5, Qt::LeftButton);
        dialogs().expectMsgBox("Datenrücksicherung erfolgreich!");
    });
    f.Command13->click();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_TRUE(testsupport::laufWord().ops().isEmpty());
}

// A full backup that does not finish, cancelled by the person or failing, says so in the window
// that ran it and leaves nothing of itself in the chosen folder.
TEST_F(Admin, AnUnfinishedFullBackupIsToldAndLeavesNoFolder) {
    bytes(dataDir() + "Kundendb.dbf", "'00001','Muster'\r\n");
    bytes(dataDir() + "Briefvorlage.dot", "PK");
    const QString ziel = QDir::cleanPath(dataDir() + "../Sicherung") + "/";
    QDir().mkpath(ziel);
    const QString b = ziel + "15.06.2026_10.00.00";
    const QString entfernt = "Die unvollständige Datensicherung wurde entfernt.";
    auto& f = fenster();
    for (const bool abbruch : {true, false}) {
        SCOPED_TRACE(abbruch ? "abgebrochen" : "fehlgeschlagen");
        std::optional<testsupport::DatentraegerAufzeichnung> datentraeger;
        if (!abbruch) {
            datentraeger.emplace(ziel);
            (*datentraeger)->ordnerFehlerBei(2); // the templates' folder
        }
        dialogs().expectMsgBox("Wählen Sie nun ein Backup-Verzeichnis. In diesem Verzeichnis werden");
        dialogs().expectFolder(ziel);
        dialogs().expectMsgBox("Sollen die Backup-Daten nun kopiert werden?", MsgResult::Yes, [abbruch] {
            // "Abbrechen" pressed as soon as the progress window is there.
            if (abbruch)
                QTimer::singleShot(0, [] { forms::get<Fortschritt2>().CancelButton->click(); });
        });
        if (abbruch) {
            dialogs().expectMsgBox("Wollen Sie wirklich abbrechen?", MsgResult::Yes);
            dialogs().expectMsgBox("Backup abgebrochen!\n" + entfernt);
        } else {
            dialogs().expectMsgBox(
                "Es ist ein Fehler beim Kopieren aufgetreten!\nUrsprungsdatei=\nZieldatei=" + b +
                "/Vorlagen\n\n" + entfernt);
        }
        f.Command11->click();
        EXPECT_EQ(dialogs().pending(), 0);
        EXPECT_FALSE(QFileInfo::exists(b));
        EXPECT_TRUE(QDir(ziel).isEmpty());
        EXPECT_FALSE(forms::isVisible<Fortschritt2>());
    }
}

// "Abbrechen" of the progress window is taken at any moment of a backup, also while a save of
// another window waits for the backup's copy of the tables: that wait holds the other windows'
// input back, but not the press, which is asked about once the copy let the data folder go; "Ja"
// ends the run, and the save waited for is stored.
TEST_F(Admin, AbbrechenPressedWhileASaveWaitsForTheBackupsCopyEndsTheRun) {
    bytes(dataDir() + "Kundendb.dbf", "'00001','Muster'\r\n");
    const QString ziel = QDir::cleanPath(dataDir() + "../Sicherung") + "/";
    QDir().mkpath(ziel);
    // The copy of the tables stops at its first file, the lock held, until the test lets it go on.
    struct Schleuse : platform::Datentraeger {
        std::mutex mutex;
        std::condition_variable offenSignal;
        std::atomic<bool> erreicht{false};
        bool offen = false;
        void oeffnen() {
            const std::lock_guard l(mutex);
            offen = true;
            offenSignal.notify_all();
        }
        bool dateiSichern(const QString& pfad) override {
            if (pfad.contains("/Datenbanken/")) {
                erreicht = true;
                std::unique_lock l(mutex);
                offenSignal.wait(l, [this] { return offen; });
            }
            return Datentraeger::dateiSichern(pfad);
        }
    };
    auto eigen = std::make_unique<Schleuse>();
    Schleuse* schleuse = eigen.get();
    platform::setDatentraeger(std::move(eigen));
    platform::setzeWarteanzeigeNachMs(1);
    auto& f = fenster();

    // Once the copy holds the lock, a save begins (from the event loop the backup keeps going).
    bool gespeichert = false;
    QTimer speichern;
    speichern.setInterval(20);
    QObject::connect(&speichern, &QTimer::timeout, [&] {
        if (!schleuse->erreicht || gespeichert)
            return;
        gespeichert = true;
        const auto r =
            common::gesperrt(dataDir(), [&] { bytes(dataDir() + "Kundendb.dbf", "'00002','Neu'\r\n"); });
        EXPECT_TRUE(r) << r.fehler.toStdString();
    });
    // While the save's wait is shown, the person clicks the progress window's "Abbrechen".
    bool geklickt = false, vermerkt = false;
    QTimer klicken;
    klicken.setInterval(20);
    QObject::connect(&klicken, &QTimer::timeout, [&] {
        auto* warten = platform::warteanzeigeFenster();
        if (geklickt || !warten || !warten->isVisible())
            return;
        geklickt = true;
        auto& fortschritt = forms::get<Fortschritt2>();
        QTest::mouseClick(fortschritt.CancelButton, Qt::LeftButton);
        vermerkt = fortschritt.Abbruch;
        schleuse->oeffnen();
    });
    speichern.start();
    klicken.start();

    dialogs().expectMsgBox("Wählen Sie nun ein Backup-Verzeichnis. In diesem Verzeichnis werden");
    dialogs().expectFolder(ziel);
    dialogs().expectMsgBox("Sollen die Backup-Daten nun kopiert werden?", MsgResult::Yes);
    dialogs().expectMsgBox("Wollen Sie wirklich abbrechen?", MsgResult::Yes);
    dialogs().expectMsgBox("Backup abgebrochen!\nDie unvollständige Datensicherung wurde entfernt.");
    f.Command11->click();
    speichern.stop();
    klicken.stop();
    schleuse->oeffnen();
    platform::setzeWarteanzeigeNachMs(0);
    platform::setDatentraeger(nullptr);

    EXPECT_TRUE(geklickt);
    EXPECT_TRUE(vermerkt) << "the press during the save's wait was dropped";
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_TRUE(QDir(ziel).isEmpty());
    EXPECT_FALSE(forms::isVisible<Fortschritt2>());
    EXPECT_EQ(readBytes(dataDir() + "Kundendb.dbf"), "'00002','Neu'\r\n");
}

// The restore waits for the data folder's lock before it puts back anything: "Abbrechen" pressed
// meanwhile is asked about once, and "Ja" ends the restore as cancelled, without a word, nothing
// played back, as soon as the other workstation lets go.
TEST_F(Admin, AbbrechenPressedWhileTheRestoreWaitsForAnotherWorkstationPlaysBackNothing) {
    bytes(dataDir() + "Kundendb.dbf", "'00001','Muster'\r\n");
    const QString ziel = QDir::cleanPath(dataDir() + "../Sicherung") + "/";
    QDir().mkpath(ziel);
    const admin::Kopierergebnis gesichert =
        admin::vollsicherung({programDir(), dataDir()}, ziel, QDateTime(QDate(2026, 6, 1), QTime(9, 0)), {});
    ASSERT_TRUE(gesichert.ok());
    bytes(dataDir() + "Kundendb.dbf", "'00002','Neuer'\r\n");
    const QByteArray config = readBytes(programDir() + "config.txt");
    auto& f = fenster();
    testsupport::FremdeSperre sperre(dataDir());
    common::Schreibsperre::setzeWartezeitMs(60000);
    // Before the program folder's stage, which waits for the data folder.
    testsupport::AbbrechenKlick klick([](Fortschritt2& p) { return p.Aktion->text().isEmpty(); });
    dialogs().expectMsgBox("Wählen Sie nun ein Backup-Verzeichnis um");
    dialogs().expectFolder(gesichert.sicherungsordner + "/");
    dialogs().expectMsgBox("ACHTUNG: Bisherige Daten werden komplett überschrieben!!!", MsgResult::Yes);
    dialogs().expectMsgBox("Wollen Sie wirklich abbrechen?", MsgResult::Yes, [&] {
        QFile::remove(dataDir() + common::kSchreibsperreDatei); // the other workstation is done
    });
    f.Command13->click();
    EXPECT_TRUE(klick.geklickt());
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_FALSE(forms::isVisible<Fortschritt2>());
    EXPECT_EQ(readBytes(dataDir() + "Kundendb.dbf"), "'00002','Neuer'\r\n");
    EXPECT_EQ(readBytes(programDir() + "config.txt"), config);
}

// A backup made before the last invoices, played back, "Abbrechen" pressed as soon as the progress
// window shows: "Ja" leaves the program and the data folder as they were, byte for byte, without
// a word of success; "Nein" plays the backup back.
TEST_F(Admin, AbbrechenConfirmedAsSoonAsTheRestoreShowsLeavesEverythingAsItWas) {
    bytes(dataDir() + "Rechnungendb.dbf", "'short','0150/2026','01.06.2026 ','','x\r\n");
    bytes(dataDir() + "Briefvorlage.dot", "PK gesichert");
    const QString ziel = QDir::cleanPath(dataDir() + "../Sicherung") + "/";
    QDir().mkpath(ziel);
    const admin::Kopierergebnis sicherung =
        admin::vollsicherung({programDir(), dataDir()}, ziel, QDateTime(QDate(2026, 6, 1), QTime(9, 0)), {});
    ASSERT_TRUE(sicherung.ok());
    auto& f = fenster();
    for (const MsgResult antwort : {MsgResult::Yes, MsgResult::No}) {
        SCOPED_TRACE(antwort == MsgResult::Yes ? "Ja" : "Nein");
        // Since the backup: two invoices, their first due posting, a template and the settings.
        bytes(dataDir() + "Rechnungendb.dbf", "'short','0150/2026','01.06.2026 ','','x\r\n"
                                              "'short','0151/2026','14.06.2026 ','','y\r\n"
                                              "'short','0152/2026','15.06.2026 ','','z\r\n");
        bytes(dataDir() + "faelligeBuchungendb.dbf", "'k1','15.06.2026'\r\n");
        bytes(dataDir() + "Briefvorlage.dot", "PK geändert");
        bytes(programDir() + "config.txt", readBytes(programDir() + "config.txt") + "Firma=Neu\r\n");
        auto programmVorher = pruefsummen(programDir());
        auto datenVorher = pruefsummen(dataDir());
        datenVorher.erase(dataDir() + common::kSchreibsperreDatei);

        dialogs().expectMsgBox("Wählen Sie nun ein Backup-Verzeichnis um");
        dialogs().expectFolder(sicherung.sicherungsordner + "/");
        dialogs().expectMsgBox(
            "ACHTUNG: Bisherige Daten werden komplett überschrieben!!!", MsgResult::Yes,
            [] { QTimer::singleShot(0, [] { forms::get<Fortschritt2>().CancelButton->click(); }); });
        dialogs().expectMsgBox("Wollen Sie wirklich abbrechen?", antwort);
        if (antwort == MsgResult::No)
            dialogs().expectMsgBox("Datenrücksicherung erfolgreich!");
        const size_t vorher = dialogs().boxes().size();
        f.Command13->click();
        EXPECT_EQ(dialogs().pending(), 0);
        EXPECT_FALSE(forms::isVisible<Fortschritt2>());
        ASSERT_EQ(dialogs().boxes().size(), vorher + (antwort == MsgResult::Yes ? 3 : 4));
        for (size_t i = vorher; i < dialogs().boxes().size(); ++i)
            EXPECT_FALSE(dialogs().boxes()[i].text.contains("nicht mehr abgebrochen"))
                << dialogs().boxes()[i].text.toStdString();
        auto datenNachher = pruefsummen(dataDir());
        datenNachher.erase(dataDir() + common::kSchreibsperreDatei);
        if (antwort == MsgResult::Yes) {
            EXPECT_EQ(pruefsummen(programDir()), programmVorher);
            EXPECT_EQ(datenNachher, datenVorher);
        } else {
            EXPECT_EQ(readBytes(dataDir() + "Rechnungendb.dbf"),
                      "'short','0150/2026','01.06.2026 ','','x\r\n");
            EXPECT_FALSE(QFileInfo::exists(dataDir() + "faelligeBuchungendb.dbf"));
            EXPECT_EQ(readBytes(dataDir() + "Briefvorlage.dot"), "PK gesichert");
            EXPECT_FALSE(readBytes(programDir() + "config.txt").contains("Firma=Neu"));
        }
    }
}

// "Abbrechen" pressed once the restore's last step has begun (here while the settings played back
// are read again) is asked about no more: the closing notice says that the restore was complete
// by then, and everything is played back.
TEST_F(Admin, AbbrechenPressedAfterTheRestoresLastStepIsToldTheRestoreIsDone) {
    bytes(dataDir() + "Rechnungendb.dbf", "'short','0150/2026','01.06.2026 ','','x\r\n");
    const QString ziel = QDir::cleanPath(dataDir() + "../Sicherung") + "/";
    QDir().mkpath(ziel);
    const admin::Kopierergebnis sicherung =
        admin::vollsicherung({programDir(), dataDir()}, ziel, QDateTime(QDate(2026, 6, 1), QTime(9, 0)), {});
    ASSERT_TRUE(sicherung.ok());
    bytes(dataDir() + "Rechnungendb.dbf", "'short','0151/2026','14.06.2026 ','','y\r\n");
    auto& f = fenster();
    auto& schritte = common::fensterschritte();
    const auto konfigbefund = schritte.konfigbefundZeigen;
    bool geklickt = false;
    schritte.konfigbefundZeigen = [&](const Belegwerk_Ctrl::Konfigbefund&, QWidget*) {
        EXPECT_EQ(readBytes(dataDir() + "Rechnungendb.dbf"), "'short','0150/2026','01.06.2026 ','','x\r\n");
        if (forms::isVisible<Fortschritt2>()) {
            forms::get<Fortschritt2>().CancelButton->click();
            geklickt = true;
        }
    };
    dialogs().expectMsgBox("Wählen Sie nun ein Backup-Verzeichnis um");
    dialogs().expectFolder(sicherung.sicherungsordner + "/");
    dialogs().expectMsgBox("ACHTUNG: Bisherige Daten werden komplett überschrieben!!!", MsgResult::Yes);
    dialogs().expectMsgBox("Datenrücksicherung erfolgreich!");
    f.Command13->click();
    schritte.konfigbefundZeigen = konfigbefund;
    EXPECT_TRUE(geklickt);
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(dialogs().letzteBox().text,
              "Datenrücksicherung erfolgreich!\n\nVorlagen und Datenbanken wurden in den Datenbanken-Pfad " +
                  dataDir() +
                  " zurückgespielt.\n\nDas Rückspielen war bereits abgeschlossen, als „Abbrechen“ gedrückt "
                  "wurde, und kann "
                  "nicht mehr abgebrochen werden.");
    for (const auto& box : dialogs().boxes())
        EXPECT_FALSE(box.text.contains("Wollen Sie wirklich abbrechen?"));
    EXPECT_FALSE(forms::isVisible<Fortschritt2>());
    EXPECT_EQ(readBytes(dataDir() + "Rechnungendb.dbf"), "'short','0150/2026','01.06.2026 ','','x\r\n");
}

TEST_F(Admin, SingleFolderBackupAsksWithBothFoldersAndRefusesTheDataFolder) {
    bytes(dataDir() + "Kundendb.dbf", "'00001'\r\n");
    const QString ziel = QDir::cleanPath(dataDir() + "../Kopie") + "/";
    QDir().mkpath(ziel);
    auto& f = fenster();
    dialogs().expectFolder(ziel);
    dialogs().expectMsgBox("Sollen die Datenbanken nun kopiert werden?\n\nQuelle: " + B::DBPath +
                               "\n\nZielpfad: " + ziel,
                           MsgResult::Yes);
    dialogs().expectMsgBox("Kopiervorgang abgeschlossen!");
    f.Command10_Click();
    EXPECT_EQ(readBytes(ziel + "Kundendb.dbf"), "'00001'\r\n");
    EXPECT_FALSE(f.Sicherung->isVisible());

    dialogs().expectFolder(dataDir());
    dialogs().expectMsgBox("Vorlagen nun kopiert", MsgResult::Yes);
    dialogs().expectMsgBox("nicht in den Datenbanken-Pfad selbst");
    f.Command12_Click();
}

TEST_F(Admin, ControlCentreOpensTheWindowAndUnloadsItAtTheEnd) {
    StartForm::runStartupOnLoad = false;
    auto& hub = forms::get<StartForm>();
    hub.Show();
    hub.Administration_Click();
    ASSERT_TRUE(forms::isVisible<AdminForm>());
    hub.Administration_Click(); // still the one window
    EXPECT_TRUE(forms::isVisible<AdminForm>());
    hub.Unload();
    EXPECT_FALSE(forms::isLoaded<AdminForm>());
}

} // namespace

// A backup played back while other windows show the data folder: each window that holds typed
// work asks first, and "Abbrechen" there stops the restore with every window as it was. Played
// back, no window shows what the restore replaced: the open-documents list and the payment window
// are closed, the control centre counts the restored tables, and this window reads the restored
// next numbers.
TEST_F(Admin, ARestoreLeavesNoWindowShowingTheDataItReplaced) {
    bytes(dataDir() + "Rechnungendb.dbf", "'short','0150/2007','01.01.2007 ','','x\r\n");
    beispiel::tabelleSchreiben(dataDir(), {beispiel::offenerBeleg("AB", "0002/2026", "14.06.2026")});
    const QString offenGesichert = readText(dataDir() + tabellen::OffeneBelege);
    const QString ziel = QDir::cleanPath(dataDir() + "../Sicherung") + "/";
    QDir().mkpath(ziel);
    const admin::Kopierergebnis sicherung =
        admin::vollsicherung({programDir(), dataDir()}, ziel, QDateTime(QDate(2026, 6, 1), QTime(8, 0)));
    ASSERT_TRUE(sicherung.ok());
    // Worked on after the backup: an invoice more, two open documents, one of them overdue.
    bytes(dataDir() + "Rechnungendb.dbf", "'short','0160/2007','01.01.2007 ','','x\r\n");
    beispiel::tabelleSchreiben(dataDir(), {beispiel::offenerBeleg("RG", "0160/2007", "01.01.2026"),
                                           beispiel::offenerBeleg("AB", "0002/2026", "14.06.2026")});
    const QString offenVorher = readText(dataDir() + tabellen::OffeneBelege);

    StartForm::runStartupOnLoad = false;
    auto& h = forms::get<StartForm>();
    h.ensureLoaded();
    h.OffeneBelegePruefen();
    ASSERT_EQ(h.Command21->text(), "2 offene Belege");
    ASSERT_FALSE(h.Label23->isHidden());
    auto& f = fenster();
    ASSERT_EQ(f.RGdbNr->text(), "0161/2007");
    auto& liste = forms::get<OBsuche>();
    liste.Show();
    ASSERT_EQ(liste.Suchergebnis->topLevelItemCount(), 2);
    auto& zahlung = forms::get<Zahlungseingang>();
    zahlung.RechnungZeigen(belege::OBDatensatz::fromLine(offenVorher.split("\r\n").front()));
    zahlung.G[0]->setText("50");
    ASSERT_TRUE(zahlung.bearbeitet);

    const QString frage = "Beleg wurde geändert. Ohne speichern beenden?";
    const auto zurueckspielen = [&](MsgResult antwort) {
        dialogs().expectMsgBox(
            "Wählen Sie nun ein Backup-Verzeichnis um eine Datensicherung zurückzuspielen.");
        dialogs().expectFolder(sicherung.sicherungsordner + "/");
        dialogs().expectMsgBox("ACHTUNG: Bisherige Daten werden komplett überschrieben!!!", MsgResult::Yes);
        dialogs().expectMsgBox(frage, antwort);
        if (antwort != MsgResult::Cancel)
            dialogs().expectMsgBox("Datenrücksicherung erfolgreich!");
        else // the window kept: said, with why and what to do
            dialogs().expectMsgBox(
                "Die Datensicherung wurde nicht zurückgespielt: Das Fenster „Zahlungseingänge“ "
                "enthält noch nicht gespeicherte Eingaben");
        f.Command13->click();
        EXPECT_EQ(dialogs().pending(), 0);
    };

    zurueckspielen(MsgResult::Cancel);
    EXPECT_EQ(readText(dataDir() + tabellen::OffeneBelege), offenVorher);
    EXPECT_TRUE(zahlung.isVisible());
    EXPECT_EQ(zahlung.G[0]->text(), "50");
    EXPECT_TRUE(liste.isVisible());

    zurueckspielen(MsgResult::Yes); // the typed payment dropped
    EXPECT_EQ(readText(dataDir() + tabellen::OffeneBelege), offenGesichert);
    EXPECT_FALSE(forms::isLoaded<Zahlungseingang>());
    EXPECT_FALSE(forms::isLoaded<OBsuche>());
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.RGdbNr->text(), "0151/2007");
    EXPECT_EQ(h.Command21->text(), "1 offene Belege");
    EXPECT_TRUE(h.Label23->isHidden());
}

// The window brought to the front again from the control centre's menu reads the next numbers
// stored meanwhile.
TEST_F(Admin, BroughtBackFromTheMenuItShowsTheNextNumbersStoredMeanwhile) {
    bytes(dataDir() + "Rechnungendb.dbf", "'short','4109/2026','01.01.2026 ','','x\r\n");
    StartForm::runStartupOnLoad = false;
    auto& h = forms::get<StartForm>();
    h.ensureLoaded();
    h.Administration->trigger();
    auto& f = forms::get<AdminForm>();
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.RGdbNr->text(), "4110/2026");
    f.Text1->setText("0001/2027"); // typed, not yet taken
    bytes(dataDir() + "Rechnungendb.dbf", "'short','4110/2026','15.06.2026 ','','x\r\n");
    h.Administration->trigger();
    EXPECT_EQ(f.RGdbNr->text(), "4111/2026");
    EXPECT_EQ(f.Text1->text(), "0001/2027");
}
