// The administration's writes of the data folder while another workstation holds its write lock:
// the next number, the reorganisation, the backups and the restore each give the lock's notice
// and change nothing, in the data folder or where a backup would go; a backup's notice says that
// nothing was backed up.
#include "admin/datenbankpflege.h"
#include "admin/sicherung.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "support/fixture.h"
#include "support/fremdesperre.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <functional>
#include <tuple>

namespace {

class VerwaltungSperreTest : public testsupport::BelegwerkTest {
protected:
    // Every file below a folder with its bytes, the lock file left out.
    static QMap<QString, QByteArray> stand(const QString& ordner) {
        QMap<QString, QByteArray> m;
        QDirIterator it(ordner, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString pfad = it.next();
            if (pfad.endsWith(common::kSchreibsperreDatei))
                continue;
            QFile f(pfad);
            m.insert(pfad, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unlesbar>"));
        }
        return m;
    }
};

} // namespace

TEST_F(VerwaltungSperreTest, EveryWriteOfTheDataFolderWaitsForTheLockAndOtherwiseChangesNothing) {
    writeLines(programDir() + "config.txt", {"DBPath=" + dataDir()});
    writeLines(dataDir() + tabellen::Rechnungen, {"'0149/2026','x'", "", "'','ohne Nummer'"});
    writeLines(dataDir() + tabellen::Kunden, {"'00100','Huber'", "'','leer'"});
    const QString ziel = QDir::cleanPath(dataDir() + "/../Ziel") + u'/';
    ASSERT_TRUE(QDir().mkpath(ziel));
    // A backup to restore from, taken before another workstation writes.
    const admin::Kopierergebnis sicherung =
        admin::vollsicherung({programDir(), dataDir()}, ziel, QDateTime(QDate(2026, 6, 1), QTime(9, 0)));
    ASSERT_TRUE(sicherung.ok());
    writeLines(dataDir() + tabellen::Kunden, {"'00100','Huber'", "'00101','Neu'"});

    const testsupport::FremdeSperre sperre(dataDir());
    const QString meldung = common::Schreibsperre(dataDir()).fehler();
    ASSERT_TRUE(meldung.contains("KASSE-2"));
    // A backup stores nothing: it says that nothing was backed up.
    const QString nichtGesichert =
        QString(meldung).replace("Es wurde nichts gespeichert.", "Es wurde nichts gesichert.");
    ASSERT_NE(nichtGesichert, meldung);
    const QDate heute(2026, 6, 15);
    const std::tuple<const char*, std::function<QString()>, QString> schritte[] = {
        {"next number",
         [&] { return admin::nummerAendern(dataDir(), admin::nummernzeilen()[1], "0150/2026", heute); },
         meldung},
        {"reorganisation",
         [&] {
             const admin::Reorgergebnis r = admin::tabelleReorganisieren(dataDir(), tabellen::Rechnungen);
             EXPECT_FALSE(r.ok);
             return r.meldung;
         },
         meldung},
        {"single-folder backup",
         [&] {
             const auto e = admin::einzelsicherung(dataDir(), ziel, admin::datenbankEndungen());
             EXPECT_EQ(e.art, admin::Kopierergebnis::Art::Verweigert);
             return admin::nichtBeendetMeldung(e);
         },
         nichtGesichert},
        {"full backup",
         [&] {
             const auto e =
                 admin::vollsicherung({programDir(), dataDir()}, ziel, QDateTime(heute, QTime(9, 0)));
             EXPECT_EQ(e.art, admin::Kopierergebnis::Art::Verweigert);
             return admin::nichtBeendetMeldung(e);
         },
         nichtGesichert},
        {"restore",
         [&] {
             bool gelesen = false;
             const auto e = admin::ruecksicherung(sicherung.sicherungsordner, programDir(), dataDir(), [&] {
                 gelesen = true;
                 return dataDir();
             });
             EXPECT_EQ(e.art, admin::Kopierergebnis::Art::Verweigert);
             EXPECT_FALSE(gelesen);
             return admin::nichtBeendetMeldung(e);
         },
         meldung},
    };
    for (const auto& [name, schritt, erwartet] : schritte) {
        SCOPED_TRACE(name);
        const auto daten = stand(dataDir());
        const auto programm = stand(programDir());
        const auto sicherungen = stand(ziel);
        EXPECT_EQ(schritt(), erwartet);
        EXPECT_EQ(stand(dataDir()), daten);
        EXPECT_EQ(stand(programDir()), programm);
        EXPECT_EQ(stand(ziel), sicherungen);
    }
}
