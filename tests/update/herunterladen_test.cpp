// Fetching the version file from a server on 127.0.0.1: the https rule, the time-out, the size
// limit, the download file.
#include "platform/http.h"
#include "platform/textfile.h"
#include "platform/waituntil.h"
#include "support/fixture.h"
#include "testserver.h"
#include "update/herunterladen.h"

#include <QElapsedTimer>
#include <QFile>

namespace {

using updatetest::Testserver;

TEST(UpdateAdresse, HttpIsAskedForAsHttpsExceptOnThisMachine) {
    struct Fall {
        const char *adresse, *erwartet; // "" = refused
    };
    const std::vector<Fall> faelle{
        {"http://update.belegwerk.example/BLW_Version.txt",
         "https://update.belegwerk.example/BLW_Version.txt"},
        {"HTTP://update.belegwerk.example:80/BLW_Version.txt",
         "https://update.belegwerk.example/BLW_Version.txt"},
        {"http://update.belegwerk.example:8080/a", "https://update.belegwerk.example:8080/a"},
        {"https://update.belegwerk.example/BLW_Version.txt",
         "https://update.belegwerk.example/BLW_Version.txt"},
        {"http://127.0.0.1:8080/BLW_Version.txt", "http://127.0.0.1:8080/BLW_Version.txt"},
        {"http://localhost/BLW_Version.txt", "http://localhost/BLW_Version.txt"},
        {"http://[::1]:81/x", "http://[::1]:81/x"},
        {"http://127.0.0.1.example.com/x", "https://127.0.0.1.example.com/x"},
        {"ftp://update.belegwerk.example/BLW_Version.txt", ""},
        {"file:///etc/passwd", ""},
        {"BLW_Version.txt", ""},
    };
    // A refused address comes back as an empty QUrl, whose text equals the "" of the table.
    for (const auto& f : faelle)
        EXPECT_EQ(update::sichereAdresse(QString::fromLatin1(f.adresse)).toString(),
                  QString::fromLatin1(f.erwartet))
            << f.adresse;
}

// The slash at the end of the variable's value must not be doubled when the file name is added.
TEST(UpdateAdresse, ServerFromTheEnvironmentOrTheBuiltInOne) {
    const QByteArray alt = qgetenv(update::kUpdateserverVariable);
    qputenv(update::kUpdateserverVariable, "http://127.0.0.1:4711/");
    EXPECT_EQ(update::versionsdateiAdresse(), "http://127.0.0.1:4711/BLW_Version.txt");
    qunsetenv(update::kUpdateserverVariable);
    EXPECT_EQ(update::versionsdateiAdresse(), "https://update.belegwerk.example/BLW_Version.txt");
    qputenv(update::kUpdateserverVariable, alt);
}

TEST(HttpHolen, AnswerErrorStatusTimeOutAndSizeLimit) {
    // A fetch while the program ends fails at once; an earlier test may have ended it.
    platform::resetProgramEnd();
    Testserver server;
    ASSERT_TRUE(server.laeuft());
    const QUrl url(server.adresse() + "/BLW_Version.txt");

    server.antworte("Version=2.7.0\n");
    // The arguments are the address, the time-out in milliseconds and the largest size in bytes.
    auto a = platform::httpHolen(url, 5000, 1024);
    EXPECT_TRUE(a.ok) << a.fehler.toStdString();
    EXPECT_EQ(a.daten, "Version=2.7.0\n");
    EXPECT_EQ(server.anfragen().value(0), "GET /BLW_Version.txt HTTP/1.1");

    // The body arrives in full here; the status alone makes the fetch fail.
    server.antworte("nicht da", 404);
    EXPECT_FALSE(platform::httpHolen(url, 5000, 1024).ok);

    server.antworte(QByteArray(2000, 'x'));
    EXPECT_FALSE(platform::httpHolen(url, 5000, 1024).ok) << "announced too large";
    // Stays on for the fetches below, so the body of exactly 1024 bytes is also measured while
    // reading.
    server.ohneLaenge(true);
    EXPECT_FALSE(platform::httpHolen(url, 5000, 1024).ok) << "found too large while reading";
    server.antworte(QByteArray(1024, 'x'));
    EXPECT_TRUE(platform::httpHolen(url, 5000, 1024).ok) << "exactly the limit";

    server.schweige();
    QElapsedTimer uhr;
    uhr.start();
    EXPECT_FALSE(platform::httpHolen(url, 300, 1024).ok);
    // Far above the 300 ms asked for, to allow for a slow machine, yet below the 5000 ms of the
    // other fetches.
    EXPECT_LT(uhr.elapsed(), 4000);

    EXPECT_FALSE(platform::httpHolen(QUrl("ftp://127.0.0.1/x"), 300, 1024).ok);
}

// Needs the fixture, unlike the tests above, because TextHerunterladen() works with a file in the
// program folder.
class TextHerunterladenTest : public testsupport::BelegwerkTest {};

TEST_F(TextHerunterladenTest, ReadsThroughDownloadTmpAndDeletesIt) {
    Testserver server;
    ASSERT_TRUE(server.laeuft());
    // The old content must not turn up in the result or outlive the call.
    writeText(programDir() + "download.tmp", "alt");
    server.antworte(platform::encode1252(QStringLiteral("Priorität=hoch\n")));
    EXPECT_EQ(update::TextHerunterladen(server.adresse() + "/BLW_Version.txt"),
              QStringLiteral("Priorität=hoch\n"));
    EXPECT_FALSE(QFile::exists(programDir() + "download.tmp"));

    // A failure is told by the returned text "Error", so callers have to compare for it. The
    // leftover is written again because the first fetch deleted it.
    server.antworte("", 500);
    writeText(programDir() + "download.tmp", "alt");
    EXPECT_EQ(update::TextHerunterladen(server.adresse() + "/BLW_Version.txt"), "Error");
    EXPECT_FALSE(QFile::exists(programDir() + "download.tmp")) << "a leftover is deleted first";
}

} // namespace
