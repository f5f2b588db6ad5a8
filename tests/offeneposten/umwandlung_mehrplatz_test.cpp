// Open documents taken into an invoice by two workstations on one data folder: the first to save
// stores and posts its invoice; the second is refused with the document that took them, stores
// nothing and keeps what it holds. Also a source changed or removed meanwhile where no document
// took it.
#include "artikel/lagerartikel.h"
#include "belege/buchen/belegnachbuchen.h"
#include "belege/offenebelege.h"
#include "belege/speichern/belegdatensatz.h"
#include "belege/speichern/saving_fixture.h"
#include "belege/speichern/speicherlauf.h"
#include "common/records.h"
#include "common/tabellen.h"
#include "offeneposten/umwandlung.h"
#include "platform/clock.h"
#include "support/beispieldaten.h"
#include "support/mehrplatz.h"

#include <QDir>
#include <QFile>
#include <map>

using namespace belege;
namespace bsp = beispiel;
using testsupport::mehrplatzWert;

namespace {

// The way on a refusal names where a source is taken for good.
const QString kNeuerBelegWeg =
    "So kann er nicht mehr gespeichert werden. Geben Sie Ihre Zeilen in einem neuen Beleg ein: mit „Neuer "
    "Kunde“ hier im Editor, oder mit „Neuer Beleg“ im KontrollCenter, nachdem Sie diesen Beleg mit „Beenden“ "
    "geschlossen haben.";

class UmwandlungMehrplatz : public testsupport::SavingTest {
protected:
    void SetUp() override {
        SavingTest::SetUp();
        if (testsupport::mehrplatzNummer() >= 0)
            return; // a child works on the parent's folder
        const QString ordner = Belegwerk_Ctrl::DBPath;
        fuellen(Belegtyp::Rechnung, {nummernsatz("0500/2026")});
        bsp::tabelleSchreiben(ordner, Belegtyp::Lieferschein,
                              {quelle(bsp::lieferschein(), Belegtyp::Lieferschein)});
        bsp::tabelleSchreiben(ordner, Belegtyp::Angebot, {quelle(bsp::angebot(), Belegtyp::Angebot)});
        bsp::tabelleSchreiben(ordner, {bsp::offenerBeleg("LS", "0042/2026", "01.06.2026"),
                                       bsp::offenerBeleg("AB", "0150/2026", "01.06.2026")});
        artikel::LagerArtikel kabel = bsp::kabelLager();
        kabel.Lagerbestand = "12";
        artikel::LagerArtikel weiche = bsp::kabelLager();
        weiche.LagerNr = "#01002";
        weiche.Lagerbestand = "5";
        bsp::tabelleSchreiben(ordner, {kabel, weiche});
    }
    static Belegdatensatz quelle(Beleg b, Belegtyp typ) {
        b.Datum = "01.06.2026";
        return bsp::belegdatensatz(b, typ);
    }

public:
    // The editor state of the invoice made from the open documents `kennungen` as "LS => RG",
    // "AB => RG" or "Sammelrechnung" hand it to the editor, its print choice "nur Rechnung".
    static Editorstand nehmen(const QStringList& kennungen) {
        offeneposten::Rechnungsvorgaben v;
        v.heute = platform::clock().today();
        v.mwstSatz = Belegwerk_Ctrl::MWSTSatz;
        v.mwstSatz2 = Belegwerk_Ctrl::MWSTSatz2;
        v.zahlungsweise = "Zahlbar sofort";
        offeneposten::Umwandlung u =
            kennungen.size() == 1 ? offeneposten::belegUmwandeln(Belegwerk_Ctrl::DBPath, kennungen[0], v)
                                  : offeneposten::sammelrechnung(Belegwerk_Ctrl::DBPath, kennungen, v);
        EXPECT_TRUE(u.gefunden);
        const auto fehlt = offeneposten::nichtMehrOffen(
            u, common::Table::read(Belegwerk_Ctrl::DBPath, tabellen::OffeneBelege).lines());
        EXPECT_FALSE(fehlt) << fehlt->toStdString();
        Editorstand e(u.beleg);
        e.Zeilen.resize(17);
        e.art = u.sammelrechnung || u.ausLieferschein ? kRechnung : kLieferscheinRechnung;
        e.artText = e.art == kRechnung ? "Rechnung" : "Lieferschein / Rechnung";
        e.LFRGNr = druckwahl::NurRechnung;
        e.Label28 = "19%";
        e.Label29 = "7%";
        if (u.sammelrechnung) {
            e.Gesamt = "120,00";
            e.MWST = "22,80";
            e.MWST2 = "0,00";
            e.Betrag = "142,80";
        }
        e.OBkill = u.OBkill;
        e.OBAngebotsartikel = u.OBAngebotsartikel;
        e.ausgangsbelege = u.ausgangsbelege;
        return e;
    }

    // The stored line of an invoice `nummer` that names the delivery note 0042/2026.
    static QString rechnungMitLieferschein(const QString& nummer) {
        Beleg b = bsp::lieferschein();
        b.Datum = "01.03.2026";
        b.LieferscheinNr = "0042/2026";
        Belegdatensatz s = bsp::belegdatensatz(b, Belegtyp::Rechnung);
        s.ABRGNR = nummer;
        return belegdatensatzSchreiben(s, Belegtyp::Rechnung).zeile;
    }

    QStringList rechnungsnummern() {
        QStringList out;
        for (const QString& z : zeilen(Belegtyp::Rechnung))
            if (!z.isEmpty() && !istNummernsatz(z))
                out << GetField(z, 2);
        return out;
    }
    QStringList offeneKennungen() {
        QStringList out;
        const common::Table t = common::Table::read(Belegwerk_Ctrl::DBPath, tabellen::OffeneBelege);
        for (const QString& z : t.lines())
            if (!z.isEmpty())
                out << OBDatensatz::fromLine(z).belegkennung();
        return out;
    }
    QMap<QString, QString> bestand() {
        QMap<QString, QString> out;
        const common::Table t = common::Table::read(Belegwerk_Ctrl::DBPath, tabellen::LagerArtikel);
        for (const QString& z : t.lines())
            if (!z.isEmpty()) {
                const auto l = artikel::LagerArtikel::fromLine(z);
                out[l.LagerNr] = l.Lagerbestand;
            }
        return out;
    }
    QString erledigt() { return readText(Belegwerk_Ctrl::DBPath + tabellen::ErledigteBelege); }
    QStringList faellig() {
        QStringList out;
        const common::Table t = common::Table::read(Belegwerk_Ctrl::DBPath, tabellen::FaelligeBuchungen);
        for (const QString& z : t.lines())
            if (!z.isEmpty())
                out << z;
        return out;
    }

    // The tables `namen` of the data folder as they are now, to put back byte for byte.
    std::map<QString, QByteArray> festhalten(const QStringList& namen) {
        std::map<QString, QByteArray> out;
        for (const QString& t : namen)
            out[t] = readBytes(Belegwerk_Ctrl::DBPath + t);
        return out;
    }
    static void zuruecklegen(const std::map<QString, QByteArray>& tabellen) {
        for (const auto& [t, bytes] : tabellen) {
            QFile f(Belegwerk_Ctrl::DBPath + t);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        }
    }

    // "Speichern + Drucken" of the invoice taken from LS0042/2026 beside AB0150/2026: stored as
    // 0501/2026 and posted, the delivery note out of the open documents and on the done list.
    void gespeichertUndGebucht(Editorstand& e) {
        drucker();
        ASSERT_EQ(BelegSpeichernDrucken(e), Laufende::Nachbuchen) << e.status.join(" | ").toStdString();
        Buchungsbeleg b = *e.buchung;
        ASSERT_TRUE(BelegNachbuchen(Belegwerk_Ctrl::DBPath, b, {}));
        EXPECT_EQ(dialogs().pending(), 0);
        EXPECT_EQ(rechnungsnummern(), QStringList{"0501/2026"});
        EXPECT_EQ(offeneKennungen(), (QStringList{"RG0501/2026", "AB0150/2026"}));
        EXPECT_EQ(erledigt(), "'LS0042/2026',");
    }

    // The second workstation's "Speichern + Drucken": refused with `grund`, nothing stored, the
    // invoice still as it was taken; the notice names the way on for the rows typed, and `erneut`
    // after it where the sources can be taken again as they stand.
    void abgelehnt(Editorstand& e, const QString& grund, const QString& erneut = {}) {
        const Editorstand vorher = e;
        drucker();
        dialogs().expectMsgBox(grund);
        EXPECT_EQ(BelegSpeichernDrucken(e), Laufende::Abgebrochen);
        EXPECT_EQ(dialogs().pending(), 0);
        ASSERT_FALSE(dialogs().boxes().empty());
        EXPECT_EQ(dialogs().boxes().back().text, grund +
                                                     "\nEs wurde nichts gespeichert und nichts gedruckt. Der "
                                                     "Beleg bleibt im Editor, wie er ist. " +
                                                     kNeuerBelegWeg + (erneut.isEmpty() ? "" : " " + erneut));
        EXPECT_FALSE(e.buchung);
        EXPECT_EQ(e.status.value(e.status.size() - 1), "Nichts gespeichert und nichts gedruckt!");
        EXPECT_EQ(static_cast<const Beleg&>(e), static_cast<const Beleg&>(vorher));
        EXPECT_EQ(e.OBkill, vorher.OBkill);
        EXPECT_EQ(e.ausgangsbelege.size(), vorher.ausgangsbelege.size());
    }
};

void markeSetzen(const QString& name) {
    QFile f(mehrplatzWert("BW_MARKEN") + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

} // namespace

// A child, the first workstation: takes BW_KENNUNGEN (comma-separated) into an invoice, saves and
// prints it; with BW_MARKEN it says so and waits for its turn before the posting (the pages
// printing), then posts.
TEST_F(UmwandlungMehrplatz, DISABLED_NimmtSpeichertUndBucht) {
    Belegwerk_Ctrl::DBPath = mehrplatzWert("BW_ORDNER");
    Editorstand e = nehmen(mehrplatzWert("BW_KENNUNGEN").split(','));
    drucker();
    ASSERT_EQ(BelegSpeichernDrucken(e), Laufende::Nachbuchen) << e.status.join(" | ").toStdString();
    ASSERT_TRUE(e.buchung);
    if (!mehrplatzWert("BW_MARKEN").isEmpty()) {
        markeSetzen("gespeichert");
        ASSERT_TRUE(testsupport::warteAufDatei(mehrplatzWert("BW_MARKEN") + "weiter", 60000));
    }
    Buchungsbeleg b = *e.buchung;
    ASSERT_TRUE(BelegNachbuchen(Belegwerk_Ctrl::DBPath, b, {}));
    ASSERT_EQ(dialogs().pending(), 0);
}

// Both workstations take the same documents; the first saves, prints and posts (before the
// second saves, or while the second saves during its print); the second is told which document
// took them. Every table shows the one invoice: its open item, the sources gone from the open
// documents and on the done list once, stock issued once, no posting left due.
TEST_F(UmwandlungMehrplatz, DieZweiteRechnungAusDenselbenBelegenWirdMitDemGrundAbgelehnt) {
    const struct Fall {
        const char* name;
        QStringList kennungen;
        bool waehrendDesDrucks; // the second saves between the first one's save and its posting
        QString grund;
        QString erledigt;
        QString weiche;              // #01002 afterwards (issued by the offer's row)
        QStringList offen;           // the open documents afterwards
        QString nachDerBuchung = {}; // the reason once the first is posted, where another
    } faelle[] = {
        {"Lieferschein",
         {"LS0042/2026"},
         false,
         "Lieferschein 0042/2026 wurde inzwischen in Rechnung 0501/2026 übernommen.",
         "'LS0042/2026',",
         "5",
         {"RG0501/2026", "AB0150/2026"}},
        {"Lieferschein im Druck",
         {"LS0042/2026"},
         true,
         "Lieferschein 0042/2026 wurde inzwischen in Rechnung 0501/2026 übernommen.",
         "'LS0042/2026',",
         "5",
         {"RG0501/2026", "AB0150/2026"}},
        // A single offer's invoice names it nowhere once posted: where this workstation never saw
        // its posting due, only the done list tells.
        {"Angebot",
         {"AB0150/2026"},
         false,
         "Angebot 0150/2026 ist inzwischen als erledigt eingetragen.",
         "'AB0150/2026',",
         "4",
         {"RG0501/2026", "LS0042/2026"}},
        {"Angebot im Druck",
         {"AB0150/2026"},
         true,
         "Angebot 0150/2026 wurde inzwischen in Rechnung 0501/2026 übernommen.",
         "'AB0150/2026',",
         "4",
         {"RG0501/2026", "LS0042/2026"},
         // Named still: the refusal while its posting was due told the editor which one took it.
         "Angebot 0150/2026 ist inzwischen als erledigt eingetragen, übernommen in Rechnung 0501/2026."},
        {"Sammelrechnung",
         {"AB0150/2026", "LS0042/2026"},
         false,
         "Angebot 0150/2026 wurde inzwischen in Rechnung 0501/2026 übernommen.\n"
         "Lieferschein 0042/2026 wurde inzwischen in Rechnung 0501/2026 übernommen.",
         "'AB0150/2026','LS0042/2026',",
         "4",
         {"RG0501/2026"}},
        {"Sammelrechnung im Druck",
         {"AB0150/2026", "LS0042/2026"},
         true,
         "Angebot 0150/2026 wurde inzwischen in Rechnung 0501/2026 übernommen.\n"
         "Lieferschein 0042/2026 wurde inzwischen in Rechnung 0501/2026 übernommen.",
         "'AB0150/2026','LS0042/2026',",
         "4",
         {"RG0501/2026"}},
    };
    const QString ordner = Belegwerk_Ctrl::DBPath;
    // Each case starts from the tables as set up.
    const auto anfang = festhalten({tabellen::OffeneBelege, tabellen::Rechnungen, tabellen::LagerArtikel});
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        zuruecklegen(anfang);
        QFile::remove(ordner + tabellen::ErledigteBelege);

        // The second workstation takes them first, as its list shows them open.
        Editorstand zweite = nehmen(fall.kennungen);
        const QHash<QString, QString> umgebung{{"BW_ORDNER", ordner},
                                               {"BW_KENNUNGEN", fall.kennungen.join(',')}};
        if (fall.waehrendDesDrucks) {
            const QString marken = dataDir() + QStringLiteral("marken-%1/").arg(fall.name).replace(' ', '-');
            ASSERT_TRUE(QDir().mkpath(marken));
            auto mitMarken = umgebung;
            mitMarken.insert("BW_MARKEN", marken);
            auto erste = testsupport::mehrplatzImHintergrund(
                "UmwandlungMehrplatz.DISABLED_NimmtSpeichertUndBucht", mitMarken);
            ASSERT_TRUE(testsupport::warteAufDatei(marken + "gespeichert"));
            ASSERT_EQ(faellig().size(), 1);
            abgelehnt(zweite, fall.grund);
            QFile weiter(marken + "weiter");
            ASSERT_TRUE(weiter.open(QIODevice::WriteOnly));
            weiter.close();
            ASSERT_EQ(erste.warten(60000), 0) << erste.prozess->readAll().toStdString();
        } else {
            const auto laeufe = testsupport::mehrplatzStarten(
                "UmwandlungMehrplatz.DISABLED_NimmtSpeichertUndBucht", 1, umgebung);
            ASSERT_EQ(laeufe[0].exitCode, 0) << laeufe[0].ausgabe.toStdString();
            abgelehnt(zweite, fall.grund);
        }

        EXPECT_EQ(rechnungsnummern(), QStringList{"0501/2026"});
        EXPECT_EQ(offeneKennungen(), fall.offen);
        EXPECT_EQ(erledigt(), fall.erledigt);
        EXPECT_EQ(bestand(), (QMap<QString, QString>{{"#01001", "12"}, {"#01002", fall.weiche}}));
        EXPECT_TRUE(faellig().isEmpty());

        // Saved again, it is refused again: nothing typed is lost meanwhile.
        abgelehnt(zweite, fall.nachDerBuchung.isEmpty() ? fall.grund : fall.nachDerBuchung);
        EXPECT_EQ(rechnungsnummern(), QStringList{"0501/2026"});
    }
}

// Another document took a source, it was marked done, or its record is no longer the one taken
// (changed, gone, its number given to another customer's document): the save names each such source
// and stores nothing, also where the delivery note was deleted from the open documents before
// another invoice took it. A source only changed and still open can be taken again as it stands.
// What became of its line in the open documents stops nothing: changed there, the delivery note is
// stored and posted once and listed as done. Untouched, it is stored and posted once, also after a
// print that failed left the invoice stored under its number (its own invoice names the delivery
// note).
TEST_F(UmwandlungMehrplatz, EinGenommenerErledigterOderAndersGespeicherterBelegHaeltDieRechnungAuf) {
    const QString ordner = Belegwerk_Ctrl::DBPath;
    const OBDatensatz ls = bsp::offenerBeleg("LS", "0042/2026", "01.06.2026");
    const OBDatensatz ab = bsp::offenerBeleg("AB", "0150/2026", "01.06.2026");
    OBDatensatz lsAnders = ls;
    lsAnders.Betrag = "120,00";
    Beleg lieferscheinAnders = bsp::lieferschein();
    lieferscheinAnders.Zeilen[0].S = "3";
    Beleg angebotAnders = bsp::angebot();
    angebotAnders.Zeilen[0].E = "90,00";
    Beleg fuerBeta = bsp::lieferschein();
    fuerBeta.KDNr = "00200";
    fuerBeta.KDName = "Beta KG";
    const auto lieferscheinSchreiben = [&](const Beleg& b) {
        bsp::tabelleSchreiben(ordner, Belegtyp::Lieferschein, {quelle(b, Belegtyp::Lieferschein)});
    };
    const QString lsGeaendert =
        "Lieferschein 0042/2026 ist in der Datei Lieferscheinedb.dbf inzwischen anders "
        "gespeichert als beim Übernehmen in diesen Beleg.";
    const QString erneut =
        "Um den jetzt gespeicherten Stand zu übernehmen, schließen Sie diesen Beleg mit „Beenden“ und ";
    const QString zurueckgespielt =
        " (zum Beispiel weil inzwischen eine Datensicherung zurückgespielt wurde).";
    const QStringList lieferschein{"LS0042/2026"};
    const QStringList sammel{"AB0150/2026", "LS0042/2026"};
    const struct Fall {
        const char* name;
        QStringList kennungen;
        std::function<void()> aendern;
        QString grund;       // empty: stored and posted
        QString erneut = {}; // the way to take the sources again as they stand
    } faelle[] = {
        // "Beleg(e) als erledigt markieren": out of the open documents and onto the done list.
        {"erledigt", lieferschein,
         [&] {
             bsp::tabelleSchreiben(ordner, {ab});
             writeText(ordner + tabellen::ErledigteBelege, "'LS0042/2026',");
         },
         "Lieferschein 0042/2026 ist inzwischen als erledigt eingetragen."},
        {"gelöscht und von einer anderen Rechnung übernommen", lieferschein,
         [&] {
             bsp::tabelleSchreiben(ordner, {ab});
             fuellen(Belegtyp::Rechnung, {rechnungMitLieferschein("0501/2026")});
         },
         "Lieferschein 0042/2026 wurde inzwischen in Rechnung 0501/2026 übernommen."},
        {"in den offenen Belegen geändert",
         lieferschein,
         [&] {
             bsp::tabelleSchreiben(ordner, {lsAnders, ab});
         },
         {}},
        // Changed at another workstation from 2 pieces to 3.
        {"Lieferschein geändert", lieferschein, [&] { lieferscheinSchreiben(lieferscheinAnders); },
         lsGeaendert,
         erneut + "wandeln Sie Lieferschein 0042/2026 in den offenen Belegen erneut in eine Rechnung um."},
        {"Lieferschein geändert und aus den offenen Belegen gelöscht", lieferschein,
         [&] {
             lieferscheinSchreiben(lieferscheinAnders);
             bsp::tabelleSchreiben(ordner, {ab});
         },
         lsGeaendert},
        {"Lieferschein fort", lieferschein,
         [&] { fuellen(Belegtyp::Lieferschein, {nummernsatz("0042/2026")}); },
         "Lieferschein 0042/2026 steht nicht mehr in der Datei Lieferscheinedb.dbf" + zurueckgespielt},
        // A backup played back and the number given again to another customer's delivery note.
        {"Nummer an einen Lieferschein von Beta KG", lieferschein, [&] { lieferscheinSchreiben(fuerBeta); },
         "Unter der Nummer von Lieferschein 0042/2026 an Huber AG steht in der Datei Lieferscheinedb.dbf "
         "inzwischen ein Beleg an Beta KG (zum Beispiel weil die Nummer nach einer zurückgespielten "
         "Datensicherung erneut vergeben wurde)."},
        {"Angebot geändert",
         {"AB0150/2026"},
         [&] {
             bsp::tabelleSchreiben(ordner, Belegtyp::Angebot, {quelle(angebotAnders, Belegtyp::Angebot)});
         },
         "Angebot 0150/2026 ist in der Datei Angebotedb.dbf inzwischen anders gespeichert als beim "
         "Übernehmen in "
         "diesen Beleg.",
         erneut + "wandeln Sie Angebot 0150/2026 in den offenen Belegen erneut in eine Rechnung um."},
        {"Sammelrechnung, Lieferschein geändert", sammel, [&] { lieferscheinSchreiben(lieferscheinAnders); },
         lsGeaendert,
         erneut + "fassen Sie Angebot 0150/2026 und Lieferschein 0042/2026 in den offenen Belegen erneut zu "
                  "einer Rechnung zusammen."},
        // Each source that is not as taken is named; the one gone cannot be taken again.
        {"Sammelrechnung, Angebot fort, Lieferschein geändert", sammel,
         [&] {
             fuellen(Belegtyp::Angebot, {nummernsatz("0150/2026")});
             lieferscheinSchreiben(lieferscheinAnders);
         },
         "Angebot 0150/2026 steht nicht mehr in der Datei Angebotedb.dbf" + zurueckgespielt + "\n" +
             lsGeaendert},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        bsp::tabelleSchreiben(ordner, {ls, ab});
        lieferscheinSchreiben(bsp::lieferschein());
        bsp::tabelleSchreiben(ordner, Belegtyp::Angebot, {quelle(bsp::angebot(), Belegtyp::Angebot)});
        fuellen(Belegtyp::Rechnung, {nummernsatz("0500/2026")});
        QFile::remove(ordner + tabellen::ErledigteBelege);
        Editorstand e = nehmen(fall.kennungen);
        fall.aendern();
        const QStringList rechnungenDanach = rechnungsnummern();
        const QStringList offenDanach = offeneKennungen();
        if (!fall.grund.isEmpty()) {
            abgelehnt(e, fall.grund, fall.erneut);
            EXPECT_EQ(rechnungsnummern(), rechnungenDanach);
            EXPECT_EQ(offeneKennungen(), offenDanach);
            EXPECT_TRUE(faellig().isEmpty());
            continue;
        }
        gespeichertUndGebucht(e);
        EXPECT_TRUE(faellig().isEmpty());
    }
    fuellen(Belegtyp::Rechnung, {nummernsatz("0500/2026")});

    bsp::tabelleSchreiben(ordner, {ls, ab});
    bsp::tabelleSchreiben(ordner, Belegtyp::Lieferschein,
                          {quelle(bsp::lieferschein(), Belegtyp::Lieferschein)});
    QFile::remove(ordner + tabellen::ErledigteBelege);
    Editorstand e = nehmen({"LS0042/2026"});
    word().setPrintResult(false);
    drucker();
    dialogs().expectMsgBox("Der Beleg konnte nicht gedruckt werden!");
    EXPECT_EQ(BelegSpeichernDrucken(e), Laufende::Abgebrochen);
    ASSERT_EQ(rechnungsnummern(), QStringList{"0501/2026"});
    EXPECT_EQ(offeneKennungen(), (QStringList{"LS0042/2026", "AB0150/2026"}));
    word().setPrintResult(true);
    gespeichertUndGebucht(e);
}

// A source a person deleted from the open documents ("Beleg(e) löschen", which leaves the done list
// as it is) after it was taken, and that no other document took, does not stop its invoice: stored,
// printed and posted; the posting takes out of the open documents what is still there and lists
// every source as done. Saved again, it is printed under its number and nothing more is stored.
TEST_F(UmwandlungMehrplatz, EinNurAusDenOffenenBelegenGeloeschterBelegHaeltSeineRechnungNichtAuf) {
    const QString ordner = Belegwerk_Ctrl::DBPath;
    const OBDatensatz ls = bsp::offenerBeleg("LS", "0042/2026", "01.06.2026");
    const OBDatensatz ab = bsp::offenerBeleg("AB", "0150/2026", "01.06.2026");
    const struct Fall {
        const char* name;
        QStringList kennungen;
        QList<OBDatensatz> nachDemLoeschen; // the open documents once the person deleted
        QString lieferscheinNr;             // the invoice's delivery note
        QStringList offen;                  // the open documents after the posting
        QString erledigt;
        QString weiche; // #01002 afterwards (issued by the offer's row)
    } faelle[] = {
        {"Lieferschein",
         {"LS0042/2026"},
         {ab},
         "0042/2026",
         {"RG0501/2026", "AB0150/2026"},
         "'LS0042/2026',",
         "5"},
        {"Sammelrechnung, Angebot gelöscht",
         {"AB0150/2026", "LS0042/2026"},
         {ls},
         "",
         {"RG0501/2026"},
         "'AB0150/2026','LS0042/2026',",
         "4"},
        {"Sammelrechnung, beide gelöscht",
         {"AB0150/2026", "LS0042/2026"},
         {},
         "",
         {"RG0501/2026"},
         "'AB0150/2026','LS0042/2026',",
         "4"},
    };
    const auto anfang = festhalten({tabellen::Rechnungen, tabellen::LagerArtikel});
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        zuruecklegen(anfang);
        bsp::tabelleSchreiben(ordner, {ls, ab});
        QFile::remove(ordner + tabellen::ErledigteBelege);
        const int drucke = word().count("PrintDocument");
        Editorstand e = nehmen(fall.kennungen);
        bsp::tabelleSchreiben(ordner, fall.nachDemLoeschen);

        drucker();
        ASSERT_EQ(BelegSpeichernDrucken(e), Laufende::Nachbuchen) << e.status.join(" | ").toStdString();
        EXPECT_EQ(dialogs().pending(), 0);
        EXPECT_EQ(word().count("PrintDocument"), drucke + 1);
        ASSERT_TRUE(e.buchung);
        Buchungsbeleg b = *e.buchung;
        ASSERT_TRUE(BelegNachbuchen(ordner, b, {}));
        EXPECT_EQ(dialogs().pending(), 0);
        EXPECT_EQ(rechnungsnummern(), QStringList{"0501/2026"});
        std::optional<Belegdatensatz> rechnung;
        for (const QString& z : zeilen(Belegtyp::Rechnung))
            if (!rechnung)
                rechnung = belegdatensatzLesen(z, Belegtyp::Rechnung);
        ASSERT_TRUE(rechnung);
        EXPECT_EQ(rechnung->ABRGNR, "0501/2026");
        EXPECT_EQ(rechnung->LieferscheinNr, fall.lieferscheinNr);
        EXPECT_EQ(offeneKennungen(), fall.offen);
        EXPECT_EQ(erledigt(), fall.erledigt);
        EXPECT_EQ(bestand(), (QMap<QString, QString>{{"#01001", "12"}, {"#01002", fall.weiche}}));
        EXPECT_TRUE(faellig().isEmpty());
    }
}

// An invoice stored before the delivery note was taken that carries its number (one of another
// delivery note that ran under the same number) has taken nothing since: the invoice is stored
// and posted. One stored after the taking is the document that took it.
TEST_F(UmwandlungMehrplatz, EineSchonGespeicherteRechnungMitDerLieferscheinnummerNimmtIhnNicht) {
    const QString ordner = Belegwerk_Ctrl::DBPath;
    fuellen(Belegtyp::Rechnung, {rechnungMitLieferschein("0500/2026")});

    Editorstand e = nehmen({"LS0042/2026"});
    fuellen(Belegtyp::Rechnung, {rechnungMitLieferschein("0501/2026"), rechnungMitLieferschein("0500/2026")});
    abgelehnt(e, "Lieferschein 0042/2026 wurde inzwischen in Rechnung 0501/2026 übernommen.");

    fuellen(Belegtyp::Rechnung, {rechnungMitLieferschein("0500/2026")});
    drucker();
    ASSERT_EQ(BelegSpeichernDrucken(e), Laufende::Nachbuchen) << e.status.join(" | ").toStdString();
    Buchungsbeleg b = *e.buchung;
    ASSERT_TRUE(BelegNachbuchen(ordner, b, {}));
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(rechnungsnummern(), (QStringList{"0501/2026", "0500/2026"}));
    EXPECT_EQ(offeneKennungen(), (QStringList{"RG0501/2026", "AB0150/2026"}));
    EXPECT_EQ(erledigt(), "'LS0042/2026',");
}

// A backup made before the delivery note LS0042/2026 (Huber AG) was stored is played back while an
// invoice taken from it is open at another workstation, and the number is given again to Beta KG's
// delivery note: the invoice is refused, first as its delivery note is gone, then as the number is
// another customer's; nothing is stored, taken out or listed as done. Beta KG's delivery note is
// then invoiced and posted as any other.
TEST_F(UmwandlungMehrplatz, EinNachDerRuecksicherungNeuVergebenerLieferscheinIstNichtDerGenommene) {
    const QString ordner = Belegwerk_Ctrl::DBPath;
    const OBDatensatz ab = bsp::offenerBeleg("AB", "0150/2026", "01.06.2026");
    Editorstand huber = nehmen({"LS0042/2026"});

    fuellen(Belegtyp::Lieferschein, {nummernsatz("0041/2026")});
    bsp::tabelleSchreiben(ordner, {ab});
    abgelehnt(huber, "Lieferschein 0042/2026 steht nicht mehr in der Datei Lieferscheinedb.dbf (zum Beispiel "
                     "weil inzwischen eine Datensicherung zurückgespielt wurde).");

    kunden::Kunde betaKG = bsp::huberAG();
    betaKG.KDNr = "00200";
    betaKG.KDName = "Beta KG";
    Beleg beta = bsp::lieferschein();
    beta.KDNr = betaKG.KDNr;
    beta.KDName = betaKG.KDName;
    beta.Zeilen[0].S = "5";
    bsp::tabelleSchreiben(ordner, Belegtyp::Lieferschein, {quelle(beta, Belegtyp::Lieferschein)});
    bsp::tabelleSchreiben(ordner, {bsp::offenerBeleg("LS", "0042/2026", "01.06.2026", betaKG), ab});
    abgelehnt(huber, "Unter der Nummer von Lieferschein 0042/2026 an Huber AG steht in der Datei "
                     "Lieferscheinedb.dbf inzwischen ein Beleg an Beta KG (zum Beispiel weil die Nummer nach "
                     "einer zurückgespielten Datensicherung erneut vergeben wurde).");
    EXPECT_TRUE(rechnungsnummern().isEmpty());
    EXPECT_EQ(offeneKennungen(), (QStringList{"LS0042/2026", "AB0150/2026"}));
    EXPECT_EQ(erledigt(), "");
    EXPECT_TRUE(faellig().isEmpty());

    Editorstand fuerBeta = nehmen({"LS0042/2026"});
    EXPECT_EQ(fuerBeta.KDName, "Beta KG");
    gespeichertUndGebucht(fuerBeta);
    const QStringList rechnungen = zeilen(Belegtyp::Rechnung);
    ASSERT_FALSE(rechnungen.isEmpty());
    const auto rechnung = belegdatensatzLesen(rechnungen.front(), Belegtyp::Rechnung);
    ASSERT_TRUE(rechnung);
    EXPECT_EQ(rechnung->KDName, "Beta KG");
    ASSERT_FALSE(rechnung->Zeilen.empty());
    EXPECT_EQ(rechnung->Zeilen[0].S, "5");
}

// A source taken while another invoice's posting that takes it is still due (the list still shows
// it): once the posting is booked and has listed the source as done, the save is refused naming
// that invoice, also for an offer whose invoice names it nowhere.
TEST_F(UmwandlungMehrplatz, EinVonEinerGebuchtenRechnungErledigterBelegNenntSie) {
    const struct Fall {
        const char* name;
        QStringList kennungen;
        QString erledigt;
    } faelle[] = {
        {"Lieferschein", {"LS0042/2026"}, "'LS0042/2026',"},
        {"Angebot", {"AB0150/2026"}, "'AB0150/2026',"},
        {"Sammelrechnung", {"AB0150/2026", "LS0042/2026"}, "'AB0150/2026','LS0042/2026',"},
    };
    const auto anfang = festhalten({tabellen::OffeneBelege, tabellen::Rechnungen, tabellen::LagerArtikel});
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        zuruecklegen(anfang);
        QFile::remove(Belegwerk_Ctrl::DBPath + tabellen::ErledigteBelege);
        Editorstand erste = nehmen(fall.kennungen);
        drucker();
        ASSERT_EQ(BelegSpeichernDrucken(erste), Laufende::Nachbuchen)
            << erste.status.join(" | ").toStdString();
        ASSERT_TRUE(erste.buchung);
        ASSERT_EQ(faellig().size(), 1);

        Editorstand zweite = nehmen(fall.kennungen);
        QStringList erledigtGenannt;
        for (const QString& k : fall.kennungen)
            erledigtGenannt
                << belegBenennen(k) +
                       " ist inzwischen als erledigt eingetragen, übernommen in Rechnung 0501/2026.";

        Buchungsbeleg b = *erste.buchung;
        ASSERT_TRUE(BelegNachbuchen(Belegwerk_Ctrl::DBPath, b, {}));
        ASSERT_TRUE(faellig().isEmpty());
        EXPECT_EQ(erledigt(), fall.erledigt);
        abgelehnt(zweite, erledigtGenannt.join('\n'));
        EXPECT_EQ(rechnungsnummern(), QStringList{"0501/2026"});
    }
}
