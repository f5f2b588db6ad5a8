// The files a save-and-print run writes for a number: before the number is printed again only the
// program's own go, a person's copies and notes beside them stay; one that cannot go stops the run
// before anything is stored; after a backup is played back the preview prints no file of a
// version the backup voided.
#include "belege/speichern/belegdruck.h"
#include "belege/speichern/speicherlauf.h"
#include "belege/suche/nachdruck.h"
#include "common/records.h"
#include "common/tabellen.h"
#include "platform/datentraeger.h"
#include "saving_fixture.h"

#include <QDir>
#include <QFile>

using namespace belege;
using testsupport::DateienWord;
using testsupport::SavingTest;

static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
static void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[' << l.join(" | ").toStdString() << ']';
}

namespace {

const QStringList kPerson{"RG0101-2026_Alpha GmbH (Kopie).doc", "RG0101-2026_Alpha GmbH - Kopie.doc",
                          "RG0101-2026_Notiz Steuerberater.doc"};

} // namespace

class DocumentFilesTest : public SavingTest {
protected:
    void SetUp() override {
        SavingTest::SetUp();
        auto w = std::make_unique<DateienWord>();
        word_ = w.get();
        platform::setWord(std::move(w));
        fuellen(Belegtyp::Lieferschein, {nummernsatz("0100/2026")});
        fuellen(Belegtyp::Rechnung, {nummernsatz("0100/2026")});
    }

    // A new document for `kunde` with `gefuellt` rows, the first of `stueck` pieces, saved and
    // printed with the choice `wahl`; the run's due posting is dropped (no posting is looked at).
    Editorstand neu(const QString& kunde, int gefuellt, const QString& stueck, const char* wahl = "2") {
        Editorstand e = stand(0, gefuellt, 34);
        e.KDName = kunde;
        e.Zeilen[0].S = stueck;
        e.LFRGNr = wahl;
        return e;
    }
    Laufende drucken(Editorstand& e) {
        drucker();
        const Laufende l = BelegSpeichernDrucken(e);
        e.buchung.reset();
        QFile::remove(Belegwerk_Ctrl::DBPath + tabellen::FaelligeBuchungen);
        for (const QString& n : QDir(Belegwerk_Ctrl::DBPath).entryList({"Buchung-*"}, QDir::Files))
            QFile::remove(Belegwerk_Ctrl::DBPath + n);
        return l;
    }
    // The document tables as they are: a backup of them, played back by zuruecksichern.
    QStringList sichern() {
        return {readText(tabelle(Belegtyp::Lieferschein)), readText(tabelle(Belegtyp::Rechnung))};
    }
    void zuruecksichern(const QStringList& s) {
        writeText(tabelle(Belegtyp::Lieferschein), s[0]);
        writeText(tabelle(Belegtyp::Rechnung), s[1]);
    }
    // The files in the invoice folder a person sees (the register is hidden), by name.
    QStringList dateien() const {
        QStringList n = QDir(rechnungen()).entryList(QDir::Files);
        n.sort();
        return n;
    }
    suche::Nachdrucklage vorschauDrucken(const QString& kennung, QString* grund = nullptr) {
        return suche::belegNachdrucken(
            kennung, false,
            [] {
                platform::PrintChoice c;
                c.accepted = true;
                return c;
            },
            [](const QString&) {}, grund);
    }
    DateienWord* word_ = nullptr;
};

// RG0101/2026 printed, a person's copies and note put beside its file; the invoice printed again
// from "Belege bearbeiten", or a new invoice given the number after a backup was played back: the
// person's files stay, the program's earlier files (of two pages, of the voided customer too) go.
TEST_F(DocumentFilesTest, APrintRemovesOnlyTheFilesTheProgramWroteForItsNumber) {
    for (const bool ruecksicherung : {false, true}) {
        SCOPED_TRACE(ruecksicherung ? "nach Rücksicherung neu vergeben" : "erneut gedruckt");
        QDir(rechnungen()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(rechnungen()));
        fuellen(Belegtyp::Rechnung, {nummernsatz("0100/2026")});
        const QStringList sicherung = sichern();
        Editorstand e = neu("Alpha GmbH", 18, "2");
        ASSERT_EQ(drucken(e), Laufende::Nachbuchen);
        ASSERT_EQ(e.ABRGNR, "0101/2026");
        for (const QString& name : kPerson)
            writeText(rechnungen() + name, "Person");

        if (ruecksicherung) {
            zuruecksichern(sicherung);
            e = neu("Beta KG", 3, "1");
        } else {
            e.Zeilen.resize(17);
            e.Zeilen[0].S = "5";
            e.Gesamt = "30,00";
        }
        ASSERT_EQ(drucken(e), Laufende::Nachbuchen);
        ASSERT_EQ(e.ABRGNR, "0101/2026");
        const QString jetzt = ruecksicherung ? "RG0101-2026_Beta KG.doc" : "RG0101-2026_Alpha GmbH.doc";
        QStringList soll = kPerson;
        soll << jetzt;
        soll.sort();
        EXPECT_EQ(dateien(), soll);
        for (const QString& name : kPerson)
            EXPECT_EQ(readText(rechnungen() + name), "Person") << name.toStdString();
        EXPECT_EQ(Belegdateien(Belegtyp::Rechnung, "0101/2026"),
                  QStringList{QFileInfo(rechnungen() + jetzt).absoluteFilePath()});
    }
}

// RG0501/2026 printed with 2 pieces, the tables backed up, printed again with 5, the backup played
// back: the preview prints no file of the version the backup voided and says why; once the stored
// document is printed again, it prints that one.
TEST_F(DocumentFilesTest, ThePreviewAfterARestorePrintsNoFileOfAVoidedVersion) {
    Editorstand e = neu("Alpha GmbH", 3, "2");
    ASSERT_EQ(drucken(e), Laufende::Nachbuchen);
    const QStringList sicherung = sichern();
    EXPECT_EQ(vorschauDrucken("RG0101-2026"), suche::Nachdrucklage::Gedruckt);

    e.Zeilen[0].S = "5";
    ASSERT_EQ(drucken(e), Laufende::Nachbuchen);
    zuruecksichern(sicherung);
    const size_t vorher = word_->documents().size();
    QString grund;
    EXPECT_EQ(vorschauDrucken("RG0101-2026", &grund), suche::Nachdrucklage::Ungueltig);
    EXPECT_EQ(word_->documents().size(), vorher); // nothing opened, nothing printed
    EXPECT_TRUE(grund.startsWith("Die Belegdateien gehören nicht zu dem Beleg RG0101-2026, wie er jetzt "
                                 "gespeichert ist"))
        << grund.toStdString();
    EXPECT_TRUE(grund.contains(QDir::toNativeSeparators(rechnungen() + "RG0101-2026_Alpha GmbH.doc")));

    // The stored document (2 pieces) printed again from "Belege bearbeiten".
    const auto gespeichert = neuesterSatz(
        common::Table::read(Belegwerk_Ctrl::DBPath, typdaten(Belegtyp::Rechnung).tabelle), "0101/2026");
    ASSERT_TRUE(gespeichert);
    Editorstand wieder(*belegdatensatzLesen(*gespeichert, Belegtyp::Rechnung));
    wieder.art = kRechnung;
    wieder.artText = "Rechnung";
    wieder.gelesen = GelesenerSatz{Belegtyp::Rechnung, *gespeichert};
    wieder.Label28 = "19%";
    wieder.Label29 = "7%";
    ASSERT_EQ(drucken(wieder), Laufende::Nachbuchen);
    ASSERT_GT(word_->documents().size(), vorher);
    EXPECT_EQ(word_->documents().back().field("S1"), "2");
    EXPECT_EQ(vorschauDrucken("RG0101-2026"), suche::Nachdrucklage::Gedruckt);
}

// A delivery note and invoice printed together under numbers whose earlier invoice file the
// program wrote and cannot remove: the run stops before anything is stored or printed, and its
// notice names the file and says so. Tables read back: nothing stored, nothing due to be posted.
TEST_F(DocumentFilesTest, AProgramFileThatCannotBeRemovedStopsTheRunBeforeAnythingIsStored) {
    const QStringList sicherung = sichern();
    Editorstand e = neu("Alpha GmbH", 3, "2", "1");
    ASSERT_EQ(drucken(e), Laufende::Nachbuchen);
    ASSERT_TRUE(QFile::exists(rechnungen() + "RG0101-2026_Alpha GmbH.doc"));
    zuruecksichern(sicherung);

    struct Haelt : platform::Datentraeger {
        bool entfernen(const QString& pfad) override {
            return !pfad.endsWith("RG0101-2026_Alpha GmbH.doc") && platform::Datentraeger::entfernen(pfad);
        }
    };
    platform::setDatentraeger(std::make_unique<Haelt>());
    const size_t vorher = word_->documents().size();
    e = neu("Beta KG", 3, "1", "1");
    drucker();
    dialogs().expectMsgBox("Die Belegdatei " +
                           QDir::toNativeSeparators(rechnungen() + "RG0101-2026_Alpha GmbH.doc") +
                           " konnte nicht entfernt werden.");
    const Laufende l = BelegSpeichernDrucken(e);
    platform::setDatentraeger(nullptr);
    EXPECT_EQ(l, Laufende::Abgebrochen);
    EXPECT_EQ(dialogs().pending(), 0);
    ASSERT_FALSE(dialogs().boxes().empty());
    EXPECT_TRUE(dialogs().boxes().back().text.endsWith("Nichts gespeichert und nichts gedruckt!"))
        << dialogs().boxes().back().text.toStdString();
    EXPECT_EQ(e.status.last(), "Nichts gespeichert und nichts gedruckt!");
    EXPECT_EQ(sichern(), sicherung);
    EXPECT_EQ(word_->documents().size(), vorher);
    EXPECT_TRUE(common::Table::read(Belegwerk_Ctrl::DBPath, tabellen::FaelligeBuchungen).records().isEmpty());
    EXPECT_FALSE(QFile::exists(Belegwerk_Ctrl::DBPath + tabellen::OffeneBelege));
    EXPECT_TRUE(QFile::exists(rechnungen() + "RG0101-2026_Alpha GmbH.doc"));
}
