// A save that is known to fail says so before anyone chooses a printer, and the status line and
// the number box tell what really happened last: a draft stored after a refused one, a number
// that ran out, a draft refused for a letter the file cannot hold.
#include "belege/editor/entwurf.h"
#include "editor_fixture.h"
#include "support/recording_word.h"

#include <QDir>
#include <QFile>

using namespace belege;
using platform::MsgResult;

namespace {

class Vorabpruefung : public testsupport::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        druckbereit();
    }
    ABRGForm& rechnung() {
        auto& f = oeffnenAktiv();
        f.KDNr->setText("10001");
        f.KDName->setText("Bäckerei Sonne");
        zeile(f, 0, "2", "12,50", "Dichtung");
        return f;
    }
};

} // namespace

// The invoice counter stands at 9999: the notice comes where the choice was made, no printer
// dialog before it (the scripted dialogs fail on one), nothing is stored, and the status line
// does not blame the person.
TEST_F(Vorabpruefung, AnInvoiceWhoseNumberRanOutIsRefusedBeforeThePrinterIsChosen) {
    writeLines(dataDir() + "Rechnungendb.dbf",
               {"'short','9999/2026','02.01.2026 ','','Datenbank Nummernupdate - Belegwerk-System"});
    for (int wahl : {0, 1}) { // delivery note and invoice, invoice only
        SCOPED_TRACE(wahl);
        auto& f = rechnung();
        const QByteArray vorher = tabellen();
        QTimer::singleShot(0, [wahl] {
            auto& lf = forms::get<LFRGForm>();
            lf.Combo->setCurrentIndex(wahl);
            lf.OKButton->click();
        });
        dialogs().expectMsgBox("In der Datei Rechnungendb.dbf ist die Belegnummer 9999 erreicht!");
        f.Command1->click(); // "Speichern + Drucken"
        EXPECT_EQ(dialogs().pending(), 0);
        EXPECT_EQ(dialogs().boxes().size(), 1u);
        EXPECT_EQ(tabellen(), vorher);
        EXPECT_TRUE(testsupport::recordingWord().documents().empty());
        EXPECT_EQ(f.statusText(), "Nichts gespeichert und nichts gedruckt!");
        EXPECT_TRUE(f.ABRGNR->text().startsWith("????"));
        dialogs().clear();
    }
}

// A letter the document table cannot hold is as well known before the printer dialog: the notice
// names the box as the editor shows it.
TEST_F(Vorabpruefung, ALetterTheTableCannotHoldIsRefusedBeforeThePrinterIsChosen) {
    auto& f = rechnung();
    f.IhreZeichen->setText(QString::fromUtf8("Herr Doğan"));
    const QByteArray vorher = tabellen();
    QTimer::singleShot(0, [] {
        auto& lf = forms::get<LFRGForm>();
        lf.Combo->setCurrentIndex(1);
        lf.OKButton->click();
    });
    dialogs().expectMsgBox(QString::fromUtf8("Das Feld „Ihr Zeichen“ enthält das Zeichen „ğ“"));
    f.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(tabellen(), vorher);
    EXPECT_EQ(f.statusText(), "Nichts gespeichert und nichts gedruckt!");
    EXPECT_EQ(f.IhreZeichen->text(), QString::fromUtf8("Herr Doğan"));
}

// A draft refused and then stored: the status line says it was stored, not the refusal before.
TEST_F(Vorabpruefung, TheStatusLineTellsTheDraftStoredAfterARefusal) {
    auto& f = oeffnenAktiv();
    f.KDName->setText("Bäckerei Sonne");
    zeile(f, 0, "3", "abc", "Schlauch");
    dialogs().expectMsgBox("Position 1: Menge \"3\", Einzelpreis \"abc\"", MsgResult::No);
    f.EntwurfSpeichern->trigger();
    ASSERT_EQ(f.statusText(), "Nichts gespeichert: Position 1 berichtigen");

    f.E[0]->setText("5,00");
    dialogs().expectMsgBox("Entwurf wurde unter EF0101/2026 gespeichert!");
    f.EntwurfSpeichern->trigger();
    EXPECT_TRUE(QFile::exists(entwurfDatei(dataDir(), "EF0101/2026")));
    EXPECT_EQ(f.statusText(), "Entwurf wurde unter EF0101/2026 gespeichert!");
}

// A draft refused for a letter the draft file cannot hold takes no number: the box keeps what it
// showed, no draft and no index line are written, and the status line says so. Corrected, the
// draft is stored under the number it would have had.
TEST_F(Vorabpruefung, ARefusedDraftShowsNoNumberItDidNotTake) {
    auto& f = oeffnenAktiv();
    f.KDName->setText(QString::fromUtf8("Doğan Haustechnik"));
    zeile(f, 0, "2", "12,50", "Dichtung");
    const QString nummerVorher = f.ABRGNR->text();
    ASSERT_TRUE(nummerVorher.startsWith("????"));
    const QByteArray vorher = tabellen();
    dialogs().expectMsgBox(QString::fromUtf8("Das Feld „Name“ enthält das Zeichen „ğ“"));
    f.EntwurfSpeichern->trigger();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(f.ABRGNR->text(), nummerVorher);
    EXPECT_EQ(f.statusText(), "Entwurf nicht gespeichert!");
    EXPECT_EQ(tabellen(), vorher);
    EXPECT_FALSE(QFile::exists(entwurfDatei(dataDir(), "EF0101/2026")));

    f.KDName->setText("Dogan Haustechnik");
    dialogs().expectMsgBox("Entwurf wurde unter EF0101/2026 gespeichert!");
    f.EntwurfSpeichern->trigger();
    EXPECT_TRUE(QFile::exists(entwurfDatei(dataDir(), "EF0101/2026")));
}

// A store that refuses under the lock (here the invoice table cannot be read) leaves the run's own
// end in the status line, not the refusal of the click before it.
TEST_F(Vorabpruefung, ARunRefusedUnderTheLockSaysSoInTheStatusLine) {
    auto& f = rechnung();
    zeile(f, 1, "3", "abc", "Schlauch");
    dialogs().expectMsgBox("Position 2: Menge \"3\", Einzelpreis \"abc\"", MsgResult::No);
    f.Command1->click();
    ASSERT_EQ(f.statusText(), "Nichts gespeichert: Position 2 berichtigen");

    f.E[1]->setText("5,00");
    QFile::remove(dataDir() + "Rechnungendb.dbf");
    ASSERT_TRUE(QDir().mkpath(dataDir() + "Rechnungendb.dbf")); // a folder cannot be read as a table
    druckwahlBeantworten(1);
    dialogs().expectMsgBox("konnte nicht gelesen werden");
    f.Command1->click();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(f.statusText(), "Nichts gespeichert und nichts gedruckt!");
    EXPECT_TRUE(f.ABRGNR->text().startsWith("????"));
}
