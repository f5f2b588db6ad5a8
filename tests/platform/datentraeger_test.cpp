// The program's own durable steps on real files, and the folder a rewrite renames in.
#include "platform/datentraeger.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>

using namespace platform;

namespace {
class DatentraegerTest : public testsupport::BelegwerkTest {};
} // namespace

TEST_F(DatentraegerTest, ForcesFilesAndFoldersThatExistAndNothingElse) {
    writeText(dataDir() + "Kundendb.dbf", "x");
    Datentraeger eigener;
    EXPECT_TRUE(eigener.ordnerSichern(dataDir()));
    // dataDir() ends in a separator, since file names are appended to it directly, so adding ".."
    // names its parent folder.
    EXPECT_TRUE(eigener.ordnerSichern(dataDir() + ".."));
    EXPECT_FALSE(eigener.ordnerSichern(dataDir() + "fehlt"));
    // A file is no folder.
    EXPECT_FALSE(eigener.ordnerSichern(dataDir() + "Kundendb.dbf"));
    EXPECT_TRUE(eigener.dateiSichern(dataDir() + "Kundendb.dbf"));
    EXPECT_FALSE(eigener.dateiSichern(dataDir() + "fehlt.dbf"));
}

TEST_F(DatentraegerTest, ARewriteRenamesInTheFolderOfTheFileTheLinksEndAt) {
    // cleanPath folds the ".." away textually, leaving the parent of the data folder as the common
    // root that A, B and Daten are measured from.
    const QString wurzel = QDir::cleanPath(dataDir() + "..");
    const QString a = wurzel + "/A/", b = wurzel + "/B/";
    QDir().mkpath(a);
    QDir().mkpath(b);
    writeText(b + "Kundendb.dbf", "x");
    // Daten/Kundendb.dbf -> A/Kunden.lnk -> B/Kundendb.dbf; a dangling link names its target.
    ASSERT_TRUE(QFile::link(b + "Kundendb.dbf", a + "Kunden.lnk"));
    // QFile::link takes the target first. This second hop makes the chain tell a full resolution,
    // "B", from one that stops after the first link, "A".
    ASSERT_TRUE(QFile::link(a + "Kunden.lnk", dataDir() + "Kundendb.dbf"));
    ASSERT_TRUE(QFile::link(b + "fehlt.dbf", dataDir() + "fehlt.dbf"));
    const auto relativ = [&](const QString& pfad) {
        return QDir(wurzel).relativeFilePath(ordnerDerDatei(pfad));
    };
    EXPECT_EQ(relativ(dataDir() + "Kundendb.dbf"), "B");
    EXPECT_EQ(relativ(dataDir() + "fehlt.dbf"), "B");
    // Neither file nor link exists under this name, so the folder in the path itself is the
    // answer.
    EXPECT_EQ(relativ(dataDir() + "neu.dbf"), "Daten");
}
