// The customer editor: hint texts, changed flag, the save and its variants, leaving the window.
#include "kunden/ui/kdanlegen.h"

#include "common/belegwerk_ctrl.h"
#include "common/schreibsperre.h"
#include "common/toolbase.h"
#include "kunden/kundendb.h"
#include "kunden/ui/kdsuchen.h"
#include "platform/widgets/warteanzeige.h"
#include "support/beispieldaten.h"
#include "support/fixture.h"
#include "support/fremdesperre.h"
#include "support/listenpruefung.h"
#include "support/mehrplatz.h"
#include "support/textklick.h"

#include <QDeadlineTimer>
#include <QLabel>
#include <QThread>
#include <QTimer>
#include <QtTest/QTest>
#include <atomic>
#include <functional>
#include <thread>

using platform::MsgResult;

namespace {

std::string s(const QString& text) {
    return text.toStdString();
}

class KDanlegenTest : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        Belegwerk_Ctrl::resetAll();
        Belegwerk_Ctrl::DBPath = dataDir();
    }
    void TearDown() override {
        BelegwerkTest::TearDown();
        Belegwerk_Ctrl::resetAll();
    }
    QString tabelle() { return readText(dataDir() + tabellen::Kunden); }
    KDanlegen& neuerKunde() {
        EXPECT_TRUE(KDanlegen::NeuenKundenAnlegen());
        return forms::get<KDanlegen>();
    }
    // The record the editor writes for a new customer with only its name typed.
    static QString nurName(const QString& nr, const QString& name) {
        QStringList f(31);
        f[0] = nr;
        f[1] = name;
        f[2] = "Straße und Hausnummer";
        f[3] = "PLZ";
        f[4] = "Wohnort";
        f[29] = "Anrede";
        f[30] = "15.06.2026";
        return "'" + f.join("','");
    }
};

} // namespace

TEST_F(KDanlegenTest, OpensForANewCustomerWithSelectedHints) {
    auto& ed = neuerKunde();
    EXPECT_TRUE(ed.isVisible());
    EXPECT_EQ(ed.windowTitle(), "Kunde anlegen / bearbeiten");
    EXPECT_EQ(ed.KDNr->text(), "KDNr");
    EXPECT_TRUE(ed.KDNr->isReadOnly());
    EXPECT_EQ(ed.KDNr->focusPolicy(), Qt::NoFocus);
    const QLineEdit* hints[] = {ed.Anrede, ed.KDName, ed.Straße, ed.PLZ, ed.Wohnort};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(hints[i]->text(), KDanlegen::hinweisTexte()[i]);
        EXPECT_EQ(hints[i]->selectedText(), hints[i]->text());
    }
    EXPECT_TRUE(ed.Tel->text().isEmpty());
    EXPECT_FALSE(ed.bearbeitet);
    EXPECT_EQ(ed.gespeicherteNummer(), "");
    EXPECT_EQ(ed.statusText(), "Status");

    // Nothing typed: nothing saved.
    ed.Command1->click();
    EXPECT_EQ(ed.statusText(), "Keine Änderung feststellbar. Nichts gespeichert!");
    EXPECT_FALSE(QFile::exists(dataDir() + tabellen::Kunden));

    // A second opening is refused and leaves the editor alone.
    QTest::keyClicks(ed.Tel, "1");
    dialogs().expectMsgBox("Das Fenster um Kunden neu anzulegen ist bereits geöffnet!\n"
                           "Bitte Fenster schließen und erneut versuchen.");
    EXPECT_FALSE(KDanlegen::NeuenKundenAnlegen());
    EXPECT_EQ(ed.Tel->text(), "1");
    EXPECT_TRUE(ed.bearbeitet);
}

TEST_F(KDanlegenTest, FirstSaveAddsLaterSavesReplace) {
    auto& ed = neuerKunde();
    QTest::keyClicks(ed.KDName, "Huber AG"); // replaces the selected hint
    ASSERT_TRUE(ed.bearbeitet);
    ed.Command1->click();
    EXPECT_EQ(s(tabelle()), s(nurName("00100", "Huber AG") + "\r\n"));
    EXPECT_EQ(ed.KDNr->text(), "00100");
    EXPECT_EQ(ed.statusText(), "Huber AG / KdNr. 00100 gespeichert!");
    EXPECT_FALSE(ed.bearbeitet);
    EXPECT_EQ(ed.gespeicherteNummer(), "00100");

    // A later date does not change the stored entry date.
    setToday(QDate(2026, 7, 1));
    ed.Wohnort->setText("Passau"); // a change made by the program counts too
    ed.Freitext->setPlainText("eins\nzwei");
    ed.Command1->click();
    QString expected = nurName("00100", "Huber AG");
    expected.replace("','Wohnort','", "','Passau','")
        .replace("','','Anrede','", "','eins*__*zwei','Anrede','");
    EXPECT_EQ(s(tabelle()), s(expected + "\r\n\r\n"));
    EXPECT_EQ(ed.statusText(), "Änderungen des Kunden Huber AG / KdNr. 00100 gespeichert!");

    // Typing and deleting again is a change as well.
    QTest::keyClicks(ed.Mobil, "x");
    QTest::keyClick(ed.Mobil, Qt::Key_Backspace);
    EXPECT_TRUE(ed.bearbeitet);
}

TEST_F(KDanlegenTest, RefusedSavesKeepTheInputAndTheFlag) {
    beispiel::tabelleSchreiben(dataDir(), {beispiel::huberAG()});
    const QString alt = tabelle();
    auto& ed = neuerKunde();
    QTest::keyClicks(ed.Wohnort, "Ort','mit Trenner");
    dialogs().expectMsgBox("„Wohnort“");
    ed.Command1->click();
    EXPECT_EQ(s(tabelle()), s(alt));
    EXPECT_TRUE(ed.bearbeitet);
    EXPECT_EQ(ed.KDNr->text(), "KDNr");
    EXPECT_EQ(ed.statusText(), "Nichts gespeichert!");

    // "Speichern + weitern" after a refusal keeps the boxes for correction.
    dialogs().expectMsgBox("„Wohnort“");
    ed.Command3->click();
    EXPECT_EQ(ed.Wohnort->text(), "Ort','mit Trenner");

    // The stored customer the editor holds is gone: the replacement writes nothing and says so.
    forms::unload<KDanlegen>();
    auto& suche = forms::get<KDsuchen>();
    suche.OhneUebernahmeZeigen();
    suche.Command1->click();
    suche.Suchergebnis->setCurrentItem(suche.Suchergebnis->topLevelItem(0));
    suche.Suchergebnis_Click();
    suche.Command4->click(); // "bearbeiten"
    ASSERT_EQ(ed.gespeicherteNummer(), "00100");
    beispiel::tabelleSchreiben(dataDir(), {beispiel::ziegler()});
    const QString ohneHuber = tabelle();
    ed.Wohnort->setText("Ort");
    dialogs().expectMsgBox("KundenNr. 00100");
    ed.Command1->click();
    EXPECT_EQ(s(tabelle()), s(ohneHuber));
    EXPECT_TRUE(ed.bearbeitet);
    EXPECT_EQ(ed.statusText(), "Nichts gespeichert!");
}

// The tables are Windows-1252: a letter they cannot hold is never stored as "?". Every save
// (a new customer, a stored one, "Speichern + weiter") stores nothing and names the box and the
// letter; what was typed stays for correction.
TEST_F(KDanlegenTest, ALetterTheTablesCannotHoldIsRefusedNamingBoxAndLetter) {
    beispiel::tabelleSchreiben(dataDir(), {beispiel::huberAG()});
    const struct {
        std::function<QLineEdit*(KDanlegen&)> box;
        const char* text;
        const char* meldung;
    } faelle[] = {
        {[](KDanlegen& e) { return e.KDName.data(); }, "Şahin GmbH",
         "Das Feld „Name“ enthält das Zeichen „Ş“"},
        {[](KDanlegen& e) { return e.Straße.data(); }, "ul. Łąkowa 3",
         "Das Feld „Straße“ enthält das Zeichen „Ł“"},
        {[](KDanlegen& e) { return e.Wohnort.data(); }, "Plzeň",
         "Das Feld „Wohnort“ enthält das Zeichen „ň“"},
        {[](KDanlegen& e) { return e.Ansprechpartner1.data(); }, "Mehmet Doğan",
         "Das Feld „Ansprechpartner 1“ enthält das Zeichen „ğ“"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.text);
        const QString vorher = tabelle();
        auto& ed = neuerKunde();
        QLineEdit* box = f.box(ed);
        box->selectAll();
        testsupport::tippen(box, QString::fromUtf8(f.text));
        ASSERT_TRUE(ed.bearbeitet);
        dialogs().expectMsgBox(QString::fromUtf8(f.meldung));
        ed.Command1->click(); // "Speichern"
        dialogs().expectMsgBox(QString::fromUtf8(f.meldung));
        ed.Command3->click(); // "Speichern + weiter"
        EXPECT_EQ(s(tabelle()), s(vorher));
        EXPECT_EQ(s(box->text()), f.text);
        EXPECT_TRUE(ed.bearbeitet);
        EXPECT_EQ(ed.statusText(), "Nichts gespeichert!");
        EXPECT_EQ(ed.KDNr->text(), "KDNr");

        // Corrected, the customer is stored; the letter typed again into the stored one is refused.
        box->selectAll();
        QTest::keyClicks(box, "ersetzt");
        ed.Command1->click();
        ASSERT_EQ(ed.statusText().endsWith(" gespeichert!"), true) << s(ed.statusText());
        const QString gespeichert = tabelle();
        box->selectAll();
        testsupport::tippen(box, QString::fromUtf8(f.text));
        dialogs().expectMsgBox(QString::fromUtf8(f.meldung));
        ed.Command1->click();
        EXPECT_EQ(s(tabelle()), s(gespeichert));
        EXPECT_EQ(s(box->text()), f.text);
        EXPECT_EQ(dialogs().pending(), 0);
        forms::unload<KDanlegen>();
    }
}

TEST_F(KDanlegenTest, SaveAndNextResetsForTheNextCustomer) {
    auto& ed = neuerKunde();
    ed.Command3->click();
    EXPECT_EQ(ed.statusText(), "Keine Änderung feststellbar. Nichts gespeichert!");

    QTest::keyClicks(ed.KDName, "Erster");
    QTest::keyClicks(ed.Tel, "555");
    ed.Command3->click();
    EXPECT_EQ(ed.KDNr->text(), "KdNr");
    EXPECT_EQ(ed.KDName->text(), "Firmenname / Vorname, Name");
    EXPECT_EQ(ed.KDName->selectedText(), ed.KDName->text());
    EXPECT_TRUE(ed.Tel->text().isEmpty());
    EXPECT_EQ(ed.statusText(), "Status");
    EXPECT_FALSE(ed.bearbeitet);
    EXPECT_EQ(ed.gespeicherteNummer(), "");

    QTest::keyClicks(ed.KDName, "Zweiter");
    ed.Command1->click();
    const QStringList lines = tabelle().split("\r\n");
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("'00100','Erster','"));
    EXPECT_TRUE(lines[1].startsWith("'00101','Zweiter','"));

    ed.Command1->click();
    EXPECT_EQ(ed.statusText(), "Keine Änderung feststellbar. Nichts gespeichert!");
    ed.Command2->click(); // nothing changed: no question
    EXPECT_FALSE(forms::isLoaded<KDanlegen>());
}

TEST_F(KDanlegenTest, QuittingAsksOnlyAfterAChange) {
    struct Case {
        MsgResult answer;
        bool stillOpen;
        bool saved;
    };
    for (const Case c : {Case{MsgResult::Cancel, true, false}, Case{MsgResult::Yes, false, false},
                         Case{MsgResult::No, false, true}}) {
        QFile::remove(dataDir() + tabellen::Kunden);
        auto& ed = neuerKunde();
        QTest::keyClicks(ed.KDName, "Neu");
        dialogs().expectMsgBox("Kunde wurde geändert. Ohne speichern beenden?", c.answer);
        ed.Command2->click();
        ASSERT_EQ(dialogs().boxes().size(), 1u);
        EXPECT_EQ(dialogs().boxes()[0].title, "Ohne speichern beenden");
        EXPECT_EQ(dialogs().boxes()[0].buttons, platform::MsgButtons::YesNoCancel);
        EXPECT_EQ(dialogs().boxes()[0].icon, platform::MsgIcon::None);
        EXPECT_EQ(forms::isLoaded<KDanlegen>(), c.stillOpen);
        EXPECT_EQ(QFile::exists(dataDir() + tabellen::Kunden), c.saved);
        if (c.stillOpen) {
            EXPECT_TRUE(ed.bearbeitet);
            EXPECT_EQ(ed.KDName->text(), "Neu");
        }
        forms::unload<KDanlegen>(); // unloaded by code: nothing asked
        dialogs().clear();
    }
}

TEST_F(KDanlegenTest, SearchClosesTheEditorAndANewOneStartsAfresh) {
    beispiel::tabelleSchreiben(dataDir(), {beispiel::huberAG()});
    auto& suche = forms::get<KDsuchen>();
    suche.OhneUebernahmeZeigen();
    suche.Command1->click();
    suche.Suchergebnis->setCurrentItem(suche.Suchergebnis->topLevelItem(0));
    suche.Suchergebnis_Click();
    suche.Command4->click(); // "bearbeiten": the editor holds 00100
    auto& ed = forms::get<KDanlegen>();
    ASSERT_EQ(ed.gespeicherteNummer(), "00100");
    ed.Command4->click(); // "Suche"
    EXPECT_FALSE(forms::isLoaded<KDanlegen>());
    EXPECT_TRUE(forms::isVisible<KDsuchen>());

    auto& neu = neuerKunde();
    EXPECT_EQ(neu.gespeicherteNummer(), "");
    EXPECT_EQ(neu.KDName->text(), "Firmenname / Vorname, Name");
    QTest::keyClicks(neu.KDName, "B");
    neu.Command1->click();
    EXPECT_TRUE(tabelle().contains("'00101','B','"));
}

TEST_F(KDanlegenTest, TabRunsThroughTheBoxesToTheButtons) {
    auto& ed = neuerKunde();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&ed));
    ed.activateWindow();
    ed.Anrede->setFocus();
    QStringList expected{"KDName",   "Straße", "PLZ",      "Wohnort", "Vorwahl1", "Tel",
                         "Vorwahl2", "Fax",    "Vorwahl3", "Mobil",   "email",    "Homepage"};
    for (int k = 1; k <= 5; ++k)
        expected << QString("Ansprechpartner%1").arg(k) << QString("DW%1").arg(k)
                 << QString("APemail%1").arg(k);
    expected << "Freitext"
             << "Command1"
             << "Command3"
             << "Command4"
             << "Command2";
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited, expected);
    EXPECT_TRUE(ed.Freitext->toPlainText().isEmpty());
}

TEST_F(KDanlegenTest, PostcodeTakesFiveTypedCharacters) {
    auto& ed = neuerKunde();
    QTest::keyClicks(ed.PLZ, "123456");
    EXPECT_EQ(ed.PLZ->text(), "12345");
    ed.PLZ->setText("D-12345"); // put in by the program: kept whole
    EXPECT_EQ(ed.PLZ->text(), "D-12345");
    // ... and it can be shortened, but it cannot grow.
    ed.PLZ->setFocus();
    ed.PLZ->end(false);
    QTest::keyClick(ed.PLZ, Qt::Key_Backspace);
    EXPECT_EQ(ed.PLZ->text(), "D-1234");
    QTest::keyClicks(ed.PLZ, "9");
    EXPECT_EQ(ed.PLZ->text(), "D-1234");
    QTest::keyClick(ed.PLZ, Qt::Key_Home);
    QTest::keyClicks(ed.PLZ, "xx");
    EXPECT_EQ(ed.PLZ->text(), "D-1234");
    QTest::keyClick(ed.PLZ, Qt::Key_Delete);
    QTest::keyClick(ed.PLZ, Qt::Key_Delete);
    EXPECT_EQ(ed.PLZ->text(), "1234");
    QTest::keyClicks(ed.PLZ, "0");
    EXPECT_EQ(ed.PLZ->text(), "01234");
}

// A new customer being typed is not overwritten by the search's "bearbeiten" of a stored one
// unasked; "Abbrechen" keeps it, "Nein" stores it as a new customer before the other one opens.
TEST_F(KDanlegenTest, TheSearchsBearbeitenAsksBeforeItReplacesAChangedCustomer) {
    beispiel::tabelleSchreiben(dataDir(), {beispiel::huberAG()});
    auto& suche = forms::get<KDsuchen>();
    suche.OhneUebernahmeZeigen();
    auto& neu = neuerKunde();
    QTest::keyClicks(neu.KDName, "Neukunde");
    suche.KDName->setText("");
    suche.Command1->click();
    suche.Suchergebnis->setCurrentItem(suche.Suchergebnis->topLevelItem(0));
    suche.Suchergebnis_Click();
    ASSERT_TRUE(suche.KundeGewaehlt);

    dialogs().expectMsgBox("Kunde wurde geändert. Ohne speichern beenden?", platform::MsgResult::Cancel);
    suche.Command4->click();
    EXPECT_EQ(neu.KDName->text(), "Neukunde");
    EXPECT_EQ(neu.gespeicherteNummer(), "");

    dialogs().expectMsgBox("Kunde wurde geändert. Ohne speichern beenden?", platform::MsgResult::No);
    suche.Command4->click();
    EXPECT_TRUE(tabelle().contains("'00101','Neukunde','")) << "added, not over Huber AG";
    EXPECT_TRUE(tabelle().contains("'00100','Huber AG'"));
    EXPECT_EQ(neu.KDNr->text(), "00100");
    EXPECT_EQ(neu.gespeicherteNummer(), "00100");
}

// The editor replaces the customer it holds, whatever the search window does meanwhile: a stored
// customer taken up with "bearbeiten", or a new one after its first save; the search window
// searches again (and is opened again) before the editor saves.
TEST_F(KDanlegenTest, TheEditorReplacesTheCustomerItHoldsWhateverTheSearchDoesMeanwhile) {
    beispiel::tabelleSchreiben(dataDir(), {beispiel::huberAG(), beispiel::maierKG(), beispiel::ziegler()});
    auto& suche = forms::get<KDsuchen>();
    const auto nochmalSuchen = [&suche] {
        suche.OhneUebernahmeZeigen();
        if (suche.Command1->text() == "Neue Suche")
            suche.Command1->click();
        QTest::keyClicks(suche.KDName, "Ziegler");
        suche.Command1->click();
        ASSERT_EQ(suche.Suchergebnis->topLevelItemCount(), 1);
    };
    const std::pair<const char*, std::function<QString()>> faelle[] = {
        {"a stored customer",
         [&] {
             suche.OhneUebernahmeZeigen();
             QTest::keyClicks(suche.KDName, "Maier");
             suche.Command1->click();
             testsupport::klickeZeile(suche.Suchergebnis, 0);
             suche.Command4->click(); // "bearbeiten"
             return QStringLiteral("00101");
         }},
        {"a new customer saved once",
         [&] {
             auto& ed = neuerKunde();
             QTest::keyClicks(ed.KDName, "Wind & Co");
             ed.Command1->click();
             return QStringLiteral("00103");
         }},
    };
    for (const auto& [fall, halten] : faelle) {
        SCOPED_TRACE(fall);
        const QString nr = halten();
        auto& ed = forms::get<KDanlegen>();
        ASSERT_TRUE(ed.isVisible());
        const auto kunden = [this] {
            QStringList z = kunden::kundendb().zeilen(dataDir());
            z.removeAll(QString()); // a replaced record may leave an empty line
            return z;
        };
        const int vorher = int(kunden().size());
        nochmalSuchen();
        suche.close(); // the search closed by its frame, the editor stays
        nochmalSuchen();

        ed.Tel->setText(QStringLiteral("0851-%1").arg(nr));
        ed.Command1->click();
        EXPECT_TRUE(ed.statusText().startsWith("Änderungen des Kunden ")) << s(ed.statusText());
        const QStringList zeilen = kunden();
        EXPECT_EQ(int(zeilen.size()), vorher) << "no customer added";
        for (const QString& z : zeilen) {
            const QString k = GetField(z, 1);
            EXPECT_EQ(GetField(z, 7) == QStringLiteral("0851-%1").arg(nr), k == nr) << k.toStdString();
        }
        forms::unload<KDanlegen>();
        forms::unload<KDsuchen>();
    }
}

// A person clicks into the boxes that show their hints and types: what is typed replaces the hint,
// also in the box that has the focus from the opening. A hint clicked into and left alone is
// stored; a box the person has changed takes a click where it lands.
TEST_F(KDanlegenTest, AClickIntoAHintSelectsItSoThatTypingReplacesIt) {
    auto& ed = neuerKunde();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ed));
    const struct {
        QLineEdit* box;
        QString text;
        bool doppelt;                              // a double click, which would select one word of the hint
    } eingaben[] = {{ed.Anrede, QString(), false}, // left alone
                    {ed.KDName, "Malerbetrieb Schmidt GmbH", false},
                    {ed.Straße, "Lindenstrasse 12a", true},
                    {ed.PLZ, "79098", false},
                    {ed.Tel, "0761 1234", false},
                    {ed.Wohnort, "Freiburg", false}};
    for (const auto& [box, text, doppelt] : eingaben) {
        SCOPED_TRACE(s(box->objectName()));
        const QString vorher = box->text();
        testsupport::klickeInText(box);
        if (doppelt)
            QTest::mouseDClick(box, Qt::LeftButton, {}, QPoint(box->width() / 4, box->height() / 2));
        EXPECT_TRUE(box->hasFocus());
        EXPECT_EQ(box->selectedText(), vorher);
        QTest::keyClicks(box, text);
        EXPECT_EQ(box->text(), text.isEmpty() ? vorher : text);
    }

    // Changed by the person: the click puts the cursor where it lands, nothing is selected.
    QTest::mouseClick(ed.KDName, Qt::LeftButton, {}, QPoint(2, ed.KDName->height() / 2));
    EXPECT_FALSE(ed.KDName->hasSelectedText());
    QTest::keyClicks(ed.KDName, "Die ");
    EXPECT_EQ(ed.KDName->text(), "Die Malerbetrieb Schmidt GmbH");

    ed.Command1->click();
    QStringList f(31);
    f[0] = "00100";
    f[1] = "Die Malerbetrieb Schmidt GmbH";
    f[2] = "Lindenstrasse 12a";
    f[3] = "79098";
    f[4] = "Freiburg";
    f[6] = "0761 1234";
    f[29] = "Anrede";
    f[30] = "15.06.2026";
    EXPECT_EQ(s(tabelle()), s("'" + f.join("','") + "\r\n"));
}

// Another installation changed the customer the editor shows: its save writes nothing over it
// and the typed entries stay. Reopened, the customer is the stored one; the editor's own saves
// then replace it one after another.
TEST_F(KDanlegenTest, ACustomerChangedElsewhereIsNotOverwritten) {
    beispiel::tabelleSchreiben(dataDir(), {beispiel::huberAG(), beispiel::maierKG()});
    auto& suche = forms::get<KDsuchen>();
    const auto bearbeiten = [&suche] {
        suche.OhneUebernahmeZeigen();
        if (suche.Command1->text() == "Neue Suche")
            suche.Command1->click();
        QTest::keyClicks(suche.KDName, "Maier");
        suche.Command1->click();
        testsupport::klickeZeile(suche.Suchergebnis, 0);
        suche.Command4->click(); // "bearbeiten"
    };
    bearbeiten();
    auto& ed = forms::get<KDanlegen>();
    ASSERT_EQ(ed.gespeicherteNummer(), "00101");

    kunden::Kunde anderswo = *kunden::findeKundeIn(dataDir(), "00101");
    anderswo.Tel = "99999";
    ASSERT_TRUE(kunden::kundendb().ersetzen(dataDir(), anderswo).geschrieben);
    const QString vonAnderswo = tabelle();

    ed.Straße->setText("Neue Straße 1");
    dialogs().expectMsgBox("Der Kunde mit der KundenNr. 00101 wurde inzwischen an einem anderen Arbeitsplatz "
                           "geändert oder gelöscht.");
    ed.Command1->click();
    EXPECT_EQ(s(tabelle()), s(vonAnderswo));
    EXPECT_EQ(ed.Straße->text(), "Neue Straße 1");
    EXPECT_TRUE(ed.bearbeitet);
    EXPECT_EQ(ed.statusText(), "Nichts gespeichert!");

    dialogs().expectMsgBox("Kunde wurde geändert. Ohne speichern beenden?", MsgResult::Yes);
    bearbeiten();
    EXPECT_EQ(ed.Tel->text(), "99999");
    ed.Straße->setText("Neue Straße 1");
    ed.Command1->click();
    ed.PLZ->setText("94032");
    ed.Command1->click();
    EXPECT_TRUE(ed.statusText().startsWith("Änderungen des Kunden ")) << s(ed.statusText());
    const auto k = kunden::findeKundeIn(dataDir(), "00101");
    ASSERT_TRUE(k);
    EXPECT_EQ(k->Tel, "99999");
    EXPECT_EQ(k->Straße, "Neue Straße 1");
    EXPECT_EQ(k->PLZ, "94032");
    EXPECT_EQ(dialogs().pending(), 0);
}

// A step of this program on another thread (the backup's copy) holds the lock longer than a save
// waits for another computer (it lets go only once the wait is shown): "Speichern" waits for it,
// shown, and the customer is stored after it, with no notice.
TEST_F(KDanlegenTest, ASaveWhileThisProgramsBackupCopiesWaitsAndIsStored) {
    beispiel::tabelleSchreiben(dataDir(), {beispiel::huberAG()});
    common::Schreibsperre::setzeWartezeitMs(200);
    platform::setzeWarteanzeigeNachMs(100);
    std::atomic<bool> gehalten{false}, loslassen{false}, fertig{false};
    QString tabelleImSchritt;
    std::thread sicherung([&] {
        const common::Schreibsperre s(dataDir(), common::Sperrwarten::Begrenzt, "die Datensicherung");
        gehalten = true;
        // Held until the save's wait is seen; the bound only keeps a save that never waits from
        // hanging (the test then fails on what it saw).
        QDeadlineTimer frist(60000);
        while (!loslassen && !frist.hasExpired())
            QThread::msleep(5);
        tabelleImSchritt = tabelle();
        fertig = true;
    });
    while (!gehalten)
        QThread::msleep(5);
    auto& ed = neuerKunde();
    QTest::keyClicks(ed.KDName, "Wind & Co");
    QString gezeigt;
    QTimer blick;
    QObject::connect(&blick, &QTimer::timeout, [&] {
        if (auto* f = platform::warteanzeigeFenster(); f && f->isVisible()) {
            gezeigt = f->findChild<QLabel*>()->text();
            loslassen = true;
        }
    });
    blick.start(20);
    ed.Command1->click();
    blick.stop();
    const bool nachDemSchritt = fertig;
    loslassen = true;
    sicherung.join();
    common::Schreibsperre::setzeWartezeitMs(0);
    platform::setzeWarteanzeigeNachMs(0);
    EXPECT_TRUE(nachDemSchritt);
    EXPECT_FALSE(tabelleImSchritt.contains("Wind & Co"));
    EXPECT_TRUE(tabelle().contains("Wind & Co")) << s(tabelle());
    EXPECT_TRUE(gezeigt.startsWith("Warte auf die Datensicherung dieses Programms")) << s(gezeigt);
    EXPECT_TRUE(dialogs().boxes().empty()) << s(dialogs().boxTexts().join(" | "));
}

// Another computer holds the data folder's lock longer than a save waits: the notice names it,
// nothing is written, the typed customer stays and the status shows no success.
TEST_F(KDanlegenTest, ASaveWhileAnotherComputerWritesKeepsTheCustomer) {
    beispiel::tabelleSchreiben(dataDir(), {beispiel::huberAG()});
    const QString alt = tabelle();
    ASSERT_TRUE(testsupport::fremdeSperreSchreiben(dataDir(), "buero-pc-2", 0));
    common::Schreibsperre::setzeWartezeitMs(200);
    auto& ed = neuerKunde();
    QTest::keyClicks(ed.KDName, "Wind & Co");
    dialogs().expectMsgBox("Der Datenordner wird gerade vom Computer 'buero-pc-2' beschrieben.");
    ed.Command1->click();
    common::Schreibsperre::setzeWartezeitMs(0);
    EXPECT_EQ(s(tabelle()), s(alt));
    EXPECT_EQ(ed.KDName->text(), "Wind & Co");
    EXPECT_EQ(ed.KDNr->text(), "KDNr");
    EXPECT_TRUE(ed.bearbeitet);
    EXPECT_EQ(ed.statusText(), "Nichts gespeichert!");
}

// Another workstation takes the lock over while this one is stopped right before its new customer
// replaces the table (a share that shows no OS lock) and stores a customer of its own under the
// next number. Going on, this one puts nothing in place: the other's customer stays, no number is
// given twice, and the editor says only what happened: nothing stored, no number given, the input
// kept for the next save.
TEST_F(KDanlegenTest, ASaveWhoseLockIsTakenOverRightBeforeItsReplaceStoresNothingAndSaysSo) {
    beispiel::tabelleSchreiben(dataDir(), {beispiel::huberAG()});
    auto& ed = neuerKunde();
    QTest::keyClicks(ed.KDName, "Probe Zwei A");
    const QString mitDemAnderen = tabelle() + nurName("00101", "Probe Drei B") + "\r\n";
    {
        testsupport::UebernahmeVorDemEinsetzen andere(dataDir(), [&] {
            testsupport::fremdSchreiben(dataDir() + tabellen::Kunden, mitDemAnderen.toLatin1());
        });
        dialogs().expectMsgBox("gehört nicht mehr diesem Programm");
        ed.Command1->click();
        EXPECT_TRUE(andere.geschehen());
    }
    EXPECT_EQ(dialogs().pending(), 0);
    EXPECT_EQ(s(tabelle()), s(mitDemAnderen));
    EXPECT_EQ(ed.KDNr->text(), "KDNr");
    EXPECT_EQ(ed.statusText(), "Nichts gespeichert!");
    EXPECT_EQ(ed.KDName->text(), "Probe Zwei A");
    EXPECT_TRUE(ed.bearbeitet);

    // Saved again once the lock is free, it gets the next number.
    ed.Command1->click();
    EXPECT_EQ(ed.KDNr->text(), "00102");
    EXPECT_EQ(s(tabelle()), s(mitDemAnderen + nurName("00102", "Probe Zwei A") + "\r\n"));
}
