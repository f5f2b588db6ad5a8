// A VAT rate edited by hand into no rate: the article editor, the stock item editor and the two
// price calculators work out no price at 0 %, store nothing and hand nothing over; the person is
// told which setting and the settings open, and what was typed stays. Once the rate is set, the
// same road works out and stores the right gross price. The rates changed between two valid
// values while they are open: each works out again what it shows and stores.
#include "app/ui/startform.h"
#include "artikel/artikel.h"
#include "artikel/lagerartikel.h"
#include "artikel/ui/artikelanlegen.h"
#include "artikel/ui/artikelsuchen.h"
#include "belege/speichern/belegdatensatz.h"
#include "common/tabellen.h"
#include "common/ui/bruttonetto.h"
#include "common/ui/einstellungen.h"
#include "common/ui/margenrechner.h"
#include "lager/ui/lgartikelbearbeiten.h"
#include "lager/ui/lgartikelsuche.h"
#include "lager/ui/wareneingangstueck.h"
#include "platform/textfile.h"
#include "platform/waituntil.h"

#include "../belege/editor/editor_fixture.h"
#include "support/listenpruefung.h"

#include <QTest>
#include <QTimer>
#include <functional>
#include <utility>
#include <vector>

using platform::MsgResult;
using testsupport::klickeZeile;

namespace {

const QString kMeldung = "„Mehrwertsteuersatz“: „19.5“\n\nBis er berichtigt ist, wird kein "
                         "Beleg berechnet, gespeichert oder gedruckt";

QString kabel() {
    artikel::Artikel a;
    a.ArtNr = "KAB00001";
    a.Bezeichnung = "Kabel";
    a.CheckLagerartikel = "1";
    a.Mehrfachartikel = true;
    a.EK1 = "2,00";
    a.VK = "10,00";
    a.Brutto = "11,90";
    a.MWST2_Check = "0";
    return a.toLine();
}

QString kabelLager() {
    artikel::LagerArtikel l;
    l.LagerNr = "#01001";
    l.ArtNr = "KAB00001";
    l.Bezeichnung = "Kabel";
    l.Lagerbestand = "5";
    l.VK = "10,00";
    l.Brutto = "11,90";
    l.MWST2_Check = "0";
    return l.toLine();
}

class StammpreisSteuersatzTest : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        druckbereit();
        writeLines(artikelPfad(), {kabel()});
        writeLines(lagerPfad(), {kabelLager()});
        // config.txt edited by hand, the program started: told, the settings closed unsaved.
        Belegwerk_Ctrl::resetAll();
        configVonHand("MWSTSatz=19", "MWSTSatz=19.5", kMeldung);
    }
    void TearDown() override {
        forms::unload<LGArtikelbearbeiten>();
        forms::unload<LGArtikelSuche>();
        forms::unload<Artikelanlegen>();
        EditorTest::TearDown();
    }
    QString artikelPfad() { return dataDir() + tabellen::Artikel; }
    QString lagerPfad() { return dataDir() + tabellen::LagerArtikel; }

    // What the person presses (`tuer`; first asked `frage` where given, answered "Nein": not
    // without saving) gives the notice and opens the settings, which are left with "Abbrechen".
    void abgewiesen(const std::function<void()>& tuer, const QString& frage = {}) {
        if (!frage.isEmpty())
            dialogs().expectMsgBox(frage, MsgResult::No);
        dialogs().expectMsgBox(kMeldung);
        tuer();
        einstellungenAbbrechen();
    }
    // ... or the rate is set to 19 in them and saved.
    void satzSetzen(const std::function<void()>& tuer) {
        dialogs().expectMsgBox(kMeldung);
        tuer();
        ASSERT_TRUE(forms::isVisible<Einstellungen>());
        auto& e = forms::get<Einstellungen>();
        e.MWSTSatz->selectAll();
        QTest::keyClicks(e.MWSTSatz, "19");
        e.OKButton->click();
        ASSERT_FALSE(forms::isLoaded<Einstellungen>());
        ASSERT_TRUE(readText(programDir() + "config.txt").contains("MWSTSatz=19\r\n"));
    }
    static void aktiv(QWidget* w) {
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }
    // Typed into a box, then Tab.
    static void tippen(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QTest::keyClick(box, Qt::Key_Tab);
    }
    // "Ware bearbeiten" from the control centre: the stock item #01001 found, clicked and opened
    // in the stock item editor, which is made the active window.
    static void kabelstueckOeffnen() {
        forms::get<StartForm>().Command18->click();
        auto& s = forms::get<LGArtikelSuche>();
        s.LagerNr->setText("#01001");
        s.Command5->click();
        ASSERT_EQ(s.Suchergebnis2->topLevelItemCount(), 1);
        klickeZeile(s.Suchergebnis2, 0);
        s.Command8->click();
        auto& ed = forms::get<LGArtikelbearbeiten>();
        ASSERT_TRUE(ed.isVisible());
        aktiv(&ed);
    }
    // "Wareneingang" of `stueck` pieces for the stock item of category `kat`, from the control
    // centre's stock centre: the stock item editor opens filled with the receipt.
    static void wareneingang(const QString& kat, const QString& stueck) {
        forms::get<StartForm>().Command17->click();
        auto& s = forms::get<LGArtikelSuche>();
        s.Kat->setText(kat);
        s.Command5->click();
        ASSERT_EQ(s.Suchergebnis->topLevelItemCount(), 1);
        s.Suchergebnis->setCurrentItem(s.Suchergebnis->topLevelItem(0));
        s.Suchergebnis_Click();
        QTimer::singleShot(0, [stueck] {
            auto& d = forms::get<WareneingangStück>();
            d.Stück->setText(stueck);
            d.OKButton_Click();
        });
        s.Command8->click();
    }
};

} // namespace

TEST_F(StammpreisSteuersatzTest, TheArticleEditorWorksOutAndStoresNothingUntilTheRateIsSet) {
    // "Artikel anlegen", category MAL, "Vorschlag", the net price 10 and Tab.
    forms::get<StartForm>().Command15->click();
    auto& ed = forms::get<Artikelanlegen>();
    ASSERT_TRUE(ed.isVisible());
    aktiv(&ed);
    tippen(ed.Kat, "MAL");
    ed.Command4->click();
    ASSERT_EQ(ed.ArtikelNr->text(), "00001");
    tippen(ed.Bezeichnung, "Rolle");
    tippen(ed.VK, "10");
    EXPECT_EQ(ed.VK->text(), "10,00");
    EXPECT_EQ(ed.Brutto->text(), ""); // not 10,00: nothing at 0 %
    // The gross price typed: formatted, no net price worked out from it; the second rate neither.
    tippen(ed.Brutto, "11,9");
    EXPECT_EQ(ed.Brutto->text(), "11,90");
    EXPECT_EQ(ed.VK->text(), "10,00");
    tippen(ed.VK, "20");
    ed.MWST2_Check->click();
    EXPECT_EQ(ed.Brutto->text(), "11,90");
    ed.MWST2_Check->click();

    // Every save is refused with the notice; nothing stored, nothing handed on, the input kept.
    const QByteArray vorher = readBytes(artikelPfad());
    const struct {
        const char* wie;
        std::function<void()> tuer;
        QString frage;
    } saves[] = {
        {"Speichern", [&] { ed.Command5->click(); }, {}},
        {"Speichern u. neu anlegen", [&] { ed.Command6->click(); }, {}},
        {"Speichern und übernehmen", [&] { ed.SpÜbernahme->trigger(); }, {}},
        {"Beenden", [&] { ed.Command7->click(); }, "Artikel wurde geändert. Ohne speichern beenden?"},
        {"Artikelsuche", [&] { ed.Command8->click(); }, "Artikel wurde geändert. Ohne speichern beenden?"},
    };
    for (const auto& s : saves) {
        SCOPED_TRACE(s.wie);
        abgewiesen(s.tuer, s.frage);
        ASSERT_TRUE(ed.isVisible());
        EXPECT_EQ(readBytes(artikelPfad()), vorher);
        EXPECT_EQ(ed.Kat->text(), "MAL");
        EXPECT_EQ(ed.ArtikelNr->text(), "00001");
        EXPECT_TRUE(ed.ArtikelNr->isEnabled());
        EXPECT_EQ(ed.VK->text(), "20,00");
        EXPECT_EQ(ed.Brutto->text(), "11,90");
        EXPECT_EQ(ed.statusText(), "Nichts gespeichert!");
        EXPECT_TRUE(ed.bearbeitet);
    }
    // The margin calculator works nothing out either.
    ed.Command9->click();
    auto& m = forms::get<Margenrechner>();
    ASSERT_TRUE(m.isVisible());
    m.NEK->setText("8");
    m.MargeP->setText("25");
    abgewiesen([&] { m.Command1->click(); });
    EXPECT_EQ(m.NEK->text(), "8");
    EXPECT_EQ(m.VKNetto->text(), "");
    EXPECT_EQ(m.VKBrutto->text(), "");
    m.Command3->click();

    // The rate set: the same road works out 11,90 and stores it.
    satzSetzen([&] { ed.Command5->click(); });
    aktiv(&ed);
    tippen(ed.VK, "10");
    EXPECT_EQ(ed.Brutto->text(), "11,90");
    ed.Command5->click();
    EXPECT_EQ(ed.statusText(), "Rolle / ArtikelNr. MAL00001 gespeichert!");
    const QStringList zeilen = platform::splitCrLf(readText(artikelPfad())).filter("'MAL00001'");
    ASSERT_EQ(zeilen.size(), 1);
    const auto a = artikel::Artikel::fromLine(zeilen[0]);
    EXPECT_EQ(a.VK, "10,00");
    EXPECT_EQ(a.MWST2_Check, "0");
    EXPECT_EQ(a.Brutto, "11,90");
    EXPECT_EQ(dialogs().pending(), 0);
}

TEST_F(StammpreisSteuersatzTest, TheStockItemEditorAndAGoodsReceiptStoreNothingUntilTheRateIsSet) {
    // "Ware bearbeiten": the stored item opened, the net price 50 typed and Tab.
    ASSERT_NO_FATAL_FAILURE(kabelstueckOeffnen());
    auto& ed = forms::get<LGArtikelbearbeiten>();
    ASSERT_FALSE(ed.MWST2_Check->isChecked());
    tippen(ed.VK, "50");
    EXPECT_EQ(ed.VK->text(), "50,00");
    EXPECT_EQ(ed.Brutto->text(), "11,90"); // kept: not 50,00
    tippen(ed.Brutto, "60");
    EXPECT_EQ(ed.Brutto->text(), "60,00");
    EXPECT_EQ(ed.VK->text(), "50,00");

    const QByteArray vorher = readBytes(lagerPfad());
    abgewiesen([&] { ed.Command5->click(); });
    abgewiesen([&] { ed.Command7->click(); }, "Lagerartikel wurde geändert. Ohne speichern beenden?");
    ASSERT_TRUE(ed.isVisible());
    EXPECT_EQ(readBytes(lagerPfad()), vorher);
    EXPECT_EQ(ed.VK->text(), "50,00");
    EXPECT_EQ(ed.Brutto->text(), "60,00");
    EXPECT_TRUE(ed.bearbeitet);

    // The rate set: 50,00 makes 59,50, and that is stored.
    satzSetzen([&] { ed.Command5->click(); });
    aktiv(&ed);
    tippen(ed.VK, "50");
    EXPECT_EQ(ed.Brutto->text(), "59,50");
    ed.Command5->click();
    const auto l = artikel::LagerArtikel::fromLine(platform::splitCrLf(readText(lagerPfad())).front());
    EXPECT_EQ(l.VK, "50,00");
    EXPECT_EQ(l.Brutto, "59,50");
    forms::unload<LGArtikelbearbeiten>();
    forms::unload<LGArtikelSuche>();

    // A goods receipt while the rate is none again: its save is refused as well.
    configVonHand("MWSTSatz=19", "MWSTSatz=19.5", kMeldung);
    wareneingang("KAB", "3");
    auto& eingang = forms::get<LGArtikelbearbeiten>();
    ASSERT_TRUE(eingang.isVisible());
    EXPECT_EQ(eingang.Lagerbestand->text(), "8");
    const QByteArray vorEingang = readBytes(lagerPfad());
    abgewiesen([&] { eingang.Command5->click(); });
    EXPECT_EQ(readBytes(lagerPfad()), vorEingang);
    EXPECT_EQ(eingang.Lagerbestand->text(), "8");
    EXPECT_EQ(dialogs().pending(), 0);
}

TEST_F(StammpreisSteuersatzTest, TheCalculatorsWorkOutAndHandOverNothingUntilTheRateIsSet) {
    // A gross document ("Neuer Beleg" tells again), row 1 with quantity 2, the calculator symbol.
    dialogs().expectMsgBox(kMeldung);
    auto& f = oeffnen();
    einstellungenAbbrechen();
    aktiv(&f);
    f.BruttoButton->click();
    ASSERT_TRUE(f.BruttoButton->isChecked());
    f.KDNr->setText("10001");
    f.KDName->setText("Bäckerei Sonne");
    tippen(f.S[0], "2");
    QTest::keyClicks(f.B[0], "Pumpe");
    f.E[0]->setFocus();
    QTest::mouseClick(f.Image2, Qt::LeftButton);
    auto& bn = forms::get<BruttoNetto>();
    auto& mr = forms::get<Margenrechner>();
    ASSERT_TRUE(bn.isVisible() && mr.isVisible());
    ASSERT_EQ(bn.Lastindex, 0);

    // "Umrechnen" (also by Enter) and "Berechnen": told, the fields as typed, nothing worked out.
    bn.Netto->setText("10");
    abgewiesen([&] { bn.Command1->click(); });
    abgewiesen([&] { QTest::keyClick(bn.Netto, Qt::Key_Enter); });
    EXPECT_EQ(bn.Netto->text(), "10");
    EXPECT_EQ(bn.Brutto->text(), "");
    EXPECT_NE(bn.statusText(), "Werte berechnet!");
    mr.NEK->setText("100");
    mr.MargeP->setText("30");
    abgewiesen([&] { mr.Command1->click(); });
    EXPECT_EQ(mr.NEK->text(), "100");
    EXPECT_EQ(mr.VKNetto->text(), "");
    EXPECT_EQ(mr.VKBrutto->text(), "");

    // The rate set: the prices are worked out ...
    satzSetzen([&] { bn.Command1->click(); });
    bn.Command1->click();
    EXPECT_EQ(bn.Brutto->text(), "11,90");
    mr.Command1->click();
    EXPECT_EQ(mr.VKBrutto->text(), "154,70");
    // ... and config.txt read again holding no rate: neither is handed into the row.
    configVonHand("MWSTSatz=19", "MWSTSatz=19.5", kMeldung);
    abgewiesen([&] { bn.Command5->click(); });
    abgewiesen([&] { mr.Command6->click(); });
    ASSERT_TRUE(bn.isVisible() && mr.isVisible());
    EXPECT_EQ(f.E[0]->text(), "");
    EXPECT_EQ(f.G[0]->text(), "");

    // Set again: the gross price goes into the row, 2 × 11,90, and is stored so.
    satzSetzen([&] { bn.Command5->click(); });
    bn.Command5->click();
    EXPECT_FALSE(forms::isLoaded<BruttoNetto>());
    EXPECT_EQ(f.E[0]->text(), "11,90");
    EXPECT_EQ(f.G[0]->text(), "23,80");
    EXPECT_EQ(f.Betrag->text(), "23,80");
    aktiv(&f);
    druckwahlBeantworten(1); // invoice only
    f.Command1->click();
    ASSERT_EQ(f.ABRGNR->text(), "0101/2026");
    const auto satz = belege::belegdatensatzLesen(
        platform::splitCrLf(readText(dataDir() + "Rechnungendb.dbf")).front(), belege::Belegtyp::Rechnung);
    ASSERT_TRUE(satz);
    EXPECT_EQ(satz->Zeilen[0].E, "11,90");
    EXPECT_EQ(satz->Betrag, "23,80");
    EXPECT_EQ(dialogs().pending(), 0);
}

// A net price typed while the rate is none, then the rate set through the notice's settings: the
// save, by every road that stores, works out the gross price at the rate then set from the price
// typed last (never the one shown from before), and carries it into the stock items.
TEST_F(StammpreisSteuersatzTest, AnArticlePriceTypedWithoutARateIsStoredWorkedOutOnEveryRoad) {
    const QString lagerfrage = "Sollen die geänderten Daten in den bereits eingelagerten Lagerartikeln";
    const std::pair<QString, MsgResult> nichtOhne{"Artikel wurde geändert. Ohne speichern beenden?",
                                                  MsgResult::No};
    const struct {
        const char* weg;
        std::function<void(Artikelanlegen&)> speichern;
        std::vector<std::pair<QString, MsgResult>> fragen; // asked first, in this order
        bool offenDanach;
    } wege[] = {
        {"Speichern", [](Artikelanlegen& ed) { QTest::mouseClick(ed.Command5, Qt::LeftButton); }, {}, true},
        {"Speichern u. neu anlegen", [](Artikelanlegen& ed) { ed.Command6->click(); }, {}, true},
        {"Speichern und übernehmen", [](Artikelanlegen& ed) { ed.SpÜbernahme->trigger(); }, {}, true},
        {"Schließfeld", [](Artikelanlegen& ed) { ed.close(); }, {nichtOhne}, false},
        {"Belegwerk beenden",
         [](Artikelanlegen&) { forms::get<StartForm>().Command10->click(); },
         {{"Belegwerk wirklich beenden?", MsgResult::Yes}, nichtOhne},
         false},
    };
    for (const auto& w : wege) {
        SCOPED_TRACE(w.weg);
        writeLines(artikelPfad(), {kabel()});
        writeLines(lagerPfad(), {kabelLager()});
        if (Belegwerk_Ctrl::Satzbefund().ungueltig.empty())
            configVonHand("MWSTSatz=19", "MWSTSatz=19.5", kMeldung);
        // "Artikel bearbeiten": the stored article found and opened.
        forms::get<StartForm>().Command16->click();
        auto& suche = forms::get<Artikelsuchen>();
        ASSERT_TRUE(suche.isVisible());
        QTest::keyClicks(suche.Kat, "KAB");
        suche.Command5->click();
        ASSERT_EQ(suche.Suchergebnis->topLevelItemCount(), 1);
        klickeZeile(suche.Suchergebnis, 0);
        suche.Command6->click();
        auto& ed = forms::get<Artikelanlegen>();
        ASSERT_TRUE(ed.isVisible());
        aktiv(&ed);
        ASSERT_EQ(ed.Brutto->text(), "11,90");
        tippen(ed.VK, "500");
        EXPECT_EQ(ed.VK->text(), "500,00");
        EXPECT_EQ(ed.Brutto->text(), "11,90"); // nothing at 0 %
        // "Speichern": the notice leads to the settings, the rate 19 saved there.
        satzSetzen([&] { QTest::mouseClick(ed.Command5, Qt::LeftButton); });
        // The gross price owed is worked out as soon as the rate is saved.
        EXPECT_EQ(ed.Brutto->text(), "595,00");
        aktiv(&ed);
        // Back in the editor, stored without typing again; the change carried to the stock item.
        for (const auto& [frage, antwort] : w.fragen)
            dialogs().expectMsgBox(frage, antwort);
        dialogs().expectMsgBox(lagerfrage, MsgResult::Yes);
        w.speichern(ed);
        EXPECT_EQ(dialogs().pending(), 0);
        EXPECT_EQ(ed.isVisible(), w.offenDanach);
        const auto a = artikel::Artikel::fromLine(platform::splitCrLf(readText(artikelPfad())).front());
        EXPECT_EQ(a.VK, "500,00");
        EXPECT_EQ(a.Brutto, "595,00");
        const auto l = artikel::LagerArtikel::fromLine(platform::splitCrLf(readText(lagerPfad())).front());
        EXPECT_EQ(l.VK, "500,00");
        EXPECT_EQ(l.Brutto, "595,00");
        dialogs().clear();
        forms::unload<Artikelanlegen>();
        forms::unload<Artikelsuchen>();
    }
    EXPECT_TRUE(platform::programEnding());
}

// The gross price typed last while the rate is none: the net price is worked out from it, not the
// gross price from the net shown before; a new article stored so carries its gross price into the
// stock item of a goods receipt.
TEST_F(StammpreisSteuersatzTest, ANewArticleAndItsGoodsReceiptStoreThePriceTypedLastWorkedOut) {
    forms::get<StartForm>().Command15->click();
    auto& ed = forms::get<Artikelanlegen>();
    ASSERT_TRUE(ed.isVisible());
    aktiv(&ed);
    tippen(ed.Kat, "MAL");
    ed.Command4->click();
    ASSERT_EQ(ed.ArtikelNr->text(), "00001");
    tippen(ed.Bezeichnung, "Rolle");
    tippen(ed.EK1, "2");
    tippen(ed.VK, "10");
    tippen(ed.Brutto, "23,8");
    tippen(ed.VK, "abc"); // no number: left as typed, without a notice
    tippen(ed.VK, "10");
    EXPECT_EQ(ed.Brutto->text(), "23,80");
    satzSetzen([&] { ed.Command5->click(); });
    aktiv(&ed);
    QTest::mouseClick(ed.Command5, Qt::LeftButton);
    EXPECT_EQ(ed.statusText(), "Rolle / ArtikelNr. MAL00001 gespeichert!");
    EXPECT_EQ(ed.VK->text(), "10,00");
    EXPECT_EQ(ed.Brutto->text(), "11,90");
    const QStringList zeilen = platform::splitCrLf(readText(artikelPfad())).filter("'MAL00001'");
    ASSERT_EQ(zeilen.size(), 1);
    const auto a = artikel::Artikel::fromLine(zeilen[0]);
    EXPECT_EQ(a.VK, "10,00");
    EXPECT_EQ(a.Brutto, "11,90");
    forms::unload<Artikelanlegen>();

    // "Wareneingang" of 3: the stock item takes the article's prices.
    wareneingang("MAL", "3");
    auto& eingang = forms::get<LGArtikelbearbeiten>();
    ASSERT_TRUE(eingang.isVisible());
    eingang.Command5->click();
    const QStringList lager = platform::splitCrLf(readText(lagerPfad())).filter("'MAL00001'");
    ASSERT_EQ(lager.size(), 1);
    const auto l = artikel::LagerArtikel::fromLine(lager[0]);
    EXPECT_EQ(l.Lagerbestand, "3");
    EXPECT_EQ(l.VK, "10,00");
    EXPECT_EQ(l.Brutto, "11,90");
    EXPECT_EQ(dialogs().pending(), 0);
}

// The stock item editor, opened for editing or filled by a goods receipt: a price typed while the
// rate is none is stored worked out at the rate set, by "Speichern" and by the close box.
TEST_F(StammpreisSteuersatzTest, TheStockItemEditorStoresAPriceTypedWithoutARateWorkedOut) {
    const QString frage = "Lagerartikel wurde geändert. Ohne speichern beenden?";
    const struct {
        const char* wie;
        bool eingang; // filled by a goods receipt of 3, else opened by "Ware bearbeiten"
        const char* box;
        const char* text;
        bool schliessfeld;
        const char *vk, *brutto;
    } faelle[] = {
        {"VK, Speichern", false, "VK", "300", false, "300,00", "357,00"},
        {"VK, Schließfeld", false, "VK", "300", true, "300,00", "357,00"},
        {"Brutto, Speichern", false, "Brutto", "119", false, "100,00", "119,00"},
        {"goods receipt, VK, Speichern", true, "VK", "20", false, "20,00", "23,80"},
    };
    for (const auto& c : faelle) {
        SCOPED_TRACE(c.wie);
        writeLines(lagerPfad(), {kabelLager()});
        if (Belegwerk_Ctrl::Satzbefund().ungueltig.empty())
            configVonHand("MWSTSatz=19", "MWSTSatz=19.5", kMeldung);
        if (c.eingang) {
            wareneingang("KAB", "3");
            auto& ed = forms::get<LGArtikelbearbeiten>();
            ASSERT_TRUE(ed.isVisible());
            aktiv(&ed);
        } else {
            ASSERT_NO_FATAL_FAILURE(kabelstueckOeffnen());
        }
        auto& ed = forms::get<LGArtikelbearbeiten>();
        ASSERT_EQ(ed.Brutto->text(), "11,90");
        auto* box = ed.findChild<QLineEdit*>(c.box);
        tippen(box, c.text);
        satzSetzen([&] { ed.Command5->click(); });
        // The price owed is worked out as soon as the rate is saved.
        EXPECT_EQ(ed.VK->text(), c.vk);
        EXPECT_EQ(ed.Brutto->text(), c.brutto);
        aktiv(&ed);
        if (c.schliessfeld) {
            dialogs().expectMsgBox(frage, MsgResult::No);
            ed.close();
            EXPECT_FALSE(ed.isVisible());
        } else {
            QTest::mouseClick(ed.Command5, Qt::LeftButton);
            EXPECT_EQ(ed.VK->text(), c.vk);
            EXPECT_EQ(ed.Brutto->text(), c.brutto);
        }
        EXPECT_EQ(dialogs().pending(), 0);
        const auto l = artikel::LagerArtikel::fromLine(platform::splitCrLf(readText(lagerPfad())).front());
        EXPECT_EQ(l.Lagerbestand, c.eingang ? "8" : "5");
        EXPECT_EQ(l.VK, c.vk);
        EXPECT_EQ(l.Brutto, c.brutto);
        dialogs().clear();
        forms::unload<LGArtikelbearbeiten>();
        forms::unload<LGArtikelSuche>();
    }
}

namespace {

// The rates changed between two valid values in the settings, from 19 % and 7 % to 16 % and 5 %,
// while the editors are open.
class SatzwechselTest : public StammpreisSteuersatzTest {
protected:
    void SetUp() override {
        StammpreisSteuersatzTest::SetUp();
        saetzeSetzen("19", "7");
    }
};

} // namespace

// A price typed, then the rates changed: the partner of the box typed last is worked out again at
// the new rate and stored so, wherever the focus stood; leaving the box nobody typed into works
// nothing out. A stored pair is not worked out again.
TEST_F(SatzwechselTest, TheArticleEditorWorksThePriceTypedLastOutAgainAtTheNewRate) {
    const struct {
        const char* wie;
        const char* box;
        const char* text;
        bool weiter; // the focus taken on to a description line, else left where Tab put it
        bool mwst2;
        const char *vk19, *brutto19, *vk16, *brutto16;
    } faelle[] = {
        {"net typed, the focus in Brutto", "VK", "100", false, false, "100,00", "119,00", "100,00", "116,00"},
        {"net typed, the focus elsewhere", "VK", "100", true, false, "100,00", "119,00", "100,00", "116,00"},
        {"gross typed", "Brutto", "119", false, false, "100,00", "119,00", "102,59", "119,00"},
        {"net typed at the second rate", "VK", "100", true, true, "100,00", "107,00", "100,00", "105,00"},
    };
    for (const auto& c : faelle) {
        SCOPED_TRACE(c.wie);
        writeLines(artikelPfad(), {kabel()});
        forms::get<StartForm>().Command15->click();
        auto& ed = forms::get<Artikelanlegen>();
        ASSERT_TRUE(ed.isVisible());
        aktiv(&ed);
        tippen(ed.Kat, "MAL");
        ed.Command4->click();
        tippen(ed.Bezeichnung, "Rolle");
        if (c.mwst2)
            ed.MWST2_Check->click();
        tippen(ed.findChild<QLineEdit*>(c.box), c.text);
        if (c.weiter)
            tippen(ed.B1, "rot");
        EXPECT_EQ(ed.VK->text(), c.vk19);
        EXPECT_EQ(ed.Brutto->text(), c.brutto19);

        saetzeSetzen("16", "5");
        EXPECT_EQ(ed.VK->text(), c.vk16);
        EXPECT_EQ(ed.Brutto->text(), c.brutto16);
        aktiv(&ed);
        QTest::mouseClick(ed.Command5, Qt::LeftButton);
        EXPECT_EQ(ed.statusText(), "Rolle / ArtikelNr. MAL00001 gespeichert!");
        EXPECT_EQ(ed.VK->text(), c.vk16);
        EXPECT_EQ(ed.Brutto->text(), c.brutto16);
        const QStringList zeilen = platform::splitCrLf(readText(artikelPfad())).filter("'MAL00001'");
        ASSERT_EQ(zeilen.size(), 1);
        const auto a = artikel::Artikel::fromLine(zeilen[0]);
        EXPECT_EQ(a.VK, c.vk16);
        EXPECT_EQ(a.Brutto, c.brutto16);
        EXPECT_EQ(a.MWST2_Check, c.mwst2 ? "1" : "0");

        // Stored: nothing typed since, so the rates set back leave the pair as stored.
        saetzeSetzen("19", "7");
        EXPECT_EQ(ed.VK->text(), c.vk16);
        EXPECT_EQ(ed.Brutto->text(), c.brutto16);
        EXPECT_FALSE(ed.bearbeitet);
        forms::unload<Artikelanlegen>();
        EXPECT_EQ(dialogs().pending(), 0);
    }
}

// The stock item editor: the price typed last worked out again at the new rate and stored so, the
// second rate's caption showing the rate set; an item as read keeps its prices.
TEST_F(SatzwechselTest, TheStockItemEditorWorksThePriceTypedLastOutAgainAtTheNewRate) {
    const struct {
        const char* wie;
        const char* box; // nullptr: nothing typed
        const char* text;
        const char *vk19, *brutto19, *vk16, *brutto16;
    } faelle[] = {
        {"net typed, the focus in Brutto", "VK", "310", "310,00", "368,90", "310,00", "359,60"},
        {"gross typed", "Brutto", "119", "100,00", "119,00", "102,59", "119,00"},
        {"nothing typed", nullptr, "", "10,00", "11,90", "10,00", "11,90"},
    };
    for (const auto& c : faelle) {
        SCOPED_TRACE(c.wie);
        writeLines(lagerPfad(), {kabelLager()});
        // "Ware bearbeiten": the stored item opened.
        ASSERT_NO_FATAL_FAILURE(kabelstueckOeffnen());
        auto& ed = forms::get<LGArtikelbearbeiten>();
        EXPECT_EQ(ed.Label31->text(), "7% MWST");
        if (c.box)
            tippen(ed.findChild<QLineEdit*>(c.box), c.text);
        EXPECT_EQ(ed.VK->text(), c.vk19);
        EXPECT_EQ(ed.Brutto->text(), c.brutto19);

        saetzeSetzen("16", "5");
        EXPECT_EQ(ed.Label31->text(), "5% MWST");
        EXPECT_EQ(ed.VK->text(), c.vk16);
        EXPECT_EQ(ed.Brutto->text(), c.brutto16);
        aktiv(&ed);
        if (c.box) {
            QTest::mouseClick(ed.Command5, Qt::LeftButton);
            EXPECT_EQ(ed.VK->text(), c.vk16);
            EXPECT_EQ(ed.Brutto->text(), c.brutto16);
        } else {
            // An item as read: nothing changed, no question when it is closed.
            EXPECT_FALSE(ed.bearbeitet);
            ed.Command7->click();
        }
        const auto l = artikel::LagerArtikel::fromLine(platform::splitCrLf(readText(lagerPfad())).front());
        EXPECT_EQ(l.VK, c.vk16);
        EXPECT_EQ(l.Brutto, c.brutto16);
        EXPECT_EQ(dialogs().pending(), 0);
        forms::unload<LGArtikelbearbeiten>();
        forms::unload<LGArtikelSuche>();
        saetzeSetzen("19", "7");
    }
}

// The document editor open for changes shows the rates set and the totals its save stores; the two
// calculators' captions show the second rate set; a document closed for changes keeps its own.
TEST_F(SatzwechselTest, TheDocumentEditorAndTheCalculatorsShowTheRatesSet) {
    auto& f = oeffnen();
    aktiv(&f);
    f.KDNr->setText("10001");
    f.KDName->setText("Bäckerei Sonne");
    tippen(f.S[0], "1");
    QTest::keyClicks(f.B[0], "Pumpe");
    tippen(f.E[0], "100");
    EXPECT_EQ(f.Label28->text(), "19%");
    EXPECT_EQ(f.MWST->text(), "19,00");
    EXPECT_EQ(f.Betrag->text(), "119,00");
    f.E[0]->setFocus();
    QTest::mouseClick(f.Image2, Qt::LeftButton);
    auto& bn = forms::get<BruttoNetto>();
    auto& mr = forms::get<Margenrechner>();
    ASSERT_TRUE(bn.isVisible() && mr.isVisible());
    EXPECT_EQ(bn.Label5->text(), "7% MWST");
    EXPECT_EQ(mr.Label11->text(), "7% MWST");
    // Results worked out at 19 %: a net price and a purchase price with its margin.
    QTest::keyClicks(bn.Netto, "100");
    bn.Command1->click();
    ASSERT_EQ(bn.Brutto->text(), "119,00");
    QTest::keyClicks(mr.NEK, "50");
    QTest::keyClicks(mr.Marge, "50");
    mr.Command1->click();
    ASSERT_EQ(mr.VKNetto->text(), "100,00");
    ASSERT_EQ(mr.VKBrutto->text(), "119,00");

    saetzeSetzen("16", "5");
    EXPECT_EQ(f.Label28->text(), "16%");
    EXPECT_EQ(f.Label29->text(), "5%");
    EXPECT_EQ(f.Gesamt->text(), "100,00");
    EXPECT_EQ(f.MWST->text(), "16,00");
    EXPECT_EQ(f.Betrag->text(), "116,00");
    EXPECT_EQ(bn.Label5->text(), "5% MWST");
    EXPECT_EQ(mr.Label11->text(), "5% MWST");
    // Worked out again from what was typed, so no price of the old rate is handed on.
    EXPECT_EQ(bn.Netto->text(), "100,00");
    EXPECT_EQ(bn.Brutto->text(), "116,00");
    EXPECT_EQ(mr.VKNetto->text(), "100,00");
    EXPECT_EQ(mr.VKBrutto->text(), "116,00");
    // A field the person changed since is left as typed.
    mr.VKBrutto->setText("120,00");
    saetzeSetzen("16", "5");
    EXPECT_EQ(mr.VKBrutto->text(), "120,00");
    mr.Command3->click();
    ASSERT_FALSE(forms::isLoaded<Margenrechner>());

    // Stored as shown.
    aktiv(&f);
    druckwahlBeantworten(1); // invoice only
    f.Command1->click();
    ASSERT_EQ(f.ABRGNR->text(), "0101/2026");
    const auto satz = belege::belegdatensatzLesen(
        platform::splitCrLf(readText(dataDir() + "Rechnungendb.dbf")).front(), belege::Belegtyp::Rechnung);
    ASSERT_TRUE(satz);
    EXPECT_EQ(satz->MWST, "16,00");
    EXPECT_EQ(satz->Betrag, "116,00");

    // Closed for changes: its rates and totals are its own.
    saetzeSetzen("19", "7");
    EXPECT_EQ(f.Label28->text(), "16%");
    EXPECT_EQ(f.MWST->text(), "16,00");
    EXPECT_EQ(f.Betrag->text(), "116,00");
    EXPECT_EQ(dialogs().pending(), 0);
}
