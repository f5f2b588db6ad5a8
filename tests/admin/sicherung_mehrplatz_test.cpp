// A full backup taken while other installations save, as real processes: each writer stores an
// article and its first stock item in one write, so a copy of the two tables taken between them
// would show an article without its item. Every copy holds whole, readable tables of one state.
#include "admin/sicherung.h"
#include "artikel/artikelstamm.h"
#include "artikel/lagerartikel.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "lager/lagerspeichern.h"
#include "support/fixture.h"
#include "support/mehrplatz.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QThread>

namespace {

// The test runs itself in several processes: the fixture test starts the disabled test once per
// installation and hands it the folders as named values. The installation's number picks the role:
// number 0 makes the backups while the others add articles with their stock items under the
// folder's write lock. Once all have ended, the parent reads each backup and the live data folder
// with the same check, which compares the article numbers of both tables.
constexpr int kSchreiber = 3;
constexpr int kArtikel = 15; // per writer
// Each index also becomes the seconds of the backup's time and the name of its target folder, so
// the count has to stay below 60.
constexpr int kSicherungen = 6;

const QString kDaten = QStringLiteral("BELEGWERK_TEST_ORDNER");
const QString kProgramm = QStringLiteral("BELEGWERK_TEST_PROGRAMM");
const QString kZiel = QStringLiteral("BELEGWERK_TEST_ZIEL");

// An article with the next free number of its category and its first single item, in one write.
bool artikelMitStueck(const QString& ordner, const QString& serNr) {
    // Held until the function returns. Without it two writers could draw the same free number, or
    // a backup could copy the tables between the two writes.
    const common::Schreibsperre sperre(ordner);
    if (!sperre.gehalten())
        return false;
    const auto v = artikel::nummerVorschlagen(artikel::artikeltabelle(ordner), QStringLiteral("MPX"));
    if (v.nummer.isEmpty())
        return false;
    artikel::Artikel a;
    a.ArtNr = QStringLiteral("MPX") + v.nummer;
    a.Bezeichnung = QStringLiteral("Teil ") + serNr;
    a.CheckLagerartikel = QStringLiteral("1");
    a.Einzelartikel = true;
    a.Mehrfachartikel = false;
    if (!artikel::artikelAnlegen(ordner, a, QDate(2026, 6, 15)).geschrieben)
        return false;
    lager::Speicherauftrag s;
    // Every save passes this same text, yet the parent expects each stored LagerNr once, so the
    // final number has to come from the save.
    s.satz.LagerNr = QStringLiteral("Lagernummer");
    s.satz.ArtNr = a.ArtNr;
    s.satz.Bezeichnung = a.Bezeichnung;
    s.satz.Lagerbestand = QStringLiteral("1");
    s.satz.SerNr = serNr;
    s.satz.MWST2_Check = QStringLiteral("0");
    s.satz.Einzel_Check = true;
    s.einzelartikel = true;
    s.modus = {.wareneingang = true, .bearbeiten = false};
    s.heute = QDate(2026, 6, 15);
    return lager::lagerartikelSpeichern(ordner, s).geschrieben;
}

} // namespace

// Installation 0 takes the backups, the others save.
TEST(SicherungMehrplatz, DISABLED_Installation) {
    const QString daten = testsupport::mehrplatzWert(kDaten);
    const int nr = testsupport::mehrplatzNummer();
    ASSERT_FALSE(daten.isEmpty());
    if (nr > 0) {
        for (int i = 0; i < kArtikel; ++i) {
            bool gespeichert = false;
            // A failed attempt may only mean that another process held the lock, so the same
            // serial number is tried again, up to 100 times.
            for (int versuch = 0; versuch < 100 && !gespeichert; ++versuch)
                gespeichert = artikelMitStueck(daten, QStringLiteral("K%1-%2").arg(nr).arg(i));
            ASSERT_TRUE(gespeichert) << i;
        }
        return;
    }
    for (int i = 0; i < kSicherungen; ++i) {
        // One target folder per backup, such as "Sicherungen/0/", lets the parent find each backup
        // by its index.
        const QString ziel = testsupport::mehrplatzWert(kZiel) + QString::number(i) + u'/';
        ASSERT_TRUE(QDir().mkpath(ziel));
        admin::Kopierergebnis e;
        // Only a refusal is tried again. Success or a copy error ends the loop at once, and a
        // twentieth refusal fails the assertion below.
        for (int versuch = 0; versuch < 20; ++versuch) {
            e = admin::vollsicherung({testsupport::mehrplatzWert(kProgramm), daten}, ziel,
                                     QDateTime(QDate(2026, 6, 15), QTime(10, 0, i)));
            if (e.art != admin::Kopierergebnis::Art::Verweigert)
                break;
        }
        ASSERT_TRUE(e.ok()) << e.meldung.toStdString() << e.quelle.toStdString() << e.ziel.toStdString();
        // The pause spreads the backups over the time in which the writers save.
        QThread::msleep(20);
    }
}

class SicherungMehrplatzTest : public testsupport::BelegwerkTest {};

TEST_F(SicherungMehrplatzTest, ABackupTakenWhileOthersSaveHoldsWholeTablesOfOneState) {
    writeLines(programDir() + "config.txt", {"DBPath=" + dataDir()});
    // The empty article table exists before any process starts, so even a backup made before the
    // first save can read it.
    writeLines(dataDir() + tabellen::Artikel, {});
    const QString zielwurzel = QDir::cleanPath(dataDir() + "/../Sicherungen") + u'/';
    // 1 + 3 = 4 processes: number 0 for the backups, 1 to 3 for the writers.
    const auto laeufe = testsupport::mehrplatzStarten(
        QStringLiteral("SicherungMehrplatz.DISABLED_Installation"), 1 + kSchreiber,
        {{kDaten, dataDir()}, {kProgramm, programDir()}, {kZiel, zielwurzel}});
    for (const auto& l : laeufe)
        ASSERT_EQ(l.exitCode, 0) << l.ausgabe.toStdString();

    // The articles and stock items of a table folder: each article has its item, numbers once.
    const auto pruefen = [](const QString& ordner) {
        SCOPED_TRACE(ordner.toStdString());
        const common::Table art = common::Table::read(ordner, tabellen::Artikel);
        const common::Table lag = common::Table::read(ordner, tabellen::LagerArtikel);
        EXPECT_EQ(art.status(), common::Table::Status::Ok);
        // The stock table may be missing in a backup made before the first item was stored.
        EXPECT_NE(lag.status(), common::Table::Status::Unreadable);
        QSet<QString> artikelNr, lagerNr, mitStueck;
        for (const QString& z : art.records()) {
            const auto a = artikel::Artikel::fromLine(z);
            EXPECT_FALSE(artikelNr.contains(a.ArtNr)) << a.ArtNr.toStdString();
            artikelNr.insert(a.ArtNr);
        }
        for (const QString& z : lag.records()) {
            const auto l = artikel::LagerArtikel::fromLine(z);
            EXPECT_FALSE(lagerNr.contains(l.LagerNr)) << l.LagerNr.toStdString();
            lagerNr.insert(l.LagerNr);
            mitStueck.insert(l.ArtNr);
        }
        // Comparing sets finds a gap on either side, but not a second item of the same article.
        EXPECT_EQ(mitStueck, artikelNr) << "an article without its item, or an item without its article";
        EXPECT_FALSE(QFile::exists(ordner + u'/' + common::kSchreibsperreDatei));
        return artikelNr.size();
    };
    const QStringList sicherungen = [&] {
        QStringList l;
        for (int i = 0; i < kSicherungen; ++i)
            for (const QString& name :
                 QDir(zielwurzel + QString::number(i)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                l << zielwurzel + QString::number(i) + u'/' + name;
        return l;
    }();
    ASSERT_EQ(sicherungen.size(), kSicherungen);
    for (const QString& s : sicherungen) {
        ASSERT_TRUE(admin::backupdatenLesen(s)) << s.toStdString();
        pruefen(s + u'/' + admin::kDatenbanken);
    }
    // 3 * 15 = 45 distinct articles show that no save was lost. The backups have no fixed count,
    // as they are taken midway.
    EXPECT_EQ(pruefen(dataDir()), kSchreiber * kArtikel);
}
