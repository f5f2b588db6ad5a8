#include "app/ui/startform.h"
#include "common/belegwerk_ctrl.h"
#include "common/ui/dialog_lizenz.h"
#include "common/ui/einstellungen.h"
#include "platform/widgets/forms.h"
#include "support/fixture.h"
#include "support/textklick.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <optional>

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
    // A reading as the program makes it: the control centre shows what was found.
    static void lesenUndZeigen() { StartForm::KonfigbefundZeigen(B::ConfigLesen()); }
};

TEST(MwstBruch, ConvertsPercentFiguresToFractions) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"19", "0,19"},
                 {"16", "0,16"},
                 {"7", "0,07"},
                 {"7,5", "0,075"},
                 {"19,5", "0,195"},
                 {"0,19", "0,19"},
                 {"10,5", "0,105"},
                 {"0,07", "0,07"},
                 {"abc", ""},
                 {"", ""},
                 // No rate: a dot before other than three digits, a fraction that is no number, a
                 // negative rate, and percent figures the conversion cannot write as a fraction.
                 {"19.5", ""},
                 {"0,abc", ""},
                 {"-5", ""},
                 {"100", ""},
                 {"1.000", ""},
                 {"99", "0,99"},
                 {"0", "0,00"}};
    for (const auto& c : cases)
        EXPECT_EQ(B::MwstBruch(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(ConfigTest, ReadsRatesFoldersAndFlags) {
    configWith({"MWSTSatz=  0,19", "MWSTSatz2=10,5", "RGPath=/daten/Rechnungen", "ABPath=/daten/Angebote/",
                "RGText1=Zahlung = sofort", "Sortieren=True", "Einheitsbelege=wahr", "Unbekannt=x",
                "mwstsatz=99"});
    lesenUndZeigen();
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
    lesenUndZeigen();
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
    lesenUndZeigen();
    EXPECT_TRUE(forms::isLoaded<StartForm>());
    EXPECT_FALSE(forms::isVisible<StartForm>());
    EXPECT_TRUE(forms::isVisible<Dialog_Lizenz>());
}

TEST_F(ConfigTest, MissingOrUnreadableConfigCountsAsFirstStart) {
    lesenUndZeigen();
    EXPECT_TRUE(forms::isVisible<Dialog_Lizenz>());
    forms::destroyAll(); // the unloaded terms dialog declines: start afresh
    B::resetAll();
    QDir().mkpath(programDir() + "config.txt"); // exists, cannot be read as a file
    lesenUndZeigen();
    EXPECT_TRUE(forms::isVisible<Dialog_Lizenz>());
    EXPECT_TRUE(B::DBPath.isEmpty());
}

// A rate edited by hand into no rate is no first start: the control centre stays, the person is
// told which box holds what, and the settings open on that box. The rate read before stays.
TEST_F(ConfigTest, AStoredRateThatIsNoNumberIsToldNotTakenForAFirstStart) {
    configWith({});
    lesenUndZeigen();
    ASSERT_EQ(B::MWSTSatz2, "0,07");
    configWith({"MWSTSatz2=19.5"});
    dialogs().expectMsgBox("„Mehrwertsteuersatz 2“: „19.5“");
    lesenUndZeigen();
    EXPECT_EQ(B::MWSTSatz2, "0,07");
    EXPECT_EQ(B::MWSTSatz, "0,19");
    EXPECT_TRUE(forms::isVisible<StartForm>());
    EXPECT_FALSE(forms::isLoaded<Dialog_Lizenz>());
    auto& e = forms::get<Einstellungen>();
    ASSERT_TRUE(e.isVisible());
    EXPECT_EQ(e.MWSTSatz2->text(), "19.5");
    EXPECT_EQ(e.focusWidget(), e.MWSTSatz2);
    forms::unload<Einstellungen>();

    // At the program's start the rate stays empty, still no first start; a later valid line of
    // the key wins over a bad one.
    B::resetAll();
    writeLines(programDir() + "config.txt",
               {"MWSTSatz=neunzehn", "MWSTSatz2=7", "RGPath=/r/", "ABPath=/a/", "DBPath=" + dataDir()});
    dialogs().expectMsgBox("„Mehrwertsteuersatz“: „neunzehn“");
    const B::Konfigbefund b = B::ConfigLesen();
    EXPECT_TRUE(b.vollstaendig());
    StartForm::KonfigbefundZeigen(b);
    EXPECT_TRUE(B::MWSTSatz.isEmpty());
    EXPECT_TRUE(forms::isVisible<StartForm>());
    EXPECT_FALSE(forms::isLoaded<Dialog_Lizenz>());
    forms::unload<Einstellungen>();
    configWith({"MWSTSatz=neunzehn", "MWSTSatz=16"});
    lesenUndZeigen();
    EXPECT_EQ(B::MWSTSatz, "0,16");
    EXPECT_FALSE(forms::isLoaded<Einstellungen>());
}

// A rate left empty, its key without a value or no key at all, is a rate that is none where the
// folders are set: told as one written wrong, the settings opened on its box, no first start.
// Without a folder it is a first start, which asks for the rates as well.
TEST_F(ConfigTest, AnEmptyRateIsARateThatIsNoneNotAFirstStart) {
    using U = std::pair<QString, QString>;
    const struct {
        const char* name;
        QStringList config;
        QStringList fehlend;
        std::vector<U> ungueltig;
    } cases[] = {
        {"second rate empty",
         {"MWSTSatz=19", "MWSTSatz2=", "RGPath=/r/", "ABPath=/a/", "DBPath=/d/"},
         {},
         {{"MWSTSatz2", ""}}},
        {"second rate without its key",
         {"MWSTSatz=19", "RGPath=/r/", "ABPath=/a/", "DBPath=/d/"},
         {},
         {{"MWSTSatz2", ""}}},
        {"first empty, second no number",
         {"MWSTSatz2=abc", "MWSTSatz=  ", "RGPath=/r/", "ABPath=/a/", "DBPath=/d/"},
         {},
         {{"MWSTSatz", ""}, {"MWSTSatz2", "abc"}}},
        {"a folder missing as well",
         {"MWSTSatz=19", "MWSTSatz2=", "RGPath=/r/", "ABPath=/a/"},
         {"MWSTSatz2", "DBPath"},
         {}},
    };
    for (const auto& c : cases) {
        B::resetAll();
        writeLines(programDir() + "config.txt", c.config);
        const B::Konfigbefund b = B::ConfigLesen();
        EXPECT_EQ(b.fehlend, c.fehlend) << c.name;
        std::vector<U> ungueltig;
        for (const auto& u : b.ungueltig)
            ungueltig.emplace_back(u.key, u.wert);
        EXPECT_EQ(ungueltig, c.ungueltig) << c.name;
        // Nothing is computed with it either.
        EXPECT_FALSE(B::Satzbefund().ungueltig.empty()) << c.name;
    }

    // Shown: the notice naming the empty box, the settings open on it; the control centre stays.
    configWith({"MWSTSatz2="});
    dialogs().expectMsgBox("„Mehrwertsteuersatz 2“: kein Satz eingetragen");
    lesenUndZeigen();
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_TRUE(forms::isVisible<StartForm>());
    EXPECT_FALSE(forms::isLoaded<Dialog_Lizenz>());
    auto& e = forms::get<Einstellungen>();
    ASSERT_TRUE(e.isVisible());
    EXPECT_EQ(e.MWSTSatz2->text(), "");
    EXPECT_EQ(e.focusWidget(), e.MWSTSatz2);
}

TEST_F(ConfigTest, UpdateCheckMark) {
    configWith({});
    const struct {
        const char* line;
        bool checked;
    } cases[] = {{"Check=true", true}, {"Check=Wahr", false}, {"Check=TRUE", true}, {"Check=False", false}};
    for (const auto& c : cases) {
        writeLines(programDir() + "UpdateCheck.txt", {"LastCheck=01.06.2026", c.line});
        lesenUndZeigen();
        ASSERT_TRUE(forms::get<StartForm>().Autoupdate);
        EXPECT_EQ(forms::get<StartForm>().Autoupdate->isChecked(), c.checked) << c.line;
    }
    // Without a Check line the mark stays as it is.
    forms::get<StartForm>().Autoupdate->setChecked(true);
    writeLines(programDir() + "UpdateCheck.txt", {"LastCheck=01.06.2026"});
    lesenUndZeigen();
    EXPECT_TRUE(forms::get<StartForm>().Autoupdate->isChecked());
}

TEST_F(ConfigTest, ReadingTellsWhatItFound) {
    const QStringList voll = {"MWSTSatz=19", "MWSTSatz2=7", "RGPath=/r/", "ABPath=/a/", "DBPath=/d/"};
    const QStringList alleFuenf = {"MWSTSatz", "MWSTSatz2", "RGPath", "ABPath", "DBPath"};
    const struct {
        const char* name;
        std::optional<QStringList> config; // none: no config.txt
        QStringList update;                // lines of UpdateCheck.txt; none: no file
        bool gelesen;
        QStringList fehlend;
        std::optional<bool> updateCheck;
    } cases[] = {
        {"no config", std::nullopt, {"Check=TRUE"}, false, alleFuenf, std::nullopt},
        {"complete, no update file", voll, {}, true, {}, std::nullopt},
        {"complete, check on", voll, {"LastCheck=01.06.2026", "Check=true"}, true, {}, true},
        {"complete, check off", voll, {"Check=Wahr"}, true, {}, false},
        {"last check line wins", voll, {"Check=TRUE", "Check=False"}, true, {}, false},
        {"no check line", voll, {"LastCheck=01.06.2026"}, true, {}, std::nullopt},
        {"folder missing: update not read",
         QStringList(voll.mid(0, 4)),
         {"Check=TRUE"},
         true,
         {"DBPath"},
         std::nullopt},
        {"rate no number, folder empty",
         QStringList{"MWSTSatz=neunzehn", "MWSTSatz2=7", "RGPath=", "ABPath=/a/"},
         {},
         true,
         {"DBPath"},
         std::nullopt},
        {"empty file", QStringList{}, {}, true, alleFuenf, std::nullopt},
    };
    for (const auto& c : cases) {
        B::resetAll();
        QFile::remove(programDir() + "config.txt");
        QFile::remove(programDir() + "UpdateCheck.txt");
        if (c.config)
            writeLines(programDir() + "config.txt", *c.config);
        if (!c.update.isEmpty())
            writeLines(programDir() + "UpdateCheck.txt", c.update);
        const B::Konfigbefund b = B::ConfigLesen();
        EXPECT_EQ(b.dateiGelesen, c.gelesen) << c.name;
        EXPECT_EQ(b.fehlend, c.fehlend) << c.name;
        EXPECT_EQ(b.vollstaendig(), c.fehlend.isEmpty()) << c.name;
        EXPECT_EQ(b.updateCheck, c.updateCheck) << c.name;
        // The reading alone shows no window.
        EXPECT_FALSE(forms::isLoaded<StartForm>()) << c.name;
        EXPECT_FALSE(forms::isLoaded<Dialog_Lizenz>()) << c.name;
    }
    // A config.txt that exists but cannot be read counts as not read.
    B::resetAll();
    QFile::remove(programDir() + "config.txt");
    QDir().mkpath(programDir() + "config.txt");
    const B::Konfigbefund b = B::ConfigLesen();
    EXPECT_FALSE(b.dateiGelesen);
    EXPECT_EQ(b.fehlend, alleFuenf);
}

TEST_F(ConfigTest, WriterWritesExactly31LinesInKeyOrder) {
    QStringList texts;
    for (int i = 0; i < 29; ++i)
        texts << QStringLiteral("w%1").arg(i);
    texts[0] = "19";
    texts[1] = "7,5";
    texts[17] = "Müller & Söhne · Straße 1";
    ASSERT_TRUE(B::ConfigSchreiben(texts, true, false));
    const QByteArray bytes = readBytes(programDir() + "config.txt");
    const QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines.size(), 32); // 31 lines ended by CR LF, then nothing
    EXPECT_TRUE(lines.last().isEmpty());
    EXPECT_EQ(lines[0], "MWSTSatz=19\r");
    EXPECT_EQ(lines[1], "MWSTSatz2=7,5\r");
    EXPECT_EQ(lines[17], "FirmenAbsender=M\xfcller & S\xf6hne \xb7 Stra\xdf"
                         "e 1\r");
    EXPECT_EQ(lines[28], "UmsatzsteuerIdentNr=w28\r");
    EXPECT_EQ(lines[29], "Sortieren=Wahr\r");
    EXPECT_EQ(lines[30], "Einheitsbelege=Falsch\r");

    // The writer itself refuses a rate that is no rate: the file stays as it was.
    for (const char* falsch : {"abc", "19.5", ""}) {
        QStringList schlecht = texts;
        schlecht[1] = QString::fromUtf8(falsch);
        EXPECT_FALSE(B::ConfigSchreiben(schlecht, true, false)) << falsch;
        EXPECT_EQ(readBytes(programDir() + "config.txt"), bytes) << falsch;
    }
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

namespace {

// The settings window's "Speichern" with a rate that is no rate: the box is named, config.txt
// stays byte for byte, every window stays (no first start), and what was typed stays in its box.
TEST_F(ConfigTest, TheSettingsRefuseARateThatIsNoNumberAndWriteNothing) {
    configWith({});
    lesenUndZeigen();
    const QByteArray vorher = readBytes(programDir() + "config.txt");
    auto& e = forms::get<Einstellungen>();
    e.Show();
    const struct {
        const char* satz;
        const char* satz2;
        const char* genannt; // the box and the value the notice names
    } falsch[] = {
        {"abc", "7", "Im Feld „Mehrwertsteuersatz“ steht „abc“"},
        {"19.5", "7", "Im Feld „Mehrwertsteuersatz“ steht „19.5“"},
        {"19", "", "Im Feld „Mehrwertsteuersatz 2“ steht kein Steuersatz"},
        {"19", "100", "Im Feld „Mehrwertsteuersatz 2“ steht „100“"},
    };
    for (const auto& f : falsch) {
        e.MWSTSatz->clear();
        e.MWSTSatz2->clear();
        e.MWSTSatz->setFocus();
        QTest::keyClicks(e.MWSTSatz, QString::fromUtf8(f.satz));
        QTest::keyClicks(e.MWSTSatz2, QString::fromUtf8(f.satz2));
        dialogs().expectMsgBox(QString::fromUtf8(f.genannt));
        e.OKButton->click();
        EXPECT_EQ(readBytes(programDir() + "config.txt"), vorher) << f.satz << f.satz2;
        ASSERT_TRUE(e.isVisible()) << f.satz << f.satz2;
        EXPECT_EQ(e.MWSTSatz->text(), QString::fromUtf8(f.satz));
        EXPECT_EQ(e.MWSTSatz2->text(), QString::fromUtf8(f.satz2));
        EXPECT_TRUE(forms::isVisible<StartForm>());
        EXPECT_FALSE(forms::isLoaded<Dialog_Lizenz>());
        EXPECT_EQ(B::MWSTSatz, "0,19");
    }
    EXPECT_EQ(dialogs().boxes().back().text.count("nicht gespeichert"), 1);

    // Corrected, it is stored as typed and read as its fraction.
    e.MWSTSatz2->clear();
    QTest::keyClicks(e.MWSTSatz2, "7,5");
    e.OKButton->click();
    EXPECT_FALSE(forms::isLoaded<Einstellungen>());
    EXPECT_TRUE(readText(programDir() + "config.txt").contains("MWSTSatz2=7,5\r\n"));
    EXPECT_EQ(B::MWSTSatz2, "0,075");
    EXPECT_TRUE(forms::isVisible<StartForm>());
}

// A letter config.txt (Windows-1252) cannot hold is refused as the tables refuse it, naming the box
// as the window shows it and the letter: nothing is written, the text stays in its box with the
// letter selected. The writer refuses it too.
TEST_F(ConfigTest, TheSettingsRefuseALetterConfigTxtCannotHold) {
    configWith({"FirmenAdresse1=Muster GmbH"});
    lesenUndZeigen();
    const QByteArray vorher = readBytes(programDir() + "config.txt");
    auto& e = forms::get<Einstellungen>();
    e.Show();
    const struct {
        QLineEdit* box;
        const char* text;
        const char* genannt;
    } faelle[] = {
        {e.FA1, "Şahin Malerbetrieb",
         "Das Feld „Firmename, Anschrift und Kontaktdaten, Zeile 1“ enthält das Zeichen „Ş“"},
        {e.FB2, "IBAN DE12 ⌀", "Das Feld „Bankverbindung, Zeile 2“ enthält das Zeichen „⌀“"},
        {e.GSText1, "Łódź", "Das Feld „Text1 (Gutschriften)“ enthält das Zeichen „Ł“"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        const QString alt = f.box->text();
        f.box->setFocus();
        f.box->selectAll();
        testsupport::tippen(f.box, QString::fromUtf8(f.text));
        dialogs().expectMsgBox(QString::fromUtf8(f.genannt));
        e.OKButton->click();
        EXPECT_TRUE(dialogs().boxes().back().text.endsWith("Es wurde nichts gespeichert."));
        EXPECT_EQ(readBytes(programDir() + "config.txt"), vorher);
        ASSERT_TRUE(e.isVisible());
        EXPECT_EQ(f.box->text(), QString::fromUtf8(f.text));
        EXPECT_EQ(e.focusWidget(), f.box);
        EXPECT_EQ(f.box->selectedText(), QString::fromUtf8(f.genannt).right(2).left(1));
        EXPECT_EQ(B::FirmenAdresse1, "Muster GmbH");
        f.box->setText(alt);
    }
    EXPECT_TRUE(dialogs().boxes().front().text.contains("(etwa durch „S“)"));

    QStringList texts(29);
    texts[0] = "19";
    texts[1] = "7";
    texts[18] = "Şahin Malerbetrieb";
    EXPECT_FALSE(B::ConfigSchreiben(texts, false, false));
    EXPECT_EQ(readBytes(programDir() + "config.txt"), vorher);
    forms::unload<Einstellungen>();
}

} // namespace
