// A posting books only a document its table still holds as the save-and-print run stored it: a
// backup put back, or another document stored under the number, while the pages were printed
// leaves no open item, no stock issue and no done mark, and the person is told which document
// was not booked and why.
#include "belege/buchen/belegnachbuchen.h"
#include "belege/speichern/belegdatensatz.h"
#include "belege/speichern/saving_fixture.h"
#include "belege/speichern/speicherlauf.h"
#include "common/records.h"
#include "common/tabellen.h"
#include "support/beispieldaten.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <map>

using namespace belege;
using platform::MsgResult;

namespace {

// The tables whose bytes are compared before and after a posting. The table of due postings is
// left out because a refused posting may still drop its mark there; the test counts its records
// separately.
const QStringList kTabellen{tabellen::Lieferscheine, tabellen::Rechnungen,   tabellen::Angebote,
                            tabellen::Gutschriften,  tabellen::OffeneBelege, tabellen::ErledigteBelege,
                            tabellen::LagerArtikel};

// Adds byte snapshots of the tables to the saving fixture, so that a pass can put one table back
// and prove that a refused posting wrote to none of them.
class WieGespeichertTest : public testsupport::SavingTest {
protected:
    QString pfad(const QString& tabelle) const { return Belegwerk_Ctrl::DBPath + tabelle; }
    // Maps each table name to its raw bytes. A missing file gets the marker "(fehlt)", so it
    // differs from an empty one, and a table newly created by a posting shows up as a change.
    std::map<QString, QByteArray> dateien() {
        std::map<QString, QByteArray> s;
        for (const QString& t : kTabellen)
            s[t] = QFile::exists(pfad(t)) ? readBytes(pfad(t)) : QByteArray("(fehlt)");
        return s;
    }
    // Touches just the tables named in the map. Each file is removed first and written again
    // unless its entry is the marker, so a table that did not exist at the snapshot is absent
    // again afterwards.
    void herstellen(const std::map<QString, QByteArray>& s) {
        for (const auto& [t, bytes] : s) {
            QFile::remove(pfad(t));
            if (bytes != "(fehlt)")
                writeBytes(pfad(t), bytes);
        }
    }
    static void writeBytes(const QString& p, const QByteArray& b) {
        QFile f(p);
        if (f.open(QIODevice::WriteOnly))
            f.write(b);
    }
};

} // namespace

// Runs each of the six posting kinds against four states of the stored record, 24 passes in all. A
// pass seeds the tables, saves and prints, alters the stored record, then posts. The unaltered
// state proves that the same setup does book, so a refusal in the other three comes from the
// alteration.
TEST_F(WieGespeichertTest, EveryPostingKindBooksNothingForADocumentNoLongerStoredAsSaved) {
    struct Fall {
        const char* was;
        int art;
        QString druckwahl;
        Belegtyp typ; // the kind the posting books
        // Changes the editor's state before the save, whereas vorBuchen changes the posting after
        // it. An empty function means no change and is skipped.
        std::function<void(Editorstand&)> vorEinlesen;
        std::function<void(Buchungsbeleg&)> vorBuchen; // what the editor hands over besides
        QStringList buchungsfragen;                    // asked (and answered Yes) when it books
    };
    // The first two cases share the same art and differ in druckwahl: with "1" the invoice is the
    // document checked, with "3" the delivery note.
    const std::vector<Fall> faelle{
        {"Lieferschein und Rechnung mit Lagerzeilen",
         kLieferscheinRechnung,
         "1",
         Belegtyp::Rechnung,
         {},
         {},
         {}},
        {"nur Lieferschein", kLieferscheinRechnung, "3", Belegtyp::Lieferschein, {}, {}, {}},
        {"Angebot in die offenen Belege", kAngebot, "", Belegtyp::Angebot, {}, {}, {"Soll das Angebot"}},
        {"Gutschrift", kGutschrift, "", Belegtyp::Gutschrift, {}, {}, {}},
        {"Sammelrechnung aus den offenen Belegen",
         kRechnung,
         "2",
         Belegtyp::Rechnung,
         {},
         [](Buchungsbeleg& b) {
             // Names the two open items seeded for each pass. Both fields must come through a
             // refused posting unchanged, which is compared at the end.
             b.OBkill = " AB0099/2026 LS0007/2026";
             b.OBAngebotsartikel = " '#0001','2";
         },
         {}},
        {"LS => RG",
         kRechnung,
         "2",
         Belegtyp::Rechnung,
         [](Editorstand& e) { e.LieferscheinNr = "0007/2026"; },
         {},
         {}},
    };
    // What happens to the stored record while the pages print.
    enum class Danach { Unveraendert, Zurueckgespielt, FremderBeleg, Unlesbar };

    for (const Fall& f : faelle) {
        for (Danach danach :
             {Danach::Unveraendert, Danach::Zurueckgespielt, Danach::FremderBeleg, Danach::Unlesbar}) {
            SCOPED_TRACE(std::string(f.was) + " / " + std::to_string(int(danach)));
            // Every pass seeds its tables anew, because the pass before has stored a document and
            // may have booked it.
            fuellen(Belegtyp::Rechnung, {nummernsatz("0100/2026")});
            fuellen(Belegtyp::Angebot, {nummernsatz("0100/2026")});
            QFile::remove(tabelle(Belegtyp::Lieferschein));
            QFile::remove(tabelle(Belegtyp::Gutschrift));
            QFile::remove(pfad(tabellen::ErledigteBelege));
            QFile::remove(pfad(tabellen::FaelligeBuchungen));
            writeLines(pfad(tabellen::OffeneBelege),
                       {beispiel::zeile(beispiel::offenerBeleg("AB", "0099/2026", "01.06.2026")),
                        beispiel::zeile(beispiel::offenerBeleg("LS", "0007/2026", "01.06.2026"))});
            writeLines(pfad(tabellen::LagerArtikel), {beispiel::lagerzeile("#0001", "K-1", "10", ""),
                                                      beispiel::lagerzeile("#0002", "K-2", "10", ""),
                                                      beispiel::lagerzeile("#0003", "K-3", "10", "")});
            // Taken after seeding and before the save, so it lacks the document about to be
            // stored. It serves as the backup in Zurueckgespielt.
            const auto vorDemSpeichern = dateien();

            Editorstand e = stand(f.art);
            e.LFRGNr = f.druckwahl;
            if (f.art == kRechnung)
                e.artText = "Rechnung";
            if (f.vorEinlesen)
                f.vorEinlesen(e);
            // Saving an offer asks about its total, so the answer has to be queued before the run
            // starts.
            if (f.art == kAngebot)
                dialogs().expectMsgBox("Gesamtbetrag des Angebotes", MsgResult::Yes);
            drucker();
            // The run must end with a posting still to do; otherwise there is nothing to hand to
            // the posting step and the pass stops here.
            ASSERT_EQ(BelegSpeichernDrucken(e), Laufende::Nachbuchen) << e.status.join(" | ").toStdString();
            word() = testsupport::RecordingWord();
            ASSERT_TRUE(e.buchung);
            // A copy, so vorBuchen can add to it without altering the editor's own posting.
            Buchungsbeleg b = *e.buchung;
            if (f.vorBuchen)
                f.vorBuchen(b);
            // A delivery note carries its own number; the other kinds use ABRGNR. The kind's
            // two-letter prefix plus this number, such as LS0007/2026, is how the messages name a
            // document.
            const QString nummer = f.typ == Belegtyp::Lieferschein ? b.LieferscheinNr : b.ABRGNR;
            const QString kennung = typdaten(f.typ).kuerzel + nummer;

            const QString tabelleDesBelegs = tabelle(f.typ);
            // Just the one table goes back; the others stay as the save left them.
            if (danach == Danach::Zurueckgespielt) {
                // The kind's table as a backup taken before the save holds it.
                herstellen({{typdaten(f.typ).tabelle, vorDemSpeichern.at(typdaten(f.typ).tabelle)}});
            } else if (danach == Danach::FremderBeleg) {
                // Another customer's document stored under the number since.
                QString text = readText(tabelleDesBelegs);
                // Without the name in the file the replacement below would change nothing, and the
                // pass would post an unaltered document.
                ASSERT_TRUE(text.contains("Bäckerei Sonne"));
                // The number stays the same and the customer changes, so finding the number alone
                // is not enough to accept the record.
                writeText(tabelleDesBelegs, text.replace("Bäckerei Sonne", "Wolf OHG"));
            } else if (danach == Danach::Unlesbar) {
                // A directory under the table's name cannot be opened as a file, so reading fails
                // whatever the file permissions are.
                ASSERT_TRUE(QFile::remove(tabelleDesBelegs) && QDir().mkpath(tabelleDesBelegs));
            }
            // Taken after the alteration, so any difference found later comes from the posting
            // itself.
            const auto vorDemBuchen = dateien();

            // Collects the callbacks in the order they are called; an empty list means that the
            // posting left the editor alone.
            QStringList schritte;
            Nachbuchungsschritte s;
            s.editorSchliessen = [&] { schritte << "Editor"; };
            s.druckwahlLeeren = [&] { schritte << "Druckwahl"; };
            if (danach == Danach::Unveraendert) {
                // Queued just for the pass that books. In a refused pass the error message is the
                // one box expected.
                for (const QString& frage : f.buchungsfragen)
                    dialogs().expectMsgBox(frage, MsgResult::Yes);
                EXPECT_TRUE(BelegNachbuchen(Belegwerk_Ctrl::DBPath, b, s));
                EXPECT_NE(dateien().at(tabellen::OffeneBelege), vorDemBuchen.at(tabellen::OffeneBelege));
                // The open item must begin with kind, number, date, customer number and name, in
                // that order.
                EXPECT_TRUE(readText(pfad(tabellen::OffeneBelege))
                                .contains("'" + kennung.left(2) + "','" + nummer +
                                          "','15.06.2026','10001',"
                                          "'Bäckerei Sonne'"));
                // Comparing the whole list also fixes the order: the editor closes before the
                // print choice is cleared.
                EXPECT_EQ(schritte, QStringList({"Editor", "Druckwahl"}));
            } else {
                const QString beleg =
                    "Der Beleg " + kennung + " (" + typdaten(f.typ).name + " an Bäckerei Sonne)";
                const QString datei = typdaten(f.typ).tabelle;
                // Each alteration has its own message, so a refusal for the wrong reason fails as
                // well.
                dialogs().expectMsgBox(
                    danach == Danach::Zurueckgespielt ? beleg + " steht nicht mehr in der Datei " + datei
                    : danach == Danach::FremderBeleg
                        ? beleg + " ist in der Datei " + datei + " inzwischen anders gespeichert"
                        : "Die Datei " + datei + " konnte nicht gelesen werden.");
                const Buchungsbeleg vorher = b;
                EXPECT_FALSE(BelegNachbuchen(Belegwerk_Ctrl::DBPath, b, s));
                // Nothing booked: no open item, no done mark, no stock issue, no question asked,
                // the editor open and what is still to book kept.
                for (const auto& [datei, bytes] : dateien())
                    EXPECT_EQ(bytes.toStdString(), vorDemBuchen.at(datei).toStdString())
                        << datei.toStdString();
                EXPECT_TRUE(schritte.isEmpty());
                EXPECT_EQ(b.OBkill, vorher.OBkill);
                EXPECT_EQ(b.OBAngebotsartikel, vorher.OBAngebotsartikel);
                // Stops here if no box was shown, since the next line reads the last one.
                ASSERT_FALSE(dialogs().boxes().empty());
                const QString text = dialogs().letzteBox().text;
                EXPECT_TRUE(text.contains("Der Beleg " + kennung + " wurde gedruckt, aber nicht gebucht"));
                // A table that cannot be read tells nothing yet: the posting stays due. A
                // document gone or stored otherwise leaves nothing to book: its mark goes, and
                // the paper's number is void.
                const bool unlesbar = danach == Danach::Unlesbar;
                // Comparing with the flag checks both ways: the sentence must appear for an
                // unreadable table and be absent otherwise. The next check is its mirror image.
                EXPECT_EQ(text.contains("Die Buchung bleibt vorgemerkt"), unlesbar) << text.toStdString();
                EXPECT_EQ(text.contains("Der gedruckte Beleg " + kennung + " ist damit ungültig"), !unlesbar)
                    << text.toStdString();
                // The table was removed at the start of the pass, so a record counted here belongs
                // to this pass.
                EXPECT_EQ(
                    common::Table::read(Belegwerk_Ctrl::DBPath, tabellen::FaelligeBuchungen).records().size(),
                    unlesbar ? 1 : 0);
            }
            // Checked in every pass, so an expected box that was not shown is reported under its
            // own case.
            EXPECT_EQ(dialogs().pending(), 0);
            dialogs().clear();
            // Clears away the directory made for Unlesbar, so the next pass can write a file
            // there. In the other states the path is no directory and the call does nothing.
            QDir().rmdir(tabelleDesBelegs);
        }
    }
}
