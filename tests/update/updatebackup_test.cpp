// The backup before an update: its folder in Datensicherung, the three stages and Backupdata.txt.
#include "platform/textfile.h"
#include "support/fixture.h"
#include "support/recording_datentraeger.h"
#include "update/updatebackup.h"

#include <QDir>

namespace {

class UpdateBackupTest : public testsupport::BelegwerkTest {
protected:
    // Lists files and folders alike, so a leftover of either kind shows up. The order is by name
    // with capitals first: UpdateCheck.txt comes before config.txt.
    static QStringList dateien(const QString& ordner) {
        return QDir(ordner).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }
};

// Day, month and time parts are padded to two digits, so 3:04:05 gives 03_04_05. The time has
// underscores in place of colons, which Windows does not allow in file names.
TEST_F(UpdateBackupTest, NameCarriesDateAndTimeWithUnderscores) {
    EXPECT_EQ(update::updateBackupName(QDateTime(QDate(2008, 12, 11), QTime(19, 33, 50))),
              "Backup_11.12.2008_19_33_50");
    EXPECT_EQ(update::updateBackupName(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5))),
              "Backup_02.01.2026_03_04_05");
}

// The data folder is sorted by file type: .dbf, .tmp and .grp go to Datenbanken, .dot and .rtf to
// Vorlagen, and notiz.txt is not copied at all.
TEST_F(UpdateBackupTest, EachBackupGetsItsOwnFolderBesideTheEarlierOnes) {
    writeText(programDir() + "config.txt", "DBPath=" + dataDir() + "\r\n");
    writeText(programDir() + "UpdateCheck.txt", "Check=True\r\n");
    for (const char* name : {"Kundendb.dbf", "EF0001_2026.tmp", "Stamm.grp", "Rechnungsvorlage.dot",
                             "Adressdaten.rtf", "notiz.txt"})
        writeText(dataDir() + name, name);

    // The time is passed in and not read from the clock, so the folder names are fixed: 60 seconds
    // later gives 19_34_50.
    const QDateTime erster(QDate(2008, 12, 11), QTime(19, 33, 50));
    const auto e1 = update::updateBackup(programDir(), dataDir(), erster);
    ASSERT_TRUE(e1.ok()) << update::updateBackupName(erster).toStdString();
    const QString ordner = programDir() + "Datensicherung/Backup_11.12.2008_19_33_50";
    EXPECT_EQ(e1.sicherungsordner, ordner);
    EXPECT_EQ(dateien(ordner),
              QStringList({"Backupdata.txt", "Datenbanken", "Programmverzeichnis", "Vorlagen"}));
    EXPECT_EQ(dateien(ordner + "/Programmverzeichnis"), QStringList({"UpdateCheck.txt", "config.txt"}));
    EXPECT_EQ(dateien(ordner + "/Vorlagen"), QStringList({"Adressdaten.rtf", "Rechnungsvorlage.dot"}));
    EXPECT_EQ(dateien(ordner + "/Datenbanken"),
              QStringList({"EF0001_2026.tmp", "Kundendb.dbf", "Stamm.grp"}));
    const QStringList backupdata = platform::splitCrLf(readText(ordner + "/Backupdata.txt"));
    EXPECT_EQ(backupdata.value(0), "BACKUPFOLDER=" + ordner);
    EXPECT_TRUE(backupdata.value(1).startsWith("ORG_APPLICATION=")) << backupdata.value(1).toStdString();
    EXPECT_EQ(backupdata.value(2), "ORG_DBPath=" + dataDir());

    // The second backup copies only what lies directly in the program folder, never Datensicherung.
    const auto e2 = update::updateBackup(programDir(), dataDir(), erster.addSecs(60));
    ASSERT_TRUE(e2.ok());
    EXPECT_EQ(dateien(programDir() + "Datensicherung"),
              QStringList({"Backup_11.12.2008_19_33_50", "Backup_11.12.2008_19_34_50"}));
    EXPECT_EQ(dateien(e2.sicherungsordner + "/Programmverzeichnis"),
              QStringList({"UpdateCheck.txt", "config.txt"}));
}

TEST_F(UpdateBackupTest, TheFoldersNewNameIsOnDiskBeforeBackupdataNamesIt) {
    writeText(dataDir() + "Kundendb.dbf", "x");
    // Created beforehand, so that the recorder is set up on an existing folder.
    QDir().mkpath(programDir() + "Datensicherung");
    testsupport::DatentraegerAufzeichnung d(programDir() + "Datensicherung");
    ASSERT_TRUE(
        update::updateBackup(programDir(), dataDir(), QDateTime(QDate(2008, 12, 11), QTime(19, 33, 50)))
            .ok());
    // "Ordner ." is the parent folder, written to disk with the new name in it. Only then is
    // Backupdata.txt written, and last the folder that holds it. In another order a power cut
    // could leave a Backupdata.txt whose first line names a folder that is not there.
    EXPECT_EQ(d.schritte().mid(d.schritte().size() - 3),
              QStringList({"Ordner .", "festgeschrieben Backup_11.12.2008_19_33_50/Backupdata.txt",
                           "Ordner Backup_11.12.2008_19_33_50"}));
}

// The backup of 09:00 is there to show that clearing up after the cancelled one of 10:00 touches
// only its own folder.
TEST_F(UpdateBackupTest, ACancelledRunLeavesNoFolderBesideTheEarlierBackups) {
    writeText(dataDir() + "Kundendb.dbf", "x");
    ASSERT_TRUE(
        update::updateBackup(programDir(), dataDir(), QDateTime(QDate(2026, 6, 15), QTime(9, 0))).ok());
    admin::Fortschrittsmeldung m;
    int gefragt = 0;
    // Says yes to the first query (1 < 2) and no to the second, so the run is stopped after it has
    // begun and not before.
    m.weiter = [&] { return ++gefragt < 2; };
    const auto e =
        update::updateBackup(programDir(), dataDir(), QDateTime(QDate(2026, 6, 15), QTime(10, 0)), m);
    EXPECT_EQ(e.art, admin::Kopierergebnis::Art::Abgebrochen);
    EXPECT_EQ(e.teilordner, admin::Kopierergebnis::Teilordner::Entfernt);
    EXPECT_EQ(dateien(programDir() + "Datensicherung"), QStringList({"Backup_15.06.2026_09_00_00"}));
}

} // namespace
