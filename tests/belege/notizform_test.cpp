// Notes on an offer: the number reservation of "Notizen", the notes file, closing and printing.
#include "app/ui/startform.h"
#include "belege/editor/editor_fixture.h"
#include "belege/ui/notizform.h"
#include "platform/textfile.h"
#include "platform/waituntil.h"
#include "support/recording_printing.h"
#include "support/textklick.h"

#include <QFile>

#include <optional>
#include <vector>

namespace B = Belegwerk_Ctrl;
using platform::MsgResult;
using testsupport::EditorTest;
using testsupport::recordingPrinting;

namespace {

const QString kStempel = "<15.06.2026, 10:00 Uhr>";
const QString kFrage = "Text wurde verändert, wirklich abbrechen ?";

class NotizTest : public EditorTest {
protected:
    QString angebote() { return dataDir() + "Angebotedb.dbf"; }
    QString notiz(const QString& name) { return B::ABPath + name; }

    // A new offer for Musterfirma dated today.
    ABRGForm& angebot() {
        auto& f = oeffnen();
        f.BelegartWaehlen(1);
        f.KDName->setText("Musterfirma");
        return f;
    }
    static Notizform& fenster() { return forms::get<Notizform>(); }
};

} // namespace

TEST_F(NotizTest, NeuesAngebotBekommtNummerUndNotiz) {
    const QStringList alt{"'17','0150/2026','01.06.2026','10001'", "'17','0149/2026','01.05.2026'"};
    writeLines(angebote(), alt);
    auto& f = angebot();
    f.Command9_Click();
    EXPECT_EQ(f.ABRGNR->text(), "0151/2026");
    EXPECT_EQ(readText(angebote()),
              "'short','0151/2026','Temp','15.06.2026','Musterfirma\r\n" + platform::joinCrLf(alt));
    EXPECT_EQ(B::NotizBelegNr, "0151/2026");
    EXPECT_EQ(B::NotizKunde, "Musterfirma");
    ASSERT_TRUE(forms::isVisible<Notizform>());
    auto& n = fenster();
    EXPECT_EQ(n.windowTitle(), "Notiz");
    const QString neu = "Notizen für Angebot 0151/2026\r\nKunden: Musterfirma\r\n\r\n" + kStempel + "\r\n";
    EXPECT_EQ(n.Notiztext->text(), neu);
    EXPECT_EQ(n.Notiztext->textCursor().position(), n.Notiztext->toPlainText().size());
    EXPECT_FALSE(n.textGeaendert());

    QTest::keyClicks(n.Notiztext, "Bitte");
    n.Notiztext->insertAtCaret(" Rückruf, Größe");
    EXPECT_TRUE(n.textGeaendert());
    QTest::mouseClick(n.Command1, Qt::LeftButton);
    EXPECT_FALSE(forms::isLoaded<Notizform>());
    const QString gespeichert = neu + "Bitte Rückruf, Größe";
    EXPECT_EQ(readBytes(notiz("AB0151-2026_Notiz.txt")), platform::encode1252(gespeichert));

    // Again for the same offer: no second reservation, the stored notes with one more stamp.
    const QByteArray tabelle = readBytes(angebote());
    f.Command9_Click();
    EXPECT_EQ(readBytes(angebote()), tabelle);
    EXPECT_EQ(fenster().Notiztext->text(), gespeichert + "\r\n\r\n" + kStempel + "\r\n");
    // Closing without a change asks nothing and writes nothing.
    fenster().Command2_Click();
    EXPECT_FALSE(forms::isLoaded<Notizform>());
    EXPECT_EQ(readBytes(notiz("AB0151-2026_Notiz.txt")), platform::encode1252(gespeichert));
}

// A letter the notes file cannot hold is not written as "?": the file stays, the notice names the
// letter, the window stays open with the text typed.
TEST_F(NotizTest, EinZeichenDasDieDateiNichtKenntWirdNichtGespeichert) {
    writeText(notiz("AB0150-2007_Notiz.txt"), "Größe 3");
    B::NotizBelegNr = "0150-2007";
    fenster().Show();
    const QByteArray vorher = readBytes(notiz("AB0150-2007_Notiz.txt"));
    testsupport::tippen(fenster().Notiztext, QString::fromUtf8("Rohr ⌀ 20"));
    dialogs().expectMsgBox(QString::fromUtf8("Das Feld „Notiz“ enthält das Zeichen „⌀“"));
    QTest::mouseClick(fenster().Command1, Qt::LeftButton);
    EXPECT_EQ(readBytes(notiz("AB0150-2007_Notiz.txt")), vorher);
    ASSERT_TRUE(forms::isLoaded<Notizform>());
    EXPECT_TRUE(fenster().Notiztext->text().endsWith(QString::fromUtf8("Rohr ⌀ 20")));
    EXPECT_TRUE(fenster().textGeaendert());
    dialogs().expectMsgBox(kFrage, MsgResult::Yes);
    QTest::mouseClick(fenster().Command2, Qt::LeftButton); // "Abbrechen" asks before the text goes
    EXPECT_FALSE(forms::isLoaded<Notizform>());
    EXPECT_EQ(readBytes(notiz("AB0150-2007_Notiz.txt")), vorher);
}

TEST_F(NotizTest, JahrAusDemBelegdatum) {
    writeLines(angebote(), {"'17','0042/2026','02.01.2026'"});
    auto& f = angebot();
    f.Datum->setText("31.12.2025");
    f.Command9_Click();
    EXPECT_EQ(f.ABRGNR->text(), "0043/2025");
    EXPECT_TRUE(readText(angebote()).startsWith("'short','0043/2025','Temp',"));
}

// "Notizen" numbers a new offer by the year of its date: a date that is no date, typed and the
// button pressed at once, is refused with the date box's notice; no number is reserved.
TEST_F(NotizTest, KeinDatumKeineNummer) {
    writeLines(angebote(), {"'17','0150/2026','01.06.2026','10001'"});
    const QByteArray vorher = readBytes(angebote());
    auto& f = angebot();
    f.Datum->setFocus();
    f.Datum->selectAll();
    QTest::keyClicks(f.Datum, "GAR00448");
    dialogs().expectMsgBox("ungültiges Belegdatum erkannt!\nBitte Belegdatum korrigieren!");
    f.Command9->click();
    EXPECT_EQ(dialogs().boxes().size(), 1u);
    EXPECT_EQ(readBytes(angebote()), vorher);
    EXPECT_EQ(f.ABRGNR->text(), "\?\?\?\?/2026");
    EXPECT_FALSE(forms::isLoaded<Notizform>());
}

TEST_F(NotizTest, OhneAngebotstabelleWirdDieNummerGetippt) {
    auto& f = angebot();
    dialogs().expectMsgBox("Es wurde keine Angebotedatenbank gefunden!\nBitte geben sie eine aktuelle "
                           "Angebotsnummer für dieses Angebot an!\nBsp. 0150/2007");
    f.Command9_Click();
    EXPECT_EQ(f.ABRGNR->text(), "/2026");
    EXPECT_TRUE(f.ABRGNR->isEnabled());
    EXPECT_TRUE(f.NewDatenbank);
    EXPECT_FALSE(forms::isLoaded<Notizform>());
    EXPECT_TRUE(f.Command9->isHidden()); // fewer than nine characters

    f.ABRGNR->setText("0001/2026");
    EXPECT_FALSE(f.Command9->isHidden());
    f.Command9_Click();
    EXPECT_FALSE(f.NewDatenbank);
    EXPECT_EQ(readBytes(angebote()), QByteArray("'short','0001/2026','Temp','15.06.2026','Musterfirma\r\n"));
    EXPECT_TRUE(forms::isVisible<Notizform>());
    EXPECT_TRUE(fenster().Notiztext->text().startsWith("Notizen für Angebot 0001/2026\r\n"));

    // A table that cannot be read is left alone.
    fenster().Command2_Click();
    QFile::remove(angebote());
    ASSERT_TRUE(QDir().mkpath(angebote()));
    auto& g = angebot();
    g.ABRGNR->setText("\?\?\?\?/2026");
    dialogs().expectMsgBox("Angebotedb.dbf konnte nicht gelesen werden");
    g.Command9_Click();
    EXPECT_EQ(g.ABRGNR->text(), "\?\?\?\?/2026");
    EXPECT_FALSE(forms::isLoaded<Notizform>());
}

TEST_F(NotizTest, AbbrechenNachAenderungFragt) {
    B::NotizBelegNr = "0150/2026";
    B::NotizKunde = "Kunde";
    fenster().Show();
    QTest::keyClicks(fenster().Notiztext, "x");
    dialogs().expectMsgBox(kFrage, MsgResult::No);
    fenster().Command2_Click();
    ASSERT_TRUE(forms::isLoaded<Notizform>());
    EXPECT_TRUE(fenster().Notiztext->text().endsWith(kStempel + "\r\nx"));
    ASSERT_FALSE(dialogs().boxes().empty());
    EXPECT_EQ(dialogs().boxes().back().title, "Wirklich abbrechen");

    dialogs().expectMsgBox(kFrage, MsgResult::Yes);
    fenster().close(); // the window's close box asks the same
    EXPECT_FALSE(forms::isLoaded<Notizform>());
    EXPECT_FALSE(QFile::exists(notiz("AB0150-2026_Notiz.txt")));
}

TEST_F(NotizTest, NummerMitBindestrichUndGebundeneDatei) {
    writeText(notiz("AB0150-2007_Notiz.txt"), "Größe 3\r\nzweite Zeile");
    B::NotizBelegNr = "0150-2007"; // as the preview hands it over
    fenster().Show();
    EXPECT_EQ(fenster().Notiztext->text(), "Größe 3\r\nzweite Zeile\r\n\r\n" + kStempel + "\r\n");
    EXPECT_EQ(fenster().datei(), notiz("AB0150-2007_Notiz.txt"));

    // Saving goes to the file the notes came from, whatever the number says meanwhile.
    B::NotizBelegNr = "0200/2007";
    fenster().Command1_Click();
    EXPECT_EQ(readBytes(notiz("AB0150-2007_Notiz.txt")),
              platform::encode1252("Größe 3\r\nzweite Zeile\r\n\r\n" + kStempel + "\r\n"));
    EXPECT_FALSE(QFile::exists(notiz("AB0200-2007_Notiz.txt")));

    // A new text shows the number as handed over.
    B::NotizBelegNr = "0151-2007";
    B::NotizKunde = "K";
    fenster().Show();
    EXPECT_TRUE(fenster().Notiztext->text().startsWith("Notizen für Angebot 0151-2007\r\nKunden: K\r\n"));
    fenster().Command2_Click();

    // No offer number, no file: the notes cannot be saved.
    B::NotizBelegNr = "\?\?\?\?/2026";
    fenster().Show();
    dialogs().expectMsgBox("keine gültige Angebotsnummer");
    fenster().Command1_Click();
    EXPECT_TRUE(forms::isLoaded<Notizform>());
    EXPECT_TRUE(QDir(B::ABPath).entryList({"*.txt"}, QDir::Files) == QStringList{"AB0150-2007_Notiz.txt"});

    // The number must be the whole text: a final line break or digits of another script give no file.
    EXPECT_FALSE(Notizform::notizDatei("0150/2026").isEmpty());
    for (const char* schlecht : {"0150/2026\n", "0150-2026\n", "\u0660150/2026"})
        EXPECT_TRUE(Notizform::notizDatei(QString::fromUtf8(schlecht)).isEmpty()) << schlecht;
}

TEST_F(NotizTest, NotizenEinesAnderenAngebotsOeffnenFrisch) {
    writeText(notiz("AB0150-2026_Notiz.txt"), "erstes Angebot");
    writeText(notiz("AB0151-2026_Notiz.txt"), "zweites Angebot");
    auto& f = angebot();
    f.ABRGNR->setText("0150/2026");
    f.Command9_Click();
    EXPECT_TRUE(fenster().Notiztext->text().startsWith("erstes Angebot"));
    QTest::keyClicks(fenster().Notiztext, "neu");

    // Changed notes of another offer ask first; No keeps them.
    f.ABRGNR->setText("0151/2026");
    dialogs().expectMsgBox(kFrage, MsgResult::No);
    f.Command9_Click();
    EXPECT_TRUE(fenster().Notiztext->text().startsWith("erstes Angebot"));
    EXPECT_EQ(fenster().datei(), notiz("AB0150-2026_Notiz.txt"));
    EXPECT_EQ(B::NotizBelegNr, "0150/2026") << "the kept notes keep their offer";

    dialogs().expectMsgBox(kFrage, MsgResult::Yes);
    f.Command9_Click();
    EXPECT_TRUE(fenster().Notiztext->text().startsWith("zweites Angebot"));
    EXPECT_EQ(readText(notiz("AB0150-2026_Notiz.txt")), "erstes Angebot");

    // Closing the editor closes the notes as well.
    dialogs().expectMsgBox("Wollen Sie ohne Speichern beenden?", MsgResult::Yes);
    f.Command4_Click();
    EXPECT_FALSE(forms::isLoaded<Notizform>());
}

TEST_F(NotizTest, DruckenAllesOderDieAuswahl) {
    B::NotizBelegNr = "0150/2026";
    B::NotizKunde = "Kunde";
    auto& n = fenster();
    n.Show();

    dialogs().expectPrintDialog({false, 1, {}, {}});
    n.Drucken->trigger();
    EXPECT_EQ(recordingPrinting().jobsCreated(), 0);

    dialogs().expectPrintDialog({true, 1, {}, {}});
    n.Drucken->trigger();
    ASSERT_EQ(recordingPrinting().jobsCreated(), 1);
    EXPECT_EQ(recordingPrinting().lastJob().texts(),
              QStringList({"Notizen für Angebot 0150/2026", "Kunden: Kunde", kStempel}));
    EXPECT_TRUE(recordingPrinting().lastJob().ended);

    // A selected word alone, once for each copy.
    n.Notiztext->setSelStart(n.Notiztext->find("Angebot"));
    n.Notiztext->setSelLength(7);
    dialogs().expectPrintDialog({true, 2, {}, {}});
    n.Drucken->trigger();
    ASSERT_EQ(recordingPrinting().jobsCreated(), 3);
    for (int i = 1; i <= 2; ++i) {
        EXPECT_EQ(recordingPrinting().jobs()[i]->texts(), QStringList{"Angebot"});
        EXPECT_EQ(recordingPrinting().jobs()[i]->choice.copies, 1);
    }
    EXPECT_FALSE(n.textGeaendert());
}

TEST_F(NotizTest, ProgrammendeFragtNachGeaendertenNotizen) {
    // Closing the control centre with changed notes asks; "Nein" keeps the program and the notes.
    forms::get<StartForm>().Show();
    B::NotizBelegNr = "0150/2026";
    B::NotizKunde = "Kunde";
    fenster().Show();
    QTest::keyClicks(fenster().Notiztext, "x");
    dialogs().expectMsgBox(kFrage, MsgResult::No);
    forms::get<StartForm>().close();
    EXPECT_TRUE(forms::isLoaded<StartForm>());
    EXPECT_TRUE(forms::isLoaded<Notizform>());
    EXPECT_FALSE(platform::programEnding());

    dialogs().expectMsgBox(kFrage, MsgResult::Yes);
    forms::get<StartForm>().close();
    EXPECT_FALSE(forms::isLoaded<StartForm>());
    EXPECT_FALSE(forms::isLoaded<Notizform>());
    EXPECT_TRUE(platform::programEnding());
}

// A save the notes file refuses says why once the data folder's lock is let go (a notice under the
// lock fails the test); the file keeps what it holds, the window the text typed.
TEST_F(NotizTest, AbgelehntesSpeichernMeldetNachDerSperre) {
    struct Fall {
        const char* name;
        std::optional<QString> beimOeffnen; // the file as the window read it
        QString inzwischen;                 // the file as another workstation left it
    };
    const std::vector<Fall> faelle{
        {"changed elsewhere", QString("erste Notiz"), "anderswo geändert"},
        {"created elsewhere", std::nullopt, "anderswo angelegt"},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        const QString datei = notiz("AB0150-2026_Notiz.txt");
        QFile::remove(datei);
        if (fall.beimOeffnen)
            writeText(datei, *fall.beimOeffnen);
        B::NotizBelegNr = "0150/2026";
        B::NotizKunde = "Kunde";
        fenster().Show();
        QTest::keyClicks(fenster().Notiztext, "meins");
        writeText(datei, fall.inzwischen);

        dialogs().expectMsgBox("Die Notiz zum Angebot 0150/2026 wurde inzwischen an einem anderen "
                               "Arbeitsplatz geändert oder gelöscht.");
        QTest::mouseClick(fenster().Command1, Qt::LeftButton);
        EXPECT_EQ(readText(datei), fall.inzwischen);
        ASSERT_TRUE(forms::isLoaded<Notizform>());
        EXPECT_TRUE(fenster().Notiztext->text().endsWith("meins"));
        dialogs().expectMsgBox(kFrage, MsgResult::Yes);
        QTest::mouseClick(fenster().Command2, Qt::LeftButton);
    }
}

// A reservation the offers table refuses is shown once the lock is let go; nothing is written and
// the notes stay closed.
TEST_F(NotizTest, AbgelehnteReservierungMeldetNachDerSperre) {
    writeLines(angebote(), {"'17','0150/2026','01.06.2026','10001'"});
    const QByteArray vorher = readBytes(angebote());
    auto& f = angebot();
    f.KDName->setText(QString::fromUtf8("Rohr ⌀ GmbH"));
    const QString nummer = f.ABRGNR->text();
    dialogs().expectMsgBox(QString::fromUtf8("„⌀“"));
    QTest::mouseClick(f.Command9, Qt::LeftButton);
    EXPECT_EQ(readBytes(angebote()), vorher);
    EXPECT_EQ(f.ABRGNR->text(), nummer);
    EXPECT_FALSE(forms::isLoaded<Notizform>());
}
