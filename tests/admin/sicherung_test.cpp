// Backups and restore on temporary folders: file selection, the backup layout with its
// description file, refusals, cancel, copy failures and a full round trip.
#include "admin/sicherung.h"
#include "common/schreibsperre.h"
#include "common/tabellen.h"
#include "common/tabellenlauf.h"
#include "platform/datentraeger.h"
#include "support/fixture.h"
#include "support/recording_datentraeger.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <map>
#include <memory>
#include <thread>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using admin::Kopierergebnis;

// Readable failure messages.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

class Sicherung : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        ziel_ = QFileInfo(dataDir()).absolutePath() + "/../Ziel/";
        ziel_ = QDir::cleanPath(ziel_) + "/";
        QDir().mkpath(ziel_);
    }
    void bytes(const QString& path, const QByteArray& b) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(b);
    }
    QStringList dateien(const QString& ordner) {
        return QDir(ordner).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // A program and data folder as an installation has them.
    void installation() {
        bytes(programDir() + "config.txt", "DBPath=" + dataDir().toUtf8() + "\r\n");
        bytes(programDir() + "Hinweise.txt", "Hinweise\r\n");
        bytes(programDir() + "belegwerk", "\x7f"
                                          "ELF\x02\x01");
        bytes(programDir() + "BLW_Updater.exe", "MZ\x90");
        QDir().mkpath(programDir() + "Datensicherung/alt");
        bytes(programDir() + "Datensicherung/alt/x.txt", "alt");
        bytes(dataDir() + "Kundendb.dbf", "'00001','Muster GmbH\r\n");
        bytes(dataDir() + "EF0001_2026.tmp", "Entwurf\r\n");
        bytes(dataDir() + "Stammkunden.GRP", "00001\r\n");
        bytes(dataDir() + "Listedbf", "ohne Punkt");
        bytes(dataDir() + "Briefvorlage.dot", "PK\x03\x04brief");
        bytes(dataDir() + "Brief.docx", "PK\x03\x04docx");
        bytes(dataDir() + "Alt.doc", "\xd0\xcf\x11\xe0");
        bytes(dataDir() + "Adressdaten.rtf", "{\\rtf1}");
        bytes(dataDir() + "notizen.txt", "nicht gesichert");
    }
    admin::Sicherungsorte orte() const { return {programDir(), dataDir()}; }
    QDateTime zeitpunkt() const { return QDateTime(QDate(2008, 12, 11), QTime(19, 33, 50)); }
    QString ziel_;
};

TEST(SicherungRegeln, EndingsCompareTheLastThreeCharactersOrALongerEndingAfterADot) {
    struct Fall {
        const char* name;
        bool datenbank, vorlage, wordvorlage;
    };
    const Fall faelle[] = {
        {"Kundendb.dbf", true, false, false},    {"EF0001_2026.TMP", true, false, false},
        {"Gruppe.GRP", true, false, false},      {"Listedbf", true, false, false},
        {"Briefvorlage.dot", false, true, true}, {"Brief.doc", false, true, false},
        {"Daten.RTF", false, true, false},       {"Brief.docx", false, true, false},
        {"Vorlage.DOTX", false, true, true},     {"Briefdocx", false, false, false},
        {"config.txt", false, false, false},     {"BLW_Updater.exe", false, false, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(admin::hatEndung(f.name, admin::datenbankEndungen()), f.datenbank);
        EXPECT_EQ(admin::hatEndung(f.name, admin::vorlagenEndungen()), f.vorlage);
        EXPECT_EQ(admin::hatEndung(f.name, admin::wordvorlagenEndungen()), f.wordvorlage);
    }
}

TEST(SicherungRegeln, FolderNameHasAFixedFormat) {
    EXPECT_EQ(admin::sicherungsordnerName(QDateTime(QDate(2008, 12, 11), QTime(19, 33, 50))),
              "11.12.2008_19.33.50");
    EXPECT_EQ(admin::sicherungsordnerName(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))),
              "02.01.2026_03.04.05");
}

TEST_F(Sicherung, FullBackupWritesTheLayoutAndBackupdataLast) {
    installation();
    QStringList stufen;
    admin::Fortschrittsmeldung m;
    m.stufe = [&](int s, const QString& aktion) {
        // The description is written only after the three stages.
        stufen << QString::number(s) + ":" + aktion;
        EXPECT_FALSE(QFileInfo::exists(ziel_ + "11.12.2008_19.33.50/Backupdata.txt"));
    };
    const Kopierergebnis e = admin::vollsicherung(orte(), ziel_, zeitpunkt(), m);
    ASSERT_TRUE(e.ok()) << admin::kopierfehlerText(e).toStdString();
    const QString b = ziel_ + "11.12.2008_19.33.50/";
    EXPECT_EQ(e.sicherungsordner + "/", b);
    EXPECT_EQ(stufen, QStringList({"0:Kopiere Programmverzeichnis... Bitte warten!", "1:Kopiere Vorlagen...",
                                   "2:Kopiere Datenbanken...", "3:Schreibe Backupdaten..."}));
    EXPECT_EQ(dateien(b + "Programmverzeichnis"),
              QStringList({"BLW_Updater.exe", "Hinweise.txt", "belegwerk", "config.txt"}));
    EXPECT_FALSE(QFileInfo::exists(b + "Programmverzeichnis/Datensicherung"));
    EXPECT_EQ(dateien(b + "Vorlagen"),
              QStringList({"Adressdaten.rtf", "Alt.doc", "Brief.docx", "Briefvorlage.dot"}));
    EXPECT_EQ(dateien(b + "Datenbanken"),
              QStringList({"EF0001_2026.tmp", "Kundendb.dbf", "Listedbf", "Stammkunden.GRP"}));
    EXPECT_EQ(readBytes(b + "Datenbanken/Kundendb.dbf"), QByteArray("'00001','Muster GmbH\r\n"));
    const QString prog = programDir().chopped(1);
    EXPECT_EQ(readBytes(b + "Backupdata.txt"), ("BACKUPFOLDER=" + b.chopped(1) + "\r\nORG_APPLICATION=" +
                                                prog + "\r\nORG_DBPath=" + dataDir() + "\r\n")
                                                   .toUtf8());
    const auto d = admin::backupdatenLesen(b);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->orgDBPath, dataDir());
}

TEST_F(Sicherung, EveryCopyAndFolderIsOnDiskBeforeBackupdataIsWrittenLast) {
    installation();
    testsupport::DatentraegerAufzeichnung d(ziel_);
    ASSERT_TRUE(admin::vollsicherung(orte(), ziel_, zeitpunkt()).ok());
    const QString b = "11.12.2008_19.33.50";
    // Each copy's bytes are forced before it takes its name; each renamed name goes to disk with
    // its folder before Backupdata.txt is written.
    QString gesichert;
    QStringList offen;
    int kopien = 0;
    for (const QString& schritt : d.schritte()) {
        SCOPED_TRACE(schritt.toStdString());
        if (schritt.startsWith("Datei ")) {
            gesichert = schritt.mid(6);
        } else if (schritt.startsWith("umbenannt ")) {
            const QStringList vonNach = schritt.mid(10).split(" -> ");
            EXPECT_EQ(vonNach.value(0), gesichert);
            EXPECT_TRUE(vonNach.value(0).startsWith(vonNach.value(1) + "."));
            offen << vonNach.value(1);
            ++kopien;
        } else if (schritt.startsWith("Ordner ")) {
            const QString ordner = schritt.mid(7);
            offen.removeIf([&](const QString& p) { return QFileInfo(p).path() == ordner; });
        } else if (schritt.startsWith("festgeschrieben ")) {
            EXPECT_EQ(schritt, "festgeschrieben " + b + "/Backupdata.txt");
            EXPECT_TRUE(offen.isEmpty()) << offen.join(" ").toStdString();
        }
    }
    EXPECT_EQ(kopien, 12);
    // Each stage's folder once, after its last copy; then the backup's folder (holding the stage
    // folders) and the target (holding the backup), Backupdata.txt and its folder last.
    for (const char* stufe : {"/Programmverzeichnis", "/Vorlagen", "/Datenbanken"})
        EXPECT_EQ(d.schritte().count("Ordner " + b + stufe), 1) << stufe;
    EXPECT_EQ(d.schritte().mid(d.schritte().size() - 5),
              QStringList({"Ordner " + b + "/Datenbanken", "Ordner " + b, "Ordner .",
                           "festgeschrieben " + b + "/Backupdata.txt", "Ordner " + b}));
}

TEST_F(Sicherung, ACopyOfItsOwnIsOnDiskWithItsFolder) {
    bytes(dataDir() + "Kundendb.dbf", "neu");
    testsupport::DatentraegerAufzeichnung d(ziel_);
    ASSERT_TRUE(admin::dateiKopieren(dataDir() + "Kundendb.dbf", ziel_ + "Kundendb.dbf"));
    ASSERT_EQ(d.schritte().size(), 3);
    EXPECT_TRUE(d.schritte()[0].startsWith("Datei Kundendb.dbf.")) << d.schritte()[0].toStdString();
    EXPECT_EQ(d.schritte()[1], "umbenannt " + d.schritte()[0].mid(6) + " -> Kundendb.dbf");
    EXPECT_EQ(d.schritte()[2], "Ordner .");
    EXPECT_EQ(readBytes(ziel_ + "Kundendb.dbf"), "neu");
}

TEST_F(Sicherung, AFailedBackupRemovesTheFolderItMade) {
    installation();
    const QString b = ziel_ + "11.12.2008_19.33.50";
    // The templates' folder, and the backup's own folder after every copy, just before
    // Backupdata.txt.
    for (const int ordner : {2, 4}) {
        SCOPED_TRACE(ordner);
        testsupport::DatentraegerAufzeichnung d(ziel_);
        d->ordnerFehlerBei(ordner);
        const Kopierergebnis e = admin::vollsicherung(orte(), ziel_, zeitpunkt());
        EXPECT_EQ(e.art, Kopierergebnis::Art::Fehler);
        EXPECT_EQ(e.ziel, ordner == 2 ? b + "/Vorlagen" : b);
        EXPECT_FALSE(QFileInfo::exists(b));
        EXPECT_TRUE(QDir(ziel_).isEmpty());
        EXPECT_EQ(admin::unvollstaendigText(e), "Die unvollständige Datensicherung wurde entfernt.");
    }
}

TEST_F(Sicherung, BackupIntoTheDataFolderItselfIsRefused) {
    installation();
    const QStringList vorher = dateien(dataDir());
    const Kopierergebnis einzel = admin::einzelsicherung(dataDir(), dataDir(), admin::datenbankEndungen());
    EXPECT_EQ(einzel.art, Kopierergebnis::Art::Verweigert);
    // Also written differently.
    const Kopierergebnis voll = admin::vollsicherung(orte(), dataDir() + "../Daten", zeitpunkt());
    EXPECT_EQ(voll.art, Kopierergebnis::Art::Verweigert);
    EXPECT_FALSE(voll.meldung.isEmpty());
    EXPECT_EQ(dateien(dataDir()), vorher);
    EXPECT_TRUE(QDir(dataDir()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

// This thread goes on as a user who may read the data folder but not write it: the folder loses
// its write bits and, where the test runs as root (whom no mode stops), the thread's file access
// goes as the user "nobody" (the file system's user id is the calling thread's own), who may
// write the backup's target. Everything back when the object goes.
class NurLesenderBenutzer {
public:
    NurLesenderBenutzer(const QString& wurzel, const QString& daten, const QString& ziel) : daten_(daten) {
        ::chmod(QFile::encodeName(wurzel).constData(), 0755);
        ::chmod(QFile::encodeName(ziel).constData(), 0777);
        ::chmod(QFile::encodeName(daten).constData(), 0555);
        if (::geteuid() == 0) {
            ::setfsgid(kNobody);
            ::setfsuid(kNobody);
            gewechselt_ = true;
        }
    }
    ~NurLesenderBenutzer() {
        if (gewechselt_) {
            ::setfsuid(0);
            ::setfsgid(0);
        }
        ::chmod(QFile::encodeName(daten_).constData(), 0755);
    }
    NurLesenderBenutzer(const NurLesenderBenutzer&) = delete;
    NurLesenderBenutzer& operator=(const NurLesenderBenutzer&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    QString daten_;
    bool gewechselt_ = false;
};

TEST_F(Sicherung, AFolderThisUserMayOnlyReadIsBackedUpWithoutTheLock) {
    installation();
    const NurLesenderBenutzer nurLesen(QDir::cleanPath(dataDir() + ".."), dataDir(), ziel_);
    if (QFile probe(dataDir() + "probe"); probe.open(QIODevice::WriteOnly))
        GTEST_SKIP() << "Der Datenordner bleibt beschreibbar: kein Benutzer ohne Schreibrecht einstellbar.";
    if (QFile tabelle(dataDir() + "Kundendb.dbf"); !tabelle.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "Der Benutzer ohne Schreibrecht kann den temporären Ordner nicht lesen.";
    {
        // A save is refused there, as a table that cannot be written is.
        const common::Schreibsperre sperre(dataDir());
        ASSERT_FALSE(sperre.gehalten());
        EXPECT_EQ(sperre.grund(), common::Schreibsperre::Grund::NurLesbar);
    }
    const Kopierergebnis einzel = admin::einzelsicherung(dataDir(), ziel_, admin::datenbankEndungen());
    ASSERT_TRUE(einzel.ok()) << einzel.meldung.toStdString();
    EXPECT_EQ(einzel.kopiert, 4);
    EXPECT_EQ(readBytes(ziel_ + "Kundendb.dbf"), QByteArray("'00001','Muster GmbH\r\n"));
    const Kopierergebnis voll = admin::vollsicherung(orte(), ziel_, zeitpunkt());
    ASSERT_TRUE(voll.ok()) << voll.meldung.toStdString() << admin::kopierfehlerText(voll).toStdString();
    EXPECT_EQ(readBytes(voll.sicherungsordner + "/Datenbanken/Kundendb.dbf"),
              QByteArray("'00001','Muster GmbH\r\n"));
    EXPECT_TRUE(QFileInfo::exists(voll.sicherungsordner + "/Backupdata.txt"));
    EXPECT_FALSE(QFileInfo::exists(dataDir() + common::kSchreibsperreDatei));
}

TEST_F(Sicherung, SingleFolderBackupsCopyTheirSelectionAndReplaceSameNamedFiles) {
    installation();
    bytes(ziel_ + "Kundendb.dbf", "alt");
    int letzte = -1;
    admin::Fortschrittsmeldung m;
    m.datei = [&](int pos) { letzte = pos; };
    Kopierergebnis e = admin::einzelsicherung(dataDir(), ziel_, admin::datenbankEndungen(), m);
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(e.kopiert, 4);
    EXPECT_EQ(letzte, 4); // the bar ends at the number of files
    EXPECT_EQ(readBytes(ziel_ + "Kundendb.dbf"), QByteArray("'00001','Muster GmbH\r\n"));
    e = admin::einzelsicherung(dataDir(), ziel_, admin::wordvorlagenEndungen());
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(dateien(ziel_), QStringList({"Briefvorlage.dot", "EF0001_2026.tmp", "Kundendb.dbf", "Listedbf",
                                           "Stammkunden.GRP"}));
}

TEST_F(Sicherung, CopyFailureNamesTheLastCopyBegunAndStops) {
    installation();
    // A folder where the copy of the table would go.
    QDir().mkpath(ziel_ + "Kundendb.dbf");
    const Kopierergebnis e = admin::einzelsicherung(dataDir(), ziel_, admin::datenbankEndungen());
    EXPECT_EQ(e.art, Kopierergebnis::Art::Fehler);
    EXPECT_EQ(admin::kopierfehlerText(e),
              "Es ist ein Fehler beim Kopieren aufgetreten!\nUrsprungsdatei=" + dataDir() +
                  "Kundendb.dbf\nZieldatei=" + ziel_ + "Kundendb.dbf");
    // EF0001_2026.tmp came before it; nothing after it was copied, and no temporary file is left.
    EXPECT_EQ(dateien(ziel_), QStringList({"EF0001_2026.tmp"}));
}

TEST_F(Sicherung, TwoFullBackupsInOneSecondFailWithEmptyPaths) {
    installation();
    ASSERT_TRUE(admin::vollsicherung(orte(), ziel_, zeitpunkt()).ok());
    const Kopierergebnis e = admin::vollsicherung(orte(), ziel_, zeitpunkt());
    EXPECT_EQ(e.art, Kopierergebnis::Art::Fehler);
    EXPECT_TRUE(e.quelle.isEmpty());
    EXPECT_TRUE(e.ziel.isEmpty());
    EXPECT_EQ(e.kopiert, 0);
    // The folder it found is the finished backup's: it stays whole.
    EXPECT_TRUE(admin::unvollstaendigText(e).isEmpty());
    EXPECT_TRUE(admin::backupdatenLesen(ziel_ + "11.12.2008_19.33.50"));
    EXPECT_EQ(dateien(ziel_ + "11.12.2008_19.33.50/Datenbanken").size(), 4);
}

TEST_F(Sicherung, AConfirmedCancelRemovesTheFolderItMade) {
    installation();
    const QString b = ziel_ + "11.12.2008_19.33.50";
    // In the first stage (at the third file) and in the last one.
    for (const bool spaet : {false, true}) {
        SCOPED_TRACE(spaet);
        int fragen = 0, stufe = 0;
        admin::Fortschrittsmeldung m;
        m.stufe = [&](int s, const QString&) { stufe = s; };
        m.weiter = [&] { return spaet ? stufe < 2 : ++fragen < 3; };
        const Kopierergebnis e = admin::vollsicherung(orte(), ziel_, zeitpunkt(), m);
        EXPECT_EQ(e.art, Kopierergebnis::Art::Abgebrochen);
        EXPECT_FALSE(QFileInfo::exists(b));
        EXPECT_TRUE(QDir(ziel_).isEmpty());
        EXPECT_EQ(admin::unvollstaendigText(e), "Die unvollständige Datensicherung wurde entfernt.");
    }
}

TEST_F(Sicherung, BackupdataNeedsAllThreeKeysExactly) {
    struct Fall {
        const char* text;
        bool gilt;
    };
    const Fall faelle[] = {
        {"ORG_DBPath=/d/\r\nX=1\r\nBACKUPFOLDER=/s/a b\r\nORG_APPLICATION=/p\r\n", true},
        {"BACKUPFOLDER /s\r\nORG_APPLICATION=/p\r\nORG_DBPath=/d/\r\n", true},
        {"backupfolder=/s\r\nORG_APPLICATION=/p\r\nORG_DBPath=/d/\r\n", false},
        {"BACKUPFOLDER=/s\r\nORG_APPLICATION=/p\r\nORG_DBPath=\r\n", false},
        {"BACKUPFOLDER=/s\r\nORG_APPLICATION=/p\r\n", false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        bytes(ziel_ + "backupdata.TXT", f.text);
        EXPECT_EQ(admin::backupdatenLesen(ziel_).has_value(), f.gilt);
    }
    const auto d = admin::backupdatenLesen(ziel_ + "fehlt/");
    EXPECT_FALSE(d);
}

TEST_F(Sicherung, RoundTripRestoresTablesAndTemplatesButNoPrograms) {
    installation();
    const Kopierergebnis s = admin::vollsicherung(orte(), ziel_, zeitpunkt());
    ASSERT_TRUE(s.ok());
    const QString b = s.sicherungsordner + "/";
    // After the backup: a table changed, a group added, the program and the settings changed.
    bytes(dataDir() + "Kundendb.dbf", "geändert");
    bytes(dataDir() + "Neu.grp", "00002\r\n");
    bytes(dataDir() + "Briefvorlage.dot", "geändert");
    bytes(programDir() + "Hinweise.txt", "neu");
    bytes(programDir() + "belegwerk", "neues Programm");
    bytes(programDir() + "BLW_Updater.exe", "neuer Updater");
    // A link and a program in the backup stay out too.
    QFile::link(dataDir() + "notizen.txt", b + "Datenbanken/link.dbf");
    bytes(b + "Programmverzeichnis/Skript.sh", "#!/bin/sh\n");
    bytes(b + "Programmverzeichnis/Tool.EXE", "x");

    int gelesen = 0;
    const Kopierergebnis e = admin::ruecksicherung(b, programDir(), dataDir(), [&] {
        ++gelesen;
        // Settings are read again once everything is in place.
        EXPECT_EQ(readBytes(programDir() + "Hinweise.txt"), QByteArray("Hinweise\r\n"));
        EXPECT_EQ(readBytes(dataDir() + "Briefvorlage.dot"), QByteArray("PK\x03\x04brief"));
        return dataDir();
    });
    ASSERT_TRUE(e.ok()) << admin::kopierfehlerText(e).toStdString() << e.meldung.toStdString();
    EXPECT_EQ(gelesen, 1);
    EXPECT_EQ(readBytes(dataDir() + "Kundendb.dbf"), QByteArray("'00001','Muster GmbH\r\n"));
    EXPECT_EQ(readBytes(dataDir() + "Briefvorlage.dot"), QByteArray("PK\x03\x04brief"));
    EXPECT_EQ(readBytes(dataDir() + "Brief.docx"), QByteArray("PK\x03\x04docx"));
    EXPECT_EQ(readBytes(dataDir() + "Neu.grp"), QByteArray("00002\r\n"));
    EXPECT_FALSE(QFileInfo::exists(dataDir() + "link.dbf"));
    EXPECT_EQ(readBytes(programDir() + "belegwerk"), QByteArray("neues Programm"));
    EXPECT_EQ(readBytes(programDir() + "BLW_Updater.exe"), QByteArray("neuer Updater"));
    EXPECT_FALSE(QFileInfo::exists(programDir() + "Skript.sh"));
    EXPECT_FALSE(QFileInfo::exists(programDir() + "Tool.EXE"));
    // No temporary copies are left beside the restored files.
    for (const QString& d : {programDir(), dataDir()})
        for (const QString& n : dateien(d))
            EXPECT_FALSE(n.contains(".dbf.") || n.contains(".txt.")) << n.toStdString();
}

// The tables come back as the backup holds them: a table of the program that the backup does not
// hold did not exist when it was made and goes; a table it holds is its bytes, under the data
// folder's spelling of the name; every other file stays.
TEST_F(Sicherung, ARestoreRemovesTheTablesTheBackupDoesNotHoldAndNothingElse) {
    installation();
    const Kopierergebnis s = admin::vollsicherung(orte(), ziel_, zeitpunkt());
    ASSERT_TRUE(s.ok());
    // After the backup: the first due posting and done mark, the customers under another
    // spelling, a person's own files, a sign of life and a link named like a table.
    bytes(dataDir() + "faelligeBuchungendb.dbf", "'k1','15.06.2026'\r\n");
    bytes(dataDir() + "ERLEDIGTEBELEGEDB.DBF", "'LS3102/2026',");
    ASSERT_TRUE(QFile::rename(dataDir() + "Kundendb.dbf", dataDir() + "KUNDENDB.dbf"));
    bytes(dataDir() + "KUNDENDB.dbf", "geändert");
    const std::map<QString, QByteArray> bleiben{{"Kundendb.dbf.backup", "eigene Kopie"},
                                                {"Notizen.dbf", "eigene Tabelle"},
                                                {"Neu.grp", "00002\r\n"},
                                                {"notizen.txt", "nicht gesichert"},
                                                {"Buchung-k1.sperre", "4711\nrechner\n"}};
    for (const auto& [name, inhalt] : bleiben)
        bytes(dataDir() + name, inhalt);
    ASSERT_TRUE(QFile::link(dataDir() + "notizen.txt", dataDir() + "Termindb.dbf"));

    const Kopierergebnis e =
        admin::ruecksicherung(s.sicherungsordner, programDir(), dataDir(), [&] { return dataDir(); });
    ASSERT_TRUE(e.ok()) << admin::nichtBeendetMeldung(e).toStdString();
    EXPECT_FALSE(QFileInfo::exists(dataDir() + "faelligeBuchungendb.dbf"));
    EXPECT_FALSE(QFileInfo::exists(dataDir() + "ERLEDIGTEBELEGEDB.DBF"));
    EXPECT_EQ(readBytes(dataDir() + "KUNDENDB.dbf"), "'00001','Muster GmbH\r\n");
    EXPECT_FALSE(QFileInfo::exists(dataDir() + "Kundendb.dbf"));
    EXPECT_EQ(readBytes(dataDir() + "EF0001_2026.tmp"), "Entwurf\r\n");
    for (const auto& [name, inhalt] : bleiben)
        EXPECT_EQ(readBytes(dataDir() + name), inhalt) << name.toStdString();
    EXPECT_TRUE(QFileInfo(dataDir() + "Termindb.dbf").isSymLink());
    for (const QString& n : dateien(dataDir()))
        EXPECT_FALSE(n.endsWith(".neu-im-lauf") || n.endsWith(".jnl") ||
                     (n.contains(".dbf.") && !bleiben.count(n)) || n == common::kSchreibsperreDatei)
            << n.toStdString();
}

// A cut or a failure at any file step of the restore's last run leaves, once the next start has
// looked at the data folder, the program files, templates and tables all as they were or all as
// backed up, never a mix.
TEST_F(Sicherung, ARestoreCutAtAnyStepOfItsTablesIsCompletedOrUndone) {
    installation();
    const Kopierergebnis s = admin::vollsicherung(orte(), ziel_, zeitpunkt());
    ASSERT_TRUE(s.ok());
    ASSERT_EQ(dateien(s.sicherungsordner + "/Datenbanken").size(), 4); // customers, draft, group, "Listedbf"
    ASSERT_EQ(dateien(s.sicherungsordner + "/Vorlagen").size(), 4);
    // config.txt and Hinweise.txt; the two programs stay out.
    const int dateienGesichert = 2 + 4 + 4;
    const auto heute = [&] {
        bytes(dataDir() + "Kundendb.dbf", "geändert");
        bytes(dataDir() + "faelligeBuchungendb.dbf", "'k1'\r\n");
        bytes(dataDir() + "erledigteBelegedb.dbf", "'LS3102/2026',");
        bytes(dataDir() + "Briefvorlage.dot", "geändert");
        bytes(programDir() + "Hinweise.txt", "geändert");
    };
    const auto stand = [&]() -> QString {
        const bool faellig = QFileInfo::exists(dataDir() + "faelligeBuchungendb.dbf");
        const bool erledigt = QFileInfo::exists(dataDir() + "erledigteBelegedb.dbf");
        const QByteArray kunden = readBytes(dataDir() + "Kundendb.dbf");
        const QByteArray vorlage = readBytes(dataDir() + "Briefvorlage.dot");
        const QByteArray hinweise = readBytes(programDir() + "Hinweise.txt");
        if (faellig && erledigt && kunden == "geändert" && vorlage == "geändert" && hinweise == "geändert")
            return "heute";
        if (!faellig && !erledigt && kunden == "'00001','Muster GmbH\r\n" && vorlage == "PK\x03\x04brief" &&
            hinweise == "Hinweise\r\n")
            return "gesichert";
        return QString("gemischt: %1 %2 %3 %4 %5")
            .arg(faellig)
            .arg(erledigt)
            .arg(QString::fromUtf8(kunden), QString::fromUtf8(vorlage), QString::fromUtf8(hinweise));
    };
    // The new texts, the journal, the replacements, the two removals, the journal's removal.
    const int journal = dateienGesichert + 1;
    const int schritte = journal + dateienGesichert + 2 + 1;
    for (const auto art : {common::Tabellenlauf::Stoerung::Abbruch, common::Tabellenlauf::Stoerung::Fehler}) {
        for (int schritt = 1; schritt <= schritte; ++schritt) {
            SCOPED_TRACE(QString("Schritt %1, %2").arg(schritt).arg(int(art)).toStdString());
            heute();
            common::Tabellenlauf::stoerungBeiSchritt(schritt, art);
            const Kopierergebnis e =
                admin::ruecksicherung(s.sicherungsordner, programDir(), dataDir(), [&] { return dataDir(); });
            common::Tabellenlauf::stoerungBeiSchritt(0, common::Tabellenlauf::Stoerung::Keine);
            // A failing removal of the journal after every table is back still counts as done.
            EXPECT_EQ(e.ok(), art == common::Tabellenlauf::Stoerung::Fehler && schritt == schritte);
            if (!e.ok()) {
                EXPECT_EQ(e.art, Kopierergebnis::Art::Fehler);
                EXPECT_TRUE(e.meldung.startsWith("Es ist ein Fehler beim Kopieren aufgetreten!"))
                    << e.meldung.toStdString();
            }
            ASSERT_TRUE(common::tabellenlaufAbschliessen(dataDir()));
            EXPECT_EQ(stand(), schritt <= journal ? "heute" : "gesichert");
            EXPECT_TRUE(QDir(dataDir()).entryList({"*.neu-im-lauf", "*.jnl"}, QDir::Files).isEmpty());
        }
    }
}

// Every file under `ordner` with its bytes, by its path inside it.
std::map<QString, QByteArray> inhalt(const QString& ordner) {
    std::map<QString, QByteArray> r;
    QDirIterator it(ordner, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString pfad = it.next();
        QFile f(pfad);
        r[QDir(ordner).relativeFilePath(pfad)] = f.open(QIODevice::ReadOnly) ? f.readAll() : "(unlesbar)";
    }
    return r;
}

// A cancel at any look of the restore before its last step (the lock's first look, the listing
// and copy of each file of the program folder, the templates and the tables, the look before the
// last step) leaves every file of the program and the data folder as it was, byte for byte, and
// none of the restore's copies. Run off the window thread, the restore asks for the cancel itself,
// at the same looks each time.
TEST_F(Sicherung, ARestoreCancelledAtAnyLookBeforeItsLastStepChangesNothing) {
    installation();
    const Kopierergebnis s = admin::vollsicherung(orte(), ziel_, zeitpunkt());
    ASSERT_TRUE(s.ok());
    // Since the backup: a table changed and one made, a template and the program's notes changed.
    bytes(dataDir() + "Kundendb.dbf", "geändert");
    bytes(dataDir() + "erledigteBelegedb.dbf", "'LS3102/2026',");
    bytes(dataDir() + "Briefvorlage.dot", "geändert");
    bytes(programDir() + "Hinweise.txt", "geändert");
    // The lock file is the lock's own affair.
    const auto daten = [&] {
        auto d = inhalt(dataDir());
        d.erase(common::kSchreibsperreDatei);
        return d;
    };
    const auto programmVorher = inhalt(programDir());
    const auto datenVorher = daten();
    const auto lauf = [&](int abbruchBei, std::vector<int>* stufen) {
        int stufe = -1, blick = 0;
        admin::Fortschrittsmeldung m;
        m.stufe = [&](int st, const QString&) { stufe = st; };
        m.weiter = [&] {
            if (stufen)
                stufen->push_back(stufe);
            return ++blick != abbruchBei;
        };
        Kopierergebnis e;
        std::thread([&] {
            e = admin::ruecksicherung(
                s.sicherungsordner, programDir(), dataDir(), [&] { return dataDir(); }, m);
        }).join();
        return e;
    };
    // A run to the end in a copy of the installation counts the looks; it is then put back.
    std::vector<int> stufen;
    {
        const Kopierergebnis e = lauf(0, &stufen);
        ASSERT_TRUE(e.ok()) << admin::nichtBeendetMeldung(e).toStdString();
        EXPECT_EQ(readBytes(dataDir() + "Kundendb.dbf"), "'00001','Muster GmbH\r\n");
        for (const auto& [name, b] : programmVorher)
            bytes(programDir() + name, b);
        for (const auto& [name, b] : datenVorher)
            bytes(dataDir() + name, b);
        ASSERT_EQ(inhalt(programDir()), programmVorher);
        ASSERT_EQ(daten(), datenVorher);
    }
    // Every stage is looked at, each of its files.
    for (int st : {-1, 0, 1, 2})
        EXPECT_GE(std::count(stufen.begin(), stufen.end(), st), st < 0 ? 1 : 2) << st;
    for (int bei = 1; bei <= int(stufen.size()); ++bei) {
        SCOPED_TRACE(
            QString("Abbruch beim Blick %1 (Stufe %2)").arg(bei).arg(stufen[size_t(bei - 1)]).toStdString());
        const Kopierergebnis e = lauf(bei, nullptr);
        EXPECT_EQ(e.art, Kopierergebnis::Art::Abgebrochen);
        EXPECT_EQ(inhalt(programDir()), programmVorher);
        EXPECT_EQ(daten(), datenVorher);
        if (HasFailure())
            return;
    }
}

// A press of "Abbrechen" that the restore finds as it holds the lock for its last step is not
// asked about there: the lock goes first, then the question; "Ja" changes nothing, "Nein" plays
// the backup back.
TEST_F(Sicherung, APressFoundUnderTheLastStepsLockIsAskedAboutWithoutIt) {
    installation();
    const Kopierergebnis s = admin::vollsicherung(orte(), ziel_, zeitpunkt());
    ASSERT_TRUE(s.ok());
    for (const bool ja : {true, false}) {
        SCOPED_TRACE(ja ? "Ja" : "Nein");
        bytes(dataDir() + "Kundendb.dbf", "geändert");
        bytes(programDir() + "Hinweise.txt", "geändert");
        int stufe = -1;
        bool gedrueckt = false, gefragt = false;
        admin::Fortschrittsmeldung m;
        m.stufe = [&](int st, const QString&) { stufe = st; };
        m.abbruchGedrueckt = [&] {
            EXPECT_TRUE(common::Schreibsperre::haeltDieseThread(dataDir()));
            gedrueckt = stufe == 2;
            return gedrueckt && !gefragt;
        };
        m.weiter = [&] {
            if (!gedrueckt || gefragt)
                return true;
            gefragt = true;
            EXPECT_FALSE(common::Schreibsperre::haeltDieseThread(dataDir()));
            return !ja;
        };
        const Kopierergebnis e = admin::ruecksicherung(
            s.sicherungsordner, programDir(), dataDir(), [&] { return dataDir(); }, m);
        EXPECT_TRUE(gefragt);
        EXPECT_EQ(e.art, ja ? Kopierergebnis::Art::Abgebrochen : Kopierergebnis::Art::Erfolg);
        EXPECT_EQ(readBytes(dataDir() + "Kundendb.dbf"), ja ? "geändert" : "'00001','Muster GmbH\r\n");
        EXPECT_EQ(readBytes(programDir() + "Hinweise.txt"), ja ? "geändert" : "Hinweise\r\n");
        for (const QString& o : {programDir(), dataDir()})
            for (const QString& n : dateien(o))
                EXPECT_FALSE(n.contains(platform::kNeufassungZeichen) || n.endsWith(common::kTabellenlaufNeu))
                    << n.toStdString();
    }
}

// The copies made ready wait without the lock: another workstation that takes it meanwhile may
// take one that waited longer than the stale time for a stopped writer's and remove it. The last
// step makes such a copy again and plays the whole backup back.
TEST_F(Sicherung, ACopyMadeReadyThatAnotherLockTookIsMadeAgain) {
    installation();
    const Kopierergebnis s = admin::vollsicherung(orte(), ziel_, zeitpunkt());
    ASSERT_TRUE(s.ok());
    bytes(dataDir() + "Kundendb.dbf", "geändert");
    bytes(dataDir() + "Briefvorlage.dot", "geändert");
    int stufe = -1;
    QStringList genommen;
    admin::Fortschrittsmeldung m;
    m.stufe = [&](int st, const QString&) { stufe = st; };
    m.datei = [&](int) {
        if (stufe != 2 || !genommen.isEmpty())
            return;
        // The copies are a day old by then, and a save elsewhere takes the lock.
        for (const QString& n : dateien(dataDir())) {
            if (!n.contains(platform::kNeufassungZeichen))
                continue;
            QFile f(dataDir() + n);
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
            genommen << n;
        }
        ASSERT_TRUE(common::gesperrt(dataDir(), [] {}));
        for (const QString& n : genommen)
            EXPECT_FALSE(QFileInfo::exists(dataDir() + n)) << n.toStdString();
    };
    const Kopierergebnis e = admin::ruecksicherung(
        s.sicherungsordner, programDir(), dataDir(), [&] { return dataDir(); }, m);
    ASSERT_TRUE(e.ok()) << admin::nichtBeendetMeldung(e).toStdString();
    EXPECT_GE(genommen.size(), 2); // the templates' copies, the first table's
    EXPECT_EQ(readBytes(dataDir() + "Kundendb.dbf"), "'00001','Muster GmbH\r\n");
    EXPECT_EQ(readBytes(dataDir() + "Briefvorlage.dot"), "PK\x03\x04brief");
}

TEST_F(Sicherung, RestoreGoesIntoTheDataFolderTheRestoredSettingsName) {
    installation();
    const QString anderer = QDir::cleanPath(dataDir() + "../Anderer") + "/";
    QDir().mkpath(anderer);
    bytes(programDir() + "config.txt", "DBPath=" + anderer.toUtf8() + "\r\n");
    const Kopierergebnis s = admin::vollsicherung(orte(), ziel_, zeitpunkt());
    ASSERT_TRUE(s.ok());
    const auto plan = admin::ruecksicherungPruefen(s.sicherungsordner, programDir(), dataDir());
    ASSERT_TRUE(plan.ok()) << plan.fehler.toStdString();
    EXPECT_EQ(plan.datenordner, anderer);
    const Kopierergebnis e =
        admin::ruecksicherung(s.sicherungsordner, programDir(), dataDir(), [&] { return anderer; });
    ASSERT_TRUE(e.ok());
    EXPECT_EQ(readBytes(anderer + "Kundendb.dbf"), QByteArray("'00001','Muster GmbH\r\n"));
}

// The backup of another installation: each folder line of its config.txt that names a folder of
// that installation gets this installation's folder (where this one's settings have none, the same
// place in this installation); a line naming a folder outside it stays as backed up.
TEST_F(Sicherung, ARestoreFromAnotherInstallationTakesThisInstallationsFolders) {
    const QString erste = QDir::cleanPath(dataDir() + "../Erste") + "/";
    const QString ersteDaten = erste + "Daten/";
    QDir().mkpath(ersteDaten);
    bytes(erste + "config.txt", "DBPath=" + ersteDaten.toUtf8() + "\r\n");
    bytes(ersteDaten + "Kundendb.dbf", "'00001','Erste'\r\n");
    const Kopierergebnis s = admin::vollsicherung({erste, ersteDaten}, ziel_, zeitpunkt());
    ASSERT_TRUE(s.ok());
    const QString config = s.sicherungsordner + "/Programmverzeichnis/config.txt";
    // This installation's settings name its invoice folder, not its offer folder.
    bytes(programDir() + "config.txt", "DBPath=" + dataDir().toUtf8() + "\r\nRGPath=/eigene/RG/\r\n");
    const QString anderer = QDir::cleanPath(dataDir() + "../Anderer") + "/";
    QDir().mkpath(anderer);
    struct Fall {
        const char* was;
        QString gesichert;
        std::optional<QString> hergestellt; // nothing: restored as backed up
        QString datenordner;
    };
    const std::vector<Fall> faelle{
        {"Ordner der ersten Installation",
         "MWSTSatz=19\r\nDBPath=" + ersteDaten + "\r\nRGPath=" + erste +
             "Rechnungen\r\nABPath=" + ersteDaten + "Angebote/\r\n",
         "MWSTSatz=19\r\nDBPath=" + dataDir() + "\r\nRGPath=/eigene/RG/\r\nABPath=" + dataDir() +
             "Angebote/\r\n",
         dataDir()},
        {"ein gemeinsamer Ordner bleibt", "RGPath=/srv/gemeinsam/RG/\r\nDBPath=" + ersteDaten + "\r\n",
         "RGPath=/srv/gemeinsam/RG/\r\nDBPath=" + dataDir() + "\r\n", dataDir()},
        {"kein Ordner der ersten Installation", "DBPath=" + anderer + "\r\n", std::nullopt, anderer},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        bytes(config, f.gesichert.toUtf8());
        const auto plan = admin::ruecksicherungPruefen(s.sicherungsordner, programDir(), dataDir());
        ASSERT_TRUE(plan.ok()) << plan.fehler.toStdString();
        EXPECT_EQ(plan.config, f.hergestellt);
        EXPECT_EQ(plan.datenordner, f.datenordner);
        EXPECT_EQ(plan.fremdeInstallation, f.hergestellt ? QDir::cleanPath(erste) : QString());
    }

    // The restore writes that config.txt and the tables into this data folder.
    bytes(config, faelle[0].gesichert.toUtf8());
    const Kopierergebnis e = admin::ruecksicherung(s.sicherungsordner, programDir(), dataDir(), [&] {
        EXPECT_EQ(readText(programDir() + "config.txt"), *faelle[0].hergestellt);
        return dataDir();
    });
    ASSERT_TRUE(e.ok()) << admin::kopierfehlerText(e).toStdString();
    EXPECT_EQ(e.datenordner, dataDir());
    EXPECT_EQ(readBytes(dataDir() + "Kundendb.dbf"), "'00001','Erste'\r\n");
    EXPECT_EQ(readBytes(ersteDaten + "Kundendb.dbf"), "'00001','Erste'\r\n");
    EXPECT_EQ(readBytes(erste + "config.txt"), "DBPath=" + ersteDaten.toUtf8() + "\r\n");
}

// The notices waiting for the workstations are theirs: no backup holds them, whether the tables
// alone or the whole installation, with the program folder as the data folder or beside it; and a
// restore, also of a backup of an older version that holds them, neither brings back a notice
// already shown nor removes one that still waits.
TEST_F(Sicherung, TheWorkstationsNoticesAreInNoBackupAndARestoreLeavesThemAsTheyAre) {
    installation();
    const QString bescheide = QString(tabellen::Arbeitsplatzbescheide);
    const QByteArray gezeigt = "'KASSE-1','15.06.2026','Angebot AB2101/2026 ...'\r\n";
    const QByteArray wartet = "'KASSE-1','16.06.2026','Die gedruckten Belege ... sind damit ungültig'\r\n";
    struct Fall {
        const char* was;
        bool einOrdner;     // the program folder is the data folder
        bool alteSicherung; // the backup holds the notices (made by an older version)
        bool wartetNachher; // a notice waits when the backup is played back
    };
    const Fall faelle[] = {
        {"Ordner getrennt, gezeigt", false, false, false}, {"Ordner getrennt, wartet", false, false, true},
        {"ein Ordner, gezeigt", true, false, false},       {"ein Ordner, wartet", true, false, true},
        {"alte Sicherung, gezeigt", false, true, false},   {"alte Sicherung, wartet", true, true, true},
    };
    int sekunde = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        const QString programm = f.einOrdner ? dataDir() : programDir();
        bytes(programm + "config.txt", "DBPath=" + dataDir().toUtf8() + "\r\n");
        bytes(dataDir() + bescheide, gezeigt);

        const QString tabellenZiel = ziel_ + "Tabellen" + QString::number(sekunde) + "/";
        QDir().mkpath(tabellenZiel);
        ASSERT_TRUE(admin::einzelsicherung(dataDir(), tabellenZiel, admin::datenbankEndungen()).ok());
        EXPECT_TRUE(QFileInfo::exists(tabellenZiel + "Kundendb.dbf"));
        EXPECT_FALSE(QFileInfo::exists(tabellenZiel + bescheide));
        const Kopierergebnis s =
            admin::vollsicherung({programm, dataDir()}, ziel_, zeitpunkt().addSecs(++sekunde));
        ASSERT_TRUE(s.ok()) << admin::nichtBeendetMeldung(s).toStdString();
        const auto gesichert = inhalt(s.sicherungsordner);
        EXPECT_TRUE(gesichert.count("Datenbanken/Kundendb.dbf"));
        for (const auto& [name, b] : gesichert)
            EXPECT_FALSE(name.endsWith(bescheide, Qt::CaseInsensitive)) << name.toStdString();
        if (f.alteSicherung)
            for (const QString unter : {"Datenbanken/", "Programmverzeichnis/"})
                bytes(s.sicherungsordner + "/" + unter + "ARBEITSPLATZBESCHEIDEDB.DBF", gezeigt);

        // After the backup the notice was shown (its file goes with the last one), or a new one waits.
        QFile::remove(dataDir() + bescheide);
        if (f.wartetNachher)
            bytes(dataDir() + bescheide, wartet);
        const Kopierergebnis e =
            admin::ruecksicherung(s.sicherungsordner, programm, dataDir(), [&] { return dataDir(); });
        ASSERT_TRUE(e.ok()) << admin::nichtBeendetMeldung(e).toStdString();
        const QStringList da = QDir(dataDir()).entryList({"*bescheide*"}, QDir::Files);
        EXPECT_EQ(da, f.wartetNachher ? QStringList{bescheide} : QStringList{});
        if (f.wartetNachher) {
            EXPECT_EQ(readBytes(dataDir() + bescheide), wartet);
        }
        EXPECT_TRUE(QDir(programDir()).entryList({"*bescheide*"}, QDir::Files).isEmpty());
        QFile::remove(dataDir() + bescheide);
    }
}

// An installation whose program folder is its data folder, backed up in the middle of a save: the
// backup's program folder holds that save's journal and new text. Checking and playing back the
// backup at an installation with a program folder of its own reads the backup as it is (nothing in
// it completed, no lock file made there), and puts the tables, drafts, group files and templates
// only into the data folder; the program folder gets the settings and its other files.
TEST_F(Sicherung, ABackupOfAProgramFolderThatWasTheDataFolderIsReadAsItIsAndFillsOnlyTheDataFolder) {
    const QString erste = QDir::cleanPath(dataDir() + "../Erste") + "/";
    QDir().mkpath(erste);
    const std::map<QString, QByteArray> daten{
        {"Kundendb.dbf", "'00001','Erste'\r\n"}, {"EF0001_2026.tmp", "Entwurf\r\n"},
        {"Stammkunden.GRP", "00001\r\n"},        {"Notizen.dbf", "eigene Tabelle"},
        {"Briefvorlage.dot", "PK\x03\x04brief"}, {"Brief.docx", "PK\x03\x04docx"}};
    for (const auto& [name, b] : daten)
        bytes(erste + name, b);
    bytes(erste + "config.txt", "DBPath=" + erste.toUtf8() + "\r\nMWSTSatz=19\r\n");
    bytes(erste + "Hinweise.txt", "Hinweise\r\n");
    const Kopierergebnis s = admin::vollsicherung({erste, erste}, ziel_, zeitpunkt());
    ASSERT_TRUE(s.ok()) << admin::nichtBeendetMeldung(s).toStdString();
    const QString gesichertesProgramm = s.sicherungsordner + "/Programmverzeichnis/";
    ASSERT_TRUE(QFileInfo::exists(gesichertesProgramm + "Kundendb.dbf"));
    // The save caught by the program folder's stage, which copies without the lock.
    bytes(gesichertesProgramm + common::kTabellenlaufJournal, "Kundendb.dbf\r\n");
    bytes(gesichertesProgramm + "Kundendb.dbf" + common::kTabellenlaufNeu, "'00001','Halb gespeichert'\r\n");
    const auto vorher = inhalt(s.sicherungsordner);

    bytes(programDir() + "config.txt", "DBPath=" + dataDir().toUtf8() + "\r\n");
    const auto plan = admin::ruecksicherungPruefen(s.sicherungsordner, programDir(), dataDir());
    ASSERT_TRUE(plan.ok()) << plan.fehler.toStdString();
    EXPECT_TRUE(plan.programmordnerWarDatenordner);
    EXPECT_EQ(inhalt(s.sicherungsordner), vorher);
    const Kopierergebnis e =
        admin::ruecksicherung(s.sicherungsordner, programDir(), dataDir(), [&] { return dataDir(); });
    ASSERT_TRUE(e.ok()) << admin::nichtBeendetMeldung(e).toStdString();
    EXPECT_EQ(inhalt(s.sicherungsordner), vorher);

    for (const auto& [name, b] : daten) {
        EXPECT_EQ(readBytes(dataDir() + name), b) << name.toStdString();
        EXPECT_FALSE(QFileInfo::exists(programDir() + name)) << name.toStdString();
    }
    EXPECT_EQ(readBytes(programDir() + "Hinweise.txt"), "Hinweise\r\n");
    EXPECT_EQ(readText(programDir() + "config.txt"), "DBPath=" + dataDir() + "\r\nMWSTSatz=19\r\n");
    // The next backup of this installation holds no table in its program folder.
    const Kopierergebnis n = admin::vollsicherung(orte(), ziel_, zeitpunkt().addSecs(1));
    ASSERT_TRUE(n.ok()) << admin::nichtBeendetMeldung(n).toStdString();
    EXPECT_EQ(dateien(n.sicherungsordner + "/Programmverzeichnis"),
              QStringList({"Hinweise.txt", "config.txt"}));

    // Played back where the program folder is the data folder, its tables are those of the backup.
    bytes(dataDir() + "Kundendb.dbf", "geändert");
    const Kopierergebnis hier =
        admin::ruecksicherung(s.sicherungsordner, dataDir(), dataDir(), [&] { return dataDir(); });
    ASSERT_TRUE(hier.ok()) << admin::nichtBeendetMeldung(hier).toStdString();
    EXPECT_EQ(readBytes(dataDir() + "Kundendb.dbf"), "'00001','Erste'\r\n");
    EXPECT_EQ(inhalt(s.sicherungsordner), vorher);
}

TEST_F(Sicherung, RestoreChecksTheBackupBeforeTheFirstCopy) {
    installation();
    const Kopierergebnis s = admin::vollsicherung(orte(), ziel_, zeitpunkt());
    ASSERT_TRUE(s.ok());
    const QString b = s.sicherungsordner + "/";
    bytes(programDir() + "Hinweise.txt", "unverändert");
    struct Fall {
        const char* was;
        std::function<void()> kaputt, heil;
    };
    const QString config = b + "Programmverzeichnis/config.txt";
    const QByteArray configBytes = readBytes(config);
    const std::vector<Fall> faelle{
        {"Vorlagen fehlt", [&] { QDir(b).rename("Vorlagen", "V"); },
         [&] { QDir(b).rename("V", "Vorlagen"); }},
        {"Datenbanken fehlt", [&] { QDir(b).rename("Datenbanken", "D"); },
         [&] { QDir(b).rename("D", "Datenbanken"); }},
        {"Datenordner fehlt", [&] { bytes(config, "DBPath=/gibt/es/nicht/\r\n"); },
         [&] { bytes(config, configBytes); }},
        {"Datenordner relativ", [&] { bytes(config, "DBPath=Daten\r\n"); },
         [&] { bytes(config, configBytes); }},
        {"Datenordner leer", [&] { bytes(config, "DBPath=\r\n"); }, [&] { bytes(config, configBytes); }},
        {"Backupdata fehlt", [&] { QFile::rename(b + "Backupdata.txt", b + "x"); },
         [&] { QFile::rename(b + "x", b + "Backupdata.txt"); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        f.kaputt();
        bool gelesen = false;
        const Kopierergebnis e = admin::ruecksicherung(b, programDir(), dataDir(), [&] {
            gelesen = true;
            return dataDir();
        });
        EXPECT_EQ(e.art, Kopierergebnis::Art::Verweigert);
        EXPECT_TRUE(e.meldung.endsWith("Rückspielen der Daten wurde abgebrochen!"))
            << e.meldung.toStdString();
        EXPECT_FALSE(gelesen);
        EXPECT_EQ(readBytes(programDir() + "Hinweise.txt"), QByteArray("unverändert"));
        f.heil();
    }
    EXPECT_TRUE(admin::ruecksicherungPruefen(b, programDir(), dataDir()).ok());
}

} // namespace

// The data folder's tables are copied by a worker that alone holds the lock; the caller's thread
// reports and asks without it, and a save it starts meanwhile waits for the copy and is then
// written, after the copy and not into it.
TEST_F(Sicherung, TheCallerReportsWithoutTheLockAndASaveMeanwhileWaitsForTheCopy) {
    // Each table's copy takes a while, so that the copy is still running when the save begins.
    struct Langsam : platform::Datentraeger {
        bool dateiSichern(const QString& pfad) override {
            if (pfad.contains("/Datenbanken/"))
                QThread::msleep(150);
            return Datentraeger::dateiSichern(pfad);
        }
    };
    platform::setDatentraeger(std::make_unique<Langsam>());
    installation();
    bool gespeichert = false, gesperrtGefragt = false;
    int stufe = 0;
    admin::Fortschrittsmeldung m;
    m.stufe = [&](int s, const QString&) { stufe = s; };
    m.weiter = [&] {
        gesperrtGefragt = gesperrtGefragt || common::Schreibsperre::haeltDieseThread(dataDir());
        return true;
    };
    m.datei = [&](int) {
        if (stufe != 2 || gespeichert)
            return;
        EXPECT_FALSE(common::Schreibsperre::haeltDieseThread(dataDir()));
        EXPECT_TRUE(QFileInfo::exists(dataDir() + common::kSchreibsperreDatei));
        gespeichert = true;
        const auto r = common::gesperrt(dataDir(), [&] {
            bytes(dataDir() + "Kundendb.dbf", "'00001','Muster GmbH\r\n'00002','Neu KG\r\n");
        });
        EXPECT_TRUE(r) << r.fehler.toStdString();
    };
    const Kopierergebnis e = admin::vollsicherung(orte(), ziel_, zeitpunkt(), m);
    platform::setDatentraeger(nullptr);
    ASSERT_TRUE(e.ok()) << admin::nichtBeendetMeldung(e).toStdString();
    EXPECT_TRUE(gespeichert);
    EXPECT_FALSE(gesperrtGefragt);
    EXPECT_EQ(readBytes(ziel_ + "11.12.2008_19.33.50/Datenbanken/Kundendb.dbf"),
              QByteArray("'00001','Muster GmbH\r\n"));
    EXPECT_EQ(readBytes(dataDir() + "Kundendb.dbf"),
              QByteArray("'00001','Muster GmbH\r\n'00002','Neu KG\r\n"));
}
