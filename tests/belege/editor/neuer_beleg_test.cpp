// A new document begun while the editor holds a stored one ("Neuer Beleg", the order window's
// "Beleg erstellen", a draft taken up): the stored document gives way, or is asked about, and
// its record stays as it is, whichever kind it is and whichever road took it into the editor.
#include "app/ui/startform.h"
#include "auftraege/ui/auftragserfassung.h"
#include "belege/editor/editor_fixture.h"
#include "belege/editor/entwurf.h"
#include "belege/suche/ui/abrgsuche.h"
#include "belege/suche/ui/abrgvorschau.h"
#include "belege/suche/ui/entwurfdialog.h"
#include "common/tabellen.h"
#include "kunden/ui/kdsuchen.h"
#include "offeneposten/ui/obsuche.h"
#include "platform/textfile.h"
#include "support/beispieldaten.h"
#include "support/listenpruefung.h"

#include <QRadioButton>
#include <QTest>
#include <functional>

namespace bsp = beispiel;
using belege::Belegtyp;
using platform::MsgResult;

namespace {

const QString kVerwerfen = QStringLiteral("Wollen Sie ohne Speichern beenden?");

class NeuerBelegTest : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        druckbereit();
        bsp::tabelleSchreiben(dataDir(), {bsp::maierKG(), bsp::huberAG()});
        // Koch KG's delivery note 0399/2026, open; Huber AG's invoice and offer, Ziegler's credit
        // note; each kept above its table's number record.
        belege::Beleg ls = bsp::lieferschein();
        ls.ABRGNR = "0399/2026";
        ls.KDNr = "00399";
        ls.KDName = "Koch KG";
        voranstellen(Belegtyp::Lieferschein, ls);
        voranstellen(Belegtyp::Rechnung, bsp::rechnung());
        voranstellen(Belegtyp::Angebot, bsp::angebot());
        voranstellen(Belegtyp::Gutschrift, bsp::gutschrift());
        kunden::Kunde koch = bsp::huberAG();
        koch.KDNr = "00399";
        koch.KDName = "Koch KG";
        bsp::tabelleSchreiben(
            dataDir(), QList<belege::OBDatensatz>{bsp::offenerBeleg("LS", "0399/2026", "15.06.2026", koch)});
        // The draft EF0052/2026 of "Entwurf AG".
        writeLines(dataDir() + tabellen::Entwuerfe,
                   {"EF0052/2026=vom 14.06.2026 Entwurf AG, 12345 Irgendwo"});
        belege::Entwurf e;
        e.KDNr = "10002";
        e.KDName = "Entwurf AG";
        e.ABRGNR = "0052/2026";
        e.Datum = "14.06.2026";
        e.art = belege::kLieferscheinRechnung;
        e.Netto = true;
        e.Zeilen.assign(17, {});
        e.Zeilen[0].S = "5";
        e.Zeilen[0].E = "99,00";
        e.Zeilen[0].B = "Beratung";
        ASSERT_TRUE(platform::writeTextFile(dataDir() + "EF0052-2026.tmp", belege::entwurfText(e)));
    }
    void TearDown() override {
        forms::unload<ABRGvorschau>();
        forms::unload<OBsuche>();
        forms::unload<Entwurfdialog>();
        EditorTest::TearDown();
    }

    void voranstellen(Belegtyp typ, const belege::Beleg& b) {
        const QString tabelle = dataDir() + belege::typdaten(typ).tabelle;
        writeLines(tabelle, QStringList{bsp::zeile(bsp::belegdatensatz(b, typ), typ)} +
                                platform::splitCrLf(readText(tabelle)));
    }
    // The lines of a kind's table that name `nummer`.
    QStringList saetze(Belegtyp typ, const QString& nummer) {
        return platform::splitCrLf(readText(dataDir() + belege::typdaten(typ).tabelle)).filter(nummer);
    }

    // The open documents' line of the delivery note 0399/2026.
    QStringList offen0399() {
        return platform::splitCrLf(readText(dataDir() + tabellen::OffeneBelege)).filter("0399/2026");
    }

    // "Belege bearbeiten", the kind, "Suchen" and a click on the document's row.
    static ABRGsuche& suchen(QPointer<QRadioButton> ABRGsuche::*art, const QString& nummer) {
        forms::get<StartForm>().Command9->click();
        auto& s = forms::get<ABRGsuche>();
        (s.*art)->click();
        s.Command1->click();
        const auto treffer = s.Suchergebnis->findItems(nummer, Qt::MatchStartsWith, 0);
        EXPECT_EQ(treffer.size(), 1);
        if (!treffer.isEmpty())
            QTest::mouseClick(s.Suchergebnis->viewport(), Qt::LeftButton, {},
                              testsupport::zeilenmitte(s.Suchergebnis, treffer.first()));
        return s;
    }
};

} // namespace

// Every kind taken up from every road, unchanged (given way without a word) or changed or holding
// what the person would lose (asked, "Ja"), then a new document begun by each window that begins
// one: the editor shows that new document, and its print stores it beside the stored document,
// whose record stays as it was.
TEST_F(NeuerBelegTest, AStoredDocumentGivesWayToEveryNewDocumentAndKeepsItsRecord) {
    auto& hub = forms::get<StartForm>();
    auto& f = forms::get<ABRGForm>();
    const auto bearbeitenGeklickt = [] {
        forms::get<ABRGsuche>().Command2->click(); // "Bearbeiten"
    };

    struct Vorher {
        const char* was;
        Belegtyp typ;
        // Takes the document into the editor and gives its number.
        std::function<QString()> oeffnen;
        bool fragt; // the editor holds what would be lost
    };
    const Vorher vorher[] = {
        {"a delivery note from the search", Belegtyp::Lieferschein,
         [&] {
             suchen(&ABRGsuche::LieferscheinButton, "0399/2026");
             bearbeitenGeklickt();
             EXPECT_EQ(f.ABRGNR->text(), "----/2026");
             EXPECT_EQ(f.LieferscheinNr->text(), "0399/2026");
             return QStringLiteral("0399/2026");
         },
         false},
        {"a delivery note from the search, changed", Belegtyp::Lieferschein,
         [&] {
             suchen(&ABRGsuche::LieferscheinButton, "0399/2026");
             bearbeitenGeklickt();
             f.IhreZeichen->setText("Anruf vom 14.06.");
             return QStringLiteral("0399/2026");
         },
         true},
        {"a delivery note printed, then reworked", Belegtyp::Lieferschein,
         [&] {
             oeffnen();
             f.KDNr->setText("00399");
             f.KDName->setText("Koch KG");
             zeile(f, 0, "3", "4,00", "Dübel");
             druckwahlBeantworten(2); // "nur Lieferschein drucken!"
             f.Command1->click();     // "Speichern + Drucken"
             EXPECT_FALSE(f.KDName->isEnabled()) << "stored and locked";
             f.Command3->click(); // "Beleg nachbearbeiten"
             zeile(f, 0, "4", "4,00", "Dübel");
             return f.LieferscheinNr->text();
         },
         true},
        {"an invoice from the preview", Belegtyp::Rechnung,
         [&] {
             suchen(&ABRGsuche::RechnungenButton, "0150/2026").Command4->click(); // "Vorschau"
             forms::get<ABRGvorschau>().Command3->click();                        // "Beleg bearbeiten"
             return QStringLiteral("0150/2026");
         },
         false},
        {"an offer from the search", Belegtyp::Angebot,
         [&] {
             suchen(&ABRGsuche::AngeboteButton, "0150/2026");
             bearbeitenGeklickt();
             EXPECT_EQ(f.ABRGNR->text(), "0150/2026");
             return QStringLiteral("0150/2026");
         },
         false},
        {"a credit note from the search", Belegtyp::Gutschrift,
         [&] {
             suchen(&ABRGsuche::GutschriftenButton, "0007/2026");
             bearbeitenGeklickt();
             return QStringLiteral("0007/2026");
         },
         false},
        {"an invoice made from the open delivery note", Belegtyp::Lieferschein,
         [&] {
             hub.Command21->click(); // "offene Belege"
             auto& l = forms::get<OBsuche>();
             const auto treffer = l.Suchergebnis->findItems("LS0399/2026", Qt::MatchExactly, 0);
             EXPECT_EQ(treffer.size(), 1);
             if (!treffer.isEmpty()) {
                 l.Suchergebnis->setCurrentItem(treffer.first());
                 treffer.first()->setCheckState(0, Qt::Checked);
                 l.Suchergebnis_Click();
             }
             l.Command2->click();
             EXPECT_EQ(f.KDName->text(), "Koch KG");
             EXPECT_EQ(f.LieferscheinNr->text(), "0399/2026");
             return QStringLiteral("0399/2026");
         },
         true},
    };

    struct Weg {
        const char* was;
        std::function<void()> beginnen;
        QString kunde; // in the new document
    };
    const Weg wege[] = {
        {"Neuer Beleg",
         [&] {
             hub.Command8->click();
             auto& w = forms::get<KDsuchen>();
             ASSERT_TRUE(w.isVisible());
             w.KDName->setText("");
             w.Command1->click();
             const auto treffer = w.Suchergebnis->findItems("00101", Qt::MatchExactly, 0);
             ASSERT_EQ(treffer.size(), 1);
             w.Suchergebnis->setCurrentItem(treffer.first());
             w.Suchergebnis_Click();
             w.Command3->click(); // "Kunde übernehmen"
         },
         "Maier KG"},
        {"Beleg erstellen",
         [&] {
             auto& a = forms::get<Auftragserfassung>();
             a.Show();
             a.KDNr->setText("00101");
             a.KDName->setText("Maier KG");
             a.Straße->setText("Am Hang 2");
             a.bearbeitet = false;
             a.Command3->click(); // a new order: nothing to ask of it
         },
         "Maier KG"},
        {"Entwürfe bearbeiten",
         [&] {
             hub.Command11->click();
             auto& liste = forms::get<Entwurfdialog>();
             ASSERT_TRUE(liste.isVisible());
             liste.ComboEntwurf->setCurrentIndex(0);
             ASSERT_EQ(liste.gewaehlterSchluessel(), "EF0052/2026");
             dialogs().expectMsgBox("Soll der vorhandene Entwurf gelöscht werden?", MsgResult::No);
             liste.OKButton->click();
         },
         "Entwurf AG"},
    };

    for (const Vorher& v : vorher)
        for (const Weg& weg : wege) {
            SCOPED_TRACE(std::string(v.was) + ", then " + weg.was);
            const QString nummer = v.oeffnen();
            ASSERT_TRUE(f.isVisible());
            ASSERT_TRUE(f.KDName->isEnabled());
            const QStringList gespeichert = saetze(v.typ, nummer);
            ASSERT_EQ(gespeichert.size(), 1);
            const QStringList offen = saetze(Belegtyp::Lieferschein, "0399/2026");
            const QStringList offenePosten = offen0399();
            dialogs().clear();

            if (v.fragt)
                dialogs().expectMsgBox(kVerwerfen, MsgResult::Yes);
            weg.beginnen();
            EXPECT_EQ(dialogs().boxTexts().filter(kVerwerfen).size(), v.fragt ? 1 : 0);
            EXPECT_EQ(dialogs().pending(), 0);

            // The new document, nothing of the stored one in it.
            ASSERT_TRUE(f.isVisible());
            EXPECT_EQ(f.KDName->text(), weg.kunde);
            EXPECT_TRUE(f.KDName->isEnabled());
            EXPECT_EQ(f.ABRGNR->text(), "\?\?\?\?/2026");
            EXPECT_EQ(f.LieferscheinNr->text(), "");
            EXPECT_TRUE(f.OBkill.isEmpty());
            EXPECT_TRUE(f.ausgangsbelege.empty());
            EXPECT_EQ(f.zeileninhalt(0).belegt(), weg.kunde == "Entwurf AG");
            EXPECT_EQ(saetze(v.typ, nummer), gespeichert);

            if (weg.kunde == "Maier KG") {
                // Printed, the new document is an invoice of its own.
                zeile(f, 0, "1", "5,00", "Kabel");
                druckwahlBeantworten(1); // "nur Rechnung drucken"
                f.Command1->click();
                EXPECT_FALSE(f.KDName->isEnabled()) << "stored and locked";
                EXPECT_EQ(saetze(Belegtyp::Rechnung, f.ABRGNR->text()).filter("Maier KG").size(), 1);
                EXPECT_EQ(saetze(v.typ, nummer), gespeichert) << "the stored document was changed";
                EXPECT_EQ(saetze(Belegtyp::Lieferschein, "0399/2026"), offen);
                EXPECT_EQ(offen0399(), offenePosten) << "the delivery note's open item";
            }
            dialogs().clear();
            ASSERT_TRUE(forms::unload<ABRGForm>());
            forms::unload<ABRGvorschau>();
        }
}

// An offer turned into an invoice from the open documents, then "weiterer Beleg": the new document
// for the same customer carries none of the offer's rows nor the offer itself, is no longer held
// back from "Neuer Beleg" (it takes the customer with the row typed), and its print leaves the
// offer open.
TEST_F(NeuerBelegTest, WeitererBelegAfterAnInvoiceFromOpenDocumentsTakesNothingOfThem) {
    kunden::Kunde huber = bsp::huberAG();
    bsp::tabelleSchreiben(
        dataDir(), QList<belege::OBDatensatz>{bsp::offenerBeleg("AB", "0150/2026", "01.06.2026", huber)});
    auto& hub = forms::get<StartForm>();
    hub.Command21->click(); // "offene Belege"
    auto& l = forms::get<OBsuche>();
    const auto treffer = l.Suchergebnis->findItems("AB0150/2026", Qt::MatchExactly, 0);
    ASSERT_EQ(treffer.size(), 1);
    l.Suchergebnis->setCurrentItem(treffer.first());
    treffer.first()->setCheckState(0, Qt::Checked);
    l.Suchergebnis_Click();
    l.Command2->click(); // "AB => RG"
    auto& f = forms::get<ABRGForm>();
    ASSERT_TRUE(f.isVisible());
    ASSERT_EQ(f.OBkill, " AB0150/2026");
    ASSERT_FALSE(f.ausgangsbelege.empty());

    dialogs().expectMsgBox("Wollen Sie wirklich einen neuen Beleg an diesen Kunden erstellen?",
                           MsgResult::Yes);
    f.Command8->click(); // "weiterer Beleg"
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(f.KDName->text(), huber.KDName);
    EXPECT_TRUE(f.OBkill.isEmpty());
    EXPECT_TRUE(f.ausgangsbelege.empty());
    EXPECT_TRUE(f.OBAngebotsartikel.isEmpty());
    zeile(f, 0, "1", "5,00", "Kabel");

    dialogs().clear();
    hub.Command8->click(); // "Neuer Beleg": a new document, nothing to ask
    auto& w = forms::get<KDsuchen>();
    ASSERT_TRUE(w.isVisible());
    w.KDName->setText("");
    w.Command1->click();
    const auto maier = w.Suchergebnis->findItems("00101", Qt::MatchExactly, 0);
    ASSERT_EQ(maier.size(), 1);
    w.Suchergebnis->setCurrentItem(maier.first());
    w.Suchergebnis_Click();
    w.Command3->click(); // "Kunde übernehmen"
    EXPECT_TRUE(dialogs().boxes().empty());
    EXPECT_EQ(f.KDName->text(), "Maier KG");
    EXPECT_EQ(f.zeileninhalt(0).B, "Kabel");

    druckwahlBeantworten(1); // "nur Rechnung drucken"
    f.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_FALSE(f.KDName->isEnabled()) << "stored and locked";
    EXPECT_EQ(saetze(Belegtyp::Rechnung, f.ABRGNR->text()).filter("Maier KG").size(), 1);
    EXPECT_EQ(platform::splitCrLf(readText(dataDir() + tabellen::OffeneBelege)).filter("0150/2026").size(), 1)
        << "the offer is still open";
    EXPECT_FALSE(readText(dataDir() + tabellen::ErledigteBelege).contains("0150/2026"));
}
