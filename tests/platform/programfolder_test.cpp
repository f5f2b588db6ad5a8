/*
 * Checks how the program folder is chosen from command line, environment and default, how its path
 * is normalised, and how it is filled with the shipped files. The tests without a fixture change
 * process-wide state, an environment variable or the current program folder, and put it back at
 * the end. The fixture tests work in the fixture's folders. The disk recording is read as an
 * ordered list of steps, so the order of files and folders can be checked as well as their number.
 */
#include "platform/programfolder.h"
#include "platform/textfile.h"
#include "support/fixture.h"
#include "support/recording_datentraeger.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

using namespace platform;

namespace {

// Sets or clears an environment variable for one test and restores it afterwards.
class EnvGuard {
public:
    // Whether the variable was set is kept apart from its value, so one that was set but empty
    // comes back empty instead of being removed.
    explicit EnvGuard(const char* name) : name_(name), had_(qEnvironmentVariableIsSet(name)) {
        if (had_)
            old_ = qgetenv(name);
    }
    ~EnvGuard() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }
    void set(const QString& v) { qputenv(name_, v.toUtf8()); }
    void clear() { qunsetenv(name_); }

private:
    // The pointer is kept, not a copy of the text, so the name must outlive the guard; a string
    // literal does.
    const char* name_;
    bool had_;
    QByteArray old_;
};

class ProgramFolderTest : public testsupport::BelegwerkTest {};

} // namespace

TEST(ProgramFolder, ArgumentBeatsEnvironmentBeatsDefault) {
    EnvGuard env("BELEGWERK_PROGRAMMORDNER");
    const QString home = QDir::homePath() + "/.local/share/belegwerk/";

    struct Case {
        const char* what;
        QStringList args;
        QString env;
        QString expected;
    };
    // A relative path is resolved against the working directory. An option that ends the argument
    // list counts as not given, so the environment decides.
    const Case cases[] = {
        {"argument", {"belegwerk", "--programmordner", "/opt/prog"}, "/srv/env", "/opt/prog/"},
        {"argument with slash", {"belegwerk", "--programmordner", "/opt/prog/"}, {}, "/opt/prog/"},
        {"relative argument", {"belegwerk", "--programmordner", "rel"}, {}, QDir::currentPath() + "/rel/"},
        {"environment", {"belegwerk"}, "/srv/env", "/srv/env/"},
        {"option without value", {"belegwerk", "--programmordner"}, "/srv/env", "/srv/env/"},
        {"default", {"belegwerk"}, {}, home},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.env.isEmpty())
            env.clear();
        else
            env.set(c.env);
        EXPECT_EQ(chooseProgramFolder(c.args), c.expected);
    }
}

TEST(ProgramFolder, SetProgramFolderEndsInSlash) {
    const QString old = programFolder();
    setProgramFolder("/tmp/a/../b");
    EXPECT_EQ(programFolder(), QString("/tmp/b/"));
    setProgramFolder(old);
}

TEST_F(ProgramFolderTest, PopulateCopiesShippedFilesIntoANewFolder) {
    const QString dir = dataDir() + "neu/unten";
    ASSERT_TRUE(populateProgramFolder(dir));

    QFile shipped(QStringLiteral(BELEGWERK_TEST_RESOURCES "/programmordner/Hinweise.txt"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_EQ(readBytes(dir + "/Hinweise.txt"), shipped.readAll());
    // The copy is writable for its owner, unlike the read-only resource.
    EXPECT_TRUE(QFileInfo(dir + "/Hinweise.txt").permissions() & QFileDevice::WriteOwner);

    // The manual, built from its source, is a PDF of several pages with the German text.
    const QByteArray handbuch = readBytes(dir + "/Handbuch_Belegwerk.pdf");
    EXPECT_TRUE(handbuch.startsWith("%PDF-")) << handbuch.left(16).toStdString();
    // "/Type /Page" also matches the start of "/Type /Pages", so the page tree nodes are
    // subtracted: three pages under one node count 4 - 1 = 3.
    EXPECT_GE(handbuch.count("/Type /Page") - handbuch.count("/Type /Pages"), 2);
}

TEST_F(ProgramFolderTest, PopulateForcesEachFolderToDiskOnceAfterItsLastFile) {
    const QString dir = dataDir() + "neu";
    testsupport::DatentraegerAufzeichnung d(dataDir());
    ASSERT_TRUE(populateProgramFolder(dir));
    const QStringList ordner = d.schritte().filter(QRegularExpression("^Ordner "));
    ASSERT_FALSE(ordner.isEmpty());
    // The set drops duplicates, so equal sizes mean that no folder was forced to disk twice.
    EXPECT_EQ(ordner.size(), QSet<QString>(ordner.begin(), ordner.end()).size())
        << ordner.join(" | ").toStdString();
    // All files first, then the folders.
    EXPECT_EQ(d.schritte().mid(d.schritte().size() - ordner.size()), ordner);
    // The steps before the folders are file commits and nothing else.
    EXPECT_EQ(d.schritte().size() - ordner.size(),
              d.schritte().filter(QRegularExpression("^festgeschrieben ")).size());
    EXPECT_TRUE(ordner.contains("Ordner neu"));
}

TEST_F(ProgramFolderTest, PopulateNeverOverwritesAnExistingFile) {
    writeText(programDir() + "Hinweise.txt", "eigene Hinweise");
    ASSERT_TRUE(populateProgramFolder(programDir()));
    EXPECT_EQ(readText(programDir() + "Hinweise.txt"), "eigene Hinweise");
}
