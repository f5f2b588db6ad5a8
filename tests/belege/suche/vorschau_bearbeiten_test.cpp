// "Beleg bearbeiten" of the preview takes the document the preview shows into the editor, whatever
// row the search has selected since and whether the search is still open; a change saved there
// lands on that document only.
#include "app/ui/startform.h"
#include "belege/editor/editor_fixture.h"
#include "belege/speichern/belegdatensatz.h"
#include "belege/suche/ui/abrgsuche.h"
#include "belege/suche/ui/abrgvorschau.h"
#include "platform/programfolder.h"
#include "platform/textfile.h"
#include "support/beispieldaten.h"
#include "support/listenpruefung.h"

#include <functional>

namespace bsp = beispiel;
using belege::Belegtyp;

namespace {

class VorschauBearbeitenTest : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        ASSERT_TRUE(platform::populateProgramFolder(dataDir()));
        // Two offers of the same firm in two places: the newer first, as the table keeps them.
        belege::Belegdatensatz stuttgart = bsp::belegdatensatz(bsp::angebot(), Belegtyp::Angebot);
        stuttgart.ABRGNR = "2088/2026";
        stuttgart.KDName = "Braun GmbH";
        stuttgart.Wohnort = "Stuttgart";
        stuttgart.Text1 = "Gültig bis Monatsende";
        belege::Belegdatensatz muenchen = stuttgart;
        muenchen.ABRGNR = "2075/2026";
        muenchen.Wohnort = "München";
        muenchen.Text1 = "Angebot München";
        bsp::tabelleSchreiben(dataDir(), Belegtyp::Angebot, {stuttgart, muenchen});
    }

    // The offers table's records (a replaced record may leave an empty line).
    QStringList angebote() {
        QStringList z = platform::splitCrLf(readText(dataDir() + "Angebotedb.dbf"));
        z.removeAll(QString());
        return z;
    }

    // The search listing the offers, row `zeile` clicked and previewed.
    ABRGsuche& vorschauVon(int zeile) {
        forms::get<StartForm>().Command9->click(); // "Belege suchen"
        auto& s = forms::get<ABRGsuche>();
        s.AngeboteButton->click();
        s.Command1->click(); // "Suchen"
        EXPECT_EQ(s.Suchergebnis->topLevelItemCount(), 2);
        testsupport::klickeZeile(s.Suchergebnis, zeile);
        s.Command4->click(); // "Vorschau"
        EXPECT_TRUE(forms::isVisible<ABRGvorschau>());
        return s;
    }
};

} // namespace

// Whatever happened in the search after the preview opened, "Beleg bearbeiten" opens 2088/2026.
TEST_F(VorschauBearbeitenTest, TheEditorTakesThePreviewedOfferWhateverTheSearchDidSince) {
    const std::pair<const char*, std::function<void(ABRGsuche&)>> faelle[] = {
        {"another row clicked", [](ABRGsuche& s) { testsupport::klickeZeile(s.Suchergebnis, 1); }},
        {"the search closed", [](ABRGsuche& s) { s.Command3->click(); }},
        {"the kind changed and searched again",
         [](ABRGsuche& s) {
             s.RechnungenButton->click();
             s.Command1->click();
         }},
    };
    for (const auto& [fall, danach] : faelle) {
        SCOPED_TRACE(fall);
        auto& s = vorschauVon(0);
        danach(s);
        auto& v = forms::get<ABRGvorschau>();
        v.Command3->click(); // "Beleg bearbeiten"
        // The preview stays with its document, to print it again or read its notes.
        EXPECT_TRUE(v.isVisible());
        EXPECT_EQ(v.VorschauBeleg, "AB2088/2026");
        EXPECT_TRUE(v.ABRGtext->text().contains("Stuttgart"));
        EXPECT_FALSE(forms::isLoaded<ABRGsuche>());
        ASSERT_TRUE(forms::isVisible<ABRGForm>());
        auto& f = forms::get<ABRGForm>();
        EXPECT_EQ(f.ABRGNR->text(), "2088/2026");
        EXPECT_EQ(f.Wohnort->text(), "Stuttgart");
        EXPECT_EQ(f.Text1->text(), "Gültig bis Monatsende");
        EXPECT_TRUE(f.ABübernahme);
        EXPECT_FALSE(f.ABRGNR->isEnabled());
        ASSERT_TRUE(forms::unload<ABRGForm>());
    }
}

TEST_F(VorschauBearbeitenTest, AChangeSavedLandsOnThePreviewedOfferOnly) {
    auto& s = vorschauVon(0);
    testsupport::klickeZeile(s.Suchergebnis, 1); // 2075/2026, München, to compare
    forms::get<ABRGvorschau>().Command3->click();
    auto& f = forms::get<ABRGForm>();
    ASSERT_EQ(f.ABRGNR->text(), "2088/2026");
    const QStringList vorher = angebote();

    f.Text1->setText("Gültig bis 31.01.2027");
    dialogs().expectMsgBox("Soll der Gesamtbetrag des Angebotes ausgedruckt werden?",
                           platform::MsgResult::Yes);
    platform::PrintChoice drucker;
    drucker.accepted = true;
    dialogs().expectPrintDialog(drucker);
    dialogs().expectMsgBox("Soll das Angebot 2088/2026 an Braun GmbH zur Nachverfolgung",
                           platform::MsgResult::No);
    f.Command1->click(); // "Speichern + Drucken"

    const QStringList nachher = angebote();
    EXPECT_EQ(nachher.size(), vorher.size());
    int stuttgart = 0, muenchen = 0;
    for (const QString& z : nachher) {
        const auto satz = belege::belegdatensatzLesen(z, Belegtyp::Angebot);
        if (!satz)
            continue;
        if (satz->ABRGNR == "2088/2026") {
            ++stuttgart;
            EXPECT_EQ(satz->Text1, "Gültig bis 31.01.2027");
        } else if (satz->ABRGNR == "2075/2026") {
            ++muenchen;
            EXPECT_EQ(satz->Text1, "Angebot München");
            EXPECT_EQ(satz->Wohnort, "München");
        }
    }
    EXPECT_EQ(stuttgart, 1);
    EXPECT_EQ(muenchen, 1);
}

// A document gone from its table since the preview opened is told; nothing opens, and the preview
// keeps showing what it showed.
TEST_F(VorschauBearbeitenTest, AnOfferGoneSinceThePreviewIsTold) {
    vorschauVon(0);
    QStringList rest = angebote();
    rest.removeFirst();
    writeLines(dataDir() + "Angebotedb.dbf", rest);
    dialogs().expectMsgBox("Angebot Nr. 2088/2026 ist in der Belegtabelle nicht mehr vorhanden");
    auto& v = forms::get<ABRGvorschau>();
    v.Command3->click();
    EXPECT_FALSE(forms::isLoaded<ABRGForm>());
    ASSERT_TRUE(forms::isVisible<ABRGvorschau>());
    EXPECT_EQ(v.VorschauBeleg, "AB2088/2026");
    EXPECT_TRUE(v.ABRGtext->text().contains("2088/2026"));
}

// The preview of a temporary reservation keeps the search's refusal; an open editor is not
// overwritten, and comes to the front out of the taskbar for the person to close it; the search
// and the preview stay for another try.
TEST_F(VorschauBearbeitenTest, RefusalsAndAnOpenEditorKeepTheSearch) {
    QStringList zeilen = angebote();
    zeilen.prepend("'short','2090/2026','Temp','15.06.2026','Ziegler GmbH");
    writeLines(dataDir() + "Angebotedb.dbf", zeilen);
    forms::get<StartForm>().Command9->click();
    auto& s = forms::get<ABRGsuche>();
    s.AngeboteButton->click();
    s.Command1->click();
    ASSERT_EQ(s.Suchergebnis->topLevelItemCount(), 3);
    testsupport::klickeZeile(s.Suchergebnis, 0);
    s.Command4->click();
    testsupport::klickeZeile(s.Suchergebnis, 1); // a real offer selected meanwhile
    dialogs().expectMsgBox("Temp Angebote sind Angebote, welche temporär gespeichert wurden!");
    forms::get<ABRGvorschau>().Command3->click();
    EXPECT_FALSE(forms::isLoaded<ABRGForm>());
    EXPECT_TRUE(s.isVisible());
    EXPECT_TRUE(forms::isVisible<ABRGvorschau>());
    EXPECT_EQ(forms::get<ABRGvorschau>().VorschauBeleg, "AB2090/2026");

    auto& f = oeffnen();
    s.Command4->click(); // the preview of 2088/2026
    f.showMinimized();
    dialogs().expectMsgBox("Das Fenster zum Belege schreiben ist bereits geöffnet!");
    forms::get<ABRGvorschau>().Command3->click();
    EXPECT_TRUE(s.isVisible());
    EXPECT_NE(f.ABRGNR->text(), "2088/2026");
    EXPECT_TRUE(forms::isVisible<ABRGvorschau>());
    EXPECT_EQ(forms::get<ABRGvorschau>().VorschauBeleg, "AB2088/2026");
    EXPECT_FALSE(f.isMinimized());
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &f; }, 2000));
}

// Another installation changed the offer after the editor took it up: "Speichern + Drucken"
// writes nothing over it and the typed text stays. Taken up again, the person's save goes through.
TEST_F(VorschauBearbeitenTest, AnOfferChangedElsewhereSinceItWasTakenUpIsNotOverwritten) {
    // "Speichern + Drucken" with the boxes it shows up to the printer dialog, then `danach`.
    const auto drucken = [this](ABRGForm& f, const QString& danach, platform::MsgResult antwort) {
        dialogs().expectMsgBox("Soll der Gesamtbetrag des Angebotes ausgedruckt werden?",
                               platform::MsgResult::Yes);
        platform::PrintChoice drucker;
        drucker.accepted = true;
        dialogs().expectPrintDialog(drucker);
        dialogs().expectMsgBox(danach, antwort);
        f.Command1->click(); // "Speichern + Drucken"
    };
    const auto text1 = [this] {
        for (const QString& z : angebote()) {
            const auto satz = belege::belegdatensatzLesen(z, Belegtyp::Angebot);
            if (satz && satz->ABRGNR == "2088/2026")
                return satz->Text1;
        }
        return QString("(fehlt)");
    };

    vorschauVon(0);
    forms::get<ABRGvorschau>().Command3->click(); // "Beleg bearbeiten"
    auto& f = forms::get<ABRGForm>();
    ASSERT_EQ(f.ABRGNR->text(), "2088/2026");

    QStringList tabelle = angebote();
    tabelle[0].replace("Gültig bis Monatsende", "Von anderswo");
    writeLines(dataDir() + "Angebotedb.dbf", tabelle);

    f.Text1->setText("Gültig bis 31.01.2027");
    drucken(f,
            "Der Beleg 2088/2026 (Angebot) wurde inzwischen an einem anderen Arbeitsplatz geändert oder "
            "gelöscht.",
            platform::MsgResult::OK);
    EXPECT_EQ(angebote(), tabelle);
    EXPECT_EQ(f.Text1->text(), "Gültig bis 31.01.2027");
    EXPECT_TRUE(f.Text1->isEnabled());
    EXPECT_EQ(dialogs().pending(), 0);

    ASSERT_TRUE(forms::unload<ABRGForm>());
    vorschauVon(0);
    forms::get<ABRGvorschau>().Command3->click();
    auto& g = forms::get<ABRGForm>();
    EXPECT_EQ(g.Text1->text(), "Von anderswo");
    g.Text1->setText("Gültig bis 31.01.2027");
    drucken(g, "Soll das Angebot 2088/2026 an Braun GmbH zur Nachverfolgung", platform::MsgResult::No);
    EXPECT_EQ(text1(), "Gültig bis 31.01.2027");
    EXPECT_EQ(dialogs().pending(), 0);
}
