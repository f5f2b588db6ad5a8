// A restore or a backup stopped at any step of its files, as a killed program stops: what is on
// the disk then, and what the next start makes of it.
#include "admin/sicherung.h"
#include "common/schreibsperre.h"
#include "common/tabellenlauf.h"
#include "platform/datentraeger.h"
#include "platform/textfile.h"
#include "support/fixture.h"
#include "support/recording_datentraeger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <atomic>
#include <memory>
#include <thread>

using admin::Kopierergebnis;

namespace {

std::string s(const QString& t) {
    return t.toStdString();
}

// The regular files directly in `ordner`, the lock file left out: a killed program's lock file
// is the lock's own affair, and this process, which made it, is still alive.
QStringList dateienIn(const QString& ordner) {
    QStringList namen = QDir(ordner).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    namen.removeAll(common::kSchreibsperreDatei);
    return namen;
}

// The files of `ordner` copied into `bild` as they are at this instant.
void abbilden(const QString& ordner, const QString& bild) {
    QDir(bild).removeRecursively();
    QDir().mkpath(bild);
    for (const QString& n : dateienIn(ordner))
        QFile::copy(platform::joinPath(ordner, n), platform::joinPath(bild, n));
}

// `ordner` holds again exactly the files of `bild`.
void zurueckholen(const QString& bild, const QString& ordner) {
    for (const QString& n : QDir(ordner).entryList(QDir::Files | QDir::Hidden | QDir::System))
        QFile::remove(platform::joinPath(ordner, n));
    for (const QString& n : dateienIn(bild))
        QFile::copy(platform::joinPath(bild, n), platform::joinPath(ordner, n));
}

// Counts every step of the disk; at step `schnitt` (from 1) it takes a picture of the folders
// before the step is done: what a program killed there leaves behind. Then it goes on.
class SchnittBeimSchritt : public platform::Datentraeger {
public:
    SchnittBeimSchritt(int schnitt, QStringList ordner, QString bilder)
        : schnitt_(schnitt), ordner_(std::move(ordner)), bilder_(std::move(bilder)) {}
    int schritte() const { return zahl_; }

    bool festschreiben(QSaveFile& datei) override {
        schritt();
        return Datentraeger::festschreiben(datei);
    }
    bool festschreiben(platform::Neufassung& datei) override {
        schritt();
        return Datentraeger::festschreiben(datei);
    }
    bool dateiSichern(const QString& pfad) override {
        schritt();
        return Datentraeger::dateiSichern(pfad);
    }
    bool umbenennen(const QString& von, const QString& nach) override {
        schritt();
        return Datentraeger::umbenennen(von, nach);
    }
    bool entfernen(const QString& pfad) override {
        schritt();
        return Datentraeger::entfernen(pfad);
    }
    bool ordnerSichern(const QString& ordner) override {
        schritt();
        return Datentraeger::ordnerSichern(ordner);
    }

private:
    void schritt() {
        if (++zahl_ != schnitt_)
            return;
        for (int i = 0; i < ordner_.size(); ++i)
            abbilden(ordner_[i], bilder_ + QString::number(i));
    }
    std::atomic<int> zahl_{0};
    const int schnitt_;
    const QStringList ordner_;
    const QString bilder_;
};

class SicherungSchnitt : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        ziel_ = QDir::cleanPath(dataDir() + "../Ziel") + "/";
        bilder_ = QDir::cleanPath(dataDir() + "../Bilder") + "/";
        QDir().mkpath(ziel_);
    }
    void bytes(const QString& path, const QByteArray& b) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << s(path);
        f.write(b);
    }
    // Files the next start takes for a stopped writer's: a day old.
    void gealtert(const QString& ordner) {
        for (const QString& n : dateienIn(ordner)) {
            QFile f(platform::joinPath(ordner, n));
            if ((n.contains(platform::kNeufassungZeichen) || n.endsWith(common::kTabellenlaufNeu)) &&
                f.open(QIODevice::ReadWrite))
                f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
        }
    }
    QString ziel_, bilder_;
};

// The first start sets the data folder to the program folder; a restore there puts the tables
// back only in its one run, and every copy it writes carries the program's own name. Cut at any
// step of the whole restore (the program folder's files, the templates, the tables' run), the
// next start leaves the tables all as they were or all as backed up, and no copy of the restore
// behind: in the program folder as in the data folder, whether they are one or two.
TEST_F(SicherungSchnitt, ARestoreCutAtAnyStepLeavesTheTablesWholeAndNoCopyAfterTheNextStart) {
    struct Fall {
        const char* was;
        bool einOrdner;
        // The backup's program folder was copied (without the lock) while a save's run was
        // under way: its journal and new text belong to that moment only. (A backup without
        // settings: reading its config.txt would complete that run inside the backup first.)
        bool laufGesichert;
    };
    const Fall faelle[] = {{"Datenordner = Programmordner", true, false},
                           {"eigener Datenordner", false, false},
                           {"Datenordner = Programmordner, gesichert mitten in einem Lauf", true, true}};
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.was);
        QDir(ziel_).removeRecursively();
        QDir().mkpath(ziel_);
        for (const QString& o : {programDir(), dataDir()})
            zurueckholen(bilder_ + "leer", o);
        const QString daten = fall.einOrdner ? programDir() : dataDir();
        bytes(programDir() + "config.txt", "DBPath=" + daten.toUtf8() + "\r\n");
        bytes(programDir() + "Hinweise.txt", "Hinweise\r\n");
        bytes(programDir() + "belegwerk", "\x7f"
                                          "ELF\x02\x01");
        bytes(daten + "Kundendb.dbf", "'00001','Muster GmbH\r\n");
        bytes(daten + "EF0551-2026.tmp", "Entwurf\r\n");
        bytes(daten + "Stammkunden.GRP", "00001\r\n");
        bytes(daten + "Belegvorlage_long3.dot", "PK\x03\x04vorlage");
        const Kopierergebnis s0 =
            admin::vollsicherung({programDir(), daten}, ziel_, QDateTime(QDate(2026, 6, 1), QTime(8, 0)));
        ASSERT_TRUE(s0.ok()) << s(admin::nichtBeendetMeldung(s0));
        const QString b = s0.sicherungsordner + "/";
        // A rewrite's new bytes, left in the program folder when the backup was made.
        bytes(b + "Programmverzeichnis/Hinweise.txt" + platform::kNeufassungZeichen + "Ab12Cd", "halb");
        if (fall.laufGesichert) {
            ASSERT_TRUE(QFile::remove(b + "Programmverzeichnis/config.txt"));
            bytes(b + "Programmverzeichnis/" + common::kTabellenlaufJournal, "Kundendb.dbf\r\n");
            bytes(b + "Programmverzeichnis/Kundendb.dbf" + common::kTabellenlaufNeu, "mitten im Lauf");
        }

        // Today, after the backup: a table and a draft changed, the first due posting and done mark.
        bytes(daten + "Kundendb.dbf", "geändert");
        bytes(daten + "EF0551-2026.tmp", "Entwurf geändert\r\n");
        bytes(daten + "faelligeBuchungendb.dbf", "'k1'\r\n");
        bytes(daten + "erledigteBelegedb.dbf", "'LS3102/2026',");
        bytes(daten + "Belegvorlage_long3.dot", "PK\x03\x04geändert");
        bytes(programDir() + "Hinweise.txt", "Hinweise geändert\r\n");
        const QStringList ordner =
            fall.einOrdner ? QStringList{programDir()} : QStringList{programDir(), dataDir()};
        for (int i = 0; i < ordner.size(); ++i)
            abbilden(ordner[i], bilder_ + "vorher" + QString::number(i));
        const auto stand = [&]() -> QString {
            const bool faellig = QFileInfo::exists(daten + "faelligeBuchungendb.dbf");
            const bool erledigt = QFileInfo::exists(daten + "erledigteBelegedb.dbf");
            const QByteArray kunden = readBytes(daten + "Kundendb.dbf");
            const QByteArray entwurf = readBytes(daten + "EF0551-2026.tmp");
            if (faellig && erledigt && kunden == "geändert" && entwurf == "Entwurf geändert\r\n")
                return "heute";
            if (!faellig && !erledigt && kunden == "'00001','Muster GmbH\r\n" && entwurf == "Entwurf\r\n")
                return "gesichert";
            return QString("gemischt: %1 %2 %3 %4")
                .arg(faellig)
                .arg(erledigt)
                .arg(QString::fromUtf8(kunden), QString::fromUtf8(entwurf).trimmed());
        };
        // Every name the folders may hold afterwards: theirs before, and the backup's.
        QStringList erlaubt;
        for (const QString& o : ordner)
            erlaubt << dateienIn(o);
        for (const QString& unter : {admin::kProgrammverzeichnis, admin::kVorlagen, admin::kDatenbanken})
            erlaubt << dateienIn(b + unter);
        // Off the window thread, as the restore's own worker runs it.
        const auto zurueck = [&] {
            Kopierergebnis e;
            std::thread([&] {
                e = admin::ruecksicherung(b, programDir(), daten, [&] { return daten; });
            }).join();
            return e;
        };

        // The whole run once, to count its steps.
        int schritte = 0;
        {
            auto zaehler = std::make_unique<SchnittBeimSchritt>(0, QStringList(), QString());
            SchnittBeimSchritt* z = zaehler.get();
            platform::setDatentraeger(std::move(zaehler));
            const Kopierergebnis e = zurueck();
            schritte = z->schritte();
            platform::setDatentraeger(nullptr);
            ASSERT_TRUE(e.ok()) << s(admin::nichtBeendetMeldung(e));
            EXPECT_EQ(stand(), "gesichert");
        }
        ASSERT_GT(schritte, 10);
        for (int schnitt = 1; schnitt <= schritte; ++schnitt) {
            SCOPED_TRACE(QString("Schnitt vor Schritt %1 von %2").arg(schnitt).arg(schritte).toStdString());
            for (int i = 0; i < ordner.size(); ++i)
                zurueckholen(bilder_ + "vorher" + QString::number(i), ordner[i]);
            platform::setDatentraeger(
                std::make_unique<SchnittBeimSchritt>(schnitt, ordner, bilder_ + "schnitt"));
            zurueck();
            platform::setDatentraeger(nullptr);
            // The disk as the killed program left it; the next start, a while later.
            for (int i = 0; i < ordner.size(); ++i) {
                zurueckholen(bilder_ + "schnitt" + QString::number(i), ordner[i]);
                gealtert(ordner[i]);
            }
            ASSERT_TRUE(common::tabellenlaufAbschliessen(daten));
            common::programmresteEntfernen(programDir(), daten);

            const QString st = stand();
            EXPECT_TRUE(st == "heute" || st == "gesichert") << s(st);
            for (const QString& o : ordner)
                for (const QString& n : dateienIn(o)) {
                    EXPECT_TRUE(erlaubt.contains(n)) << s(n);
                    EXPECT_FALSE(n.contains(platform::kNeufassungZeichen) ||
                                 n.endsWith(common::kTabellenlaufNeu) || n == common::kTabellenlaufJournal)
                        << s(n);
                }
            if (HasFailure())
                return;
        }
    }
}

// Every copy a backup writes carries the program's own name until it is complete and renamed,
// so that a cut backup leaves no copy under a name a person gives too.
TEST_F(SicherungSchnitt, EveryCopyOfABackupIsWrittenUnderTheProgramsOwnName) {
    bytes(programDir() + "config.txt", "DBPath=" + dataDir().toUtf8() + "\r\n");
    bytes(dataDir() + "Kundendb.dbf", "'00001','Muster GmbH\r\n");
    bytes(dataDir() + "Belegvorlage_long3.dot", "PK\x03\x04vorlage");
    testsupport::DatentraegerAufzeichnung d(ziel_);
    ASSERT_TRUE(
        admin::vollsicherung({programDir(), dataDir()}, ziel_, QDateTime(QDate(2026, 6, 1), QTime(8, 0)))
            .ok());
    ASSERT_TRUE(admin::einzelsicherung(dataDir(), ziel_, admin::datenbankEndungen()).ok());
    const QRegularExpression eigen("^(.+)" + QRegularExpression::escape(platform::kNeufassungZeichen) +
                                   "[A-Za-z0-9]{6}$");
    int kopien = 0;
    for (const QString& schritt : d.schritte()) {
        if (schritt.startsWith("Datei ")) {
            EXPECT_TRUE(eigen.match(schritt.mid(6)).hasMatch()) << s(schritt);
        } else if (schritt.startsWith("umbenannt ")) {
            const QStringList vonNach = schritt.mid(10).split(" -> ");
            EXPECT_EQ(eigen.match(vonNach.value(0)).captured(1), vonNach.value(1)) << s(schritt);
            ++kopien;
        }
    }
    // config.txt, the template, the table twice.
    EXPECT_EQ(kopien, 4);
}

} // namespace
