// A posting recorded as due in the run that stores the document: its line keeps what the posting
// needs, the posting removes it, a stopped print drops it, and one whose program is gone (or
// whose lock was refused) is booked by the next taking of the lock, once and without questions.
#include "admin/sicherung.h"
#include "belege/buchen/belegnachbuchen.h"
#include "belege/buchen/druckbescheid.h"
#include "belege/buchen/faelligebuchung.h"
#include "belege/erledigtebelege.h"
#include "belege/offenebelege.h"
#include "belege/speichern/belegdruck.h"
#include "belege/speichern/saving_fixture.h"
#include "belege/speichern/speicherlauf.h"
#include "belege/suche/nachdruck.h"
#include "common/lebenszeichen.h"
#include "common/records.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "common/tabellenlauf.h"
#include "common/toolbase.h"
#include "platform/ooxml.h"
#include "platform/programfolder.h"
#include "platform/waituntil.h"
#include "platform/widgets/warteanzeige.h"
#include "platform/wordxchange.h"
#include "support/beispieldaten.h"
#include "support/fremdesperre.h"
#include "support/mehrplatz.h"
#include "support/recording_datentraeger.h"
#include "support/warteanzeige_blick.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <functional>
#include <optional>
#include <thread>

using namespace belege;

namespace {

class FaelligeBuchungTest : public testsupport::SavingTest {
protected:
    QString ordner() const { return Belegwerk_Ctrl::DBPath; }
    // Stock #0001 .. #0003 (the sample document's rows), 10 each; invoices from 0101/2026.
    void lagerFuellen() {
        fuellen(Belegtyp::Rechnung,
                {"'short','0100/2026','02.01.2026 ','','Datenbank Nummernupdate - Belegwerk-System"});
        writeLines(ordner() + tabellen::LagerArtikel, {beispiel::lagerzeile("#0001", "A1", "10", ""),
                                                       beispiel::lagerzeile("#0002", "A2", "10", ""),
                                                       beispiel::lagerzeile("#0003", "A3", "10", "")});
    }
    QStringList bestaende() const {
        QStringList r;
        for (const QString& z : common::Table::read(ordner(), tabellen::LagerArtikel).records())
            r << GetField(z, 4);
        return r;
    }
    QStringList faellig() const {
        return common::Table::read(ordner(), tabellen::FaelligeBuchungen).records();
    }
    int offen(const QString& kennung, const QString& nummer) const {
        int n = 0;
        for (const QString& z : common::Table::read(ordner(), tabellen::OffeneBelege).records())
            n += GetField(z, 1) == kennung && GetField(z, 2) == nummer;
        return n;
    }
    // A delivery note and invoice with three stock rows, saved and printed.
    Editorstand gespeichert() {
        Editorstand e = stand(kLieferscheinRechnung);
        e.LFRGNr = "1";
        drucker();
        EXPECT_EQ(BelegSpeichernDrucken(e), Laufende::Nachbuchen) << e.status.join(" | ").toStdString();
        return e;
    }
    // `schritt` at another installation that shares the data folder (its own program folder).
    void amAnderenPlatz(const std::function<void()>& schritt) {
        const QString hier = platform::programFolder();
        platform::setProgramFolder(andererPlatz_.path());
        schritt();
        platform::setProgramFolder(hier);
    }
    // The program that printed is killed: its sign of life stays, that of a program gone.
    void getoetet(Vormerkung& v) {
        v.freigeben();
        QTemporaryDir anderswo;
        ASSERT_TRUE(testsupport::fremdeSperreSchreiben(anderswo.path(), "KASSE-2", 120));
        ASSERT_TRUE(QFile::rename(QDir(anderswo.path()).filePath(common::kSchreibsperreDatei),
                                  ordner() + lebenszeichenName(v.kennung)));
    }
    QStringList zurBuchung() const { return QDir(ordner()).entryList({"Buchung-*"}, QDir::Files); }
    int bescheide() const {
        return common::Table::read(ordner(), tabellen::Arbeitsplatzbescheide).records().size();
    }

private:
    QTemporaryDir andererPlatz_;
};

bool writeBytesTo(const QString& pfad, const QByteArray& bytes) {
    QFile f(pfad);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

Buchungsbeleg volleBuchung() {
    Buchungsbeleg b = beispiel::buchungsbeleg(beispiel::mitZeilen(beispiel::rechnung(), 17));
    b.Zeilen[4].LGNr = "#01005";
    b.Zeilen[4].S = "3";
    b.OBkill = " AB0003/2026 LS0004/2026";
    b.OBAngebotsartikel = " '#01001','2 '#01017','1";
    return b;
}

} // namespace

TEST(FaelligeBuchung, ItsLineGivesBackWhatThePostingReads) {
    const Buchungsbeleg b = volleBuchung();
    QString fehler;
    const QString zeile = faelligeZeile({"k1", "16.06.2026", b}, &fehler);
    ASSERT_FALSE(zeile.isEmpty()) << fehler.toStdString();
    const auto f = faelligeBuchungLesen(zeile);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->kennung, "k1");
    EXPECT_EQ(f->datum, "16.06.2026");
    const Buchungsbeleg& r = f->beleg;
    EXPECT_EQ(r.art, b.art);
    EXPECT_EQ(r.startListIndex, b.startListIndex);
    for (const auto& [gelesen, erwartet] :
         std::vector<std::pair<QString, QString>>{{r.ABRGNR, b.ABRGNR},
                                                  {r.LieferscheinNr, b.LieferscheinNr},
                                                  {r.Datum, b.Datum},
                                                  {r.KDNr, b.KDNr},
                                                  {r.KDName, b.KDName},
                                                  {r.Ansprechpartner, b.Ansprechpartner},
                                                  {r.Straße, b.Straße},
                                                  {r.PLZ, b.PLZ},
                                                  {r.Wohnort, b.Wohnort},
                                                  {r.UnsereZeichen, b.UnsereZeichen},
                                                  {r.IhreZeichen, b.IhreZeichen},
                                                  {r.Gesamt, b.Gesamt},
                                                  {r.MWST, b.MWST},
                                                  {r.MWST2, b.MWST2},
                                                  {r.Betrag, b.Betrag},
                                                  {r.OBkill, b.OBkill},
                                                  {r.OBAngebotsartikel, b.OBAngebotsartikel}})
        EXPECT_EQ(gelesen, erwartet);
    EXPECT_EQ(r.Netto, b.Netto);
    EXPECT_EQ(r.Brutto, b.Brutto);
    // The stock rows where they stood, with their quantities; nothing else of the rows.
    ASSERT_EQ(r.Zeilen.size(), 5u);
    EXPECT_EQ(r.Zeilen[0].LGNr, "#01001");
    EXPECT_EQ(r.Zeilen[0].S, b.Zeilen[0].S);
    EXPECT_EQ(r.Zeilen[4].LGNr, "#01005");
    EXPECT_EQ(r.Zeilen[4].S, "3");
    EXPECT_TRUE(r.Zeilen[1].LGNr.isEmpty() && r.Zeilen[1].B.isEmpty());
    // Small: no row texts.
    EXPECT_FALSE(zeile.contains(b.Zeilen[0].B));
    // Saved without a stored line: none comes back.
    EXPECT_FALSE(r.gespeichert);

    // The stored record line comes back whole, also with values that begin with a quote or are
    // empty; a line of an older version (without it) still reads, without one.
    Buchungsbeleg mitSatz = b;
    mitSatz.gespeichert =
        GelesenerSatz{Belegtyp::Rechnung, "'0101/2026','15.06.2026',''Zitat','','letztes Feld',"};
    const QString mitZeile = faelligeZeile({"k2", "16.06.2026", mitSatz}, &fehler);
    ASSERT_FALSE(mitZeile.isEmpty()) << fehler.toStdString();
    const auto g = faelligeBuchungLesen(mitZeile);
    ASSERT_TRUE(g && g->beleg.gespeichert);
    EXPECT_EQ(g->beleg.gespeichert->typ, Belegtyp::Rechnung);
    EXPECT_EQ(g->beleg.gespeichert->zeile, mitSatz.gespeichert->zeile);
    EXPECT_EQ(g->beleg.OBAngebotsartikel, b.OBAngebotsartikel);
    const auto alt = faelligeBuchungLesen(zeile);
    ASSERT_TRUE(alt);
    EXPECT_FALSE(alt->beleg.gespeichert);

    // Lines of another layout are none.
    const QStringList felder = common::recordFields(zeile);
    for (const QString& falsch :
         {QString(), QStringLiteral("'a','b'"), felder.mid(0, felder.size() - 1).join("','"),
          QString(zeile).replace("','16.06.2026','4','", "','16.06.2026','x','")})
        EXPECT_FALSE(faelligeBuchungLesen(falsch)) << falsch.toStdString();
}

TEST_F(FaelligeBuchungTest, TheStoreRecordsThePostingAndThePostingClearsIt) {
    lagerFuellen();
    Editorstand e = gespeichert();
    ASSERT_TRUE(e.buchung && e.buchung->vormerkung);
    const QString kennung = e.buchung->vormerkung->kennung;
    ASSERT_EQ(faellig().size(), 1);
    EXPECT_EQ(GetField(faellig().first(), 1), kennung);
    EXPECT_TRUE(QFileInfo::exists(ordner() + lebenszeichenName(kennung)));
    // Stored and due, nothing booked yet.
    EXPECT_EQ(bestaende(), QStringList({"10", "10", "10"}));
    // Another save meanwhile leaves the posting of a program that lives alone.
    ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
    EXPECT_EQ(faellig().size(), 1);

    Buchungsbeleg b = *e.buchung;
    ASSERT_TRUE(QFileInfo::exists(ordner() + druckvermerkName(kennung)));
    ASSERT_TRUE(BelegNachbuchen(ordner(), b, {}));
    EXPECT_TRUE(faellig().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ordner() + lebenszeichenName(kennung)));
    EXPECT_FALSE(QFileInfo::exists(ordner() + druckvermerkName(kennung)));
    EXPECT_EQ(bestaende(), QStringList({"9", "9", "9"}));
    EXPECT_EQ(offen("RG", e.ABRGNR), 1);

    // Posting the same again books nothing twice.
    Buchungsbeleg nochmal = *e.buchung;
    dialogs().expectMsgBox("ist nicht mehr zur Buchung vorgemerkt");
    EXPECT_TRUE(BelegNachbuchen(ordner(), nochmal, {}));
    EXPECT_EQ(bestaende(), QStringList({"9", "9", "9"}));
    EXPECT_EQ(offen("RG", e.ABRGNR), 1);
}

TEST_F(FaelligeBuchungTest, AStoppedPrintDropsTheDueLineWithoutAPosting) {
    lagerFuellen();
    Editorstand e = stand(kLieferscheinRechnung);
    e.LFRGNr = "1";
    drucker();
    word().setPrintResult(false);
    dialogs().expectMsgBox(""); // the print's failure
    ASSERT_EQ(BelegSpeichernDrucken(e), Laufende::Abgebrochen);
    EXPECT_FALSE(e.buchung);
    EXPECT_TRUE(faellig().isEmpty());
    EXPECT_TRUE(QDir(ordner()).entryList({"Buchung-*"}, QDir::Files).isEmpty());
    ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
    EXPECT_EQ(bestaende(), QStringList({"10", "10", "10"}));
    EXPECT_EQ(offen("RG", e.ABRGNR), 0);
}

// The note of the print goes in the run that drops its due line: a cut at any step of that run
// leaves both (before its journal) or, once the next lock completed the run, neither.
TEST_F(FaelligeBuchungTest, TheNoteOfThePrintGoesInTheRunThatDropsItsDueLine) {
    lagerFuellen();
    for (int schritt = 1; schritt <= 5; ++schritt) {
        SCOPED_TRACE(schritt);
        Editorstand e = gespeichert();
        ASSERT_TRUE(e.buchung);
        Vormerkung& v = *e.buchung->vormerkung;
        const QString vermerk = ordner() + druckvermerkName(v.kennung);
        ASSERT_TRUE(QFileInfo::exists(vermerk));
        common::Tabellenlauf::stoerungBeiSchritt(schritt, common::Tabellenlauf::Stoerung::Abbruch);
        vormerkungVerwerfen(ordner(), v);
        common::Tabellenlauf::stoerungBeiSchritt(0, common::Tabellenlauf::Stoerung::Keine);
        // The next lock completes or undoes the run.
        ASSERT_TRUE(common::Schreibsperre(ordner()).gehalten());
        const bool zeileDa = GetField(faellig().value(0), 1) == v.kennung;
        EXPECT_EQ(zeileDa, schritt <= 2); // its new text and its journal: the run never counted
        EXPECT_EQ(QFileInfo::exists(vermerk), zeileDa);
        v.freigeben();
        writeLines(ordner() + tabellen::FaelligeBuchungen, {});
        QFile::remove(vermerk);
    }
}

TEST_F(FaelligeBuchungTest, APostingLeftByAProgramThatIsGoneIsBookedOnceByTheNextLockWithoutQuestions) {
    lagerFuellen();
    Editorstand e = gespeichert();
    const Buchungsbeleg b = *e.buchung;
    // A draft under the invoice's number (not the one it was made from: a posting from its due line
    // knows none, and asks about none), and an open item with another amount, which the posting
    // would ask about.
    writeLines(ordner() + tabellen::Entwuerfe, {"EF" + e.ABRGNR + "=vom 14.06.2026 Bäckerei Sonne"});
    OBDatensatz alt = beispiel::offenerBeleg("RG", e.ABRGNR, "15.06.2026");
    alt.Betrag = alt.Restbetrag = "1,00";
    beispiel::tabelleSchreiben(
        ordner(), QList<OBDatensatz>{alt, beispiel::offenerBeleg("LS", e.LieferscheinNr, "15.06.2026")});

    // The program that stored it is gone: its sign of life is left behind. The person at the
    // workstation whose lock books it is told what was decided without asking.
    b.vormerkung->leben->freigeben();
    dialogs().expectMsgBox("Vorgemerkte Buchung des Belegs RG" + e.ABRGNR +
                           " (Bäckerei Sonne): Sie wurde "
                           "nachgeholt. Dabei wurde niemand gefragt, und es blieb bei „Nein“ für:\n"
                           "- Rechnung in den offenen Belegen ändern?");
    ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
    EXPECT_TRUE(faellig().isEmpty());
    EXPECT_EQ(bestaende(), QStringList({"9", "9", "9"}));
    EXPECT_EQ(offen("RG", e.ABRGNR), 1);
    EXPECT_EQ(offen("LS", e.LieferscheinNr), 0);
    const auto rg = common::Table::read(ordner(), tabellen::OffeneBelege).linesWithField(2, e.ABRGNR);
    ASSERT_EQ(rg.size(), 1);
    EXPECT_EQ(GetField(rg.first(), 18), "1,00"); // not changed without the person's yes
    EXPECT_EQ(common::Table::read(ordner(), tabellen::Entwuerfe).records().size(), 1); // kept
    EXPECT_EQ(ErledigteBelege::read(ordner()).text().count(ErledigteBelege::eintrag("LS" + e.LieferscheinNr)),
              1);
    EXPECT_TRUE(QDir(ordner()).entryList({"Buchung-*"}, QDir::Files).isEmpty());

    // The next lock, and the program's own posting come late, book nothing more.
    ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
    Buchungsbeleg spaet = b;
    dialogs().expectMsgBox("ist nicht mehr zur Buchung vorgemerkt");
    EXPECT_TRUE(BelegNachbuchen(ordner(), spaet, {}));
    EXPECT_EQ(bestaende(), QStringList({"9", "9", "9"}));
}

TEST_F(FaelligeBuchungTest, APostingWhoseLockIsRefusedStaysDueAndIsBookedAtTheNextSave) {
    lagerFuellen();
    Editorstand e = gespeichert();
    Buchungsbeleg b = *e.buchung;
    // The posting starts from an event loop inside another locked step of this program: the
    // lock refuses it.
    bool gebucht = true;
    {
        const auto vorher = platform::setzeSchleifenverstoss([](const QString&) {});
        const common::Schreibsperre anderer(ordner());
        ASSERT_TRUE(anderer.gehalten());
        dialogs().expectMsgBox("Die Buchung bleibt vorgemerkt");
        QEventLoop schleife;
        QTimer::singleShot(0, [&] {
            gebucht = BelegNachbuchen(ordner(), b, {});
            schleife.quit();
        });
        schleife.exec();
        platform::setzeSchleifenverstoss(vorher);
    }
    EXPECT_FALSE(gebucht);
    EXPECT_EQ(faellig().size(), 1);
    EXPECT_EQ(bestaende(), QStringList({"10", "10", "10"}));

    // This installation's next save books it.
    ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
    EXPECT_TRUE(faellig().isEmpty());
    EXPECT_EQ(bestaende(), QStringList({"9", "9", "9"}));
    EXPECT_EQ(offen("RG", e.ABRGNR), 1);
}

TEST_F(FaelligeBuchungTest, AnotherComputersPostingIsLeftToItUntilItsSignOfLifeIsStale) {
    for (const qint64 alterSek : {qint64(0), qint64(120)}) {
        SCOPED_TRACE(alterSek);
        lagerFuellen();
        QFile::remove(ordner() + tabellen::FaelligeBuchungen);
        QFile::remove(ordner() + tabellen::OffeneBelege);
        Editorstand e = gespeichert();
        const QString kennung = e.buchung->vormerkung->kennung;
        // The sign of life becomes that of computer KASSE-2, last touched `alterSek` ago (stale
        // after a minute): a workstation there still at its print dialog, or gone.
        e.buchung->vormerkung->freigeben();
        QTemporaryDir anderswo;
        ASSERT_TRUE(testsupport::fremdeSperreSchreiben(anderswo.path(), "KASSE-2", alterSek));
        ASSERT_TRUE(QFile::rename(QDir(anderswo.path()).filePath(common::kSchreibsperreDatei),
                                  ordner() + lebenszeichenName(kennung)));

        ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
        const bool verwaist = alterSek > 60;
        EXPECT_EQ(faellig().size(), verwaist ? 0 : 1);
        EXPECT_EQ(bestaende(), verwaist ? QStringList({"9", "9", "9"}) : QStringList({"10", "10", "10"}));
        EXPECT_EQ(offen("RG", e.ABRGNR), verwaist ? 1 : 0);
        EXPECT_EQ(QFileInfo::exists(ordner() + lebenszeichenName(kennung)), !verwaist);
        QFile::remove(ordner() + lebenszeichenName(kennung));
    }
}

// A backup made before the first due posting and done mark of this version, played back while a
// printed invoice waits for its posting: its tables hold neither, so after it the due line and the
// done list of today are gone with the documents they named. The waiting posting books nothing,
// and the delivery note printed next under a number the old done list named becomes open.
TEST_F(FaelligeBuchungTest, ARestoreOfABackupWithoutDueOrDoneTablesLeavesNeitherBehind) {
    lagerFuellen();
    fuellen(Belegtyp::Lieferschein, {nummernsatz("3101/2026")});
    const QString programm = QDir::cleanPath(dataDir() + "../Programm") + "/";
    const QString ziel = QDir::cleanPath(dataDir() + "../Sicherung") + "/";
    ASSERT_TRUE(QDir().mkpath(programm) && QDir().mkpath(ziel));
    writeLines(programm + "config.txt", {"DBPath=" + ordner()});
    const admin::Kopierergebnis s =
        admin::vollsicherung({programm, ordner()}, ziel, QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
    ASSERT_TRUE(s.ok()) << admin::nichtBeendetMeldung(s).toStdString();
    const QByteArray lieferscheineGesichert = readBytes(tabelle(Belegtyp::Lieferschein));

    // An invoice with its delivery note 3102 posted, then another printed, its posting due.
    Editorstand erste = gespeichert();
    ASSERT_EQ(erste.LieferscheinNr, "3102/2026");
    Buchungsbeleg b = *erste.buchung;
    ASSERT_TRUE(BelegNachbuchen(ordner(), b, {}));
    ASSERT_TRUE(ErledigteBelege::read(ordner()).enthaelt("LS", "3102/2026"));
    Editorstand zweite = gespeichert();
    ASSERT_EQ(faellig().size(), 1);

    const admin::Kopierergebnis r =
        admin::ruecksicherung(s.sicherungsordner, programm, ordner(), [&] { return ordner(); });
    ASSERT_TRUE(r.ok()) << admin::nichtBeendetMeldung(r).toStdString();
    EXPECT_FALSE(QFileInfo::exists(ordner() + tabellen::FaelligeBuchungen));
    EXPECT_FALSE(QFileInfo::exists(ordner() + tabellen::ErledigteBelege));
    EXPECT_EQ(readBytes(tabelle(Belegtyp::Lieferschein)), lieferscheineGesichert);
    EXPECT_EQ(bestaende(), QStringList({"10", "10", "10"}));

    // The waiting posting: its invoice is gone with the restore, nothing is booked; the delivery
    // note printed with it is void as well.
    Buchungsbeleg wartend = *zweite.buchung;
    dialogs().expectMsgBox("RG" + zweite.ABRGNR);
    EXPECT_FALSE(BelegNachbuchen(ordner(), wartend, {}));
    EXPECT_TRUE(dialogs().boxes().back().text.contains("Die gedruckten Belege RG" + zweite.ABRGNR +
                                                       " und LS" + zweite.LieferscheinNr +
                                                       " sind damit ungültig"))
        << dialogs().boxes().back().text.toStdString();
    EXPECT_EQ(bestaende(), QStringList({"10", "10", "10"}));
    EXPECT_EQ(offen("RG", zweite.ABRGNR), 0);
    EXPECT_FALSE(QFileInfo::exists(ordner() + tabellen::FaelligeBuchungen));
    EXPECT_TRUE(QDir(ordner()).entryList({"Buchung-*"}, QDir::Files).isEmpty());

    // "nur Lieferschein drucken": the delivery note gets 3102 again and is an open document.
    Editorstand lieferschein = stand(kLieferscheinRechnung);
    lieferschein.LFRGNr = "3";
    drucker();
    ASSERT_EQ(BelegSpeichernDrucken(lieferschein), Laufende::Nachbuchen)
        << lieferschein.status.join(" | ").toStdString();
    ASSERT_EQ(lieferschein.LieferscheinNr, "3102/2026");
    Buchungsbeleg l = *lieferschein.buchung;
    ASSERT_TRUE(BelegNachbuchen(ordner(), l, {}));
    EXPECT_EQ(offen("LS", "3102/2026"), 1);
}

// A table that cannot be read at the posting (a share's hiccup, a scanner holding the file)
// never drops the posting nor books half of it: nothing is written, the person is told that it
// stays due, and the next lock books it whole once the table reads again.
TEST_F(FaelligeBuchungTest, ATableUnreadableAtThePostingLeavesItDueWholeUntilItReadsAgain) {
    for (const QString& tabelle : {tabellen::Rechnungen, tabellen::OffeneBelege}) {
        SCOPED_TRACE(tabelle.toStdString());
        for (const QString& t :
             {tabellen::FaelligeBuchungen, tabellen::OffeneBelege, tabellen::ErledigteBelege})
            QFile::remove(ordner() + t);
        lagerFuellen();
        writeLines(ordner() + tabellen::OffeneBelege,
                   {beispiel::zeile(beispiel::offenerBeleg("AB", "0099/2026", "01.06.2026"))});
        Editorstand e = gespeichert();
        Buchungsbeleg b = *e.buchung;
        const QString pfad = ordner() + tabelle;
        const QByteArray gespeichert = readBytes(pfad);
        ASSERT_TRUE(QFile::remove(pfad) && QDir().mkpath(pfad));

        dialogs().expectMsgBox(tabelle + " konnte nicht gelesen werden");
        EXPECT_FALSE(BelegNachbuchen(ordner(), b, {}));
        const QString text = dialogs().letzteBox().text;
        EXPECT_TRUE(text.contains("wurde gedruckt, aber nicht gebucht")) << text.toStdString();
        EXPECT_TRUE(text.contains("Die Buchung bleibt vorgemerkt")) << text.toStdString();
        EXPECT_EQ(faellig().size(), 1);
        EXPECT_EQ(bestaende(), QStringList({"10", "10", "10"}));
        EXPECT_TRUE(QFileInfo(pfad).isDir());
        // Still unreadable at the next lock: nothing booked, nothing told twice.
        ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
        EXPECT_EQ(faellig().size(), 1);
        EXPECT_EQ(bestaende(), QStringList({"10", "10", "10"}));

        // Readable again: the next lock books it whole.
        ASSERT_TRUE(QDir().rmdir(pfad));
        ASSERT_TRUE(writeBytesTo(pfad, gespeichert));
        ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
        EXPECT_TRUE(faellig().isEmpty());
        EXPECT_EQ(bestaende(), QStringList({"9", "9", "9"}));
        EXPECT_EQ(offen("RG", e.ABRGNR), 1);
        EXPECT_EQ(offen("AB", "0099/2026"), 1);
        EXPECT_EQ(offen("LS", e.LieferscheinNr), 0);
        EXPECT_TRUE(QDir(ordner()).entryList({"Buchung-*"}, QDir::Files).isEmpty());
        EXPECT_EQ(dialogs().pending(), 0);
        dialogs().clear();
    }
}

// The catch-up takes the same road as the workstation's own posting: a due posting whose
// document its table no longer holds (a backup played back) books nothing, its mark goes and the
// person at the workstation that ran it is told, with the printed paper's number void.
TEST_F(FaelligeBuchungTest, TheCatchUpBooksNothingForADocumentTheTableNoLongerHolds) {
    lagerFuellen();
    const QByteArray vorher = readBytes(tabelle(Belegtyp::Rechnung));
    Editorstand e = gespeichert();
    const Buchungsbeleg b = *e.buchung;
    writeBytesTo(tabelle(Belegtyp::Rechnung), vorher); // the backup of before the save put back
    b.vormerkung->leben->freigeben();                  // its program is gone

    dialogs().expectMsgBox("Vorgemerkte Buchung des Belegs RG" + e.ABRGNR);
    ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
    const QString text = dialogs().letzteBox().text;
    EXPECT_TRUE(text.contains("Es wurde nichts gebucht")) << text.toStdString();
    EXPECT_TRUE(text.contains("steht nicht mehr in der Datei " + typdaten(Belegtyp::Rechnung).tabelle))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Der gedruckte Beleg RG" + e.ABRGNR + " ist damit ungültig"))
        << text.toStdString();
    EXPECT_TRUE(faellig().isEmpty());
    EXPECT_EQ(bestaende(), QStringList({"10", "10", "10"}));
    EXPECT_EQ(offen("RG", e.ABRGNR), 0);
    EXPECT_TRUE(QDir(ordner()).entryList({"Buchung-*"}, QDir::Files).isEmpty());
}

// Only where a write begins: the lock a reader or the backup takes books nothing.
TEST_F(FaelligeBuchungTest, OnlyAWritersLockOnTheWindowThreadCatchesUp) {
    lagerFuellen();
    Editorstand e = gespeichert();
    e.buchung->vormerkung->leben->freigeben();
    { const common::Schreibsperre leser(ordner()); }
    std::thread([&] { ASSERT_TRUE(common::gesperrt(ordner(), [] {})); }).join();
    EXPECT_EQ(faellig().size(), 1);
    EXPECT_EQ(bestaende(), QStringList({"10", "10", "10"}));
    common::beimStartNachholen(ordner());
    EXPECT_TRUE(faellig().isEmpty());
    EXPECT_EQ(bestaende(), QStringList({"9", "9", "9"}));
}

// A posting that cannot succeed (a stock line whose quantity is no number) tells the person
// which stock item to correct and stays due; it is not tried again at every lock, only once the
// stock table changed.
TEST_F(FaelligeBuchungTest, APostingThatCannotSucceedWaitsForTheStockToChange) {
    lagerFuellen();
    writeLines(ordner() + tabellen::LagerArtikel,
               {beispiel::lagerzeile("#0001", "A1", "10", ""), beispiel::lagerzeile("#0002", "A2", "abc", ""),
                beispiel::lagerzeile("#0003", "A3", "10", "")});
    Editorstand e = gespeichert();
    Buchungsbeleg b = *e.buchung;
    dialogs().expectMsgBox("Der Lagerbestand „abc“ der Lagernummer #0002 ist keine Zahl.");
    EXPECT_FALSE(BelegNachbuchen(ordner(), b, {}));
    const QString text = dialogs().letzteBox().text;
    EXPECT_TRUE(text.contains("beim Lagerartikel #0002 im Feld „Lagerbestand“ eine Zahl ein"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("Die Buchung bleibt vorgemerkt")) << text.toStdString();

    // Were it tried again, the invoice table unreadable now would be told: a hundred saves go
    // by without a word and the posting waits.
    const QString rechnungen = tabelle(Belegtyp::Rechnung);
    const QByteArray gespeichert = readBytes(rechnungen);
    ASSERT_TRUE(QFile::remove(rechnungen) && QDir().mkpath(rechnungen));
    for (int i = 0; i < 100; ++i)
        ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
    EXPECT_EQ(faellig().size(), 1);

    // The stock item corrected: the next lock tries again (and tells the table it cannot read),
    // then books once the table reads again.
    writeLines(ordner() + tabellen::LagerArtikel,
               {beispiel::lagerzeile("#0001", "A1", "10", ""), beispiel::lagerzeile("#0002", "A2", "10", ""),
                beispiel::lagerzeile("#0003", "A3", "10", "")});
    dialogs().expectMsgBox(typdaten(Belegtyp::Rechnung).tabelle + " konnte nicht gelesen werden");
    ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
    EXPECT_TRUE(dialogs().letzteBox().text.contains("bleibt vorgemerkt"));
    EXPECT_EQ(faellig().size(), 1);
    ASSERT_TRUE(QDir().rmdir(rechnungen) && writeBytesTo(rechnungen, gespeichert));
    ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
    EXPECT_TRUE(faellig().isEmpty());
    EXPECT_EQ(bestaende(), QStringList({"9", "9", "9"}));
    EXPECT_EQ(offen("RG", e.ABRGNR), 1);
}

// Another workstation saves the corrected stock item right after the failed posting lets the lock
// go (here: while the notice of the catch-up that lock ran, shown after it, is up): the failure
// was remembered with the stock table as it stood under the lock, so the correction counts as a
// change and the next lock books the posting.
TEST_F(FaelligeBuchungTest, AStockCorrectionSavedRightAfterTheFailedPostingIsSeen) {
    lagerFuellen();
    const QStringList korrigiert{beispiel::lagerzeile("#0001", "A1", "10", ""),
                                 beispiel::lagerzeile("#0002", "A2", "10", ""),
                                 beispiel::lagerzeile("#0003", "A3", "10", "")};
    writeLines(ordner() + tabellen::LagerArtikel,
               {korrigiert[0], beispiel::lagerzeile("#0002", "A2", "abc", ""), korrigiert[2]});
    // A posting of a program that is gone, which never books (its own quantity is no number)
    // and whose notice comes with the next posting's lock.
    Editorstand zuerst = stand(kLieferscheinRechnung);
    zuerst.LFRGNr = "1";
    zuerst.Zeilen[0].S = "zwei";
    drucker();
    ASSERT_EQ(BelegSpeichernDrucken(zuerst), Laufende::Nachbuchen);
    Editorstand e = gespeichert();
    zuerst.buchung->vormerkung->freigeben();
    Buchungsbeleg b = *e.buchung;
    dialogs().expectMsgBox("Vorgemerkte Buchung des Belegs RG" + zuerst.ABRGNR, platform::MsgResult::OK,
                           [&] { writeLines(ordner() + tabellen::LagerArtikel, korrigiert); });
    dialogs().expectMsgBox("Der Lagerbestand „abc“ der Lagernummer #0002 ist keine Zahl.");
    EXPECT_FALSE(BelegNachbuchen(ordner(), b, {}));
    ASSERT_EQ(dialogs().pending(), 0);
    ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
    ASSERT_EQ(faellig().size(), 1);
    EXPECT_NE(GetField(faellig().first(), 1), e.buchung->vormerkung->kennung);
    EXPECT_EQ(bestaende(), QStringList({"9", "9", "9"}));
}

// A posting that fails on a quantity of the document itself: no correction of the stock table
// mends it. The notice says so and what to do instead, and the posting is not tried at every
// lock, only once the due postings (or the stock table) changed; each reason is told once.
TEST_F(FaelligeBuchungTest, APostingFailingOnItsOwnQuantitySaysTheStockCannotMendIt) {
    lagerFuellen();
    Editorstand e = stand(kLieferscheinRechnung);
    e.LFRGNr = "1";
    e.Zeilen[1].S = "zwei";
    drucker();
    ASSERT_EQ(BelegSpeichernDrucken(e), Laufende::Nachbuchen) << e.status.join(" | ").toStdString();
    Buchungsbeleg b = *e.buchung;
    const QString menge = "Die Menge „zwei“ in Zeile 2 (Lagernummer #0002) ist keine Zahl.";
    dialogs().expectMsgBox(menge);
    EXPECT_FALSE(BelegNachbuchen(ordner(), b, {}));
    const QString text = dialogs().letzteBox().text;
    EXPECT_TRUE(text.contains("lässt sich nicht in der Lagerverwaltung berichtigen")) << text.toStdString();
    EXPECT_TRUE(text.contains("Warenausgang des Lagerartikels #0002 bitte von Hand")) << text.toStdString();
    EXPECT_FALSE(text.contains("eine Zahl ein")) << text.toStdString();
    EXPECT_FALSE(text.contains("sobald sie möglich ist")) << text.toStdString();
    EXPECT_TRUE(text.contains("Die Buchung bleibt vorgemerkt")) << text.toStdString();

    // Were it tried again, the invoice table unreadable now would be told.
    const QString rechnungen = tabelle(Belegtyp::Rechnung);
    const QByteArray gespeichert = readBytes(rechnungen);
    ASSERT_TRUE(QFile::remove(rechnungen) && QDir().mkpath(rechnungen));
    for (int i = 0; i < 20; ++i)
        ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
    EXPECT_EQ(faellig().size(), 1);

    // The due postings changed: tried again, and the new reason told; then the quantity again.
    QThread::msleep(5);
    writeLines(ordner() + tabellen::FaelligeBuchungen, faellig());
    dialogs().expectMsgBox(typdaten(Belegtyp::Rechnung).tabelle + " konnte nicht gelesen werden");
    ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
    ASSERT_TRUE(QDir().rmdir(rechnungen) && writeBytesTo(rechnungen, gespeichert));
    dialogs().expectMsgBox("Vorgemerkte Buchung des Belegs RG" + e.ABRGNR);
    ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
    const QString nachgeholt = dialogs().letzteBox().text;
    EXPECT_TRUE(nachgeholt.contains(menge)) << nachgeholt.toStdString();
    EXPECT_TRUE(nachgeholt.contains("lässt sich nicht in der Lagerverwaltung berichtigen"))
        << nachgeholt.toStdString();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
    EXPECT_EQ(faellig().size(), 1);
    EXPECT_EQ(bestaende(), QStringList({"10", "10", "10"}));
    EXPECT_EQ(offen("RG", e.ABRGNR), 0);
}

// The person cancels the posting's wait for another workstation: the invoice is stored, the
// notice says so and that its posting stays due, and the next lock books it.
TEST_F(FaelligeBuchungTest, ACancelledWaitOfThePostingKeepsItDue) {
    lagerFuellen();
    Editorstand e = gespeichert();
    Buchungsbeleg b = *e.buchung;
    platform::setzeWarteanzeigeNachMs(100);
    bool gebucht = true;
    {
        const testsupport::FremdeSperre fremd(ordner(), "KASSE-2");
        testsupport::WarteanzeigeBlick person(testsupport::WarteanzeigeBlick::Abbruch::Knopf);
        dialogs().expectMsgBox("Das Warten auf den Computer 'KASSE-2' wurde abgebrochen.");
        gebucht = BelegNachbuchen(ordner(), b, {});
        person.stop();
    }
    platform::setzeWarteanzeigeNachMs(0);
    EXPECT_FALSE(gebucht);
    const QString text = dialogs().letzteBox().text;
    EXPECT_FALSE(text.contains("Es wurde nichts gespeichert")) << text.toStdString();
    EXPECT_TRUE(text.contains("Der Beleg ist gespeichert. Die Buchung bleibt vorgemerkt"))
        << text.toStdString();
    EXPECT_EQ(faellig().size(), 1);
    ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
    EXPECT_TRUE(faellig().isEmpty());
    EXPECT_EQ(bestaende(), QStringList({"9", "9", "9"}));
}

// A print that stops while the lock to drop its due line is refused (the wait cancelled): the
// stop leaves its mark, and the next lock drops the line and books nothing.
TEST_F(FaelligeBuchungTest, APrintStoppedWhoseDueLineCannotBeDroppedIsNeverBooked) {
    lagerFuellen();
    Editorstand e = stand(kLieferscheinRechnung);
    e.LFRGNr = "1";
    drucker();
    platform::setzeWarteanzeigeNachMs(100);
    std::optional<testsupport::FremdeSperre> fremd;
    // Another computer takes the lock while the page prints; the page fails.
    word().setBeimDrucken([&] { fremd.emplace(ordner(), "KASSE-2"); });
    word().setPrintResult(false);
    dialogs().expectMsgBox(""); // the print's failure
    dialogs().expectMsgBox("Das Warten auf den Computer 'KASSE-2' wurde abgebrochen.");
    Laufende ende;
    {
        testsupport::WarteanzeigeBlick person(testsupport::WarteanzeigeBlick::Abbruch::Knopf);
        ende = BelegSpeichernDrucken(e);
        person.stop();
    }
    platform::setzeWarteanzeigeNachMs(0);
    ASSERT_EQ(ende, Laufende::Abgebrochen);
    const QString text = dialogs().letzteBox().text;
    EXPECT_FALSE(text.contains("Es wurde nichts gespeichert")) << text.toStdString();
    EXPECT_TRUE(text.contains("Der Beleg ist gespeichert")) << text.toStdString();
    EXPECT_TRUE(text.contains("Er wird nicht gebucht")) << text.toStdString();
    EXPECT_EQ(faellig().size(), 1);

    fremd.reset();
    ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
    EXPECT_TRUE(faellig().isEmpty());
    EXPECT_EQ(bestaende(), QStringList({"10", "10", "10"}));
    EXPECT_EQ(offen("RG", e.ABRGNR), 0);
    EXPECT_TRUE(QDir(ordner()).entryList({"Buchung-*"}, QDir::Files).isEmpty());
}

// The stop mark is on the disk, its name in the folder too, before the stop lets the sign of
// life go; where the folder cannot be forced, the stop hears that it is not.
TEST_F(FaelligeBuchungTest, TheStopMarkIsForcedToDiskWithItsFolder) {
    {
        testsupport::DatentraegerAufzeichnung d(ordner());
        ASSERT_TRUE(druckStoppMarkieren(ordner(), "k1"));
        EXPECT_EQ(d.schritte(), QStringList({"Datei " + druckStoppName("k1"), "Ordner ."}));
    }
    EXPECT_TRUE(druckGestoppt(ordner(), "k1"));
    testsupport::DatentraegerAufzeichnung d(ordner());
    d->ordnerFehlerBei(1);
    EXPECT_FALSE(druckStoppMarkieren(ordner(), "k2"));
}

// The sign of life of a program killed inside its posting (its due line went with the run the
// next lock completed) goes with that line; one of a program that lives stays.
TEST_F(FaelligeBuchungTest, ASignOfLifeWithoutItsDueLineGoesOnceItsProgramIsGone) {
    writeLines(ordner() + tabellen::FaelligeBuchungen, {});
    QTemporaryDir anderswo;
    for (const auto& [kennung, alterSek] :
         {std::pair{QString("tot"), qint64(120)}, {QString("lebt"), qint64(0)}}) {
        ASSERT_TRUE(testsupport::fremdeSperreSchreiben(anderswo.path(), "KASSE-2", alterSek));
        ASSERT_TRUE(QFile::rename(QDir(anderswo.path()).filePath(common::kSchreibsperreDatei),
                                  ordner() + lebenszeichenName(kennung)));
    }
    writeLines(ordner() + druckStoppName("weg"), {"Druck abgebrochen"});
    writeLines(ordner() + tabellen::FaelligeBuchungen, {""}); // the due table changed
    ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
    EXPECT_EQ(QDir(ordner()).entryList({"Buchung-*"}, QDir::Files), QStringList({lebenszeichenName("lebt")}));
}

// The sign of life stays fresh while the pages print, however long: another computer, which can
// judge it only by its age, never takes the posting of a workstation that still prints.
TEST_F(FaelligeBuchungTest, TheSignOfLifeIsKeptFreshWhileThePagesPrint) {
    lagerFuellen();
    common::Schreibsperre::setzeVeraltetNachMs(300);
    Editorstand e = stand(kLieferscheinRechnung);
    e.LFRGNr = "1";
    drucker();
    bool frisch = false;
    word().setBeimDrucken([&] {
        if (frisch)
            return;
        const QStringList zeichen = QDir(ordner()).entryList({"Buchung-*.sperre"}, QDir::Files);
        ASSERT_EQ(zeichen.size(), 1);
        QThread::msleep(900); // three times the stale time
        frisch = !common::Schreibsperre::ungeschriebenSeitVeraltet(ordner() + zeichen.first());
    });
    const Laufende ende = BelegSpeichernDrucken(e);
    common::Schreibsperre::setzeVeraltetNachMs(0);
    ASSERT_EQ(ende, Laufende::Nachbuchen);
    EXPECT_TRUE(frisch);
    Buchungsbeleg b = *e.buchung;
    EXPECT_TRUE(BelegNachbuchen(ordner(), b, {}));
}

// A workstation gone at "Angebot in offene Belege aufnehmen?": the catch-up books the offer
// without taking it into the open documents, as nobody said "Ja", and tells the person so.
TEST_F(FaelligeBuchungTest, TheCatchUpTellsWhatItLeftOutForWantOfAnAnswer) {
    fuellen(Belegtyp::Angebot, {nummernsatz("0100/2026")});
    Editorstand e = stand(kAngebot);
    dialogs().expectMsgBox("Gesamtbetrag des Angebotes", platform::MsgResult::Yes);
    drucker();
    ASSERT_EQ(BelegSpeichernDrucken(e), Laufende::Nachbuchen) << e.status.join(" | ").toStdString();
    e.buchung->vormerkung->freigeben(); // killed at the offer question

    dialogs().expectMsgBox("Vorgemerkte Buchung des Belegs AB" + e.ABRGNR);
    ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
    const QString text = dialogs().letzteBox().text;
    EXPECT_TRUE(text.contains("niemand gefragt")) << text.toStdString();
    EXPECT_TRUE(text.contains("- Angebot in offene Belege aufnehmen?")) << text.toStdString();
    EXPECT_TRUE(faellig().isEmpty());
    EXPECT_EQ(offen("AB", e.ABRGNR), 0);
}

// A workstation killed while its pages print, then a backup of before the save played back: the
// invoice, its delivery note and their due line are gone (the due table too, perhaps). Nothing is
// booked; the sign of life and the note of the print go at the next lock, whoever takes it; the
// person at the workstation that printed is told, once, at its next start, that both printed
// numbers are void. Another workstation that found them is told nothing.
TEST_F(FaelligeBuchungTest, AKilledPrintWhoseDueLineARestoreTookIsToldAtItsWorkstation) {
    lagerFuellen();
    struct Fall {
        bool tabelleWeg, andererZuerst;
    };
    for (const Fall fall : {Fall{true, true}, Fall{true, false}, Fall{false, true}, Fall{false, false}}) {
        SCOPED_TRACE(std::string(fall.tabelleWeg ? "due table gone" : "due line gone") +
                     (fall.andererZuerst ? ", another workstation first" : ", its own start first"));
        const QByteArray rechnungen = readBytes(tabelle(Belegtyp::Rechnung));
        const QString lieferscheine = tabelle(Belegtyp::Lieferschein);
        const std::optional<QByteArray> lieferscheineVorher =
            QFile::exists(lieferscheine) ? std::optional(readBytes(lieferscheine)) : std::nullopt;
        Editorstand e = gespeichert();
        const QString kennung = e.buchung->vormerkung->kennung;
        ASSERT_TRUE(QFile::exists(ordner() + druckvermerkName(kennung)));
        getoetet(*e.buchung->vormerkung);

        ASSERT_TRUE(writeBytesTo(tabelle(Belegtyp::Rechnung), rechnungen));
        ASSERT_TRUE(lieferscheineVorher ? writeBytesTo(lieferscheine, *lieferscheineVorher)
                                        : QFile::remove(lieferscheine));
        if (fall.tabelleWeg)
            ASSERT_TRUE(QFile::remove(ordner() + tabellen::FaelligeBuchungen));
        else
            writeLines(ordner() + tabellen::FaelligeBuchungen, {});

        if (fall.andererZuerst) {
            amAnderenPlatz([&] { ASSERT_TRUE(common::gesperrt(ordner(), [] {})); });
            EXPECT_TRUE(zurBuchung().isEmpty()) << zurBuchung().join(" ").toStdString();
            EXPECT_EQ(bescheide(), 1);
        }
        dialogs().expectMsgBox("Der Druck vom 15.06.2026 an diesem Arbeitsplatz wurde nicht gebucht");
        common::beimStartNachholen(ordner());
        const QString text = dialogs().boxes().back().text;
        EXPECT_TRUE(text.contains("Die gedruckten Belege RG" + e.ABRGNR + " und LS" + e.LieferscheinNr +
                                  " sind damit ungültig: Ihre Nummern werden"))
            << text.toStdString();
        EXPECT_EQ(bestaende(), QStringList({"10", "10", "10"}));
        EXPECT_EQ(offen("RG", e.ABRGNR), 0);
        EXPECT_TRUE(zurBuchung().isEmpty()) << zurBuchung().join(" ").toStdString();
        EXPECT_FALSE(QFile::exists(ordner() + tabellen::Arbeitsplatzbescheide));

        // Told once, here and there.
        common::beimStartNachholen(ordner());
        amAnderenPlatz([&] { ASSERT_TRUE(common::gesperrt(ordner(), [] {})); });
        EXPECT_EQ(dialogs().pending(), 0);
        dialogs().clear();
    }
}

// A workstation killed with its posting due (while the pages of an invoice printed, at "Angebot in
// offene Belege aufnehmen?", or after printing an invoice that its table has since lost), booked
// or dropped by another workstation's catch-up: that workstation is told as before (nothing where
// it booked without a question), and the person who printed is told once at the next start that
// the document was booked elsewhere, what was booked without an answer, or that the printed number
// is void.
TEST_F(FaelligeBuchungTest, TheCatchUpElsewhereLeavesItsNoticeForTheWorkstationThatPrinted) {
    struct Fall {
        const char* name;
        std::function<Editorstand()> drucken; // saves and prints, the program then killed
        QString beleg;                        // "AB", "RG"
        QString hier;                         // what the workstation that printed is told
        bool dortGesagt = true;               // the workstation that booked it is told too
    };
    const Fall faelle[] = {
        {"invoice booked",
         [&] {
             lagerFuellen();
             return gespeichert();
         },
         "RG",
         "wurde nicht zu Ende gebucht, weil das Programm vorher beendet oder zu lange angehalten wurde. Ein "
         "anderer Arbeitsplatz hat "
         "die Buchung nachgeholt: Der Beleg ist gespeichert und gebucht.",
         false},
        {"offer left unanswered",
         [&] {
             fuellen(Belegtyp::Angebot, {nummernsatz("0100/2026")});
             Editorstand e = stand(kAngebot);
             dialogs().expectMsgBox("Gesamtbetrag des Angebotes", platform::MsgResult::Yes);
             drucker();
             EXPECT_EQ(BelegSpeichernDrucken(e), Laufende::Nachbuchen);
             return e;
         },
         "AB",
         "wurde nicht zu Ende gebucht, weil das Programm vorher beendet oder zu lange angehalten wurde. Ein "
         "anderer Arbeitsplatz hat "
         "die Buchung nachgeholt; dabei wurde niemand gefragt, und es blieb bei „Nein“ für:\n"
         "- Angebot in offene Belege aufnehmen?"},
        {"invoice lost",
         [&] {
             lagerFuellen();
             const QByteArray vorher = readBytes(tabelle(Belegtyp::Rechnung));
             Editorstand e = gespeichert();
             writeBytesTo(tabelle(Belegtyp::Rechnung), vorher);
             return e;
         },
         "RG", "wurde nicht gebucht, und die Vormerkung der Buchung ist gelöscht."},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Editorstand e = fall.drucken();
        ASSERT_TRUE(e.buchung);
        e.buchung->vormerkung->freigeben();
        const QString beleg = fall.beleg + e.ABRGNR;

        if (fall.dortGesagt)
            dialogs().expectMsgBox("Vorgemerkte Buchung des Belegs " + beleg);
        amAnderenPlatz([&] { ASSERT_TRUE(common::gesperrt(ordner(), [] {})); });
        EXPECT_EQ(dialogs().pending(), 0);
        EXPECT_TRUE(faellig().isEmpty());
        EXPECT_TRUE(zurBuchung().isEmpty()) << zurBuchung().join(" ").toStdString();
        EXPECT_EQ(bescheide(), 1);

        dialogs().expectMsgBox("Vorgemerkte Buchung des Belegs " + beleg);
        common::beimStartNachholen(ordner());
        const QString text = dialogs().boxes().back().text;
        EXPECT_TRUE(text.contains("Der Druck vom 15.06.2026 an diesem Arbeitsplatz " + fall.hier))
            << text.toStdString();
        if (!fall.dortGesagt) {
            EXPECT_EQ(offen("RG", e.ABRGNR), 1);
        }
        if (fall.hier.contains("Vormerkung der Buchung ist gelöscht")) {
            EXPECT_TRUE(text.contains("Der gedruckte Beleg " + beleg + " ist damit ungültig"))
                << text.toStdString();
        }
        EXPECT_FALSE(QFile::exists(ordner() + tabellen::Arbeitsplatzbescheide));
        common::beimStartNachholen(ordner());
        EXPECT_EQ(dialogs().pending(), 0);
        dialogs().clear();
    }
}

// A save killed past its run's journal (as it replaces its first table, "Drucke ..." never shown):
// the next lock, at another workstation, completes the run with the due line and the note of the
// print, books it, writes its files from the stored documents and says there that the print is
// asked of the workstation that printed. That one is asked at its next start, the request naming
// every document of the print, unless they were printed meanwhile at any workstation: the
// invoice's reprint leaves the request for the delivery note alone. The print is asked for once.
TEST_F(FaelligeBuchungTest, ASaveKilledPastItsJournalIsAskedToBePrintedOnceWhereverItIsNotYetPrinted) {
    const struct {
        const char* name;
        QStringList gedruckt; // reprinted from the preview at the other workstation meanwhile
        QString bitte;        // what the workstation that printed is asked to print; empty: nothing
    } faelle[] = {
        {"nothing reprinted", {}, "den Lieferschein LS0000/2026 und die Rechnung RG0101/2026"},
        {"the invoice reprinted", {"RG0101-2026"}, "den Lieferschein LS0000/2026"},
        {"both reprinted", {"LS0000-2026", "RG0101-2026"}, ""},
    };
    const QString nichtsGedruckt =
        "Gedruckt wurde nichts: Das Programm wurde beendet oder angehalten, bevor die erste Seite gedruckt "
        "war. Die Belegdateien wurden aus dem gespeicherten Beleg geschrieben.\n";
    for (const auto& fall : faelle) {
        SCOPED_TRACE(fall.name);
        lagerFuellen();
        for (const QString& t : {tabelle(Belegtyp::Lieferschein), ordner() + tabellen::OffeneBelege,
                                 ordner() + tabellen::ErledigteBelege})
            QFile::remove(t);
        dialogs().clear();
        Editorstand e = stand(kLieferscheinRechnung);
        e.LFRGNr = "1";
        drucker();
        // New delivery notes, new invoices, the due line, the note of the print, the journal, then
        // the first replacement.
        common::Tabellenlauf::stoerungBeiSchritt(6, common::Tabellenlauf::Stoerung::Abbruch);
        dialogs().expectMsgBox("Druckvorgang abgebrochen!");
        EXPECT_EQ(BelegSpeichernDrucken(e), Laufende::Abgebrochen);
        common::Tabellenlauf::stoerungBeiSchritt(0, common::Tabellenlauf::Stoerung::Keine);
        ASSERT_TRUE(QFileInfo::exists(ordner() + common::kTabellenlaufJournal));
        EXPECT_EQ(word().count("OpenDocument"), 0);

        dialogs().expectMsgBox("Vorgemerkte Buchung des Belegs RG0101/2026 (Bäckerei Sonne): Sie wurde "
                               "nachgeholt.\n" +
                               nichtsGedruckt +
                               "Um den Nachdruck wird der Arbeitsplatz gebeten, an dem der Beleg gespeichert "
                               "wurde (bei seinem nächsten Speichern oder Programmstart): Drucken Sie ihn "
                               "hier nicht nach.");
        amAnderenPlatz([&] { ASSERT_TRUE(common::gesperrt(ordner(), [] {})); });
        EXPECT_EQ(dialogs().pending(), 0);
        EXPECT_TRUE(faellig().isEmpty());
        EXPECT_EQ(bestaende(), QStringList({"9", "9", "9"}));
        EXPECT_EQ(offen("RG", "0101/2026"), 1);
        EXPECT_TRUE(zurBuchung().isEmpty()) << zurBuchung().join(" ").toStdString();
        QStringList dateien;
        for (const auto& d : word().documents())
            dateien << QFileInfo(d.savedAs.value(0)).fileName();
        EXPECT_EQ(dateien, QStringList({"LS0000-2026_Bäckerei Sonne.doc", "RG0101-2026_Bäckerei Sonne.doc"}));
        EXPECT_EQ(word().count("PrintDocument"), 0);
        EXPECT_EQ(bescheide(), 1);

        // The stand-in control writes no file: the preview's reprint finds these.
        for (const QString& datei : dateien)
            writeText(rechnungen() + datei, "Seite");
        for (const QString& beleg : fall.gedruckt)
            amAnderenPlatz([&] {
                EXPECT_EQ(suche::belegNachdrucken(
                              beleg, false,
                              [] {
                                  platform::PrintChoice wahl;
                                  wahl.accepted = true;
                                  return wahl;
                              },
                              [](const QString&) {}),
                          suche::Nachdrucklage::Gedruckt);
            });
        EXPECT_EQ(bescheide(), fall.bitte.isEmpty() ? 0 : 1);

        if (!fall.bitte.isEmpty())
            dialogs().expectMsgBox(
                "Vorgemerkte Buchung des Belegs RG0101/2026 (Bäckerei Sonne): Der Druck vom 15.06.2026 an "
                "diesem Arbeitsplatz wurde nicht zu Ende gebucht, weil das Programm vorher beendet oder zu "
                "lange angehalten wurde. Ein anderer Arbeitsplatz hat die Buchung nachgeholt: Der Beleg ist "
                "gespeichert und gebucht.\n" +
                nichtsGedruckt + "Drucken Sie " + fall.bitte +
                " bitte nach (in der Vorschau der Belegsuche mit „Beleg drucken“).");
        common::beimStartNachholen(ordner());
        EXPECT_EQ(dialogs().pending(), 0);
        EXPECT_FALSE(QFile::exists(ordner() + tabellen::Arbeitsplatzbescheide));
        EXPECT_EQ(dialogs().boxTexts().filter("bitte nach").size(), fall.bitte.isEmpty() ? 0 : 1);
        common::beimStartNachholen(ordner());
        amAnderenPlatz([&] { ASSERT_TRUE(common::gesperrt(ordner(), [] {})); });
        EXPECT_EQ(dialogs().pending(), 0);
        for (const QString& datei : dateien)
            QFile::remove(rechnungen() + datei);
        word() = testsupport::RecordingWord();
    }
}

// A request to print that waits for this workstation goes once its document is printed anywhere:
// also when it was given out for showing already (another workstation printed it while the box
// before it was up). While this program prints the document the request is neither given out nor
// shown; printed here, it leaves the table. A notice that asks for no print is shown as before.
TEST_F(FaelligeBuchungTest, ARequestToPrintGoesOnceItsDocumentIsPrintedAnywhere) {
    const QString hier = arbeitsplatz();
    const auto hinterlassen = [&] {
        amAnderenPlatz([&] {
            QStringList dort;
            ASSERT_TRUE(bescheidGeben(ordner(), hier, "Ein anderer Bescheid", dort));
            ASSERT_TRUE(bescheidGeben(ordner(), hier, "Drucken Sie die Rechnung RG0101/2026 bitte nach.",
                                      dort, "4711", {"RG0101/2026"}));
            EXPECT_TRUE(dort.isEmpty());
        });
        ASSERT_EQ(bescheide(), 2);
    };

    hinterlassen();
    dialogs().expectMsgBox("Ein anderer Bescheid", platform::MsgResult::OK,
                           [&] { amAnderenPlatz([&] { belegeGedruckt(ordner(), {"RG0101/2026"}); }); });
    ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_FALSE(QFile::exists(ordner() + tabellen::Arbeitsplatzbescheide));

    hinterlassen();
    {
        const BelegeImDruck imDruck(ordner(), {"RG0101/2026"});
        dialogs().expectMsgBox("Ein anderer Bescheid");
        ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
        EXPECT_EQ(dialogs().pending(), 0);
        EXPECT_EQ(bescheide(), 1);
        belegeGedruckt(ordner(), {"RG0101/2026"});
    }
    EXPECT_FALSE(QFile::exists(ordner() + tabellen::Arbeitsplatzbescheide));
    ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
    EXPECT_EQ(dialogs().boxTexts().filter("bitte nach").size(), 0);
}

// A notice waiting for this workstation leaves its table only once shown: while its box is up
// (the program may still be killed, or the box stand behind another window) the line stays, and
// another write meanwhile neither shows it again nor takes it; once the box is closed it is gone.
TEST_F(FaelligeBuchungTest, ANoticeLeavesItsTableOnlyOnceShown) {
    fuellen(Belegtyp::Angebot, {nummernsatz("0100/2026")});
    // An offer printed here, the program killed at its question; another workstation books it.
    Editorstand e = stand(kAngebot);
    dialogs().expectMsgBox("Gesamtbetrag des Angebotes", platform::MsgResult::Yes);
    drucker();
    ASSERT_EQ(BelegSpeichernDrucken(e), Laufende::Nachbuchen);
    e.buchung->vormerkung->freigeben();
    const QString beleg = "AB" + e.ABRGNR;
    dialogs().expectMsgBox("Vorgemerkte Buchung des Belegs " + beleg);
    amAnderenPlatz([&] { ASSERT_TRUE(common::gesperrt(ordner(), [] {})); });
    ASSERT_EQ(bescheide(), 1);

    int waehrendDesZeigens = -1, nachAnderemSchritt = -1;
    dialogs().expectMsgBox("Vorgemerkte Buchung des Belegs " + beleg, platform::MsgResult::OK, [&] {
        waehrendDesZeigens = bescheide();
        EXPECT_TRUE(common::gesperrt(ordner(), [] {}));
        nachAnderemSchritt = bescheide();
    });
    common::beimStartNachholen(ordner());
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(waehrendDesZeigens, 1);
    EXPECT_EQ(nachAnderemSchritt, 1);
    EXPECT_FALSE(QFile::exists(ordner() + tabellen::Arbeitsplatzbescheide));
    common::beimStartNachholen(ordner());
    EXPECT_EQ(dialogs().pending(), 0);
}

// The notices are the workstations', not the backup's. A notice waits for the workstation that
// printed offer 1 when a backup is made; it is shown at that workstation's start; another notice
// (offer 2) is left after the backup; then another workstation plays the backup back. The
// workstation that printed is told offer 2 once, at its next save or start, and offer 1 never again.
TEST_F(FaelligeBuchungTest, ARestoreNeitherRepeatsAShownNoticeNorDropsAWaitingOne) {
    fuellen(Belegtyp::Angebot, {nummernsatz("0100/2026")});
    const QString programm = QDir::cleanPath(dataDir() + "../Programm") + "/";
    const QString ziel = QDir::cleanPath(dataDir() + "../Sicherung") + "/";
    ASSERT_TRUE(QDir().mkpath(programm) && QDir().mkpath(ziel));
    writeLines(programm + "config.txt", {"DBPath=" + ordner()});
    // An offer printed here, the program killed at its question; another workstation books it.
    const auto angebotElsewhereGebucht = [&] {
        Editorstand e = stand(kAngebot);
        dialogs().expectMsgBox("Gesamtbetrag des Angebotes", platform::MsgResult::Yes);
        drucker();
        EXPECT_EQ(BelegSpeichernDrucken(e), Laufende::Nachbuchen);
        e.buchung->vormerkung->freigeben();
        dialogs().expectMsgBox("Vorgemerkte Buchung des Belegs AB" + e.ABRGNR);
        amAnderenPlatz([&] { ASSERT_TRUE(common::gesperrt(ordner(), [] {})); });
        EXPECT_EQ(dialogs().pending(), 0);
        return "AB" + e.ABRGNR;
    };
    const QString erstes = angebotElsewhereGebucht();
    ASSERT_EQ(bescheide(), 1);
    const admin::Kopierergebnis s =
        admin::vollsicherung({programm, ordner()}, ziel, QDateTime(QDate(2026, 6, 15), QTime(9, 0)));
    ASSERT_TRUE(s.ok()) << admin::nichtBeendetMeldung(s).toStdString();
    dialogs().expectMsgBox("Vorgemerkte Buchung des Belegs " + erstes);
    common::beimStartNachholen(ordner());
    ASSERT_EQ(dialogs().pending(), 0);
    const QString zweites = angebotElsewhereGebucht();
    ASSERT_NE(zweites, erstes);

    amAnderenPlatz([&] {
        const admin::Kopierergebnis r =
            admin::ruecksicherung(s.sicherungsordner, programm, ordner(), [&] { return ordner(); });
        ASSERT_TRUE(r.ok()) << admin::nichtBeendetMeldung(r).toStdString();
    });
    ASSERT_EQ(bescheide(), 1);
    const std::size_t vorher = dialogs().boxes().size();
    dialogs().expectMsgBox("Vorgemerkte Buchung des Belegs " + zweites);
    ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
    common::beimStartNachholen(ordner());
    ASSERT_EQ(dialogs().boxes().size(), vorher + 1) << dialogs().boxTexts().join("\n---\n").toStdString();
    EXPECT_FALSE(dialogs().boxes().back().text.contains(erstes))
        << dialogs().boxes().back().text.toStdString();
    EXPECT_FALSE(QFile::exists(ordner() + tabellen::Arbeitsplatzbescheide));
}

namespace {

// Another workstation takes the data folder's lock over, as one does from a program stopped
// longer than the stale time: it completes first what a run left with its journal, then puts its
// own lock file in place of this program's.
void uebernehmen(const QString& ordner, std::optional<testsupport::FremdeSperre>& andere) {
    ASSERT_TRUE(common::tabellenlaufNachholen(ordner));
    ASSERT_TRUE(QFile::remove(ordner + common::kSchreibsperreDatei));
    andere.emplace(ordner);
}

} // namespace

// This workstation is stopped inside its posting (a laptop suspended on a share that passes no OS
// lock) and another takes the lock over. Past the posting's journal the other completes it as it
// takes the lock: going on, this one says so and nothing else, and the stock is issued once.
// Before the journal nothing of it counted: it says that nothing was booked and that the posting
// stays due, and the next lock books it, once.
TEST_F(FaelligeBuchungTest, APostingWhoseLockIsTakenOverTellsWhatTheTablesHold) {
    struct Fall {
        const char* name;
        bool nachDemJournal;
        QString gesagt;     // in the notice
        QStringList nicht;  // not in it
        QStringList danach; // the stock in the end
    };
    const Fall faelle[] = {
        {"after its journal",
         true,
         "Der andere Arbeitsplatz hat die Buchung des Belegs RG0101/2026 abgeschlossen: Der Beleg ist "
         "gespeichert und gebucht.",
         {"nicht gebucht", "unverändert", "vorgemerkt", "nichts mehr gespeichert"},
         {"9", "9", "9"}},
        {"before its journal",
         false,
         "Von der Buchung wurde nichts geschrieben.\n\nDer Beleg RG0102/2026 wurde gedruckt, aber nicht "
         "gebucht:",
         {"abgeschlossen"},
         {"9", "9", "9"}},
    };
    lagerFuellen();
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Editorstand e = gespeichert();
        Buchungsbeleg b = *e.buchung;
        const QStringList vorher = bestaende();
        std::optional<testsupport::FremdeSperre> andere;
        common::Tabellenlauf::beiSchritt([&](int schritt) {
            const bool journal = QFileInfo::exists(ordner() + common::kTabellenlaufJournal);
            if (!andere && (fall.nachDemJournal ? journal : schritt == 1))
                uebernehmen(ordner(), andere);
        });
        dialogs().expectMsgBox(fall.gesagt);
        EXPECT_EQ(BelegNachbuchen(ordner(), b, {}), fall.nachDemJournal);
        common::Tabellenlauf::beiSchritt({});
        ASSERT_TRUE(andere.has_value());
        ASSERT_EQ(dialogs().pending(), 0);
        const QString text = dialogs().boxes().back().text;
        EXPECT_TRUE(text.startsWith("Die Schreibsperre des Datenordners")) << text.toStdString();
        for (const QString& nicht : fall.nicht)
            EXPECT_FALSE(text.contains(nicht)) << text.toStdString();

        if (fall.nachDemJournal) {
            EXPECT_EQ(bestaende(), fall.danach);
            EXPECT_EQ(offen("RG", e.ABRGNR), 1);
            EXPECT_TRUE(faellig().isEmpty());
        } else {
            EXPECT_TRUE(text.contains("Die Buchung bleibt vorgemerkt")) << text.toStdString();
            EXPECT_EQ(bestaende(), vorher);
            EXPECT_EQ(offen("RG", e.ABRGNR), 0);
            EXPECT_EQ(faellig().size(), 1);
        }

        // The other workstation lets go; the next lock books what is still due, once.
        andere.reset();
        ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
        ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
        EXPECT_EQ(dialogs().pending(), 0);
        EXPECT_EQ(bestaende(), fall.danach);
        EXPECT_EQ(offen("RG", e.ABRGNR), 1);
        EXPECT_TRUE(faellig().isEmpty());
        EXPECT_TRUE(zurBuchung().isEmpty()) << zurBuchung().join(" ").toStdString();
        dialogs().clear();
        writeLines(ordner() + tabellen::LagerArtikel, {beispiel::lagerzeile("#0001", "A1", "10", ""),
                                                       beispiel::lagerzeile("#0002", "A2", "10", ""),
                                                       beispiel::lagerzeile("#0003", "A3", "10", "")});
    }
}

// The same at the catch-up: a workstation booking the posting of a program that is gone loses
// the lock past that posting's journal. The other one completed it; the catch-up tells nothing
// of its own, and the stock is issued once.
TEST_F(FaelligeBuchungTest, ACatchUpWhoseLockIsTakenOverPastItsJournalBooksOnceAndSaysNothingUntrue) {
    lagerFuellen();
    Editorstand e = gespeichert();
    e.buchung->vormerkung->freigeben();
    std::optional<testsupport::FremdeSperre> andere;
    common::Tabellenlauf::beiSchritt([&](int) {
        if (!andere && QFileInfo::exists(ordner() + common::kTabellenlaufJournal))
            uebernehmen(ordner(), andere);
    });
    common::gesperrt(ordner(), [] {});
    common::Tabellenlauf::beiSchritt({});
    ASSERT_TRUE(andere.has_value());
    for (const auto& box : dialogs().boxes())
        EXPECT_FALSE(box.text.contains("Vorgemerkte Buchung")) << box.text.toStdString();
    EXPECT_EQ(bestaende(), QStringList({"9", "9", "9"}));
    EXPECT_EQ(offen("RG", e.ABRGNR), 1);
    EXPECT_TRUE(faellig().isEmpty());

    andere.reset();
    ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
    EXPECT_EQ(bestaende(), QStringList({"9", "9", "9"}));
    EXPECT_EQ(offen("RG", e.ABRGNR), 1);
    EXPECT_TRUE(zurBuchung().isEmpty()) << zurBuchung().join(" ").toStdString();
}

// This workstation is stopped inside its posting exactly at the rename that puts the posting's
// journal in place, and another takes the lock over: before the rename (it drops the posting's
// new texts as it takes the lock) or right after it (it completes the posting). Going on, this one
// cannot tell which: it never says the posting is fixed; where its due line is gone it says that
// the other booked it, else that it cannot be known, what to look up and that what was not
// written stays due. Either way the posting is booked once.
TEST_F(FaelligeBuchungTest, APostingTakenOverAtItsJournalsRenameIsNeverToldFixedAndIsBookedOnce) {
    struct Fall {
        const char* name;
        bool vorDemEinsetzen;
        QString gesagt;
    };
    const Fall faelle[] = {
        {"vor dem Einsetzen", true,
         "Ob die Buchung des Belegs RG0101/2026 geschrieben wurde, lässt sich nicht feststellen.\nBitte "
         "sehen "
         "Sie in den offenen Belegen nach, ob der Beleg RG0101/2026 dort steht, und beim Lagerbestand der "
         "Lagerartikel #0001, #0002, #0003, ob sein Warenausgang gebucht ist.\nWurde sie nicht geschrieben, "
         "bleibt sie vorgemerkt"},
        {"nach dem Einsetzen", false,
         "Der andere Arbeitsplatz hat die Buchung des Belegs RG0102/2026 abgeschlossen: Der Beleg ist "
         "gespeichert und gebucht."},
    };
    lagerFuellen();
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Editorstand e = gespeichert();
        Buchungsbeleg b = *e.buchung;
        const QString kennung = b.vormerkung->kennung;
        std::optional<testsupport::UebernahmeAmJournal> andere;
        andere.emplace(ordner(), fall.vorDemEinsetzen);
        dialogs().expectMsgBox(fall.gesagt);
        BelegNachbuchen(ordner(), b, {});
        ASSERT_TRUE(andere->geschehen());
        ASSERT_EQ(dialogs().pending(), 0);
        const QString text = dialogs().boxes().back().text;
        EXPECT_TRUE(text.startsWith("Die Schreibsperre des Datenordners")) << text.toStdString();
        EXPECT_FALSE(text.contains("festgelegt")) << text.toStdString();
        // Its due line as the file holds it (a reader would wait for the other one to settle the
        // journal first).
        EXPECT_EQ(readBytes(ordner() + tabellen::FaelligeBuchungen).contains(kennung.toLatin1()),
                  fall.vorDemEinsetzen);

        // The other one lets go; the next lock books what is still due, once.
        andere.reset();
        ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
        ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
        EXPECT_EQ(dialogs().pending(), 0);
        EXPECT_EQ(bestaende(), QStringList({"9", "9", "9"}));
        EXPECT_EQ(offen("RG", e.ABRGNR), 1);
        EXPECT_TRUE(faellig().isEmpty());
        EXPECT_TRUE(zurBuchung().isEmpty()) << zurBuchung().join(" ").toStdString();
        EXPECT_FALSE(QFileInfo::exists(ordner() + common::kTabellenlaufJournal));
        dialogs().clear();
        writeLines(ordner() + tabellen::LagerArtikel, {beispiel::lagerzeile("#0001", "A1", "10", ""),
                                                       beispiel::lagerzeile("#0002", "A2", "10", ""),
                                                       beispiel::lagerzeile("#0003", "A3", "10", "")});
    }
}

// This workstation is stopped inside its posting before the posting's journal, so long that
// another takes the lock over and, the posting's sign of life looking left behind, books it from
// its due line, leaving the workstation that printed its notice. Going on, this one tells its
// person that the other booked the document; the next save does not tell it again, and neither
// does the next start. A notice that tells more (a question left at "Nein") is still shown there.
TEST_F(FaelligeBuchungTest, APostingBookedByTheWorkstationThatTookTheLockOverIsToldThereOnce) {
    struct Fall {
        const char* name;
        bool angebot;
        QString spaeter; // the other's notice shown at the next save; empty: none
    };
    const Fall faelle[] = {
        {"invoice", false, {}},
        {"offer", true,
         "dabei wurde niemand gefragt, und es blieb bei „Nein“ für:\n- Angebot in offene Belege "
         "aufnehmen?"},
    };
    lagerFuellen();
    fuellen(Belegtyp::Angebot, {nummernsatz("0100/2026")});
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        Editorstand e;
        if (fall.angebot) {
            e = stand(kAngebot);
            dialogs().expectMsgBox("Gesamtbetrag des Angebotes", platform::MsgResult::Yes);
            drucker();
            ASSERT_EQ(BelegSpeichernDrucken(e), Laufende::Nachbuchen);
            dialogs().expectMsgBox("Soll das Angebot " + e.ABRGNR, platform::MsgResult::Yes);
        } else {
            e = gespeichert();
        }
        const QString beleg = (fall.angebot ? "AB" : "RG") + e.ABRGNR;
        Buchungsbeleg b = *e.buchung;
        std::shared_ptr<Vormerkung> vormerkung = b.vormerkung;
        std::optional<testsupport::FremdeSperre> andere;
        bool dort = false;
        common::Tabellenlauf::beiSchritt([&](int) {
            if (andere || dort)
                return;
            dort = true;
            getoetet(*vormerkung);
            // What the other one tells its own person of it: something only where it left a
            // question at "Nein".
            amAnderenPlatz([&] { EXPECT_EQ(faelligeBuchungenNachholen(ordner()).isEmpty(), !fall.angebot); });
            ASSERT_TRUE(faellig().isEmpty());
            uebernehmen(ordner(), andere);
        });
        dialogs().expectMsgBox("Der andere Arbeitsplatz hat die Buchung des Belegs " + beleg +
                               " abgeschlossen");
        EXPECT_TRUE(BelegNachbuchen(ordner(), b, {}));
        common::Tabellenlauf::beiSchritt({});
        ASSERT_TRUE(andere.has_value());
        EXPECT_EQ(dialogs().pending(), 0);
        if (!fall.angebot) {
            EXPECT_EQ(bestaende(), QStringList({"9", "9", "9"}));
        }
        andere.reset();

        // The next save here.
        Editorstand naechste = stand(kLieferscheinRechnung);
        naechste.LFRGNr = "1";
        drucker();
        if (!fall.spaeter.isEmpty())
            dialogs().expectMsgBox("Vorgemerkte Buchung des Belegs " + beleg);
        EXPECT_EQ(BelegSpeichernDrucken(naechste), Laufende::Nachbuchen);
        EXPECT_EQ(dialogs().pending(), 0);
        if (!fall.spaeter.isEmpty()) {
            const QString text = dialogs().letzteBox().text;
            EXPECT_TRUE(text.contains(fall.spaeter)) << text.toStdString();
        }
        EXPECT_FALSE(QFile::exists(ordner() + tabellen::Arbeitsplatzbescheide));
        common::beimStartNachholen(ordner());
        EXPECT_EQ(dialogs().pending(), 0);
        // The next save's own posting, so that nothing is left due.
        Buchungsbeleg nb = *naechste.buchung;
        EXPECT_TRUE(BelegNachbuchen(ordner(), nb, {}));
        EXPECT_EQ(dialogs().pending(), 0);
        dialogs().clear();
    }
}

namespace {

struct Getoetet {};
// The Word control of a program killed as it saves its first page.
class TodBeimSpeichern : public testsupport::RecordingWord {
    bool SaveDocumentAs(const QString&) override { throw Getoetet{}; }
};

// The pages through the real Word layer (templates of the program folder, no printing).
class SeitenNachholen : public FaelligeBuchungTest {
protected:
    void SetUp() override {
        FaelligeBuchungTest::SetUp();
        ASSERT_TRUE(profil_.isValid());
        platform::setWord(platform::makeOfficeWord(profil_.path()));
    }
    static QString koerper(const QString& datei) {
        platform::ooxml::Package seite;
        EXPECT_TRUE(seite.load(datei)) << datei.toStdString() << seite.errorString().toStdString();
        return platform::ooxml::paragraphTexts(seite.data(seite.mainPart())).join('\n');
    }
    static QString rechnung() { return rechnungen() + "RG0101-2026_Bäckerei Sonne.doc"; }
    static QString andereSeite() { return rechnungen() + "RG0101-2026_Neumann OHG_Seite2.doc"; }
    // The files an invoice 0101/2026 once stored (made void by a backup played back) left, one of
    // them under another customer's name, as the program's register of the number names them;
    // then a delivery note and invoice stored under that number whose program is killed as it
    // saves its first page: nothing made, nothing printed.
    void getoetetVorDenSeiten(Editorstand& e) {
        lagerFuellen();
        for (const QString& datei : {rechnung(), andereSeite()}) {
            auto& w = platform::word();
            ASSERT_TRUE(w.OpenDocument(platform::findFile(ordner(), "Rechnungsvorlage.dot")));
            ASSERT_TRUE(w.SetField("B1", "Alte Rechnung BUE00002"));
            ASSERT_TRUE(w.SaveDocumentAs(datei));
            w.QuitWord();
        }
        ASSERT_TRUE(koerper(rechnung()).contains("Alte Rechnung BUE00002"));
        ASSERT_TRUE(
            RegisterSchreiben(Belegtyp::Rechnung, "0101/2026",
                              {Satzabdruck("'1','0101/2026','ungültig"),
                               {QFileInfo(rechnung()).fileName(), QFileInfo(andereSeite()).fileName()}}));
        platform::setWord(std::make_unique<TodBeimSpeichern>());
        e = stand(kLieferscheinRechnung);
        e.LFRGNr = "1";
        drucker();
        EXPECT_THROW(BelegSpeichernDrucken(e), Getoetet);
        ASSERT_TRUE(e.buchung && e.buchung->vormerkung);
        getoetet(*e.buchung->vormerkung);
        platform::setWord(platform::makeOfficeWord(profil_.path()));
    }

private:
    QTemporaryDir profil_;
};

} // namespace

// A workstation killed as it writes the first page file of a delivery note and invoice, where an
// invoice once stored under the same number left its files: the catch-up that books the posting
// writes the files from the stored documents, removes the earlier ones of that number, and says
// that nothing was printed. The reprint then finds the stored invoice's file alone.
TEST_F(SeitenNachholen, TheCatchUpOfAPrintKilledBeforeItsPagesWritesTheirFilesFromWhatIsStored) {
    Editorstand e;
    ASSERT_NO_FATAL_FAILURE(getoetetVorDenSeiten(e));
    dialogs().expectMsgBox(
        "Vorgemerkte Buchung des Belegs RG0101/2026 (Bäckerei Sonne): Sie wurde nachgeholt.\n"
        "Gedruckt wurde nichts: Das Programm wurde beendet oder angehalten, bevor die erste Seite gedruckt "
        "war. Die Belegdateien wurden aus dem gespeicherten Beleg geschrieben.");
    ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(bestaende(), QStringList({"9", "9", "9"}));
    EXPECT_EQ(offen("RG", "0101/2026"), 1);
    const QString lieferschein = QString(e.LieferscheinNr).replace('/', '-');
    for (const auto& [datei, nummer] :
         {std::pair(rechnung(), QString("0101/2026")),
          std::pair(rechnungen() + "LS" + lieferschein + "_Bäckerei Sonne.doc", e.LieferscheinNr)}) {
        SCOPED_TRACE(datei.toStdString());
        const QString text = koerper(datei);
        for (const QString& erwartet :
             {nummer, QString("Bäckerei Sonne"), QString("Artikel 1"), QString("Artikel 3")})
            EXPECT_TRUE(text.contains(erwartet)) << erwartet.toStdString() << "\n" << text.toStdString();
        EXPECT_FALSE(text.contains("Alte Rechnung")) << text.toStdString();
    }
    EXPECT_TRUE(koerper(rechnung()).contains("35,70"));
    EXPECT_EQ(suche::belegdateien(rechnungen(), "RG0101-2026"),
              QStringList{QFileInfo(rechnung()).absoluteFilePath()});
    EXPECT_TRUE(zurBuchung().isEmpty()) << zurBuchung().join(" ").toStdString();
}

// Where the pages cannot be made (the invoice template gone meanwhile), no earlier file of the
// number is left to stand for the stored invoice, and the notice names what failed and how to
// print it from its record.
TEST_F(SeitenNachholen, PagesThatCannotBeMadeLeaveNoEarlierFileOfTheNumber) {
    Editorstand e;
    ASSERT_NO_FATAL_FAILURE(getoetetVorDenSeiten(e));
    ASSERT_TRUE(QFile::remove(platform::findFile(ordner(), "Rechnungsvorlage.dot")));
    dialogs().expectMsgBox(
        "Gedruckt wurde nichts: Das Programm wurde beendet oder angehalten, bevor die erste Seite gedruckt "
        "war. Die Belegdateien konnten nicht geschrieben werden:\nDie Belegdatei");
    ASSERT_TRUE(common::gesperrt(ordner(), [] {}));
    EXPECT_EQ(dialogs().pending(), 0);
    const QString text = dialogs().boxes().back().text;
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(rechnung()))) << text.toStdString();
    EXPECT_TRUE(
        text.endsWith("Drucken Sie den Lieferschein LS" + e.LieferscheinNr +
                      " und die Rechnung RG0101/2026 bitte nach: in der Vorschau der Belegsuche mit „Beleg "
                      "bearbeiten“, dann „Speichern + Drucken“."))
        << text.toStdString();
    EXPECT_EQ(bestaende(), QStringList({"9", "9", "9"}));
    EXPECT_TRUE(suche::belegdateien(rechnungen(), "RG0101-2026").isEmpty());
}
