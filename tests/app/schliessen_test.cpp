// Closing what a person typed: the close box, the commands that leave an editing window and the
// program's end ask the window's own question where something typed would be lost, and nothing
// where it shows only its hints.
#include "app_fixture.h"
#include "artikel/ui/artikelanlegen.h"
#include "auftraege/ui/auftragserfassung.h"
#include "auftraege/ui/auftragssuche.h"
#include "belege/editor/ui/abrgform.h"
#include "common/tabellen.h"
#include "kunden/ui/kdanlegen.h"
#include "kunden/ui/kdsuchen.h"
#include "lieferanten/ui/lfanlegen.h"
#include "lieferanten/ui/lfsuchen.h"
#include "offeneposten/ui/zahlungseingang.h"
#include "platform/clock.h"
#include "platform/waituntil.h"
#include "support/beispieldaten.h"

#include "common/gdate.h"
#include "common/toolbase.h"

#include <QFile>
#include <QtTest/QTest>
#include <functional>

using platform::MsgResult;

namespace {

const QString kAuftragFrage = "Auftrag wurde geändert. Ohne speichern beenden?";
const QString kKundeFrage = "Kunde wurde geändert. Ohne speichern beenden?";
const QString kBelegFrage = "Wollen Sie ohne Speichern beenden?";

class Schliessen : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        zentraleGeladen();
    }
    // Typed as a person types: the box's text selected (a hint, the settings' text) and replaced.
    static void tippen(QLineEdit* box, const QString& text) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        ASSERT_EQ(box->text(), text);
    }
    QString tabelle(const QString& name) {
        return QFile::exists(data(name)) ? readText(data(name)) : QString();
    }

    // An editing window opened for a new record, showing only its hints.
    struct Fenster {
        const char* name;
        std::function<forms::FormBase&()> oeffnen;
        std::function<QLineEdit*()> box; // a box the person types into
        QString frage;
        MsgResult behalten; // the answer that keeps the window
        // "Nein" stores: the further questions of the save scripted and the table it writes; none
        // where "Nein" keeps the window.
        std::function<void()> vorSpeichern;
        QString tabelle;
    };
    std::vector<Fenster> fenster() {
        return {
            {"order window",
             []() -> forms::FormBase& {
                 auto& w = forms::get<Auftragserfassung>();
                 w.Show();
                 return w;
             },
             [] { return forms::get<Auftragserfassung>().Sonstiges.data(); }, kAuftragFrage,
             MsgResult::Cancel,
             [this] {
                 forms::get<Auftragserfassung>().Zuletztvon->setText("Eva");
                 dialogs().expectMsgBox("Die Kundenadresse wurde manuell eingetragen!", MsgResult::No);
             },
             tabellen::Auftraege},
            {"customer editor",
             []() -> forms::FormBase& {
                 EXPECT_TRUE(KDanlegen::NeuenKundenAnlegen());
                 return forms::get<KDanlegen>();
             },
             [] { return forms::get<KDanlegen>().KDName.data(); }, kKundeFrage, MsgResult::Cancel, [] {},
             tabellen::Kunden},
            {"supplier editor",
             []() -> forms::FormBase& {
                 EXPECT_TRUE(LFanlegen::NeuenLieferantenAnlegen());
                 return forms::get<LFanlegen>();
             },
             [] { return forms::get<LFanlegen>().LFName.data(); },
             "Lieferant wurde geändert. Ohne speichern beenden?", MsgResult::Cancel, [] {},
             tabellen::Lieferanten},
            {"article editor",
             []() -> forms::FormBase& {
                 EXPECT_TRUE(Artikelanlegen::NeuenArtikelAnlegen());
                 return forms::get<Artikelanlegen>();
             },
             [] { return forms::get<Artikelanlegen>().Bezeichnung.data(); },
             "Artikel wurde geändert. Ohne speichern beenden?", MsgResult::Cancel, nullptr,
             tabellen::Artikel},
            // A new document whose only entry is in "Text1" holds typed work.
            {"document editor",
             []() -> forms::FormBase& {
                 auto& f = forms::get<ABRGForm>();
                 f.Show();
                 return f;
             },
             [] { return forms::get<ABRGForm>().Text1.data(); }, kBelegFrage, MsgResult::No, nullptr,
             QString()},
        };
    }
};

} // namespace

// The close box (closing by the frame, as the title bar's does): a window showing only its hints
// closes without a word; one holding typed work asks, the answer that keeps it keeps it with the
// text, "Ja" drops it, "Nein" stores it (where the question offers that) and closes it.
TEST_F(Schliessen, TheCloseBoxAsksOnlyWhereTypedWorkWouldBeLost) {
    const QString getippt = "Pumpe tropft";
    for (const Fenster& f : fenster()) {
        SCOPED_TRACE(f.name);
        forms::FormBase& w = f.oeffnen();
        ASSERT_TRUE(w.isVisible());
        w.close();
        EXPECT_TRUE(dialogs().boxes().empty());
        EXPECT_FALSE(w.isFormLoaded());

        f.oeffnen();
        tippen(f.box(), getippt);
        dialogs().expectMsgBox(f.frage, f.behalten);
        w.close();
        ASSERT_EQ(dialogs().boxTexts(), QStringList{f.frage});
        ASSERT_TRUE(w.isFormLoaded());
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(f.box()->text(), getippt);

        dialogs().expectMsgBox(f.frage, MsgResult::Yes);
        w.close();
        EXPECT_FALSE(w.isFormLoaded());
        if (!f.tabelle.isEmpty()) {
            EXPECT_FALSE(tabelle(f.tabelle).contains(getippt));
        }

        if (f.vorSpeichern) {
            f.oeffnen();
            tippen(f.box(), getippt);
            dialogs().expectMsgBox(f.frage, MsgResult::No);
            f.vorSpeichern();
            w.close();
            EXPECT_FALSE(w.isFormLoaded());
            EXPECT_TRUE(tabelle(f.tabelle).contains("'" + getippt + "'")) << tabelle(f.tabelle).toStdString();
        }
        EXPECT_EQ(dialogs().pending(), 0);
        dialogs().clear();
    }
}

// The program's end ("Belegwerk beenden", the control centre's close box) closes every window as
// the person closes it: a window holding typed work asks, and keeping it keeps the program running.
TEST_F(Schliessen, TheProgramsEndAsksAboutTypedWorkAndKeepingItKeepsTheProgram) {
    for (const Fenster& f : fenster()) {
        SCOPED_TRACE(f.name);
        platform::resetProgramEnd();
        auto& h = zentraleGeladen();
        h.Show();
        forms::FormBase& w = f.oeffnen();
        tippen(f.box(), "Maier KG");

        dialogs().expectMsgBox(f.frage, f.behalten);
        h.close();
        EXPECT_TRUE(h.isFormLoaded());
        EXPECT_FALSE(platform::programEnding());
        ASSERT_TRUE(w.isVisible());
        EXPECT_EQ(f.box()->text(), "Maier KG");

        dialogs().expectMsgBox("Belegwerk wirklich beenden?", MsgResult::Yes);
        dialogs().expectMsgBox(f.frage, MsgResult::Yes);
        h.Command10->click();
        EXPECT_FALSE(h.isFormLoaded());
        EXPECT_FALSE(w.isFormLoaded());
        EXPECT_TRUE(platform::programEnding());
        EXPECT_EQ(dialogs().pending(), 0);
        dialogs().clear();
        forms::destroyAll();
    }
}

// The order window's commands that leave the order shown: untouched it goes without a word; typed
// into, "Abbrechen" keeps it and nothing opens, "Ja" drops it and the command goes on.
TEST_F(Schliessen, TheOrderWindowsCommandsAskBeforeTheyDropATypedOrder) {
    struct Weg {
        const char* befehl;
        QPointer<QAction> Auftragserfassung::*eintrag;
        std::function<bool()> weiter; // the command went on
    };
    const Weg wege[] = {
        {"Neuer Auftrag", &Auftragserfassung::NeuAuftrag,
         [] { return forms::get<Auftragserfassung>().Sonstiges->text().isEmpty(); }},
        {"Kunden suchen", &Auftragserfassung::kundensuche, [] { return forms::isVisible<KDsuchen>(); }},
        {"Lieferant suchen", &Auftragserfassung::Lieferantensuche,
         [] { return forms::isVisible<LFsuchen>(); }},
        {"Aufträge Suchen", &Auftragserfassung::AuftragSuche,
         [] { return forms::isVisible<Auftragssuche>() && !forms::isLoaded<Auftragserfassung>(); }},
    };
    auto& w = forms::get<Auftragserfassung>();
    for (const Weg& weg : wege) {
        SCOPED_TRACE(weg.befehl);
        w.Show();
        (w.*weg.eintrag)->trigger();
        EXPECT_TRUE(dialogs().boxes().empty());
        EXPECT_TRUE(weg.weiter());
        forms::unload<KDsuchen>();
        forms::unload<LFsuchen>();
        forms::unload<Auftragssuche>();
        forms::unload<Auftragserfassung>();

        w.Show();
        tippen(w.Sonstiges, "Pumpe tropft");
        dialogs().expectMsgBox(kAuftragFrage, MsgResult::Cancel);
        (w.*weg.eintrag)->trigger();
        ASSERT_EQ(dialogs().boxTexts(), QStringList{kAuftragFrage});
        EXPECT_FALSE(weg.weiter());
        ASSERT_TRUE(w.isVisible());
        EXPECT_EQ(w.Sonstiges->text(), "Pumpe tropft");

        dialogs().expectMsgBox(kAuftragFrage, MsgResult::Yes);
        (w.*weg.eintrag)->trigger();
        EXPECT_TRUE(weg.weiter());
        forms::unload<KDsuchen>();
        forms::unload<LFsuchen>();
        forms::unload<Auftragssuche>();
        forms::unload<Auftragserfassung>();
        dialogs().clear();
    }
}

// The customer editor's "Suche" and the customer search's "Abbrechen" close the editor: holding
// changes, it asks first; "Abbrechen" keeps it with its text and the command stops, "Ja" drops it.
TEST_F(Schliessen, CommandsClosingTheCustomerEditorAskAboutItsChanges) {
    struct Weg {
        const char* befehl;
        bool sucheVorher; // the search shown before the command
        std::function<void()> druecken;
        bool sucheDanach; // the search shown once the editor closed
    };
    const Weg wege[] = {
        {"the editor's Suche", false, [] { forms::get<KDanlegen>().Command4->click(); }, true},
        {"the search's Abbrechen", true, [] { forms::get<KDsuchen>().Command2->click(); }, false},
    };
    for (const Weg& weg : wege) {
        SCOPED_TRACE(weg.befehl);
        ASSERT_TRUE(KDanlegen::NeuenKundenAnlegen());
        auto& ed = forms::get<KDanlegen>();
        if (weg.sucheVorher)
            forms::get<KDsuchen>().OhneUebernahmeZeigen();
        tippen(ed.KDName, "Huber AG");

        dialogs().expectMsgBox(kKundeFrage, MsgResult::Cancel);
        weg.druecken();
        ASSERT_EQ(dialogs().boxTexts(), QStringList{kKundeFrage});
        ASSERT_TRUE(ed.isVisible());
        EXPECT_EQ(ed.KDName->text(), "Huber AG");
        EXPECT_EQ(forms::isVisible<KDsuchen>(), weg.sucheVorher);

        dialogs().expectMsgBox(kKundeFrage, MsgResult::Yes);
        weg.druecken();
        EXPECT_FALSE(ed.isFormLoaded());
        EXPECT_EQ(forms::isVisible<KDsuchen>(), weg.sucheDanach);
        EXPECT_FALSE(QFile::exists(data(tabellen::Kunden)));
        forms::unload<KDsuchen>();
        dialogs().clear();
    }
}

// A new document counts as typed into also where only its payment terms, a text or its date were
// typed over; one that only switched its kind shows that kind's texts and is as new.
TEST_F(Schliessen, ANewDocumentsTermsTextsAndDateCountAsTyped) {
    auto& f = forms::get<ABRGForm>();
    const std::pair<const char*, QPointer<QLineEdit> ABRGForm::*> boxen[] = {
        {"Zahlungsweise", &ABRGForm::Zahlungsweise},
        {"Text1", &ABRGForm::Text1},
        {"Text2", &ABRGForm::Text2},
        {"Datum", &ABRGForm::Datum},
    };
    for (const auto& [name, box] : boxen) {
        SCOPED_TRACE(name);
        f.Show();
        tippen(f.*box, "16.06.2026");
        dialogs().expectMsgBox(kBelegFrage, MsgResult::No);
        f.close();
        ASSERT_TRUE(f.isVisible());
        EXPECT_EQ((f.*box)->text(), "16.06.2026");
        forms::unload<ABRGForm>();
    }

    f.Show();
    f.ComboABRG->setCurrentIndex(f.ComboABRG->findText("Angebot"));
    ASSERT_EQ(f.ComboABRG->currentText(), "Angebot");
    f.close();
    EXPECT_FALSE(f.isFormLoaded());
    EXPECT_EQ(dialogs().boxTexts(), QStringList(4, kBelegFrage));
}

// The payment window holds what the person entered for one invoice: payments, the dunning fee and
// the dunning dates the letters entered. The close box and the program's end ask its own question
// where that would be lost: "Abbrechen" keeps the window and every entry, "Ja" leaves the table
// as it was, "Nein" stores the entries with the sum and balance they give. Untouched it goes
// without a word.
TEST_F(Schliessen, ThePaymentWindowAsksBeforeItsPaymentsFeeAndDunningDatesAreLost) {
    const QString frage = "Beleg wurde geändert. Ohne speichern beenden?";
    const QString ende = "Belegwerk wirklich beenden?";
    const QString heute = common::germanDate(platform::clock().today());
    struct Fall {
        const char* name;
        bool eingaben;
        MsgResult antwort;
    };
    const Fall faelle[] = {{"untouched", false, MsgResult::OK},
                           {"Abbrechen", true, MsgResult::Cancel},
                           {"Ja", true, MsgResult::Yes},
                           {"Nein", true, MsgResult::No}};
    for (const bool programmende : {false, true})
        for (const Fall& fall : faelle) {
            SCOPED_TRACE(std::string(programmende ? "program's end, " : "close box, ") + fall.name);
            platform::resetProgramEnd();
            auto& h = zentraleGeladen();
            h.Show();
            beispiel::tabelleSchreiben(dataDir(), {beispiel::offenerBeleg("RG", "0786/2026", "01.03.2026")});
            const QString vorher = tabelle(tabellen::OffeneBelege);
            auto& z = forms::get<Zahlungseingang>();
            z.RechnungZeigen(belege::OBDatensatz::fromLine(vorher.split("\r\n").front()));
            ASSERT_TRUE(z.isVisible());
            QStringList erwartet;
            if (programmende)
                erwartet << ende;
            if (fall.eingaben) {
                tippen(z.Mahngebühr, "5");
                for (int i = 0; i < 3; ++i)
                    z.Command5->click(); // "Mahnung drucken": the three letters and their dates
                ASSERT_EQ(z.MD3->text(), heute);
                tippen(z.G[0], "10000"); // the cursor still in the amount
                erwartet << frage;
            }
            const auto eingaben = [&z] {
                return QStringList{z.G[0]->text(), z.Mahngebühr->text(), z.MD1->text(), z.MD2->text(),
                                   z.MD3->text()};
            };
            const QStringList gezeigt = eingaben();
            if (programmende)
                dialogs().expectMsgBox(ende, MsgResult::Yes);
            if (fall.eingaben)
                dialogs().expectMsgBox(frage, fall.antwort);
            if (programmende) {
                h.Command10->click();
            } else {
                z.close();
            }
            EXPECT_EQ(dialogs().boxTexts(), erwartet);
            const QString danach = tabelle(tabellen::OffeneBelege);
            if (fall.antwort == MsgResult::Cancel) {
                ASSERT_TRUE(z.isVisible());
                EXPECT_EQ(eingaben(), gezeigt);
                EXPECT_EQ(gezeigt.front(), "10000");
                EXPECT_TRUE(h.isFormLoaded());
                EXPECT_FALSE(platform::programEnding());
            } else {
                EXPECT_FALSE(z.isFormLoaded());
                EXPECT_EQ(h.isFormLoaded(), !programmende);
            }
            if (fall.antwort != MsgResult::No) {
                EXPECT_EQ(danach, vorher);
            } else {
                const QString zeile = danach.split("\r\n").front();
                ASSERT_EQ(common::fieldCount(zeile), 62) << zeile.toStdString();
                EXPECT_EQ(GetField(zeile, 24), "10000,00");
                EXPECT_EQ(GetField(zeile, 20), "10000,00");
                EXPECT_EQ(GetField(zeile, 19), "-9876,00"); // 119,00 and the fee 5,00 less 10000,00
                EXPECT_EQ(GetField(zeile, 62), "5,00");
                EXPECT_EQ((QStringList{GetField(zeile, 59), GetField(zeile, 60), GetField(zeile, 61)}),
                          QStringList(3, heute));
            }
            EXPECT_EQ(dialogs().pending(), 0);
            dialogs().clear();
            forms::destroyAll();
        }
}
