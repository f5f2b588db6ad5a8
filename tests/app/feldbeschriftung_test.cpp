// A value the tables cannot hold is refused naming the box as the window shows it, not the field
// name of the table behind it: each window's own "Speichern", with nothing stored.
#include "app_fixture.h"
#include "artikel/artikel.h"
#include "artikel/lagerartikel.h"
#include "artikel/ui/artikelanlegen.h"
#include "auftraege/auftrag.h"
#include "auftraege/ui/auftragserfassung.h"
#include "common/tabellen.h"
#include "lager/ui/lgartikelbearbeiten.h"
#include "offeneposten/ui/zahlungseingang.h"
#include "support/beispieldaten.h"
#include "support/textklick.h"

#include <QFile>
#include <QPushButton>
#include <QtTest/QTest>
#include <functional>

namespace {

// Types a letter that the tables cannot store into one box in each of four windows and checks that
// saving is refused. A table of cases drives a single loop: each case writes its record, opens the
// window on it, types, clicks save and compares the table file's bytes with those read beforehand.
// The expected message must carry the caption, so a message with the box's object name would not
// match. Each pass ends by destroying the windows and loading the control centre again, as SetUp
// did for the first.
class Feldbeschriftung : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        zentraleGeladen();
    }
    // A file that does not exist reads as empty bytes, so the comparison before and after saving
    // also works for a table not yet written.
    QByteArray tabelle(const QString& name) {
        return QFile::exists(data(name)) ? readBytes(data(name)) : QByteArray();
    }
};

} // namespace

TEST_F(Feldbeschriftung, ALetterTheTablesCannotHoldIsRefusedNamingTheWindowsCaption) {
    auftraege::Auftrag auftrag;
    auftrag.Auftragsnummer = "0001000";
    auftrag.KDNr = "00101";
    auftrag.KDName = "Maier KG";
    auftrag.ErfasstVon = auftrag.ZuletztVon = "Anna";
    artikel::Artikel a = beispiel::kabel();
    artikel::LagerArtikel l = beispiel::kabelLager();
    // The lambdas capture the records above by reference, so those must outlive the case table.
    struct Fall {
        const char* fenster;
        QString tabelle;
        std::function<void()> schreiben;
        std::function<forms::FormBase&()> oeffnen;
        QString box;       // object name of the box typed into
        QString speichern; // object name of the window's "Speichern"
        QString beschriftung;
    };
    const Fall faelle[] = {
        {"order window", tabellen::Auftraege,
         [&] { writeLines(data(tabellen::Auftraege), {auftraege::auftragsSatz(auftrag).zeile}); },
         []() -> forms::FormBase& {
             // EXPECT rather than ASSERT, because a fatal assertion returns without a value and
             // cannot stand in a lambda that returns a reference.
             EXPECT_TRUE(Auftragserfassung::AuftragOeffnen("0001000"));
             auto& w = forms::get<Auftragserfassung>();
             w.Zuletztvon->setText("Eva"); // who works on it, asked for before anything is stored
             return w;
         },
         "Sonstiges", "Command1", "Kurzbeschreibung des Auftrages"},
        {"article editor", tabellen::Artikel, [&] { beispiel::tabelleSchreiben(dataDir(), QList{a}); },
         [&]() -> forms::FormBase& {
             auto& ed = forms::get<Artikelanlegen>();
             EXPECT_TRUE(ed.ArtikelBearbeiten(a));
             return ed;
         },
         "B1", "Command5", "Beschreibung, Zeile 1"},
        {"stock item editor", tabellen::LagerArtikel,
         [&] { beispiel::tabelleSchreiben(dataDir(), QList{l}); },
         [&]() -> forms::FormBase& {
             auto& ed = forms::get<LGArtikelbearbeiten>();
             EXPECT_TRUE(ed.LagerartikelUebernehmen(l, LGArtikelbearbeiten::Fuellung::Bearbeiten));
             return ed;
         },
         "LagerOrt", "Command5", "Lagerort"},
        {"payment window", tabellen::OffeneBelege,
         [&] { beispiel::tabelleSchreiben(dataDir(), QList{beispiel::teilbezahlteRechnung()}); },
         []() -> forms::FormBase& {
             auto& z = forms::get<Zahlungseingang>();
             z.RechnungZeigen(beispiel::teilbezahlteRechnung());
             return z;
         },
         "Ansprechpartner", "Command1", "Ansprechp."},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.fenster);
        f.schreiben();
        // Read after the record is written but before the window opens, so a change made by merely
        // opening it would fail the test too.
        const QByteArray vorher = tabelle(f.tabelle);
        forms::FormBase& w = f.oeffnen();
        ASSERT_TRUE(w.isVisible());
        auto* box = w.findChild<QLineEdit*>(f.box);
        auto* speichern = w.findChild<QPushButton*>(f.speichern);
        ASSERT_TRUE(box && speichern);
        box->setFocus();
        // Typing then replaces whatever the record loaded into the box; otherwise the exact
        // comparison below would fail on a filled one.
        box->selectAll();
        testsupport::tippen(box, QString::fromUtf8("Herr Doğan"));
        // The box itself takes the letter, so the refusal has to come from saving.
        ASSERT_EQ(box->text(), QString::fromUtf8("Herr Doğan"));

        // Announced before the click that raises it. For the order window, the box "Sonstiges"
        // must be named as "Kurzbeschreibung des Auftrages".
        dialogs().expectMsgBox(
            QString::fromUtf8("Das Feld „%1“ enthält das Zeichen „ğ“").arg(f.beschriftung));
        speichern->click();
        EXPECT_EQ(dialogs().pending(), 0);
        EXPECT_EQ(tabelle(f.tabelle), vorher);
        // The refused text stays in the box for the user to correct.
        EXPECT_EQ(box->text(), QString::fromUtf8("Herr Doğan"));
        dialogs().clear();
        // From here on w, box and speichern must not be used; the next pass fetches its own.
        forms::destroyAll();
        zentraleGeladen();
    }
}
