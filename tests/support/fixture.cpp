#include "support/fixture.h"

#include "platform/programfolder.h"
#include "platform/textfile.h"
#include "platform/waituntil.h"
#include "platform/widgets/forms.h"
#include "support/stand_ins.h"

#include <QFile>

namespace testsupport {

void BelegwerkTest::SetUp() {
    // Without a temporary folder the paths below would be wrong. A fatal failure here makes
    // GoogleTest skip the test body, while TearDown() still runs.
    ASSERT_TRUE(tmp_.isValid());
    // Both paths end with a slash because file names are appended to them directly, as in
    // programDir_ + "config.txt".
    programDir_ = tmp_.path() + "/Programm/";
    dataDir_ = tmp_.path() + "/Daten/";
    QDir().mkpath(programDir_);
    QDir().mkpath(dataDir_);
    QDir().mkpath(tmp_.path() + "/Rechnungen");
    QDir().mkpath(tmp_.path() + "/Angebote");
    platform::setProgramFolder(programDir_);
    platform::resetProgramEnd();
    installStandIns();
}

// An expected dialog that never appeared is still pending here and fails the test, even if all its
// other checks passed.
void BelegwerkTest::TearDown() {
    forms::destroyAll();
    EXPECT_EQ(dialogs().pending(), 0) << "Nicht alle erwarteten Dialoge sind erschienen";
}

// Replaces the clock by a fixed one, and a later call replaces it again. TearDown() does not put
// the former clock back, so a test that depends on the date sets its own.
void BelegwerkTest::setToday(const QDate& d, const QTime& t) {
    platform::setClock(std::make_unique<platform::FixedClock>(QDateTime(d, t)));
}

// The last line gets its CR LF too: {"a", "b"} becomes "a\r\nb\r\n".
void BelegwerkTest::writeLines(const QString& path, const QStringList& lines) {
    QString text;
    for (const auto& l : lines)
        text += l + "\r\n";
    writeText(path, text);
}

// The assertion leaves only this function; the calling test carries on after a failed write.
void BelegwerkTest::writeText(const QString& path, const QString& text) {
    ASSERT_TRUE(platform::writeTextFile(path, text)) << path.toStdString();
}

QString BelegwerkTest::readText(const QString& path) {
    return platform::readTextFile(path).text;
}

// The bytes as stored, without decoding, for checks of encoding and line ends. A file that cannot
// be opened gives the same empty result as an empty file.
QByteArray BelegwerkTest::readBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// The rates 19 and 7 fit the amounts of the sample documents. RGPath, ABPath and DBPath name
// folders made by SetUp(), each with its closing slash. Keys without a value are written out too,
// so they are present but empty.
void BelegwerkTest::writeDefaultConfig() {
    const QString base = tmp_.path();
    writeLines(programDir_ + "config.txt", {"MWSTSatz=19",
                                            "MWSTSatz2=7",
                                            "RGPath=" + base + "/Rechnungen/",
                                            "ABPath=" + base + "/Angebote/",
                                            "DBPath=" + dataDir_,
                                            "RGZahlungsweise=Zahlbar innerhalb von 14 Tagen ohne Abzug.",
                                            "RGText1=Vielen Dank für Ihren Auftrag.",
                                            "RGText2=",
                                            "LFZahlungsweise=",
                                            "LFText1=",
                                            "LFText2=",
                                            "ABZahlungsweise=",
                                            "ABText1=",
                                            "ABText2=",
                                            "GSZahlungsweise=",
                                            "GSText1=",
                                            "GSText2=",
                                            "FirmenAbsender=Muster GmbH · Hauptstr. 1 · 12345 Musterstadt",
                                            "FirmenAdresse1=Muster GmbH",
                                            "FirmenAdresse2=Hauptstr. 1",
                                            "FirmenAdresse3=12345 Musterstadt",
                                            "FirmenAdresse4=",
                                            "FirmenAdresse5=",
                                            "FirmenAdresse6=",
                                            "Bankdaten1=Musterbank",
                                            "Bankdaten2=IBAN DE00 0000 0000 0000 0000 00",
                                            "Bankdaten3=",
                                            "Steuernummer=123/456/78901",
                                            "UmsatzsteuerIdentNr=DE123456789",
                                            "Sortieren=Falsch",
                                            "Einheitsbelege=Falsch"});
}

} // namespace testsupport
