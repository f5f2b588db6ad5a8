// The open-documents window and the payment window: reached from the control centre and the
// customer search, the ticks and their actions, conversions through the editor and the posting,
// marking done, payments, settling and dunning letters.
#include "app/ui/startform.h"
#include "belege/editor/editor_fixture.h"
#include "belege/speichern/belegdatensatz.h"
#include "belege/suche/ui/abrgvorschau.h"
#include "common/tabellen.h"
#include "common/toolbase.h"
#include "common/ui/einstellungen.h"
#include "common/ui/lfrgform.h"
#include "kunden/ui/kdsuchen.h"
#include "offeneposten/ui/obsuche.h"
#include "offeneposten/ui/zahlungseingang.h"
#include "offeneposten/zahlung.h"
#include "platform/programfolder.h"
#include "platform/shell.h"
#include "platform/wordxchange.h"
#include "support/beispieldaten.h"
#include "support/desktop_umgebung.h"
#include "support/mehrplatz.h"
#include "support/recording_printing.h"
#include "support/recording_word.h"
#include "support/seriendruck.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <functional>
#include <optional>

namespace B = Belegwerk_Ctrl;
namespace bsp = beispiel;
using belege::Belegtyp;
using belege::OBDatensatz;
using platform::MsgResult;

namespace {

class OffenePostenFenster : public testsupport::EditorTest {
protected:
    QString ob() { return dataDir() + tabellen::OffeneBelege; }
    void tabelle(const QList<OBDatensatz>& belege) { bsp::tabelleSchreiben(dataDir(), belege); }

    OBsuche& liste() {
        forms::get<StartForm>().Command21_Click();
        auto& l = forms::get<OBsuche>();
        EXPECT_TRUE(l.isVisible());
        return l;
    }
    static int zeileVon(OBsuche& l, const QString& kennung) {
        for (int i = 0; i < l.Suchergebnis->topLevelItemCount(); ++i)
            if (l.Suchergebnis->topLevelItem(i)->text(0) == kennung)
                return i;
        return -1;
    }
    // Ticks the rows as a person clicks them.
    static void ankreuzen(OBsuche& l, const QStringList& kennungen) {
        for (const QString& k : kennungen) {
            const int i = zeileVon(l, k);
            ASSERT_GE(i, 0) << k.toStdString();
            QTreeWidgetItem* item = l.Suchergebnis->topLevelItem(i);
            l.Suchergebnis->setCurrentItem(item);
            item->setCheckState(0, Qt::Checked);
            l.Suchergebnis_Click();
        }
    }
    static belege::Belegdatensatz satz(belege::Beleg b, Belegtyp typ, const QString& nr) {
        b.ABRGNR = nr;
        b.Datum = "01.06.2026";
        return bsp::belegdatensatz(b, typ);
    }
    // Delivery note LS0151/2026 (2 pieces) stored and open beside `weitere`, taken by "LS => RG"
    // into the editor, whose invoice will get 0101/2026.
    ABRGForm& lieferscheinGenommen(const QList<OBDatensatz>& weitere = {}) {
        druckbereit();
        bsp::tabelleSchreiben(dataDir(), Belegtyp::Lieferschein,
                              {satz(bsp::lieferschein(), Belegtyp::Lieferschein, "0151/2026")});
        tabelle(QList<OBDatensatz>{bsp::offenerBeleg("LS", "0151/2026", "01.06.2026")} + weitere);
        auto& l = liste();
        ankreuzen(l, {"LS0151/2026"});
        l.Command2->click();
        auto& f = forms::get<ABRGForm>();
        EXPECT_TRUE(f.isVisible());
        return f;
    }
};

} // namespace

TEST_F(OffenePostenFenster, ListeAusDerZentraleMitFarbenUndZaehlerBeiAbbruch) {
    OBDatensatz alt = bsp::offenerBeleg("AB", "0001/2026", "16.05.2026"); // 30 days
    OBDatensatz jung = bsp::offenerBeleg("LS", "0002/2026", "17.05.2026");
    OBDatensatz gemahnt = bsp::teilbezahlteRechnung();
    gemahnt.MD1 = "10.06.2026";
    OBDatensatz gs = bsp::offenerBeleg("GS", "1111/2026", "01.06.2026");
    tabelle({alt, jung, gemahnt, gs});
    writeText(ob(), readText(ob()) + "\r\n");

    auto& l = liste();
    // Opening lists every number holding a 0 (the year's); the button reads "Neue Suche".
    ASSERT_EQ(l.Suchergebnis->topLevelItemCount(), 4);
    EXPECT_EQ(l.Command1->text(), "Neue Suche");
    EXPECT_EQ(l.statusText(), "Suche beendet!");
    EXPECT_TRUE(l.ABRGnummer->text().isEmpty());
    EXPECT_FALSE(l.Command2->isVisible() || l.Command5->isVisible() || l.Label18->isVisible());
    // The colour the list draws each cell in: an overdue row dark red in every column that holds a
    // text (an offer has no payments and no dunning date), a young row in the list's own colour, a
    // dunned row in the dunned colour up to its dunning date.
    const auto farben = [&l](int zeile) {
        QStringList f;
        for (int k = 0; k < l.Suchergebnis->columnCount(); ++k) {
            const QVariant v = l.Suchergebnis->model()->index(zeile, k).data(Qt::ForegroundRole);
            f << (v.isValid() ? v.value<QBrush>().color().name() : "-");
        }
        return f.join(QLatin1Char(' ')).toStdString();
    };
    const QString rot = OBsuche::ueberfaelligFarbe().name();
    EXPECT_EQ(farben(0), (QStringList(6, rot).join(' ') + " - - -").toStdString());
    EXPECT_EQ(farben(1), QStringList(9, "-").join(' ').toStdString());
    EXPECT_EQ(farben(2), QStringList(9, OBsuche::gemahntFarbe().name()).join(' ').toStdString());
    QTreeWidgetItem* rg = l.Suchergebnis->topLevelItem(2);
    EXPECT_EQ(rg->text(8), "10.06.2026");
    EXPECT_EQ(rg->text(6) + ' ' + rg->text(7), "18,50 100,50");
    // A colour given to one cell goes before its row's.
    l.lvw_SetColor(l.Suchergebnis, Qt::blue, 3, 1);
    EXPECT_EQ(l.Suchergebnis->topLevelItem(0)->foreground(2).color(), QColor(Qt::blue));
    EXPECT_EQ(l.Suchergebnis->topLevelItem(0)->foreground(3).color(), OBsuche::ueberfaelligFarbe());

    // An empty search of one kind lists all of that kind.
    l.GutschriftenButton->click();
    l.Command1->click();
    ASSERT_EQ(l.Suchergebnis->topLevelItemCount(), 1);
    EXPECT_EQ(l.Suchergebnis->topLevelItem(0)->text(0), "GS1111/2026");

    // Sorting by a column: ascending, descending, ascending.
    l.Allbutton->click();
    l.Command1->click();
    l.Suchergebnis_ColumnClick(1);
    EXPECT_EQ(l.Suchergebnis->topLevelItem(0)->text(0), "RG0012/2026");
    l.Suchergebnis_ColumnClick(1);
    EXPECT_EQ(l.Suchergebnis->topLevelItem(0)->text(0), "LS0002/2026");

    forms::get<StartForm>().Command21->setText("x");
    l.Command3->click();
    EXPECT_FALSE(forms::isLoaded<OBsuche>());
    EXPECT_EQ(forms::get<StartForm>().Command21->text(), "4 offene Belege");
}

TEST_F(OffenePostenFenster, DieStatusleisteZeigtDatumUndUhrzeitUndGehtMitDerUhr) {
    tabelle({bsp::teilbezahlteRechnung()});
    auto& l = liste();
    EXPECT_EQ(l.StatusBar1->panel(1), "");
    EXPECT_EQ(l.StatusBar1->panel(2), "15.06.2026");
    EXPECT_EQ(l.StatusBar1->panel(3), "10:00");
    setToday(QDate(2026, 6, 15), QTime(10, 42));
    EXPECT_TRUE(QTest::qWaitFor([&] { return l.StatusBar1->panel(3) == "10:42"; }, 3000));
    EXPECT_EQ(l.statusText(), "Suche beendet!");
}

TEST_F(OffenePostenFenster, AuswahlSummenUndKnoepfe) {
    tabelle({bsp::teilbezahlteRechnung(), bsp::offenerBeleg("AB", "0100/2026", "10.06.2026"),
             bsp::offenerBeleg("GS", "0200/2026", "10.06.2026")});
    auto& l = liste();
    ankreuzen(l, {"RG0012/2026"});
    EXPECT_TRUE(l.Command2->isVisible());
    EXPECT_EQ(l.Command2->text().replace('\n', ' '), "Zahlungseingang und Mahnungen");
    EXPECT_FALSE(l.Command5->isVisible());
    EXPECT_EQ(l.Label18->text() + ' ' + l.Label19->text() + ' ' + l.Label20->text(), "119,00 18,50 100,50");
    EXPECT_EQ(l.statusText(), "Auswahl erfolgt");

    // An invoice with an offer: no action, the sums stand.
    ankreuzen(l, {"AB0100/2026"});
    EXPECT_FALSE(l.Command2->isVisible() || l.Command5->isVisible());
    EXPECT_EQ(l.Label18->text(), "238,00");

    // "alle markieren" applies the rules to what is ticked now.
    l.Command7->click();
    EXPECT_FALSE(l.Label18->isVisible());
    ankreuzen(l, {"AB0100/2026"});
    EXPECT_TRUE(l.Command2->isVisible());
    l.Command6->click();
    EXPECT_FALSE(l.Command2->isVisible());
    EXPECT_EQ(l.Label18->text(), "119,00");

    // A new search leaves no action of the old selection.
    l.Command7->click();
    ankreuzen(l, {"AB0100/2026", "GS0200/2026"});
    EXPECT_TRUE(l.Command5->isVisible());
    EXPECT_EQ(l.Command5->text(), "Sammelrechnung");
    l.Command1->click();
    EXPECT_FALSE(l.Command5->isVisible());
}

TEST_F(OffenePostenFenster, AngebotWirdRechnungUndDieBuchungNimmtEsAusDenOffenenBelegen) {
    druckbereit(); // the invoice gets 0101/2026
    bsp::tabelleSchreiben(dataDir(), Belegtyp::Angebot,
                          {satz(bsp::angebot(), Belegtyp::Angebot, "0150/2026")});
    tabelle({bsp::offenerBeleg("AB", "0150/2026", "01.06.2026")});
    auto& l = liste();
    ankreuzen(l, {"AB0150/2026"});
    EXPECT_EQ(l.Command2->text(), "AB => RG");
    l.Command2->click();
    EXPECT_FALSE(forms::isLoaded<OBsuche>());
    auto& f = forms::get<ABRGForm>();
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.OBkill, " AB0150/2026");
    EXPECT_EQ(f.ComboABRG->currentIndex(), belege::kLieferscheinRechnung);
    EXPECT_FALSE(f.ComboABRG->isEnabled() || f.ABRGNR->isEnabled() || f.Command3->isEnabled());
    EXPECT_EQ(f.ABRGNR->text(), "\?\?\?\?/2026");
    EXPECT_EQ(f.Datum->text(), "15.06.2026");
    EXPECT_EQ(f.KDName->text(), bsp::angebot().KDName);
    EXPECT_EQ(f.zeileninhalt(0), bsp::angebot().Zeilen[0]);
    EXPECT_EQ(f.Betrag->text(), "119,00");
    EXPECT_EQ(forms::get<LFRGForm>().LFRGNr, belege::druckwahl::NurRechnung);

    // "Speichern + Drucken" of the invoice: its posting takes the offer out of the open documents
    // as done (the row's stock is left out here: there is no stock table).
    belege::Zeileninhalt z = f.zeileninhalt(0);
    z.LGNr.clear();
    f.setZeileninhalt(0, z);
    druckwahlBeantworten(1); // "nur Rechnung drucken"
    f.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(f.ABRGNR->text(), "0101/2026");
    EXPECT_FALSE(f.S[0]->isEnabled()); // booked: the editor is closed for changes
    EXPECT_TRUE(f.OBkill.isEmpty());
    EXPECT_FALSE(readText(ob()).contains("'AB','0150/2026'"));
    EXPECT_TRUE(readText(ob()).contains("'RG','0101/2026'"));
    EXPECT_EQ(readText(dataDir() + "erledigteBelegedb.dbf"), "'AB0150/2026',");
}

TEST_F(OffenePostenFenster, LieferscheinWirdRechnungNurWennDerEditorFreiIst) {
    bsp::tabelleSchreiben(dataDir(), Belegtyp::Lieferschein,
                          {satz(bsp::lieferschein(), Belegtyp::Lieferschein, "0151/2026")});
    tabelle({bsp::offenerBeleg("LS", "0151/2026", "01.06.2026")});
    oeffnen();
    auto& l = liste();
    ankreuzen(l, {"LS0151/2026"});
    dialogs().expectMsgBox("Das Fenster zum Belege schreiben ist bereits geöffnet!");
    l.Command2->click();
    EXPECT_TRUE(forms::isVisible<OBsuche>());

    forms::unload<ABRGForm>();
    l.Command2->click();
    auto& f = forms::get<ABRGForm>();
    ASSERT_TRUE(f.isVisible());
    EXPECT_TRUE(f.OBkill.isEmpty());
    EXPECT_EQ(f.LieferscheinNr->text(), "0151/2026");
    EXPECT_EQ(f.ComboABRG->count(), 5);
    EXPECT_EQ(f.ComboABRG->currentText(), "Rechnung");
    EXPECT_EQ(f.Zahlungsweise->text(), B::RGZahlungsweise);
}

// Two workstations turn the same delivery note into an invoice and the other one saves and posts
// first: this one's "Speichern + Drucken" is told which invoice took it and stores nothing; the
// editor keeps the invoice as taken, open for changes.
TEST_F(OffenePostenFenster,
       EinLieferscheinDenEinAndererArbeitsplatzAbgerechnetHatWirdNichtNochmalAbgerechnet) {
    auto& f = lieferscheinGenommen(); // the other workstation's invoice gets 0101/2026
    ASSERT_TRUE(f.isVisible());
    const belege::Beleg genommen = f.belegAusMaske();

    const auto andere =
        testsupport::mehrplatzStarten("UmwandlungMehrplatz.DISABLED_NimmtSpeichertUndBucht", 1,
                                      {{"BW_ORDNER", dataDir()}, {"BW_KENNUNGEN", "LS0151/2026"}});
    ASSERT_EQ(andere[0].exitCode, 0) << andere[0].ausgabe.toStdString();
    const QByteArray vorher = tabellen();

    platform::PrintChoice drucker;
    drucker.accepted = true;
    dialogs().expectPrintDialog(drucker);
    const QString abgelehnt =
        "Lieferschein 0151/2026 wurde inzwischen in Rechnung 0101/2026 übernommen.\n"
        "Es wurde nichts gespeichert und nichts gedruckt. Der Beleg bleibt im Editor, wie er ist. So kann er "
        "nicht mehr gespeichert werden. Geben Sie Ihre Zeilen in einem neuen Beleg ein: mit „Neuer Kunde“ "
        "hier im Editor, oder mit „Neuer Beleg“ im KontrollCenter, nachdem Sie diesen Beleg mit „Beenden“ "
        "geschlossen haben.";
    // "Speichern + Drucken" refused with the way on, nothing stored or printed.
    const auto abgelehntPruefen = [&] {
        dialogs().expectMsgBox(abgelehnt);
        f.Command1->click();
        EXPECT_EQ(dialogs().pending(), 0);
        EXPECT_EQ(dialogs().boxes().back().text, abgelehnt);
        EXPECT_EQ(tabellen(), vorher);
        EXPECT_EQ(testsupport::recordingWord().count("PrintDocument"), 0);
    };
    abgelehntPruefen();
    EXPECT_EQ(f.belegAusMaske(), genommen);
    EXPECT_TRUE(f.S[0]->isEnabled() && f.KDName->isEnabled());
    EXPECT_EQ(f.statusText(), "Nichts gespeichert und nichts gedruckt!");

    // The delivery note's rows deleted and a row of its own typed: the invoice still names the
    // delivery note, and is refused again with the same way on; what was typed stays.
    while (f.zeileninhalt(0).belegt()) {
        f.aktZeile = 0;
        f.Command14->click();
    }
    QTest::keyClicks(f.B[0], "Montage");
    QTest::keyClicks(f.S[0], "1");
    QTest::keyClicks(f.E[0], "50,00");
    EXPECT_EQ(f.LieferscheinNr->text(), "0151/2026");
    dialogs().expectPrintDialog(drucker);
    abgelehntPruefen();
    EXPECT_EQ(f.B[0]->text(), "Montage");
    EXPECT_EQ(f.E[0]->text(), "50,00");
    EXPECT_TRUE(f.S[0]->isEnabled() && f.KDName->isEnabled());

    // The one invoice of the delivery note, its open item, the delivery note done.
    int rechnungen = 0;
    for (const QString& z : readText(dataDir() + tabellen::Rechnungen).split("\r\n"))
        rechnungen += !z.isEmpty() && !belege::istNummernsatz(z);
    EXPECT_EQ(rechnungen, 1);
    EXPECT_FALSE(readText(ob()).contains("'LS','0151/2026'"));
    EXPECT_EQ(readText(ob()).count("'RG','0101/2026'"), 1);
    EXPECT_EQ(readText(dataDir() + tabellen::ErledigteBelege), "'LS0151/2026',");

    // A new document for the same customer ("weiterer Beleg") names no delivery note: it takes
    // nothing of the open documents and is stored, printed and posted under the next number.
    dialogs().expectMsgBox("Wollen Sie wirklich einen neuen Beleg an diesen Kunden erstellen?",
                           MsgResult::Yes);
    f.Command8->click();
    EXPECT_TRUE(f.LieferscheinNr->text().isEmpty());
    QTest::keyClicks(f.B[0], "Montage");
    QTest::keyClicks(f.S[0], "1");
    QTest::keyClicks(f.E[0], "50,00");
    druckwahlBeantworten(1); // "nur Rechnung drucken"
    f.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(f.ABRGNR->text(), "0102/2026");
    EXPECT_EQ(testsupport::recordingWord().count("PrintDocument"), 1);
    const auto eigene = neuesteRechnung();
    ASSERT_TRUE(eigene);
    EXPECT_EQ(eigene->ABRGNR, "0102/2026");
    EXPECT_TRUE(eigene->LieferscheinNr.isEmpty());
    EXPECT_EQ(readText(ob()).count("'RG','0102/2026'"), 1);
    EXPECT_EQ(readText(dataDir() + tabellen::ErledigteBelege), "'LS0151/2026',");
}

// The refusal of "Speichern + Drucken" where a source is not as taken: nothing stored or printed,
// the way on for the rows typed, and `erneut` after it where given.
static QString nichtGespeichert(const QString& grund, const QString& erneut = {}) {
    return grund +
           "\nEs wurde nichts gespeichert und nichts gedruckt. Der Beleg bleibt im Editor, wie er ist. So "
           "kann "
           "er nicht mehr gespeichert werden. Geben Sie Ihre Zeilen in einem neuen Beleg ein: mit „Neuer "
           "Kunde“ hier im Editor, oder mit „Neuer Beleg“ im KontrollCenter, nachdem Sie diesen Beleg mit "
           "„Beenden“ geschlossen haben." +
           (erneut.isEmpty() ? "" : " " + erneut);
}

// "LS => RG", then the delivery note changed at another workstation from 2 pieces to 3:
// "Speichern + Drucken" stores and prints nothing and says how to take it again as it stands;
// after "Beenden" and "LS => RG" again the invoice bills 3 pieces and is stored and posted.
TEST_F(OffenePostenFenster, EinInzwischenGeaenderterLieferscheinWirdErneutUebernommen) {
    auto& f = lieferscheinGenommen();
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.S[0]->text(), "2");

    belege::Beleg dreiStueck = bsp::lieferschein();
    dreiStueck.Zeilen[0].S = "3";
    dreiStueck.Zeilen[0].G = "30,00";
    bsp::tabelleSchreiben(dataDir(), Belegtyp::Lieferschein,
                          {satz(dreiStueck, Belegtyp::Lieferschein, "0151/2026")});
    const QByteArray vorher = tabellen();
    platform::PrintChoice drucker;
    drucker.accepted = true;
    dialogs().expectPrintDialog(drucker);
    dialogs().expectMsgBox(nichtGespeichert(
        "Lieferschein 0151/2026 ist in der Datei Lieferscheinedb.dbf inzwischen anders gespeichert als beim "
        "Übernehmen in diesen Beleg.",
        "Um den jetzt gespeicherten Stand zu übernehmen, schließen Sie diesen Beleg mit „Beenden“ und "
        "wandeln "
        "Sie Lieferschein 0151/2026 in den offenen Belegen erneut in eine Rechnung um."));
    f.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(tabellen(), vorher);
    EXPECT_EQ(testsupport::recordingWord().count("PrintDocument"), 0);
    EXPECT_EQ(f.S[0]->text(), "2");

    dialogs().expectMsgBox("Wollen Sie ohne Speichern beenden?", MsgResult::Yes);
    f.Command4->click(); // "Beenden"
    EXPECT_EQ(dialogs().pending(), 0);
    ASSERT_FALSE(forms::isLoaded<ABRGForm>());
    auto& wieder = liste();
    ankreuzen(wieder, {"LS0151/2026"});
    wieder.Command2->click();
    auto& g = forms::get<ABRGForm>();
    ASSERT_TRUE(g.isVisible());
    EXPECT_EQ(g.S[0]->text(), "3");
    dialogs().expectPrintDialog(drucker);
    g.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(g.ABRGNR->text(), "0101/2026");
    const auto rechnung = neuesteRechnung();
    ASSERT_TRUE(rechnung);
    ASSERT_FALSE(rechnung->Zeilen.empty());
    EXPECT_EQ(rechnung->Zeilen[0].S, "3");
    EXPECT_EQ(rechnung->LieferscheinNr, "0151/2026");
    EXPECT_EQ(readText(dataDir() + tabellen::ErledigteBelege), "'LS0151/2026',");
}

// "AB => RG" here while another workstation's invoice of the same offer prints: "Speichern +
// Drucken" names that invoice; once its posting is booked (the offer done, named by no stored
// invoice), pressed again, it names that invoice still.
TEST_F(OffenePostenFenster, DasAngebotEinerInzwischenGebuchtenRechnungNenntSie) {
    druckbereit(); // the other workstation's invoice gets 0101/2026
    belege::Beleg angebot = bsp::angebot();
    angebot.Zeilen[0].LGNr.clear(); // no stock table here
    bsp::tabelleSchreiben(dataDir(), Belegtyp::Angebot, {satz(angebot, Belegtyp::Angebot, "0150/2026")});
    tabelle({bsp::offenerBeleg("AB", "0150/2026", "01.06.2026")});
    auto& l = liste();
    ankreuzen(l, {"AB0150/2026"});
    l.Command2->click();
    auto& f = forms::get<ABRGForm>();
    ASSERT_TRUE(f.isVisible());

    const QString marken = dataDir() + "marken/";
    ASSERT_TRUE(QDir().mkpath(marken));
    auto andere = testsupport::mehrplatzImHintergrund(
        "UmwandlungMehrplatz.DISABLED_NimmtSpeichertUndBucht",
        {{"BW_ORDNER", dataDir()}, {"BW_KENNUNGEN", "AB0150/2026"}, {"BW_MARKEN", marken}});
    ASSERT_TRUE(testsupport::warteAufDatei(marken + "gespeichert"));
    druckwahlBeantworten(1); // "nur Rechnung drucken"
    dialogs().expectMsgBox(
        nichtGespeichert("Angebot 0150/2026 wurde inzwischen in Rechnung 0101/2026 übernommen."));
    f.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0);

    QFile weiter(marken + "weiter");
    ASSERT_TRUE(weiter.open(QIODevice::WriteOnly));
    weiter.close();
    ASSERT_EQ(andere.warten(60000), 0) << andere.prozess->readAll().toStdString();
    ASSERT_EQ(readText(dataDir() + tabellen::ErledigteBelege), "'AB0150/2026',");

    const QByteArray vorher = tabellen();
    druckwahlBeantworten(1);
    dialogs().expectMsgBox(nichtGespeichert(
        "Angebot 0150/2026 ist inzwischen als erledigt eingetragen, übernommen in Rechnung 0101/2026."));
    f.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(tabellen(), vorher);
    EXPECT_EQ(testsupport::recordingWord().count("PrintDocument"), 0);
}

// One installation: "LS => RG", then "offene Belege" again and the same delivery note deleted
// there ("Beleg(e) löschen", "Ja", "Ja"), then "Speichern + Drucken" in the editor: the invoice is
// stored, printed and posted; the posting lists the delivery note as done.
TEST_F(OffenePostenFenster, EineRechnungAusEinemDanachGeloeschtenLieferscheinWirdGespeichertUndGebucht) {
    auto& f = lieferscheinGenommen({bsp::offenerBeleg("AB", "0150/2026", "01.06.2026")});
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.LieferscheinNr->text(), "0151/2026");

    auto& wieder = liste();
    ankreuzen(wieder, {"LS0151/2026"});
    dialogs().expectMsgBox("Wollen Sie wirklich ´alle´ unteren Belege ´löschen´?", MsgResult::Yes);
    dialogs().expectMsgBox("Sollen ´alle´ aufgelisteten Belege wirklich als ´gelöscht´ werden?",
                           MsgResult::Yes);
    dialogs().expectMsgBox("Beleg(e) ordnungsgemäß gelöscht!");
    wieder.OBBelegkill->trigger();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_FALSE(readText(ob()).contains("'LS','0151/2026'"));
    EXPECT_FALSE(QFile::exists(dataDir() + tabellen::ErledigteBelege));

    platform::PrintChoice drucker;
    drucker.accepted = true;
    dialogs().expectPrintDialog(drucker);
    f.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(f.ABRGNR->text(), "0101/2026");
    EXPECT_EQ(testsupport::recordingWord().count("PrintDocument"), 1);
    EXPECT_FALSE(f.S[0]->isEnabled()); // booked: the editor is closed for changes
    const auto rechnung = neuesteRechnung();
    ASSERT_TRUE(rechnung);
    EXPECT_EQ(rechnung->ABRGNR, "0101/2026");
    EXPECT_EQ(rechnung->LieferscheinNr, "0151/2026");
    EXPECT_TRUE(readText(ob()).contains("'RG','0101/2026'"));
    EXPECT_TRUE(readText(ob()).contains("'AB','0150/2026'"));
    EXPECT_FALSE(readText(ob()).contains("'LS','0151/2026'"));
    EXPECT_EQ(readText(dataDir() + tabellen::ErledigteBelege), "'LS0151/2026',");
    EXPECT_TRUE(readText(dataDir() + tabellen::FaelligeBuchungen).trimmed().isEmpty());
}

// A delivery note the list still shows but another workstation took out of the open documents
// meanwhile is not taken: said, no editor, and the list shows the table as it is.
TEST_F(OffenePostenFenster, EinLieferscheinDerNichtMehrOffenIstWirdNichtUebernommen) {
    bsp::tabelleSchreiben(dataDir(), Belegtyp::Lieferschein,
                          {satz(bsp::lieferschein(), Belegtyp::Lieferschein, "0151/2026")});
    tabelle({bsp::offenerBeleg("LS", "0151/2026", "01.06.2026"),
             bsp::offenerBeleg("AB", "0150/2026", "01.06.2026")});
    auto& l = liste();
    ankreuzen(l, {"LS0151/2026"});
    tabelle({bsp::offenerBeleg("AB", "0150/2026", "01.06.2026")});
    dialogs().expectMsgBox("Der Beleg LS0151/2026 steht nicht mehr in den offenen Belegen.");
    l.Command2->click();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_FALSE(forms::isLoaded<ABRGForm>());
    EXPECT_TRUE(l.isVisible());
    EXPECT_EQ(zeileVon(l, "LS0151/2026"), -1);
    EXPECT_GE(zeileVon(l, "AB0150/2026"), 0);
}

// Another workstation invoices a listed delivery note while this one asks whether to delete (or
// mark done) it and an offer, posted before the answer or still printing (its posting due, the
// delivery note's line still as listed): only the offer is taken out; the notice names the
// invoice, which stands in the open documents untouched, and the list shows the table as it is.
TEST_F(OffenePostenFenster, EinLieferscheinDenEinAndererArbeitsplatzInzwischenAbgerechnetHatBleibtWoEsIst) {
    const QString geloescht = "Aus der Offenen Belege-Liste gelöscht: AB0150/2026\n\nNicht gelöscht:\n"
                              "Lieferschein 0151/2026 wurde inzwischen in Rechnung 0101/2026 übernommen.\n\n"
                              "Die Liste zeigt die offenen Belege, wie sie jetzt sind.";
    const QString erledigt =
        "Als erledigt markiert und aus der Offenen Belege-Liste gelöscht: AB0150/2026\n\n"
        "Nicht als erledigt markiert:\n"
        "Lieferschein 0151/2026 wurde inzwischen in Rechnung 0101/2026 übernommen.\n\n"
        "Die Liste zeigt die offenen Belege, wie sie jetzt sind.";
    const struct Fall {
        const char* name;
        bool erledigt;
        bool imDruck; // the other workstation's posting comes after this one's answer
        QString frage, meldung, erledigteListe;
    } faelle[] = {
        {"löschen", false, false, "´löschen´?", geloescht, "'LS0151/2026',"},
        {"erledigt", true, false, "als ´erledigt´ markieren?", erledigt, "'LS0151/2026','AB0150/2026',"},
        {"löschen im Druck", false, true, "´löschen´?", geloescht, "'LS0151/2026',"},
        {"erledigt im Druck", true, true, "als ´erledigt´ markieren?", erledigt,
         "'AB0150/2026','LS0151/2026',"},
    };
    int n = 0;
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        druckbereit(); // the other workstation's invoice gets 0101/2026
        QFile::remove(dataDir() + tabellen::ErledigteBelege);
        bsp::tabelleSchreiben(dataDir(), Belegtyp::Lieferschein,
                              {satz(bsp::lieferschein(), Belegtyp::Lieferschein, "0151/2026")});
        tabelle({bsp::offenerBeleg("LS", "0151/2026", "01.06.2026"),
                 bsp::offenerBeleg("AB", "0150/2026", "01.06.2026")});
        auto& l = liste();
        ankreuzen(l, {"LS0151/2026", "AB0150/2026"});

        const QHash<QString, QString> umgebung{{"BW_ORDNER", dataDir()}, {"BW_KENNUNGEN", "LS0151/2026"}};
        const QString marken = dataDir() + QStringLiteral("marken-%1/").arg(++n);
        std::optional<testsupport::Hintergrundlauf> andere;
        QString rechnung; // the invoice's open item as the other workstation's posting wrote it
        const auto abrechnen = [&] {
            if (!fall.imDruck) {
                const auto lauf = testsupport::mehrplatzStarten(
                    "UmwandlungMehrplatz.DISABLED_NimmtSpeichertUndBucht", 1, umgebung);
                ASSERT_EQ(lauf[0].exitCode, 0) << lauf[0].ausgabe.toStdString();
                for (const QString& z : readText(ob()).split("\r\n"))
                    if (z.startsWith("'RG','0101/2026'"))
                        rechnung = z;
                return;
            }
            ASSERT_TRUE(QDir().mkpath(marken));
            auto mitMarken = umgebung;
            mitMarken.insert("BW_MARKEN", marken);
            andere.emplace(testsupport::mehrplatzImHintergrund(
                "UmwandlungMehrplatz.DISABLED_NimmtSpeichertUndBucht", mitMarken));
            ASSERT_TRUE(testsupport::warteAufDatei(marken + "gespeichert"));
        };
        dialogs().expectMsgBox(fall.frage, MsgResult::Yes, abrechnen);
        dialogs().expectMsgBox("In Ihrer Auswahl wurden Lieferscheine entdeckt", MsgResult::Yes);
        dialogs().expectMsgBox(fall.meldung);
        (fall.erledigt ? l.Belege_erledigt : l.OBBelegkill)->trigger();
        EXPECT_EQ(dialogs().pending(), 0);
        if (andere) {
            // While it printed, the delivery note's line was still as listed: it stays for the posting.
            EXPECT_TRUE(readText(ob()).contains("'LS','0151/2026'"));
            QFile weiter(marken + "weiter");
            ASSERT_TRUE(weiter.open(QIODevice::WriteOnly));
            weiter.close();
            ASSERT_EQ(andere->warten(60000), 0) << andere->prozess->readAll().toStdString();
        }

        QStringList offen = readText(ob()).split("\r\n");
        offen.removeAll("");
        ASSERT_EQ(offen.size(), 1);
        EXPECT_TRUE(offen[0].startsWith("'RG','0101/2026'")) << offen[0].toStdString();
        if (!fall.imDruck) {
            EXPECT_EQ(offen[0], rechnung);
        }
        EXPECT_EQ(readText(dataDir() + tabellen::ErledigteBelege), fall.erledigteListe);
        if (!andere) {
            ASSERT_EQ(l.Suchergebnis->topLevelItemCount(), 1);
            EXPECT_EQ(l.Suchergebnis->topLevelItem(0)->text(0), "RG0101/2026");
        }
        EXPECT_EQ(l.statusText(), "Status");
        forms::unload<OBsuche>();
    }
}

TEST_F(OffenePostenFenster, SammelrechnungRechnetDenEditorDurch) {
    belege::Beleg a = bsp::angebot();
    a.Zeilen = {{"#01005", "K1", "2", "Kabel", "10,00", "", false}};
    belege::Beleg g = bsp::gutschrift();
    g.KDName = a.KDName;
    bsp::tabelleSchreiben(dataDir(), Belegtyp::Angebot, {satz(a, Belegtyp::Angebot, "0150/2026")});
    bsp::tabelleSchreiben(dataDir(), Belegtyp::Gutschrift, {satz(g, Belegtyp::Gutschrift, "0007/2026")});
    OBDatensatz gs = bsp::offenerBeleg("GS", "0007/2026", "01.06.2026");
    tabelle({bsp::offenerBeleg("AB", "0150/2026", "01.06.2026"), gs});
    auto& l = liste();
    ankreuzen(l, {"AB0150/2026", "GS0007/2026"});
    ASSERT_TRUE(l.Command5->isVisible());
    l.Command5->click();
    EXPECT_FALSE(forms::isLoaded<OBsuche>());
    auto& f = forms::get<ABRGForm>();
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.B[0]->text(), "Angebot Nr. 0150/2026 vom 01.06.2026");
    EXPECT_EQ(f.G[1]->text(), "20,00"); // computed by the editor
    EXPECT_EQ(f.B[3]->text(), "Gutschrift Nr. 0007/2026 vom 01.06.2026");
    EXPECT_EQ(f.E[4]->text(), "-10,00");
    EXPECT_EQ(f.Gesamt->text(), "0,00");
    EXPECT_EQ(f.OBkill, " AB0150/2026 GS0007/2026");
    EXPECT_EQ(f.OBAngebotsartikel, " '#01005','2");
    EXPECT_EQ(f.ComboABRG->currentText(), "Rechnung");
}

// While config.txt holds a VAT rate that is none, an offer is not made an invoice nor a collective
// invoice computed (gross prices are made net with the rates): the notice names the setting, the
// settings open, the list stays with its ticks and the editor stays closed.
TEST_F(OffenePostenFenster, OhneGueltigenSteuersatzWirdNichtsUmgewandelt) {
    bsp::tabelleSchreiben(dataDir(), Belegtyp::Angebot,
                          {satz(bsp::angebot(), Belegtyp::Angebot, "0150/2026"),
                           satz(bsp::angebot(), Belegtyp::Angebot, "0151/2026")});
    tabelle({bsp::offenerBeleg("AB", "0150/2026", "01.06.2026"),
             bsp::offenerBeleg("AB", "0151/2026", "01.06.2026")});
    configVonHand("MWSTSatz2=7", "MWSTSatz2=sieben", "„Mehrwertsteuersatz 2“: „sieben“");

    auto& l = liste();
    const struct {
        QStringList kennungen;
        QPushButton* knopf;
    } wege[] = {{{"AB0150/2026"}, l.Command2}, {{"AB0150/2026", "AB0151/2026"}, l.Command5}};
    for (const auto& w : wege) {
        SCOPED_TRACE(w.knopf->objectName().toStdString());
        for (int i = 0; i < l.Suchergebnis->topLevelItemCount(); ++i)
            l.Suchergebnis->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
        ankreuzen(l, w.kennungen);
        dialogs().expectMsgBox("„Mehrwertsteuersatz 2“: „sieben“");
        w.knopf->click();
        EXPECT_EQ(dialogs().pending(), 0);
        EXPECT_TRUE(forms::isVisible<Einstellungen>());
        EXPECT_TRUE(forms::isVisible<OBsuche>());
        EXPECT_FALSE(forms::isLoaded<ABRGForm>());
        einstellungenAbbrechen();
    }
}

TEST_F(OffenePostenFenster, ErledigtMarkierenFragtUndSuchtNeu) {
    tabelle({bsp::offenerBeleg("LS", "0100/2026", "10.06.2026"),
             bsp::offenerBeleg("AB", "0200/2026", "10.06.2026")});
    auto& l = liste();
    // Nothing ticked: nothing asked.
    l.Belege_erledigt->trigger();
    ankreuzen(l, {"LS0100/2026"});
    dialogs().expectMsgBox("als ´erledigt´ markieren?", MsgResult::Yes);
    dialogs().expectMsgBox("Lieferscheine, welche als erledigt markiert wurden", MsgResult::No);
    dialogs().expectMsgBox("Wählen Sie erneut die zu erledigenden Belege aus!");
    l.Belege_erledigt->trigger();
    EXPECT_TRUE(readText(ob()).contains("'LS','0100/2026'"));

    ankreuzen(l, {"LS0100/2026"});
    dialogs().expectMsgBox("als ´erledigt´ markieren?", MsgResult::Yes);
    dialogs().expectMsgBox("Lieferscheine, welche als erledigt markiert wurden", MsgResult::Yes);
    dialogs().expectMsgBox("Beleg(e) als erledigt markiert und ordnungsgemäß");
    l.Belege_erledigt->trigger();
    EXPECT_FALSE(readText(ob()).contains("'LS','0100/2026'"));
    EXPECT_EQ(readText(dataDir() + "erledigteBelegedb.dbf"), "'LS0100/2026',");
    EXPECT_EQ(l.Suchergebnis->topLevelItemCount(), 1);
    EXPECT_EQ(l.statusText(), "Status");
    EXPECT_FALSE(l.Label18->isVisible());
}

TEST_F(OffenePostenFenster, ZahlungenErfassenSpeichernUndBeenden) {
    tabelle({bsp::offenerBeleg("RG", "0012/2026", "01.03.2026")});
    auto& l = liste();
    ankreuzen(l, {"RG0012/2026"});
    l.Command2->click();
    auto& z = forms::get<Zahlungseingang>();
    ASSERT_TRUE(z.isVisible());
    EXPECT_TRUE(forms::isVisible<OBsuche>());
    EXPECT_EQ(z.Restbetrag->text(), "119,00");
    EXPECT_EQ(z.Summe->text(), "0,00");
    EXPECT_FALSE(z.bearbeitet);
    ASSERT_EQ(z.L.size(), 12u);
    EXPECT_EQ(z.L[11]->text(), "12");
    // The twelve payment rows stand in their frame.
    ASSERT_TRUE(z.Frame1);
    EXPECT_EQ(z.findChild<QFrame*>("Frame1"), z.Frame1.data());
    for (size_t i = 0; i < z.L.size(); ++i)
        EXPECT_TRUE(z.Frame1->isAncestorOf(z.D[i]) && z.Frame1->isAncestorOf(z.B[i]) &&
                    z.Frame1->isAncestorOf(z.G[i]))
            << i;

    // A second opening is refused while the window is shown.
    dialogs().expectMsgBox("Das Fenster für den Zahlungseingang ist bereits geöffnet!");
    l.Command2->click();

    z.D[0]->setText("01.04.2026");
    z.G[0]->setText("100");
    z.Notizen->setPlainText("Rate 1\nRate 2");
    EXPECT_TRUE(z.bearbeitet);
    z.Command1->click();
    EXPECT_EQ(z.statusText(), "Daten erfolgreich gespeichert...");
    EXPECT_FALSE(z.bearbeitet);
    const QString zeile = readText(ob()).split("\r\n").value(0);
    EXPECT_EQ(common::fieldCount(zeile), 62);
    EXPECT_EQ(GetField(zeile, 19), "19,00");
    EXPECT_EQ(GetField(zeile, 21), "Rate 1*__*Rate 2");

    // A refused save: under its notice the status line no longer reports the save before.
    z.G[1]->setText("12,3,4");
    dialogs().expectMsgBox("ist kein Betrag", MsgResult::OK,
                           [&] { EXPECT_EQ(z.statusText(), "Daten nicht gespeichert!"); });
    z.Command1->click();
    EXPECT_EQ(z.statusText(), "Daten nicht gespeichert!");
    z.G[1]->clear();

    // "Beenden" after a change asks; Cancel stays, Yes leaves and shows the list afresh.
    z.B[0]->setText("Überweisung");
    dialogs().expectMsgBox("Ohne speichern beenden?", MsgResult::Cancel);
    z.Command4->click();
    EXPECT_TRUE(z.isVisible());
    dialogs().expectMsgBox("Ohne speichern beenden?", MsgResult::Yes);
    z.Command4->click();
    EXPECT_FALSE(forms::isLoaded<Zahlungseingang>());
    ASSERT_TRUE(forms::isVisible<OBsuche>());
    EXPECT_EQ(forms::get<OBsuche>().Suchergebnis->topLevelItem(0)->text(7), "19,00");
    EXPECT_FALSE(readText(ob()).contains("Überweisung"));
}

// A payment or fee that is no amount is refused with a notice naming its box, on "Speichern" and
// on the closing question's "Nein": nothing is stored, the entry stays for the correction.
TEST_F(OffenePostenFenster, EinBetragDerKeinerIstWirdNichtGespeichert) {
    struct Fall {
        const char* box;
        QString eingabe, meldung;
    };
    const Fall faelle[] = {
        {"G2", "12,3,4", "Der Betrag der Zahlung 3 („12,3,4“) ist kein Betrag."},
        {"G2", "-", "Der Betrag der Zahlung 3 („-“) ist kein Betrag."},
        {"Mahngebühr", "12,3,4", "Die Mahngebühr („12,3,4“) ist kein Betrag."},
        {"Mahngebühr", "-", "Die Mahngebühr („-“) ist kein Betrag."},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.box) + " " + f.eingabe.toStdString());
        tabelle({bsp::teilbezahlteRechnung()});
        const QString vorher = readText(ob());
        auto& l = liste();
        ankreuzen(l, {"RG0012/2026"});
        l.Command2->click();
        auto& z = forms::get<Zahlungseingang>();
        ASSERT_TRUE(z.isVisible());
        auto* box = z.findChild<QLineEdit*>(f.box);
        ASSERT_TRUE(box);
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, f.eingabe);
        z.D[1]->setFocus(); // the amounts computed as the box is left

        dialogs().expectMsgBox(f.meldung);
        z.Command1->click(); // "Speichern"
        EXPECT_EQ(readText(ob()), vorher);
        EXPECT_EQ(box->text(), f.eingabe);
        EXPECT_EQ(z.statusText(), "Daten nicht gespeichert!");
        EXPECT_TRUE(z.bearbeitet);

        dialogs().expectMsgBox("Beleg wurde geändert. Ohne speichern beenden?", MsgResult::No);
        dialogs().expectMsgBox(f.meldung);
        z.Command4->click(); // "Beenden"
        ASSERT_TRUE(z.isVisible());
        EXPECT_EQ(box->text(), f.eingabe);
        EXPECT_EQ(readText(ob()), vorher);
        EXPECT_EQ(dialogs().pending(), 0);
        forms::unload<Zahlungseingang>();
        forms::unload<OBsuche>();
        dialogs().clear();
    }
}

TEST_F(OffenePostenFenster, AusgeglicheneRechnungWirdErledigt) {
    tabelle({bsp::offenerBeleg("RG", "0012/2026", "01.03.2026")});
    auto& l = liste();
    ankreuzen(l, {"RG0012/2026"});
    l.Command2->click();
    auto& z = forms::get<Zahlungseingang>();
    z.G[0]->setText("119");
    dialogs().expectMsgBox("Wollen Sie Belege RG0012/2026 als erledigt markieren?", MsgResult::Yes);
    dialogs().expectMsgBox("Beleg wurde als erledigt markiert und");
    z.Command1->click();
    EXPECT_FALSE(z.isVisible());
    EXPECT_EQ(readText(dataDir() + "erledigteBelegedb.dbf"), "'RG0012/2026',");
    EXPECT_FALSE(readText(ob()).contains("0012/2026"));
    ASSERT_TRUE(forms::isVisible<OBsuche>());
    EXPECT_EQ(forms::get<OBsuche>().Suchergebnis->topLevelItemCount(), 0);
}

TEST_F(OffenePostenFenster, MahnungenDreiStufenDatumErstNachDemBrief) {
    tabelle({bsp::teilbezahlteRechnung()}); // first reminder sent on 01.04.2026
    auto& l = liste();
    ankreuzen(l, {"RG0012/2026"});
    l.Command2->click();
    auto& z = forms::get<Zahlungseingang>();
    EXPECT_TRUE(z.Command6->isVisible());
    EXPECT_FALSE(z.Command7->isVisible());
    EXPECT_EQ(z.Mahngebühr->text(), "5,00");

    // Without its template no date is entered.
    auto& word = testsupport::recordingWord();
    word.setOpenResult(false);
    dialogs().expectMsgBox("Mahnung2vorlage.dot konnte nicht geöffnet werden");
    z.Command5->click();
    EXPECT_TRUE(z.MD2->text().isEmpty());
    EXPECT_FALSE(z.bearbeitet);

    word.setOpenResult(true);
    z.Command5->click();
    EXPECT_EQ(z.MD2->text(), "15.06.2026");
    EXPECT_TRUE(z.Command7->isVisible());
    EXPECT_FALSE(z.Command6->isVisible());
    EXPECT_TRUE(z.bearbeitet);
    EXPECT_EQ(z.statusText(), "Benutzerwahl Mahnung drucken...");
    const testsupport::WordDocument& brief = word.documents().back();
    EXPECT_TRUE(brief.path.endsWith("Mahnung2vorlage.dot"));
    EXPECT_EQ(brief.field("Mahndatum2"), "15.06.2026");
    EXPECT_EQ(brief.field("Gesamtforderung"), "124,00");
    EXPECT_EQ(brief.field("Restbetrag"), "105,50");
    EXPECT_EQ(brief.shows, 1);

    z.Command5->click();
    EXPECT_EQ(z.MD3->text(), "15.06.2026");
    EXPECT_TRUE(word.documents().back().path.endsWith("Mahnung3vorlage.dot"));
    dialogs().expectMsgBox("Es wurden bereits drei Mahnungen verschickt!");
    z.Command5->click();
    EXPECT_EQ(z.statusText(), "Vorgang abgebrochen...");

    // Taking back the latest date lowers the level by one.
    z.Command8->click();
    EXPECT_TRUE(z.MD3->text().isEmpty());
    EXPECT_TRUE(z.Command7->isVisible());
}

// "Mahnung drucken" pressed while a mail merge makes a letter: the dunning letter is made with the
// program's Word control at once and its date entered.
TEST_F(OffenePostenFenster, MahnungWaehrendEinesSeriendrucks) {
    tabelle({bsp::teilbezahlteRechnung()});
    auto& l = liste();
    ankreuzen(l, {"RG0012/2026"});
    l.Command2->click();
    auto& z = forms::get<Zahlungseingang>();
    testsupport::waehrendEinesSerienbriefs([&] {
        QTest::mouseClick(z.Command5, Qt::LeftButton);
        EXPECT_EQ(z.MD2->text(), "15.06.2026");
        const auto& word = testsupport::recordingWord();
        ASSERT_EQ(word.documents().size(), 1u);
        EXPECT_TRUE(word.documents()[0].path.endsWith("Mahnung2vorlage.dot"));
        EXPECT_EQ(word.documents()[0].shows, 1);
    });
}

// The dunning letter carries no hint: neither the salutation's box hint the customer was stored
// with nor the hints the invoice's address boxes kept; a real salutation is filled.
TEST_F(OffenePostenFenster, MahnungDruecktKeinenHinweis) {
    kunden::Kunde kunde = bsp::huberAG();
    kunde.Anrede = "Anrede";
    bsp::tabelleSchreiben(dataDir(), QList<kunden::Kunde>{kunde});
    OBDatensatz rechnung = bsp::teilbezahlteRechnung();
    rechnung.Ansprechpartner = "Ansprechpartner";
    rechnung.Straße = "Straße";
    rechnung.PLZ = "PLZ";
    tabelle({rechnung});
    auto& l = liste();
    ankreuzen(l, {"RG0012/2026"});
    l.Command2->click();
    auto& z = forms::get<Zahlungseingang>();
    auto& word = testsupport::recordingWord();

    z.Command5->click(); // "Mahnung drucken"
    ASSERT_EQ(word.documents().size(), 1u);
    const testsupport::WordDocument& brief = word.documents().back();
    const QStringList felder{"KDNr",   "Anrede", "KDName",  "Ansprechpartner",
                             "Straße", "PLZ",    "Wohnort", "Nachname"};
    QStringList werte;
    for (const QString& f : felder)
        werte << f + "=" + brief.field(f);
    EXPECT_EQ(werte.join('|'),
              "KDNr=00100|Anrede=|KDName=|Ansprechpartner=Huber AG|Straße=|PLZ=|Wohnort=Passau|Nachname=AG");

    kunde.Anrede = "Firma";
    bsp::tabelleSchreiben(dataDir(), QList<kunden::Kunde>{kunde});
    z.Command5->click();
    ASSERT_EQ(word.documents().size(), 2u);
    EXPECT_EQ(word.documents().back().field("Anrede"), "Firma");
}

// A desktop that names no program for Word files shows the letter to nobody: the notice says so
// and what to install, names the file that keeps the filled letter, and no date is entered.
TEST_F(OffenePostenFenster, MahnungOhneTextverarbeitungGibtDenHinweisUndKeinDatum) {
    testsupport::DesktopUmgebung desktop; // no program for any type
    platform::setShell(platform::makeQtShell());
    platform::setWord(platform::makeOfficeWord());
    ASSERT_TRUE(platform::populateProgramFolder(dataDir()));
    tabelle({bsp::teilbezahlteRechnung()});
    auto& l = liste();
    ankreuzen(l, {"RG0012/2026"});
    l.Command2->click();
    auto& z = forms::get<Zahlungseingang>();

    dialogs().expectMsgBox("Die Mahnung konnte nicht angezeigt werden:");
    z.Command5->click();
    EXPECT_TRUE(z.MD2->text().isEmpty());
    EXPECT_FALSE(z.bearbeitet);
    EXPECT_EQ(z.statusText(), "Vorgang abgebrochen...");
    const QString hinweis = dialogs().boxTexts().last();
    EXPECT_TRUE(hinweis.contains("kein Programm eingerichtet")) << hinweis.toStdString();
    EXPECT_TRUE(hinweis.contains("LibreOffice Writer (Paket libreoffice-writer)"));
    EXPECT_TRUE(hinweis.endsWith("Es wurde kein Mahndatum eingetragen."));
    const QStringList behalten = testsupport::behalteneBriefe(programDir());
    ASSERT_EQ(behalten.size(), 1);
    EXPECT_TRUE(hinweis.contains("gespeichert unter:\n" + behalten[0]));
    EXPECT_TRUE(testsupport::wordText(behalten[0]).contains("Huber AG"));
    EXPECT_TRUE(testsupport::wordText(behalten[0]).contains("15.06.2026"));
}

TEST_F(OffenePostenFenster, KundensucheOeffnetDieListe) {
    tabelle({bsp::offenerBeleg("AB", "0100/2026", "10.06.2026")});
    forms::get<KDsuchen>().OBsucheZeigen();
    ASSERT_TRUE(forms::isVisible<OBsuche>());
    EXPECT_EQ(forms::get<OBsuche>().Suchergebnis->topLevelItemCount(), 1);
}

TEST_F(OffenePostenFenster, VorschauUndDruck) {
    bsp::tabelleSchreiben(dataDir(), Belegtyp::Rechnung,
                          {satz(bsp::rechnung(), Belegtyp::Rechnung, "0012/2026")});
    tabelle({bsp::teilbezahlteRechnung()});
    auto& l = liste();
    // Before a click nothing is previewed.
    l.Command4->click();
    EXPECT_FALSE(forms::isLoaded<ABRGvorschau>());
    l.Suchergebnis->setCurrentItem(l.Suchergebnis->topLevelItem(0));
    l.Suchergebnis_DblClick();
    auto& v = forms::get<ABRGvorschau>();
    ASSERT_TRUE(v.isVisible());
    EXPECT_EQ(v.VorschauBeleg, "RG0012/2026");
    EXPECT_FALSE(v.Command3->isVisible());
    EXPECT_FALSE(v.Command4->isVisible());
    forms::unload<ABRGvorschau>();

    platform::PrintChoice wahl;
    wahl.accepted = true;
    wahl.copies = 2;
    dialogs().expectPrintDialog(wahl);
    l.Drucken->trigger();
    EXPECT_EQ(l.statusText(), "Offene-Belege - Liste wurde ausgedruckt.");
    EXPECT_EQ(testsupport::recordingPrinting().jobsCreated(), 2);
    const QStringList texte = testsupport::recordingPrinting().lastJob().texts();
    EXPECT_TRUE(texte.contains("OFFENE-Rechnungen"));
    EXPECT_TRUE(texte.contains("OFFENE-Gutschriften"));
}

// Every road that stores the payments leaves the open-documents list showing them, as "Beenden"
// does: "Speichern", and the close box answered "Nein" (the road the program's end takes too).
TEST_F(OffenePostenFenster, JederWegDerZahlungenSpeichertZeigtSieInDerListe) {
    const std::pair<const char*, std::function<void(Zahlungseingang&)>> wege[] = {
        {"Speichern", [](Zahlungseingang& z) { z.Command1->click(); }},
        {"Schließfeld, Nein",
         [this](Zahlungseingang& z) {
             dialogs().expectMsgBox("Ohne speichern beenden?", MsgResult::No);
             z.close();
             EXPECT_FALSE(z.isFormLoaded());
         }},
    };
    for (const auto& [weg, speichern] : wege) {
        SCOPED_TRACE(weg);
        tabelle({bsp::offenerBeleg("RG", "0012/2026", "01.03.2026")});
        auto& l = liste();
        ASSERT_EQ(l.Suchergebnis->topLevelItem(0)->text(7), "119,00");
        ankreuzen(l, {"RG0012/2026"});
        l.Command2->click();
        auto& z = forms::get<Zahlungseingang>();
        ASSERT_TRUE(z.isVisible());
        z.D[0]->setText("01.04.2026");
        z.G[0]->setText("100");
        speichern(z);
        EXPECT_EQ(GetField(readText(ob()).split("\r\n").value(0), 19), "19,00");
        ASSERT_TRUE(forms::isVisible<OBsuche>());
        ASSERT_EQ(l.Suchergebnis->topLevelItemCount(), 1);
        EXPECT_EQ(l.Suchergebnis->topLevelItem(0)->text(7), "19,00");
        EXPECT_EQ(dialogs().pending(), 0);
        forms::destroyAll();
    }
}

// An invoice ticked in the list and gone from the table meanwhile (settled at another place, a
// backup played back): "Zahlungseingang und Mahnungen" says so and lists the table as it is.
TEST_F(OffenePostenFenster, EineRechnungDieNichtMehrDaIstWirdGemeldet) {
    tabelle({bsp::offenerBeleg("RG", "0012/2026", "01.03.2026"),
             bsp::offenerBeleg("RG", "0013/2026", "01.03.2026")});
    auto& l = liste();
    ankreuzen(l, {"RG0012/2026"});
    tabelle({bsp::offenerBeleg("RG", "0013/2026", "01.03.2026")});
    dialogs().expectMsgBox("Die Rechnung RG0012/2026 steht nicht mehr in den offenen Belegen.");
    l.Command2->click();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_FALSE(forms::isLoaded<Zahlungseingang>());
    ASSERT_EQ(l.Suchergebnis->topLevelItemCount(), 1);
    EXPECT_EQ(l.Suchergebnis->topLevelItem(0)->text(0), "RG0013/2026");
}
