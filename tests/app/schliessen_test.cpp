// Closing what a person typed: the close box, the commands that leave an editing window and the
// program's end ask the window's own question where something typed would be lost, and nothing
// where it shows only its hints.
#include "app_fixture.h"
#include "artikel/artikel.h"
#include "artikel/lagerartikel.h"
#include "artikel/ui/artikelanlegen.h"
#include "auftraege/auftrag.h"
#include "auftraege/ui/auftragserfassung.h"
#include "auftraege/ui/auftragssuche.h"
#include "belege/editor/ui/abrgform.h"
#include "belege/suche/ui/abrgsuche.h"
#include "belege/suche/ui/abrgvorschau.h"
#include "belege/ui/notizform.h"
#include "common/belegwerk_ctrl.h"
#include "common/fensterschritte.h"
#include "common/tabellen.h"
#include "common/ui/einstellungen.h"
#include "kunden/ui/kdanlegen.h"
#include "kunden/ui/kdsuchen.h"
#include "lager/ui/lgartikelbearbeiten.h"
#include "lieferanten/ui/lfanlegen.h"
#include "lieferanten/ui/lfsuchen.h"
#include "offeneposten/ui/zahlungseingang.h"
#include "platform/clock.h"
#include "platform/waituntil.h"
#include "platform/widgets/nachvorn.h"
#include "support/beispieldaten.h"
#include "support/seriendruck.h"

#include "common/gdate.h"
#include "common/toolbase.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMenu>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <functional>
#include <memory>

using platform::MsgResult;

namespace {

const QString kAuftragFrage = "Auftrag wurde geändert. Ohne speichern beenden?";
const QString kKundeFrage = "Kunde wurde geändert. Ohne speichern beenden?";
const QString kBelegFrage = "Wollen Sie ohne Speichern beenden?";
const QString kNummerFrage = "Die Kundenadresse wurde manuell eingetragen!";

// In a customer or supplier search: everything searched ("Suchen" with no text), then the row of
// number `nr` (none: the first row) clicked, as a person clicks it.
void zeileZeigen(forms::FormBase& suche, const QString& nr) {
    auto* suchen = suche.findChild<QPushButton*>("Command1");
    auto* liste = suche.findChild<QTreeWidget*>("Suchergebnis");
    ASSERT_TRUE(suchen && liste);
    suchen->click();
    QTreeWidgetItem* zeile = liste->topLevelItem(0);
    for (int i = 0; !nr.isEmpty() && i < liste->topLevelItemCount(); ++i)
        if (liste->topLevelItem(i)->text(0) == nr)
            zeile = liste->topLevelItem(i);
    ASSERT_TRUE(zeile);
    liste->scrollToItem(zeile);
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, liste->visualItemRect(zeile).center());
}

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
    // The article and its stock item the number cases of both editors start from.
    static artikel::Artikel kabel() {
        artikel::Artikel a;
        a.ArtNr = "KAB00001";
        a.Bezeichnung = "Kabel";
        a.CheckLagerartikel = "1";
        a.VK = "10,00";
        a.Brutto = "11,90";
        a.EK1 = "6,00";
        a.MWST2_Check = "0";
        return a;
    }
    static artikel::LagerArtikel kabelImLager() {
        artikel::LagerArtikel l;
        l.LagerNr = "#01001";
        l.ArtNr = "KAB00001";
        l.Bezeichnung = "Kabel";
        l.Lagerbestand = "4";
        l.MindestMenge = "2";
        l.aktEK = "6,00";
        l.VK = "10,00";
        l.MWST2_Check = "0";
        l.Artikelstatus = "Wareneingang am 01.06.2026";
        return l;
    }
    // The stock item editor or the article editor shown with a record: its "Speichern", the
    // question of its close box and its status line.
    struct Stammeditor {
        forms::FormBase* fenster = nullptr;
        QPushButton* speichern = nullptr;
        QString frage;
        std::function<QString()> status;
    };
    static Stammeditor lagerEditor(const artikel::LagerArtikel& l) {
        auto& ed = forms::get<LGArtikelbearbeiten>();
        EXPECT_TRUE(ed.LagerartikelUebernehmen(l, LGArtikelbearbeiten::Fuellung::Bearbeiten));
        return {&ed, ed.Command5, "Lagerartikel wurde geändert. Ohne speichern beenden?",
                [&ed] { return ed.statusText(); }};
    }
    // `a` stored and shown, or none: a new article ("Artikel anlegen").
    static Stammeditor artikelEditor(const std::optional<artikel::Artikel>& a) {
        auto& ed = forms::get<Artikelanlegen>();
        if (a)
            EXPECT_TRUE(ed.ArtikelBearbeiten(*a));
        else
            Artikelanlegen::NeuenArtikelAnlegen();
        return {&ed, ed.Command5, "Artikel wurde geändert. Ohne speichern beenden?",
                [&ed] { return ed.statusText(); }};
    }
    // A case of the program's end begins: the control centre shown, no end under way.
    StartForm& zentraleGezeigt() {
        platform::resetProgramEnd();
        auto& h = zentraleGeladen();
        h.Show();
        return h;
    }
    // A case ends: every box scripted for it was asked, and the next one starts with no window.
    void fallAbschliessen() {
        EXPECT_EQ(dialogs().pending(), 0);
        dialogs().clear();
        forms::destroyAll();
    }
    // Order 0001000 of Maier KG (00101), entered and last edited by Anna, as the only stored order.
    void auftragGespeichert() {
        auftraege::Auftrag a;
        a.Auftragsnummer = "0001000";
        a.KDNr = "00101";
        a.KDName = "Maier KG";
        a.ErfasstVon = a.ZuletztVon = "Anna";
        writeLines(data(tabellen::Auftraege), {auftraege::auftragsSatz(a).zeile});
    }
    template <class W> static forms::FormBase& gezeigt() {
        auto& w = forms::get<W>();
        w.Show();
        return w;
    }
    // The address boxes of the editor or the order window: name, contact, street, postcode, town.
    template <class W> static std::vector<QLineEdit*> adressboxen() {
        auto& w = forms::get<W>();
        return {w.KDName, w.Ansprechpartner, w.Straße, w.PLZ, w.Wohnort};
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
        auto& h = zentraleGezeigt();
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
        fallAbschliessen();
    }
}

// "Belegwerk beenden" while a mail merge makes a letter: the group window says that it runs before
// the editor asks about its typed document, and the program stays with both.
TEST_F(Schliessen, TheProgramsEndDuringAMailMergeSaysSoBeforeAnyWindowAsks) {
    auto& h = zentraleGezeigt();
    auto& f = forms::get<ABRGForm>();
    f.Show();
    tippen(f.Text1.data(), "Maier KG");
    testsupport::waehrendEinesSerienbriefs([&] {
        dialogs().expectMsgBox("Belegwerk wirklich beenden?", MsgResult::Yes);
        dialogs().expectMsgBox(
            "Das Fenster Gruppenaktionseinstellungen kann nicht geschlossen werden, solange "
            "der Seriendruck läuft.");
        h.Command10->click();
        EXPECT_EQ(dialogs().pending(), 0);
        EXPECT_FALSE(dialogs().boxTexts().contains(kBelegFrage));
        EXPECT_TRUE(h.isFormLoaded());
        EXPECT_TRUE(f.isVisible());
        EXPECT_FALSE(platform::programEnding());
    });
    EXPECT_EQ(f.Text1->text(), "Maier KG");
    fallAbschliessen();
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

// The customer editor's "Suche", and the customer search's "Abbrechen" where its "bearbeiten"
// opened the editor, close the editor: holding changes, it asks first; "Abbrechen" keeps it with
// its text and the command stops, "Ja" drops it.
TEST_F(Schliessen, CommandsClosingTheCustomerEditorAskAboutItsChanges) {
    struct Weg {
        const char* befehl;
        std::function<QLineEdit*()> oeffnen; // the box typed into
        std::function<void()> druecken;
        bool sucheDanach; // the search shown once the editor closed
    };
    const Weg wege[] = {
        {"the editor's Suche",
         [] {
             EXPECT_TRUE(KDanlegen::NeuenKundenAnlegen());
             return forms::get<KDanlegen>().KDName.data();
         },
         [] { forms::get<KDanlegen>().Command4->click(); }, true},
        {"the search's Abbrechen",
         [] {
             forms::get<KDsuchen>().OhneUebernahmeZeigen();
             zeileZeigen(forms::get<KDsuchen>(), "00100");
             forms::get<KDsuchen>().Command4->click(); // "bearbeiten"
             return forms::get<KDanlegen>().Tel.data();
         },
         [] { forms::get<KDsuchen>().Command2->click(); }, false},
    };
    beispiel::tabelleSchreiben(dataDir(), tabellen::Kunden, {beispiel::zeile(beispiel::huberAG())});
    const QString gespeichert = tabelle(tabellen::Kunden);
    for (const Weg& weg : wege) {
        SCOPED_TRACE(weg.befehl);
        QLineEdit* box = weg.oeffnen();
        auto& ed = forms::get<KDanlegen>();
        ASSERT_TRUE(ed.isVisible());
        const bool sucheVorher = forms::isVisible<KDsuchen>();
        tippen(box, "0711 4711");

        dialogs().expectMsgBox(kKundeFrage, MsgResult::Cancel);
        weg.druecken();
        ASSERT_EQ(dialogs().boxTexts(), QStringList{kKundeFrage});
        ASSERT_TRUE(ed.isVisible());
        EXPECT_EQ(box->text(), "0711 4711");
        EXPECT_EQ(forms::isVisible<KDsuchen>(), sucheVorher);

        dialogs().expectMsgBox(kKundeFrage, MsgResult::Yes);
        weg.druecken();
        EXPECT_FALSE(ed.isFormLoaded());
        EXPECT_EQ(forms::isVisible<KDsuchen>(), weg.sucheDanach);
        EXPECT_EQ(tabelle(tabellen::Kunden), gespeichert);
        forms::unload<KDsuchen>();
        dialogs().clear();
    }
}

// Closing a search closes only what it opened. "Neukunden anlegen" (or "Lieferant anlegen"), a
// name typed, then "Auftrag neu Kunde" ("Auftrag neu Lieferant") and the search's "Abbrechen": the
// search closes without a question and the editor stays with the name. Saved, closed by its own
// "Beenden" and opened again by the search's "bearbeiten", the editor closes with the search; closed
// and opened once more from the control centre, it is the control centre's again.
TEST_F(Schliessen, ClosingASearchClosesOnlyTheEditorItOpened) {
    struct Partei {
        const char* was;
        forms::FormBase& (*editor)();
        forms::FormBase& (*suche)();
        QLineEdit* (*name)();         // the editor's name box
        QPushButton* (*speichern)();  // the editor's "Speichern"
        QPushButton* (*beenden)();    // the editor's "Beenden"
        QPushButton* (*bearbeiten)(); // the search's "bearbeiten"
        QPushButton* (*abbrechen)();  // the search's "Abbrechen"
        QString frage;
    };
    const Partei parteien[] = {
        {"customer", []() -> forms::FormBase& { return forms::get<KDanlegen>(); },
         []() -> forms::FormBase& { return forms::get<KDsuchen>(); },
         [] { return forms::get<KDanlegen>().KDName.data(); },
         [] { return forms::get<KDanlegen>().Command1.data(); },
         [] { return forms::get<KDanlegen>().Command2.data(); },
         [] { return forms::get<KDsuchen>().Command4.data(); },
         [] { return forms::get<KDsuchen>().Command2.data(); }, kKundeFrage},
        {"supplier", []() -> forms::FormBase& { return forms::get<LFanlegen>(); },
         []() -> forms::FormBase& { return forms::get<LFsuchen>(); },
         [] { return forms::get<LFanlegen>().LFName.data(); },
         [] { return forms::get<LFanlegen>().Command1.data(); },
         [] { return forms::get<LFanlegen>().Command2.data(); },
         [] { return forms::get<LFsuchen>().Command4.data(); },
         [] { return forms::get<LFsuchen>().Command2.data(); },
         "Lieferant wurde geändert. Ohne speichern beenden?"},
    };
    for (const Partei& p : parteien) {
        SCOPED_TRACE(p.was);
        auto& h = zentraleGezeigt();
        const bool kunde = &p == &parteien[0];
        QPushButton* anlegen = kunde ? h.Command4 : h.Command13; // "Neukunden anlegen", "Lieferant anlegen"
        QPushButton* auftrag = kunde ? h.Command6 : h.Command23; // "Auftrag neu Kunde", "... Lieferant"
        forms::FormBase& ed = p.editor();
        forms::FormBase& suche = p.suche();

        anlegen->click();
        ASSERT_TRUE(ed.isVisible());
        tippen(p.name(), "Blumen Linde");
        auftrag->click();
        ASSERT_TRUE(suche.isVisible());
        ASSERT_TRUE(forms::isVisible<Auftragserfassung>());
        p.abbrechen()->click(); // no question: any box fails the test
        EXPECT_FALSE(suche.isFormLoaded());
        ASSERT_TRUE(ed.isVisible());
        EXPECT_EQ(p.name()->text(), "Blumen Linde");
        EXPECT_TRUE(dialogs().boxTexts().isEmpty());

        // Stored and closed; "bearbeiten" in the search opens it on the stored party.
        p.speichern()->click();
        p.beenden()->click();
        ASSERT_FALSE(ed.isFormLoaded());
        auftrag->click();
        ASSERT_TRUE(suche.isVisible());
        zeileZeigen(suche, QString());
        p.bearbeiten()->click();
        ASSERT_TRUE(ed.isVisible());
        tippen(p.name(), "Blumen Linde und Sohn");
        dialogs().expectMsgBox(p.frage, MsgResult::Yes);
        p.abbrechen()->click();
        EXPECT_FALSE(suche.isFormLoaded());
        EXPECT_FALSE(ed.isFormLoaded());

        // Opened by the search, closed by the person, opened again from the control centre.
        auftrag->click();
        zeileZeigen(suche, QString());
        p.bearbeiten()->click();
        p.beenden()->click();
        anlegen->click();
        ASSERT_TRUE(ed.isVisible());
        tippen(p.name(), "Rosen Ost");
        p.abbrechen()->click();
        EXPECT_FALSE(suche.isFormLoaded());
        ASSERT_TRUE(ed.isVisible());
        EXPECT_EQ(p.name()->text(), "Rosen Ost");
        EXPECT_EQ(dialogs().boxTexts(), QStringList{p.frage});

        forms::unload<Auftragserfassung>();
        ed.Unload();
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
            auto& h = zentraleGezeigt();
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
            fallAbschliessen();
        }
}

// What the payment window stores is checked on every road that stores it: the invoice amount, a
// payment or the fee that is no amount (a dot is a thousands mark only before three digits), a
// payment date that is no calendar day. "Speichern" (the mouse takes the focus out of the box just
// typed into), the close box and the program's end answered "Nein" refuse with one notice naming
// the box, which keeps the text and takes the cursor; the table is not written and nothing closes.
TEST_F(Schliessen, ThePaymentWindowStoresNoValueThatIsNoneOnAnyRoad) {
    const QString frage = "Beleg wurde geändert. Ohne speichern beenden?";
    const QString ende = "Belegwerk wirklich beenden?";
    struct Wert {
        const char* box;
        QString text, meldung;
    };
    const Wert werte[] = {
        {"Betrag", "abc", "Der Rechnungsbetrag („abc“) ist kein Betrag."},
        {"G0", "1.5", "Der Betrag der Zahlung 1 („1.5“) ist kein Betrag."},
        {"G2", "12,3,4", "Der Betrag der Zahlung 3 („12,3,4“) ist kein Betrag."},
        {"Mahngebühr", "12.34", "Die Mahngebühr („12.34“) ist kein Betrag."},
        {"D1", "x", "Das Datum der Zahlung 2 („x“) ist kein gültiges Datum."},
        {"D1", "31.02.2026", "Das Datum der Zahlung 2 („31.02.2026“) ist kein gültiges Datum."},
    };
    enum class Weg { Speichern, Schliessfeld, Programmende };
    for (const Weg weg : {Weg::Speichern, Weg::Schliessfeld, Weg::Programmende})
        for (const Wert& w : werte) {
            SCOPED_TRACE(std::to_string(int(weg)) + " " + w.box + " " + w.text.toStdString());
            auto& h = zentraleGezeigt();
            beispiel::tabelleSchreiben(dataDir(), {beispiel::teilbezahlteRechnung()});
            const QString vorher = tabelle(tabellen::OffeneBelege);
            auto& z = forms::get<Zahlungseingang>();
            z.RechnungZeigen(belege::OBDatensatz::fromLine(vorher.split("\r\n").front()));
            ASSERT_TRUE(z.isVisible());
            auto* box = z.findChild<QLineEdit*>(w.box);
            ASSERT_TRUE(box);
            tippen(box, w.text);

            QStringList erwartet;
            switch (weg) {
            case Weg::Speichern:
                dialogs().expectMsgBox(w.meldung);
                QTest::mouseClick(z.Command1, Qt::LeftButton);
                break;
            case Weg::Schliessfeld:
                dialogs().expectMsgBox(frage, MsgResult::No);
                dialogs().expectMsgBox(w.meldung);
                erwartet << frage;
                z.close();
                break;
            case Weg::Programmende:
                dialogs().expectMsgBox(ende, MsgResult::Yes);
                dialogs().expectMsgBox(frage, MsgResult::No);
                dialogs().expectMsgBox(w.meldung);
                erwartet << ende << frage;
                h.Command10->click();
                break;
            }
            QCoreApplication::processEvents(); // a notice of the date box left would come now
            erwartet << w.meldung;
            const QStringList gezeigt = dialogs().boxTexts();
            ASSERT_EQ(gezeigt.size(), erwartet.size()) << gezeigt.join(" | ").toStdString();
            for (qsizetype i = 0; i < gezeigt.size(); ++i)
                EXPECT_TRUE(gezeigt[i].startsWith(erwartet[i])) << gezeigt[i].toStdString();
            EXPECT_EQ(tabelle(tabellen::OffeneBelege), vorher);
            ASSERT_TRUE(z.isVisible());
            EXPECT_EQ(box->text(), w.text);
            EXPECT_TRUE(box->hasFocus());
            EXPECT_EQ(z.statusText(), "Daten nicht gespeichert!");
            EXPECT_TRUE(h.isFormLoaded());
            EXPECT_FALSE(platform::programEnding());
            fallAbschliessen();
        }
}

// The stock item editor and the article editor store no quantity or price that is no number (a
// dot is a thousands mark only before three digits): "Speichern" clicked right after typing (the
// mouse takes the focus out of the box), the close box and the program's end answered "Nein" refuse
// with one notice naming the box; the box keeps the text and takes the cursor, nothing is written
// and nothing closes.
TEST_F(Schliessen, TheStockAndArticleEditorsStoreNoNumberThatIsNoneOnAnyRoad) {
    const QString ende = "Belegwerk wirklich beenden?";
    const artikel::Artikel a = kabel();
    const artikel::LagerArtikel l = kabelImLager();
    struct Wert {
        bool lager; // the stock item editor, else the article editor
        const char* box;
        QString text, meldung;
    };
    const Wert werte[] = {
        {true, "Lagerbestand", "1.5", "Im Feld „Lagerbestand“ steht „1.5“: das ist keine Zahl."},
        {true, "Lagerbestand", "xyz", "Im Feld „Lagerbestand“ steht „xyz“: das ist keine Zahl."},
        {true, "MindestMenge", "zwei", "Im Feld „Mindestmenge“ steht „zwei“"},
        {true, "aktEK", "1.5", "Im Feld „aktueller Einkaufspreis (Netto)“ steht „1.5“"},
        {true, "VK", "abc", "Im Feld „Verkaufspreis € (Netto)“ steht „abc“"},
        {false, "VK", "1.5", "Im Feld „Verkaufspreis € (Netto)“ steht „1.5“"},
        {false, "EK1", "abc", "Im Feld „EK (€) bei Lieferant1“ steht „abc“"},
    };
    enum class Weg { Speichern, Schliessfeld, Programmende };
    for (const Weg weg : {Weg::Speichern, Weg::Schliessfeld, Weg::Programmende})
        for (const Wert& w : werte) {
            SCOPED_TRACE(std::to_string(int(weg)) + " " + w.box + " " + w.text.toStdString());
            auto& h = zentraleGezeigt();
            writeLines(data(tabellen::Artikel), {a.toLine()});
            writeLines(data(tabellen::LagerArtikel), {l.toLine()});
            const QString vorher = tabelle(tabellen::Artikel) + tabelle(tabellen::LagerArtikel);
            const auto [fenster, speichern, frage, status] = w.lager ? lagerEditor(l) : artikelEditor(a);
            ASSERT_TRUE(fenster->isVisible());
            auto* box = fenster->findChild<QLineEdit*>(w.box);
            ASSERT_TRUE(box);
            QApplication::setActiveWindow(fenster); // so that the click takes the focus out of the box
            tippen(box, w.text);
            ASSERT_TRUE(box->hasFocus());

            QStringList erwartet;
            switch (weg) {
            case Weg::Speichern:
                dialogs().expectMsgBox(w.meldung);
                QTest::mouseClick(speichern, Qt::LeftButton);
                break;
            case Weg::Schliessfeld:
                dialogs().expectMsgBox(frage, MsgResult::No);
                dialogs().expectMsgBox(w.meldung);
                erwartet << frage;
                fenster->close();
                break;
            case Weg::Programmende:
                dialogs().expectMsgBox(ende, MsgResult::Yes);
                dialogs().expectMsgBox(frage, MsgResult::No);
                dialogs().expectMsgBox(w.meldung);
                erwartet << ende << frage;
                h.Command10->click();
                break;
            }
            QCoreApplication::processEvents(); // a notice of the quantity box left would come now
            erwartet << w.meldung;
            const QStringList gezeigt = dialogs().boxTexts();
            ASSERT_EQ(gezeigt.size(), erwartet.size()) << gezeigt.join(" | ").toStdString();
            for (qsizetype i = 0; i < gezeigt.size(); ++i)
                EXPECT_TRUE(gezeigt[i].startsWith(erwartet[i])) << gezeigt[i].toStdString();
            EXPECT_TRUE(gezeigt.last().endsWith("nicht gespeichert.") ||
                        gezeigt.last().endsWith("Nichts gespeichert!"))
                << gezeigt.last().toStdString();
            EXPECT_EQ(tabelle(tabellen::Artikel) + tabelle(tabellen::LagerArtikel), vorher);
            ASSERT_TRUE(fenster->isVisible());
            EXPECT_EQ(box->text(), w.text);
            EXPECT_EQ(fenster->focusWidget(), box);
            EXPECT_EQ(status(), "Nichts gespeichert!");
            EXPECT_TRUE(h.isFormLoaded());
            EXPECT_FALSE(platform::programEnding());
            fallAbschliessen();
        }
}

// A number typed as a German person types it, with thousands dots ("1.234,56", "1.000"), is the
// number it says on leaving its box and on every road that saves: no notice on leaving, a price
// rounded and the other price worked out from it, a quantity stored as typed. "Speichern" clicked after
// typing (the mouse takes the focus out of the box), after Tab, or the close box answered "Nein"
// (the focus still in the box); a stored stock item, a stored article and a new one ("Artikel
// anlegen").
TEST_F(Schliessen, TheStockAndArticleEditorsStoreATypedNumberAsItReadsOnEveryRoad) {
    Belegwerk_Ctrl::MWSTSatz = "0,19";
    const artikel::Artikel a = kabel();
    artikel::LagerArtikel l = kabelImLager();
    l.ArtNr = "LAG00001"; // an article change asks nothing about stock items
    l.VK = "452,30";
    l.Brutto = "538,24";
    enum class Satz { Lager, Artikel, NeuerArtikel };
    struct Wert {
        Satz satz;
        const char* box;
        QString text;
        // Stored: Lagerbestand, MindestMenge, aktEK, VK, Brutto of the stock item; VK, Brutto, EK1
        // of the article.
        QStringList gespeichert;
    };
    const Wert werte[] = {
        {Satz::Lager, "VK", "1.234,56", {"4", "2", "6,00", "1234,56", "1469,13"}},
        {Satz::Lager, "Brutto", "1.190", {"4", "2", "6,00", "1000,00", "1190,00"}},
        {Satz::Lager, "VK", "12,5", {"4", "2", "6,00", "12,50", "14,88"}},
        {Satz::Lager, "Lagerbestand", "1.000", {"1.000", "2", "6,00", "452,30", "538,24"}},
        {Satz::Lager, "Lagerbestand", "1.234,56", {"1.234,56", "2", "6,00", "452,30", "538,24"}},
        {Satz::Lager, "MindestMenge", "1.000", {"4", "1.000", "6,00", "452,30", "538,24"}},
        {Satz::Lager, "aktEK", "1.234,5", {"4", "2", "1234,50", "452,30", "538,24"}},
        {Satz::Artikel, "VK", "1.234,56", {"1234,56", "1469,13", "6,00"}},
        {Satz::Artikel, "Brutto", "2.380", {"2000,00", "2380,00", "6,00"}},
        {Satz::Artikel, "EK1", "1.000,5", {"10,00", "11,90", "1000,50"}},
        {Satz::NeuerArtikel, "VK", "1.234,56", {"1234,56", "1469,13", ""}},
        {Satz::NeuerArtikel, "Brutto", "1.190,00", {"1000,00", "1190,00", ""}},
    };
    enum class Weg { Speichern, TabSpeichern, Schliessfeld };
    for (const Weg weg : {Weg::Speichern, Weg::TabSpeichern, Weg::Schliessfeld})
        for (const Wert& w : werte) {
            SCOPED_TRACE(std::to_string(int(weg)) + " " + w.box + " " + w.text.toStdString());
            const bool schliessfeld = weg == Weg::Schliessfeld;
            zentraleGezeigt();
            writeLines(data(tabellen::Artikel), {a.toLine()});
            writeLines(data(tabellen::LagerArtikel), {l.toLine()});
            const auto [fenster, speichern, frage, status] = w.satz == Satz::Lager ? lagerEditor(l)
                                                             : w.satz == Satz::Artikel
                                                                 ? artikelEditor(a)
                                                                 : artikelEditor(std::nullopt);
            ASSERT_TRUE(fenster->isVisible());
            if (w.satz == Satz::NeuerArtikel) {
                auto& ed = forms::get<Artikelanlegen>();
                QApplication::setActiveWindow(&ed);
                tippen(ed.Kat, "KAB");
                tippen(ed.ArtikelNr, "00002");
                tippen(ed.Bezeichnung, "Kabel neu");
            }
            auto* box = fenster->findChild<QLineEdit*>(w.box);
            ASSERT_TRUE(box);
            QApplication::setActiveWindow(fenster); // so that the click takes the focus out of the box
            tippen(box, w.text);
            ASSERT_TRUE(box->hasFocus());

            if (schliessfeld) {
                dialogs().expectMsgBox(frage, MsgResult::No);
                fenster->close();
                EXPECT_FALSE(fenster->isVisible());
            } else {
                if (weg == Weg::TabSpeichern) {
                    QTest::keyClick(box, Qt::Key_Tab);
                    EXPECT_FALSE(box->hasFocus());
                }
                QTest::mouseClick(speichern, Qt::LeftButton);
                EXPECT_TRUE(fenster->isVisible());
                EXPECT_TRUE(status().endsWith("gespeichert!")) << status().toStdString();
            }
            QCoreApplication::processEvents(); // a notice on leaving the box would come now
            EXPECT_EQ(dialogs().boxTexts(), schliessfeld ? QStringList{frage} : QStringList{});

            QStringList gespeichert;
            if (w.satz == Satz::Lager) {
                const QStringList zeilen = tabelle(tabellen::LagerArtikel).split("\r\n", Qt::SkipEmptyParts);
                ASSERT_EQ(zeilen.size(), 1);
                const auto s = artikel::LagerArtikel::fromLine(zeilen[0]);
                gespeichert = {s.Lagerbestand, s.MindestMenge, s.aktEK, s.VK, s.Brutto};
            } else {
                const QString nr = w.satz == Satz::Artikel ? a.ArtNr : QString("KAB00002");
                for (const QString& z : tabelle(tabellen::Artikel).split("\r\n", Qt::SkipEmptyParts))
                    if (const auto s = artikel::Artikel::fromLine(z); s.ArtNr == nr)
                        gespeichert = {s.VK, s.Brutto, s.EK1};
            }
            EXPECT_EQ(gespeichert, w.gespeichert);
            fallAbschliessen();
        }
}

// A payment date box left holding no date gives its notice once per leaving: not again after "OK",
// not for a second such box the notice's focus move leaves, not on top of the question a click on
// "Beenden" opened; leaving it again gives it again. The program's end is reached while the box
// holds the text.
TEST_F(Schliessen, ADateBoxNoticeComesOncePerLeavingAndTheEndStaysReachable) {
    const QString datum = "ungültiges Datum erkannt!";
    auto& h = zentraleGezeigt();
    beispiel::tabelleSchreiben(dataDir(), {beispiel::teilbezahlteRechnung()});
    auto& z = forms::get<Zahlungseingang>();
    z.RechnungZeigen(belege::OBDatensatz::fromLine(tabelle(tabellen::OffeneBelege).split("\r\n").front()));
    QApplication::setActiveWindow(&z);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&z));
    z.D[2]->setText("1.234,56Meier");
    tippen(z.D[1], "Gartenstrae 5");
    const auto anzahl = [this] { return dialogs().boxTexts().filter("ungültiges Datum").size(); };

    dialogs().expectMsgBox(datum);
    QTest::mouseClick(z.D[2], Qt::LeftButton); // left for the other box holding no date
    ASSERT_TRUE(QTest::qWaitFor([&] { return anzahl() == 1; }, 2000));
    QTest::qWait(200); // a notice that came back would come now
    EXPECT_EQ(anzahl(), 1);
    EXPECT_TRUE(z.D[1]->hasFocus());
    EXPECT_EQ(z.D[1]->selectedText(), "Gartenstrae 5");

    dialogs().expectMsgBox(datum);
    QTest::keyClick(z.D[1], Qt::Key_Tab); // left again
    ASSERT_TRUE(QTest::qWaitFor([&] { return anzahl() == 2; }, 2000));
    QTest::qWait(200);
    EXPECT_EQ(anzahl(), 2);
    EXPECT_TRUE(z.D[1]->hasFocus());

    // Left by a click on "Beenden": its question is answered, and no date notice comes over it
    // while it is up (its own event loop runs).
    dialogs().expectMsgBox("Ohne speichern beenden?", MsgResult::Cancel, [] { QTest::qWait(100); });
    QTest::mouseClick(z.Command4, Qt::LeftButton);
    ASSERT_TRUE(z.isVisible());
    QTest::qWait(100);

    // "Belegwerk beenden": every window goes, the typed text with the payment window.
    dialogs().expectMsgBox("Belegwerk wirklich beenden?", MsgResult::Yes, [] { QTest::qWait(100); });
    dialogs().expectMsgBox("Ohne speichern beenden?", MsgResult::Yes, [] { QTest::qWait(100); });
    h.Command10->click();
    QTest::qWait(100);
    EXPECT_FALSE(z.isFormLoaded());
    EXPECT_FALSE(h.isFormLoaded());
    EXPECT_EQ(anzahl(), 2) << dialogs().boxTexts().join(" | ").toStdString();
    fallAbschliessen();
}

// A stored order: whatever a person types, chooses or pastes into a box the order stores counts
// for its closing question, "Erfasst von" and a text pasted into the notes by the mouse among them.
TEST_F(Schliessen, EveryBoxAStoredOrderKeepsCountsForItsClosingQuestion) {
    auftragGespeichert();
    struct Aenderung {
        const char* box;
        std::function<void(Auftragserfassung&)> aendern;
        std::function<QString(Auftragserfassung&)> text;
        QString erwartet;
    };
    const Aenderung aenderungen[] = {
        {"Erfasst von", [](Auftragserfassung& w) { tippen(w.ErfasstVon, "Petra Neumann"); },
         [](Auftragserfassung& w) { return w.ErfasstVon->text(); }, "Petra Neumann"},
        {"Notizen, pasted by the mouse",
         [](Auftragserfassung& w) {
             QApplication::clipboard()->setText("Rückruf bis Freitag");
             // The notes' own context menu, as the right mouse button opens it: "Einfügen".
             std::unique_ptr<QMenu> menue(w.Notizen->createStandardContextMenu());
             QAction* einfuegen = menue->findChild<QAction*>("edit-paste");
             ASSERT_TRUE(einfuegen);
             ASSERT_TRUE(einfuegen->isEnabled());
             einfuegen->trigger();
         },
         [](Auftragserfassung& w) { return w.Notizen->text(); }, "Rückruf bis Freitag"},
    };
    auto& w = forms::get<Auftragserfassung>();
    for (const Aenderung& x : aenderungen) {
        SCOPED_TRACE(x.box);
        ASSERT_TRUE(Auftragserfassung::AuftragOeffnen("0001000"));
        x.aendern(w);
        ASSERT_EQ(x.text(w), x.erwartet);

        dialogs().expectMsgBox(kAuftragFrage, MsgResult::Cancel);
        w.close();
        ASSERT_EQ(dialogs().boxTexts(), QStringList{kAuftragFrage});
        ASSERT_TRUE(w.isVisible());
        EXPECT_EQ(x.text(w), x.erwartet);

        dialogs().expectMsgBox(kAuftragFrage, MsgResult::Yes);
        w.close();
        EXPECT_FALSE(w.isFormLoaded());
        EXPECT_EQ(dialogs().pending(), 0);
        dialogs().clear();
    }
}

// "Ja" to the missing-number question turns to the customer search and drops nothing: leaving the
// search ("Abbrechen", its close box) or creating the customer there ("Neu anlegen") finds the
// typed address as it was typed, in the editor and in the order window.
TEST_F(Schliessen, TheTypedAddressStaysWhenTheCustomerSearchIsLeft) {
    struct Weg {
        const char* befehl;
        std::function<forms::FormBase&()> oeffnen;
        std::function<std::vector<QLineEdit*>()> adresse; // name, contact, street, postcode, town
        std::function<void()> druecken;                   // the command asking the missing-number question
        bool ueberSchliessfrage; // asked after "Nein" to the order window's closing question
    };
    const Weg wege[] = {
        {"the editor's Speichern + Drucken", gezeigt<ABRGForm>, adressboxen<ABRGForm>,
         [] { forms::get<ABRGForm>().Command1->click(); }, false},
        {"the order window's Speichern", gezeigt<Auftragserfassung>, adressboxen<Auftragserfassung>,
         [] { forms::get<Auftragserfassung>().Command1->click(); }, false},
        {"the order window's Beenden, answered Nein", gezeigt<Auftragserfassung>,
         adressboxen<Auftragserfassung>, [] { forms::get<Auftragserfassung>().Command5->click(); }, true},
    };
    const struct {
        const char* wie;
        std::function<void()> verlassen;
    } ausDerSuche[] = {
        {"Abbrechen", [] { forms::get<KDsuchen>().Command2->click(); }},
        {"its close box", [] { forms::get<KDsuchen>().close(); }},
        {"Neu anlegen", [] { forms::get<KDsuchen>().KDneu->trigger(); }},
    };
    const QStringList getippt{"Blumen Linde", "Frau Linde", "Hauptweg 3", "53111", "Bonn"};
    for (const Weg& weg : wege)
        for (const auto& aus : ausDerSuche) {
            SCOPED_TRACE(std::string(weg.befehl) + ", then " + aus.wie);
            forms::FormBase& fenster = weg.oeffnen();
            const std::vector<QLineEdit*> adresse = weg.adresse();
            for (int i = 0; i < 5; ++i)
                tippen(adresse[i], getippt[i]);

            if (weg.ueberSchliessfrage)
                dialogs().expectMsgBox(kAuftragFrage, MsgResult::No);
            dialogs().expectMsgBox(kNummerFrage, MsgResult::Yes);
            weg.druecken();
            ASSERT_TRUE(forms::isVisible<KDsuchen>());
            aus.verlassen();
            EXPECT_FALSE(forms::isLoaded<KDsuchen>());
            ASSERT_TRUE(fenster.isVisible());
            for (int i = 0; i < 5; ++i)
                EXPECT_EQ(adresse[i]->text(), getippt[i]) << adresse[i]->objectName().toStdString();
            EXPECT_EQ(dialogs().pending(), 0);
            dialogs().clear();
            forms::unload<KDanlegen>();
            fenster.Unload();
        }
}

// The program's end asks every window holding typed work before it closes any: one the person
// keeps stops the end, and every window stays open as it was, the document search, the preview and
// a window answered "Ja" before among them; the latter asks again when it is next closed.
TEST_F(Schliessen, AnEndThePersonStopsClosesNothing) {
    // The control centre, made anew for each case.
    const auto h = []() -> StartForm& { return forms::get<StartForm>(); };
    struct Fall {
        const char* was;
        std::function<void()> oeffnen;                     // windows shown, typed work in some
        std::vector<std::pair<QString, MsgResult>> fragen; // the questions of the end, in order
        std::function<void()> beenden;
        std::function<void()> pruefen; // after the end was stopped
    };
    const auto auftragGetippt = [] {
        auto& w = forms::get<Auftragserfassung>();
        w.Show();
        tippen(w.Sonstiges, "Pumpe tropft");
    };
    const QString notizFrage = "Text wurde verändert, wirklich abbrechen ?";
    const Fall faelle[] = {
        {"Belegwerk beenden, the document search open, a typed order kept",
         [h, auftragGetippt] {
             h().Command9->click(); // "Belege bearbeiten": the document search
             auftragGetippt();
         },
         {{"Belegwerk wirklich beenden?", MsgResult::Yes}, {kAuftragFrage, MsgResult::Cancel}},
         [h] { h().Command10->click(); },
         [] {
             EXPECT_TRUE(forms::isVisible<ABRGsuche>());
             EXPECT_EQ(forms::get<Auftragserfassung>().Sonstiges->text(), "Pumpe tropft");
         }},
        {"the close box, an offer's notes typed and kept beside the search and the preview",
         [h] {
             h().Command9->click();
             forms::get<ABRGvorschau>().Show();
             ASSERT_TRUE(Notizform::FuerBelegOeffnen("0150/2026", "Maier KG", nullptr));
             auto& n = forms::get<Notizform>();
             n.Notiztext->setFocus();
             QTest::keyClicks(n.Notiztext, "Bitte anrufen");
         },
         {{notizFrage, MsgResult::No}},
         [h] { h().close(); },
         [this, notizFrage] {
             EXPECT_TRUE(forms::isVisible<ABRGsuche>());
             EXPECT_TRUE(forms::isVisible<ABRGvorschau>());
             EXPECT_TRUE(forms::get<Notizform>().Notiztext->text().endsWith("Bitte anrufen"));
             // Closed later, the notes ask again.
             dialogs().expectMsgBox(notizFrage, MsgResult::Yes);
             forms::get<Notizform>().close();
             EXPECT_FALSE(forms::isLoaded<Notizform>());
         }},
        {"the order answered Ja, a customer editor after it kept",
         [auftragGetippt] {
             auftragGetippt();
             ASSERT_TRUE(KDanlegen::NeuenKundenAnlegen());
             tippen(forms::get<KDanlegen>().KDName, "Huber AG");
         },
         {{kAuftragFrage, MsgResult::Yes}, {kKundeFrage, MsgResult::Cancel}},
         [h] { h().close(); },
         [this] {
             EXPECT_EQ(forms::get<KDanlegen>().KDName->text(), "Huber AG");
             auto& w = forms::get<Auftragserfassung>();
             EXPECT_EQ(w.Sonstiges->text(), "Pumpe tropft");
             // The "Ja" was for an end that did not come: closing the order asks again.
             dialogs().expectMsgBox(kAuftragFrage, MsgResult::Cancel);
             w.close();
             EXPECT_TRUE(w.isVisible());
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        zentraleGezeigt();
        f.oeffnen();
        std::vector<forms::FormBase*> offen;
        for (forms::FormBase* w : forms::loadedForms())
            if (w->isVisible())
                offen.push_back(w);
        QStringList fragen;
        for (const auto& [text, antwort] : f.fragen) {
            dialogs().expectMsgBox(text, antwort);
            fragen << text;
        }
        f.beenden();
        EXPECT_EQ(dialogs().boxTexts(), fragen);
        EXPECT_FALSE(platform::programEnding());
        for (forms::FormBase* w : offen)
            EXPECT_TRUE(w->isFormLoaded() && w->isVisible()) << w->objectName().toStdString();
        f.pruefen();
        fallAbschliessen();
    }
}

// Nothing is asked where nothing can be lost: every road out of a new order nothing was typed into
// goes without a word, "Beenden" and "Belegentwurf bearbeiten" as the close box does.
TEST_F(Schliessen, TheOrderWindowsRoadsOutOfAnUntouchedOrderAskNothing) {
    const struct {
        const char* befehl;
        QPointer<QPushButton> Auftragserfassung::*knopf;
    } wege[] = {
        {"Beenden", &Auftragserfassung::Command5},
        {"Belegentwurf bearbeiten", &Auftragserfassung::Command10},
    };
    for (const auto& weg : wege) {
        SCOPED_TRACE(weg.befehl);
        auto& w = forms::get<Auftragserfassung>();
        w.Show();
        ASSERT_TRUE(w.bearbeitet); // as the preparation leaves it
        (w.*weg.knopf)->click();
        EXPECT_TRUE(dialogs().boxes().empty());
        EXPECT_FALSE(w.isFormLoaded());
        forms::destroyAll();
        zentraleGeladen();
    }
}

// "Belegwerk beenden" stopped by a value that is no number in a window behind the control centre:
// the window holding the box the notice names comes to the front with the cursor in that box, as
// after its own "Speichern", and the program keeps running.
TEST_F(Schliessen, TheProgramsEndStoppedByARefusalBringsTheNamedBoxToTheFront) {
    const artikel::LagerArtikel l = beispiel::kabelLager();
    struct Fall {
        const char* name;
        std::function<forms::FormBase&()> oeffnen;
        std::function<QLineEdit*()> box; // typed into
        QString text, frage, meldung;
        std::function<QWidget*()> benannt; // the box the notice names
    };
    const Fall faelle[] = {
        {"stock item editor",
         [&]() -> forms::FormBase& {
             writeLines(data(tabellen::LagerArtikel), {l.toLine()});
             auto& ed = forms::get<LGArtikelbearbeiten>();
             EXPECT_TRUE(ed.LagerartikelUebernehmen(l, LGArtikelbearbeiten::Fuellung::Bearbeiten));
             return ed;
         },
         [] { return forms::get<LGArtikelbearbeiten>().Lagerbestand.data(); }, "abc",
         "Lagerartikel wurde geändert. Ohne speichern beenden?", "Im Feld „Lagerbestand“ steht „abc“",
         [] { return forms::get<LGArtikelbearbeiten>().Lagerbestand.data(); }},
        {"payment window",
         [this]() -> forms::FormBase& {
             beispiel::tabelleSchreiben(dataDir(), {beispiel::teilbezahlteRechnung()});
             auto& z = forms::get<Zahlungseingang>();
             z.RechnungZeigen(
                 belege::OBDatensatz::fromLine(tabelle(tabellen::OffeneBelege).split("\r\n").front()));
             return z;
         },
         [] { return forms::get<Zahlungseingang>().D[1].data(); }, "x",
         "Beleg wurde geändert. Ohne speichern beenden?",
         "Das Datum der Zahlung 2 („x“) ist kein gültiges Datum.",
         [] { return forms::get<Zahlungseingang>().D[1].data(); }},
        {"order window without who worked on it",
         [this]() -> forms::FormBase& {
             auftragGespeichert();
             EXPECT_TRUE(Auftragserfassung::AuftragOeffnen("0001000"));
             return forms::get<Auftragserfassung>();
         },
         [] { return forms::get<Auftragserfassung>().Sonstiges.data(); }, "Pumpe tropft", kAuftragFrage,
         "Bitte angeben, wer den Auftrag zuletzt bearbeitet hat!",
         [] { return forms::get<Auftragserfassung>().Zuletztvon.data(); }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        auto& h = zentraleGezeigt();
        forms::FormBase& w = f.oeffnen();
        ASSERT_TRUE(w.isVisible());
        tippen(f.box(), f.text);
        // The person goes back to the control centre and ends the program from there.
        forms::nachVorn(&h);
        ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &h; }, 2000))
            << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString()
                                             : "none");

        dialogs().expectMsgBox("Belegwerk wirklich beenden?", MsgResult::Yes);
        dialogs().expectMsgBox(f.frage, MsgResult::No);
        // As on a desktop, where the notice hands the focus back to the window the end was started
        // from as it closes.
        dialogs().expectMsgBox(f.meldung, MsgResult::OK, [&h] {
            QCoreApplication::processEvents();
            QApplication::setActiveWindow(&h);
            QCoreApplication::processEvents();
        });
        h.Command10->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(h.isFormLoaded());
        EXPECT_FALSE(platform::programEnding());
        ASSERT_TRUE(w.isVisible());
        EXPECT_EQ(f.box()->text(), f.text);
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &w; }, 2000))
            << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString()
                                             : "none");
        EXPECT_EQ(QApplication::focusWidget(), f.benannt());
        fallAbschliessen();
    }
}

// The program's end stopped by a save that waits for a rate: the article editor's question answered
// "Nein" (store it) meets the second rate left empty, its notice opens the settings. The rate
// saved there, the article editor with what was typed is the window in front again, not the
// control centre the end was started from.
TEST_F(Schliessen, TheWindowWhoseSaveWaitedForTheRateComesBackInFrontOnceItIsSaved) {
    auto& h = zentraleGezeigt();
    writeText(programDir() + "config.txt",
              readText(programDir() + "config.txt").replace("MWSTSatz2=7\r\n", "MWSTSatz2=\r\n"));
    const QString meldung = "„Mehrwertsteuersatz 2“: kein Satz eingetragen";
    dialogs().expectMsgBox(meldung);
    common::ConfigLesenUndZeigen();
    forms::get<Einstellungen>().CancelButton->click();
    ASSERT_FALSE(forms::isLoaded<Einstellungen>());

    h.Command15->click(); // "Artikel anlegen"
    auto& ed = forms::get<Artikelanlegen>();
    ASSERT_TRUE(ed.isVisible());
    tippen(ed.Bezeichnung, "Rolle");
    forms::nachVorn(&h);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &h; }, 2000));

    dialogs().expectMsgBox("Belegwerk wirklich beenden?", MsgResult::Yes);
    dialogs().expectMsgBox("Artikel wurde geändert. Ohne speichern beenden?", MsgResult::No);
    dialogs().expectMsgBox(meldung);
    h.Command10->click(); // "Belegwerk beenden"
    EXPECT_FALSE(platform::programEnding());
    ASSERT_TRUE(ed.isVisible());
    auto& e = forms::get<Einstellungen>();
    ASSERT_TRUE(e.isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &e; }, 2000));

    tippen(e.MWSTSatz2, "7");
    // As on a desktop, where the window manager hands the focus on to the control centre as the
    // settings close.
    QObject::connect(&e, &forms::FormBase::loadedChanged, &h, [&h](bool geladen) {
        if (!geladen)
            QApplication::setActiveWindow(&h);
    });
    e.OKButton->click(); // "Speichern"
    ASSERT_FALSE(forms::isLoaded<Einstellungen>());
    EXPECT_EQ(Belegwerk_Ctrl::MWSTSatz2, "0,07");
    ASSERT_TRUE(ed.isVisible());
    EXPECT_EQ(ed.Bezeichnung->text(), "Rolle");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &ed; }, 2000))
        << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
    fallAbschliessen();
}
