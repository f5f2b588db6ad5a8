// "Speichern + Drucken" of workstation A killed at every step (in the store run before and after
// its journal, while its pages print, at the posting's first question), then workstation B saving
// and printing, then A started again: every invoice stored once and posted whole, or not stored;
// stock = start - issued; every table readable and nothing left behind. Also for an invoice made
// from an open delivery note ("LS => RG"), whose delivery note is then done once. Real processes.
#include "belege/buchen/belegnachbuchen.h"
#include "belege/erledigtebelege.h"
#include "belege/offenebelege.h"
#include "belege/speichern/belegdatensatz.h"
#include "belege/speichern/saving_fixture.h"
#include "belege/speichern/speicherlauf.h"
#include "common/records.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "common/tabellenlauf.h"
#include "common/toolbase.h"
#include "support/beispieldaten.h"
#include "support/mehrplatz.h"

#include <QDir>
#include <QFile>

#include <csignal>

using namespace belege;
using testsupport::mehrplatzWert;

namespace {

class FaelligeBuchungMehrplatz : public testsupport::SavingTest {
protected:
    // The document of a workstation: three stock rows, 1 piece each; from the open delivery note
    // LS 0501/2026 an invoice only.
    Editorstand beleg(const QString& kunde, bool ausLieferschein) {
        Editorstand e = stand(ausLieferschein ? kRechnung : kLieferscheinRechnung);
        e.KDName = kunde;
        e.LFRGNr = ausLieferschein ? "2" : "1";
        if (ausLieferschein)
            e.LieferscheinNr = "0501/2026";
        drucker();
        return e;
    }
};

const QStringList kLager{"#0001", "#0002", "#0003"};
constexpr int kBestand = 10;

void sterben() {
    std::raise(SIGKILL);
}

} // namespace

// Workstation A: saves and prints, and dies where BW_TOD says: "lauf" at file step BW_SCHRITT of
// the store run, "druck" while a page prints, "buchen" at the posting's draft question. With
// "unlesbar" it does not die: the table BW_TABELLE cannot be read for a moment at its posting,
// which books nothing and stays due, and A ends.
TEST_F(FaelligeBuchungMehrplatz, DISABLED_SpeichertUndStirbt) {
    Belegwerk_Ctrl::DBPath = mehrplatzWert("BW_ORDNER");
    const QString tod = mehrplatzWert("BW_TOD");
    Editorstand e = beleg("Kunde A", !mehrplatzWert("BW_LSRG").isEmpty());
    if (tod == "unlesbar") {
        const QString tabelle = Belegwerk_Ctrl::DBPath + mehrplatzWert("BW_TABELLE");
        ASSERT_EQ(BelegSpeichernDrucken(e), Laufende::Nachbuchen) << e.status.join(" | ").toStdString();
        ASSERT_TRUE(e.buchung);
        // Held by a scanner: the parent puts it back once A has ended.
        ASSERT_TRUE((!QFile::exists(tabelle) || QFile::rename(tabelle, tabelle + ".weg")) &&
                    QDir().mkpath(tabelle));
        dialogs().expectMsgBox("Die Buchung bleibt vorgemerkt");
        Buchungsbeleg b = *e.buchung;
        EXPECT_FALSE(BelegNachbuchen(Belegwerk_Ctrl::DBPath, b, {}));
        EXPECT_EQ(dialogs().pending(), 0);
        return;
    }
    if (tod == "lauf") {
        common::Tabellenlauf::stoerungBeiSchritt(mehrplatzWert("BW_SCHRITT").toInt(),
                                                 common::Tabellenlauf::Stoerung::Abbruch);
        dialogs().expectMsgBox("", platform::MsgResult::OK, sterben);
    } else if (tod == "druck") {
        word().setBeimDrucken(sterben);
    } else {
        dialogs().expectMsgBox("Soll dieser Entwurf gelöscht werden?", platform::MsgResult::Yes, sterben);
    }
    ASSERT_EQ(BelegSpeichernDrucken(e), Laufende::Nachbuchen) << e.status.join(" | ").toStdString();
    ASSERT_TRUE(e.buchung);
    Buchungsbeleg b = *e.buchung;
    // Made from the draft under its number: the posting asks about it.
    b.entwurf = Ausgangsentwurf{"EF0101/2026", gespeicherterEntwurf(Belegwerk_Ctrl::DBPath, "EF0101/2026")};
    BelegNachbuchen(Belegwerk_Ctrl::DBPath, b, {});
    FAIL() << "not killed";
}

// Workstation B: a delivery note and invoice for "Kunde B", saved, printed and posted. Its save
// books A's posting where A is gone, and tells the person what was done without asking.
TEST_F(FaelligeBuchungMehrplatz, DISABLED_SpeichertDanach) {
    Belegwerk_Ctrl::DBPath = mehrplatzWert("BW_ORDNER");
    Editorstand e = beleg("Kunde B", false);
    // A's posting, killed at its draft question, is booked here without a word: a posting from its
    // due line knows no draft to ask about, and A's draft stays. One killed while a page printed is
    // booked with the notice that its print was cut short.
    if (mehrplatzWert("BW_TOD") == "druck")
        dialogs().expectMsgBox("Vorgemerkte Buchung des Belegs RG0101/2026 (Kunde A): Sie wurde nachgeholt.\n"
                               "Der Druck wurde unterbrochen");
    // One killed past its store run's journal was stored, never printed.
    if (mehrplatzWert("BW_TOD") == "lauf" && !mehrplatzWert("BW_GESPEICHERT").isEmpty())
        dialogs().expectMsgBox(
            "Vorgemerkte Buchung des Belegs RG0101/2026 (Kunde A): Sie wurde nachgeholt.\n"
            "Gedruckt wurde nichts: Das Programm wurde beendet oder angehalten, bevor die erste Seite "
            "gedruckt war. Die Belegdateien wurden aus dem gespeicherten Beleg geschrieben.");
    ASSERT_EQ(BelegSpeichernDrucken(e), Laufende::Nachbuchen) << e.status.join(" | ").toStdString();
    ASSERT_TRUE(e.buchung);
    Buchungsbeleg b = *e.buchung;
    ASSERT_TRUE(BelegNachbuchen(Belegwerk_Ctrl::DBPath, b, {}));
    ASSERT_EQ(dialogs().pending(), 0);
}

TEST_F(FaelligeBuchungMehrplatz, EveryInvoiceIsStoredOnceAndPostedWholeWhereverAWorkstationDies) {
    const QString ordner = Belegwerk_Ctrl::DBPath;
    struct Fall {
        const char* tod;
        int schritt;      // for "lauf": the file step the store run stops at
        bool gespeichert; // A's invoice stored
        QString tabelle;  // for "unlesbar": the table A cannot read at its posting
    };
    for (const bool lsrg : {false, true}) {
        // The store run's new texts (delivery notes for a new document, invoices, due postings, the
        // note of the print), its journal, then the first replacement.
        const int journal = lsrg ? 4 : 5;
        for (const Fall& fall : {Fall{"lauf", journal, false, {}}, Fall{"lauf", journal + 1, true, {}},
                                 Fall{"druck", 0, true, {}}, Fall{"buchen", 0, true, {}},
                                 Fall{"unlesbar", 0, true, tabellen::Rechnungen},
                                 Fall{"unlesbar", 0, true, tabellen::OffeneBelege}}) {
            SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4")
                             .arg(lsrg ? "LS => RG" : "neu", fall.tod)
                             .arg(fall.schritt)
                             .arg(fall.tabelle)
                             .toStdString());
            const bool unlesbar = QString(fall.tod) == "unlesbar";
            for (const QString& t : {tabellen::Rechnungen, tabellen::Lieferscheine, tabellen::OffeneBelege,
                                     tabellen::ErledigteBelege, tabellen::FaelligeBuchungen,
                                     tabellen::Entwuerfe, tabellen::LagerArtikel})
                QFile::remove(ordner + t);
            fuellen(Belegtyp::Rechnung,
                    {"'short','0100/2026','02.01.2026 ','','Datenbank Nummernupdate - Belegwerk-System"});
            QStringList lager;
            for (const QString& nr : kLager)
                lager << beispiel::lagerzeile(nr, "A" + nr, QString::number(kBestand), "");
            writeLines(ordner + tabellen::LagerArtikel, lager);
            if (lsrg)
                beispiel::tabelleSchreiben(
                    ordner, QList<OBDatensatz>{beispiel::offenerBeleg("LS", "0501/2026", "10.06.2026")});
            // A's invoice gets 0101/2026; a draft under it makes the posting ask.
            if (QString(fall.tod) == "buchen")
                writeLines(ordner + tabellen::Entwuerfe, {"EF0101/2026=vom 14.06.2026 Kunde A"});

            const QHash<QString, QString> umgebung{{"BW_ORDNER", ordner},
                                                   {"BW_TOD", fall.tod},
                                                   {"BW_SCHRITT", QString::number(fall.schritt)},
                                                   {"BW_LSRG", lsrg ? "1" : ""},
                                                   {"BW_GESPEICHERT", fall.gespeichert ? "1" : ""},
                                                   {"BW_TABELLE", fall.tabelle}};
            auto a = testsupport::mehrplatzImHintergrund(
                "FaelligeBuchungMehrplatz.DISABLED_SpeichertUndStirbt", umgebung);
            ASSERT_EQ(a.warten(), unlesbar ? 0 : -1) << a.prozess->readAll().toStdString();
            if (unlesbar) {
                // Readable again before the next lock.
                const QString t = ordner + fall.tabelle;
                ASSERT_TRUE(QDir().rmdir(t) && (!QFile::exists(t + ".weg") || QFile::rename(t + ".weg", t)));
                EXPECT_EQ(common::Table::read(ordner, tabellen::FaelligeBuchungen).records().size(), 1);
            }
            auto b = testsupport::mehrplatzImHintergrund("FaelligeBuchungMehrplatz.DISABLED_SpeichertDanach",
                                                         umgebung);
            ASSERT_EQ(b.warten(), 0) << b.prozess->readAll().toStdString();
            // A is started again.
            ASSERT_TRUE(common::tabellenlaufAbschliessen(ordner));
            common::beimStartNachholen(ordner);

            // Every table readable.
            for (const QString& t : {tabellen::Rechnungen, tabellen::OffeneBelege, tabellen::LagerArtikel,
                                     tabellen::FaelligeBuchungen})
                EXPECT_EQ(common::Table::read(ordner, t).status(), common::Table::Status::Ok)
                    << t.toStdString();
            EXPECT_EQ(ErledigteBelege::read(ordner).status(), common::Table::Status::Ok);

            // Each workstation's invoice stored once (A's only where its run got past its journal).
            QHash<QString, QString> nummerVon;
            for (const QString& z : common::Table::read(ordner, tabellen::Rechnungen).records()) {
                if (istNummernsatz(z))
                    continue;
                const auto s = belegdatensatzLesen(z, Belegtyp::Rechnung);
                ASSERT_TRUE(s) << z.toStdString();
                EXPECT_FALSE(nummerVon.contains(s->KDName)) << "twice: " << s->KDName.toStdString();
                nummerVon[s->KDName] = s->ABRGNR;
            }
            EXPECT_TRUE(nummerVon.contains("Kunde B"));
            EXPECT_EQ(nummerVon.contains("Kunde A"), fall.gespeichert);

            // Each stored invoice posted whole: its open item once, its delivery note done once.
            const common::Table ob = common::Table::read(ordner, tabellen::OffeneBelege);
            const QString erledigt = ErledigteBelege::read(ordner).text();
            for (const QString& nr : nummerVon) {
                int offen = 0;
                for (const QString& z : ob.linesWithField(2, nr))
                    offen += GetField(z, 1) == "RG";
                EXPECT_EQ(offen, 1) << nr.toStdString();
            }
            if (lsrg) {
                EXPECT_EQ(ob.linesWithField(2, "0501/2026").size(), fall.gespeichert ? 0 : 1);
                EXPECT_EQ(erledigt.count(ErledigteBelege::eintrag("LS0501/2026")), fall.gespeichert ? 1 : 0);
            }

            // Stock: B's rows issued, and A's where A stored a new delivery note and invoice.
            const int ausgegeben = 1 + (fall.gespeichert && !lsrg ? 1 : 0);
            const common::Table lagerNachher = common::Table::read(ordner, tabellen::LagerArtikel);
            for (const QString& nr : kLager) {
                const QStringList z = lagerNachher.linesWithField(1, nr);
                ASSERT_EQ(z.size(), 1) << nr.toStdString();
                EXPECT_EQ(GetField(z.first(), 4), QString::number(kBestand - ausgegeben)) << nr.toStdString();
            }

            // Nothing due, nothing left behind; a draft nobody was asked about stays.
            EXPECT_TRUE(common::Table::read(ordner, tabellen::FaelligeBuchungen).records().isEmpty());
            EXPECT_TRUE(QDir(ordner)
                            .entryList({"Buchung-*", "*.neu-im-lauf", "*.jnl", "*.sperre"}, QDir::Files)
                            .isEmpty())
                << QDir(ordner).entryList(QDir::Files).join(" ").toStdString();
            if (QString(fall.tod) == "buchen") {
                EXPECT_EQ(common::Table::read(ordner, tabellen::Entwuerfe).records().size(), 1);
            }
        }
    }
}

// Workstation A prints an invoice whose stock item #0002 holds no number: its posting stays due
// and A ends. Workstation B starts (and is told which document waits and what to correct), then
// saves a hundred times without a word about it.
TEST_F(FaelligeBuchungMehrplatz, DISABLED_HaengendeBuchung) {
    Belegwerk_Ctrl::DBPath = mehrplatzWert("BW_ORDNER");
    if (mehrplatzWert("BW_ROLLE") == "A") {
        Editorstand e = beleg("Kunde A", false);
        ASSERT_EQ(BelegSpeichernDrucken(e), Laufende::Nachbuchen) << e.status.join(" | ").toStdString();
        dialogs().expectMsgBox(
            "Bitte tragen Sie beim Lagerartikel #0002 im Feld „Lagerbestand“ eine Zahl ein");
        Buchungsbeleg b = *e.buchung;
        EXPECT_FALSE(BelegNachbuchen(Belegwerk_Ctrl::DBPath, b, {}));
    } else {
        dialogs().expectMsgBox("Vorgemerkte Buchung des Belegs RG0101/2026 (Kunde A): Sie konnte nicht "
                               "nachgeholt werden und bleibt vorgemerkt");
        common::beimStartNachholen(Belegwerk_Ctrl::DBPath);
        EXPECT_TRUE(dialogs().letzteBox().text.contains("#0002 im Feld „Lagerbestand“"));
        for (int i = 0; i < 100; ++i)
            ASSERT_TRUE(common::gesperrt(Belegwerk_Ctrl::DBPath, [] {}));
    }
    EXPECT_EQ(dialogs().pending(), 0);
}

TEST_F(FaelligeBuchungMehrplatz, APostingThatCannotSucceedIsToldAtEveryStartAndCostsNoSave) {
    const QString ordner = Belegwerk_Ctrl::DBPath;
    fuellen(Belegtyp::Rechnung,
            {"'short','0100/2026','02.01.2026 ','','Datenbank Nummernupdate - Belegwerk-System"});
    writeLines(ordner + tabellen::LagerArtikel,
               {beispiel::lagerzeile("#0001", "A1", "10", ""), beispiel::lagerzeile("#0002", "A2", "abc", ""),
                beispiel::lagerzeile("#0003", "A3", "10", "")});
    const QByteArray lager = readBytes(ordner + tabellen::LagerArtikel);
    for (const char* rolle : {"A", "B", "B"}) {
        SCOPED_TRACE(rolle);
        auto lauf = testsupport::mehrplatzImHintergrund("FaelligeBuchungMehrplatz.DISABLED_HaengendeBuchung",
                                                        {{"BW_ORDNER", ordner}, {"BW_ROLLE", rolle}});
        ASSERT_EQ(lauf.warten(), 0) << lauf.prozess->readAll().toStdString();
    }
    // Nothing booked, nothing half: the posting waits whole.
    EXPECT_EQ(common::Table::read(ordner, tabellen::FaelligeBuchungen).records().size(), 1);
    EXPECT_EQ(readBytes(ordner + tabellen::LagerArtikel), lager);
    EXPECT_FALSE(QFile::exists(ordner + tabellen::OffeneBelege));
}
