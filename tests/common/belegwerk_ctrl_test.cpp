#include "app/startform.h"
#include "common/belegwerk_ctrl.h"
#include "common/dialog_lizenz.h"
#include "platform/forms.h"
#include "support/fixture.h"

namespace B = Belegwerk_Ctrl;

namespace {

class ConfigTest : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        B::resetAll();
    }
    void TearDown() override {
        BelegwerkTest::TearDown();
        B::resetAll();
    }
    // A complete config with one line replaced or added.
    void configWith(const QStringList& extra) {
        QStringList lines = {"MWSTSatz=19", "MWSTSatz2=7", "RGPath=/r/", "ABPath=/a/", "DBPath=" + dataDir()};
        lines += extra;
        writeLines(programDir() + "config.txt", lines);
    }
};

TEST(MwstBruch, ConvertsPercentFiguresToFractions) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"19", "0,19"},   {"16", "0,16"},    {"7", "0,07"},    {"7,5", "0,075"}, {"19,5", "0,195"},
                 {"0,19", "0,19"}, {"10,5", "0,105"}, {"0,07", "0,07"}, {"abc", ""},      {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(B::MwstBruch(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(ConfigTest, ReadsRatesFoldersAndFlags) {
    configWith({"MWSTSatz=  0,19", "MWSTSatz2=10,5", "RGPath=/daten/Rechnungen", "ABPath=/daten/Angebote/",
                "RGText1=Zahlung = sofort", "Sortieren=True", "Einheitsbelege=wahr", "Unbekannt=x",
                "mwstsatz=99"});
    B::ConfigLesen();
    EXPECT_EQ(B::MWSTSatz, "0,19");
    EXPECT_EQ(B::MWSTSatz2, "0,105");
    EXPECT_EQ(B::RGPath, "/daten/Rechnungen/");
    EXPECT_EQ(B::ABPath, "/daten/Angebote/");
    EXPECT_EQ(B::RGText1, "Zahlung   sofort");
    EXPECT_TRUE(B::Sortieren);
    EXPECT_TRUE(B::Einheitsbelege);
    EXPECT_TRUE(forms::isVisible<StartForm>());
    EXPECT_FALSE(forms::isLoaded<Dialog_Lizenz>());
}

TEST_F(ConfigTest, YesNoValues) {
    const struct {
        const char* value;
        bool yes;
    } cases[] = {{"wahr", true},    {"True", true}, {"TRUE", true},
                 {"Falsch", false}, {"", false},    {"ja", false}};
    for (const auto& c : cases) {
        B::Einheitsbelege = !c.yes;
        configWith({QStringLiteral("Einheitsbelege=") + c.value});
        B::ConfigLesen();
        EXPECT_EQ(B::Einheitsbelege, c.yes) << c.value;
    }
}

TEST_F(ConfigTest, EmptyFolderValueIsNotMissing) {
    configWith({"RGPath="});
    B::ConfigLesen();
    EXPECT_EQ(B::RGPath, "/");
    EXPECT_TRUE(forms::isVisible<StartForm>());
}

TEST_F(ConfigTest, LastLineOfAKeyWinsAndMissingKeysKeepTheirValue) {
    B::GSText2 = "bisher";
    configWith({"RGText2=erste", "RGText2=zweite"});
    B::ConfigLesen();
    EXPECT_EQ(B::RGText2, "zweite");
    EXPECT_EQ(B::GSText2, "bisher");
}

TEST_F(ConfigTest, MissingFolderShowsTermsDialogAndHidesControlCentre) {
    writeLines(programDir() + "config.txt", {"MWSTSatz=19", "MWSTSatz2=7", "RGPath=/r/", "ABPath=/a/"});
    B::ConfigLesen();
    EXPECT_TRUE(forms::isLoaded<StartForm>());
    EXPECT_FALSE(forms::isVisible<StartForm>());
    EXPECT_TRUE(forms::isVisible<Dialog_Lizenz>());
}

TEST_F(ConfigTest, MissingOrUnreadableConfigCountsAsFirstStart) {
    B::ConfigLesen();
    EXPECT_TRUE(forms::isVisible<Dialog_Lizenz>());
    forms::destroyAll(); // the unloaded terms dialog declines: start afresh
    B::resetAll();
    QDir().mkpath(programDir() + "config.txt"); // exists, cannot be read as a file
    B::ConfigLesen();
    EXPECT_TRUE(forms::isVisible<Dialog_Lizenz>());
    EXPECT_TRUE(B::DBPath.isEmpty());
}

TEST_F(ConfigTest, NonNumericRateCountsAsMissing) {
    configWith({"MWSTSatz=neunzehn"});
    B::ConfigLesen();
    EXPECT_TRUE(B::MWSTSatz.isEmpty());
    EXPECT_TRUE(forms::isVisible<Dialog_Lizenz>());
}

TEST_F(ConfigTest, UpdateCheckMark) {
    configWith({});
    const struct {
        const char* line;
        bool checked;
    } cases[] = {{"Check=true", true}, {"Check=Wahr", false}, {"Check=TRUE", true}, {"Check=False", false}};
    for (const auto& c : cases) {
        writeLines(programDir() + "UpdateCheck.txt", {"LastCheck=01.06.2026", c.line});
        B::ConfigLesen();
        ASSERT_TRUE(forms::get<StartForm>().Autoupdate);
        EXPECT_EQ(forms::get<StartForm>().Autoupdate->isChecked(), c.checked) << c.line;
    }
    // Without a Check line the mark stays as it is.
    forms::get<StartForm>().Autoupdate->setChecked(true);
    writeLines(programDir() + "UpdateCheck.txt", {"LastCheck=01.06.2026"});
    B::ConfigLesen();
    EXPECT_TRUE(forms::get<StartForm>().Autoupdate->isChecked());
}

TEST_F(ConfigTest, WriterWritesExactly31LinesInKeyOrder) {
    QStringList texts;
    for (int i = 0; i < 29; ++i)
        texts << QStringLiteral("w%1").arg(i);
    texts[0] = "19";
    texts[17] = "Müller & Söhne · Straße 1";
    ASSERT_TRUE(B::ConfigSchreiben(texts, true, false));
    const QByteArray bytes = readBytes(programDir() + "config.txt");
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 32); // 31 lines ended by CR LF, then nothing
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_EQ(lines[0], "MWSTSatz=19\r");
    EXPECT_EQ(lines[1], "MWSTSatz2=w1\r");
    EXPECT_EQ(lines[17], "FirmenAbsender=M\xfcller & S\xf6hne \xb7 Stra\xdf"
                         "e 1\r");
    EXPECT_EQ(lines[28], "UmsatzsteuerIdentNr=w28\r");
    EXPECT_EQ(lines[29], "Sortieren=Wahr\r");
    EXPECT_EQ(lines[30], "Einheitsbelege=Falsch\r");
}

TEST_F(ConfigTest, WrittenConfigReadsBack) {
    QStringList texts(29);
    texts[0] = "19";
    texts[1] = "7,5";
    texts[2] = "/rg/";
    texts[3] = "/ab";
    texts[4] = dataDir();
    texts[6] = "Zahlbar sofort.";
    ASSERT_TRUE(B::ConfigSchreiben(texts, false, true));
    B::ConfigLesen();
    EXPECT_EQ(B::MWSTSatz, "0,19");
    EXPECT_EQ(B::MWSTSatz2, "0,075");
    EXPECT_EQ(B::ABPath, "/ab/");
    EXPECT_EQ(B::RGText1, "Zahlbar sofort.");
    EXPECT_FALSE(B::Sortieren);
    EXPECT_TRUE(B::Einheitsbelege);
}

} // namespace
