#pragma once
// An editor opened on the settings of the default config (19 % and 7 %), clock 15.06.2026.
#include "app/ui/startform.h"
#include "belege/editor/ui/abrgform.h"
#include "belege/speichern/belegdatensatz.h"
#include "common/belegwerk_ctrl.h"
#include "common/fensterschritte.h"
#include "common/tabellen.h"
#include "common/ui/einstellungen.h"
#include "common/ui/lfrgform.h"
#include "platform/programfolder.h"
#include "platform/textfile.h"
#include "platform/widgets/forms.h"
#include "support/fixture.h"

#include <QApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <optional>
#include <vector>

namespace testsupport {

// The print choice of "Speichern + Drucken" asked where no answer was given for it
// (druckwahlBeantworten answers it as it appears) would wait for ever: a choice still shown once
// the events before it have run is cancelled and noted, so that the test fails instead of waiting.
class DruckwahlWache : public QObject {
public:
    DruckwahlWache() : wahl_(&forms::get<LFRGForm>()) { wahl_->installEventFilter(this); }
    ~DruckwahlWache() override {
        if (wahl_)
            wahl_->removeEventFilter(this);
    }
    bool gefragt = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o == wahl_) {
            QTimer::singleShot(0, this, [this] {
                if (!wahl_ || !wahl_->isFormLoaded() || !wahl_->isVisible())
                    return;
                gefragt = true;
                wahl_->CancelButton->click();
            });
        }
        return false;
    }

private:
    QPointer<LFRGForm> wahl_;
};

class EditorTest : public BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        Belegwerk_Ctrl::resetAll();
        writeDefaultConfig();
        common::ConfigLesenUndZeigen(); // loads the control centre, which sets 17 rows
    }
    void TearDown() override {
        BelegwerkTest::TearDown();
        Belegwerk_Ctrl::resetAll();
    }

    // Ready for "Speichern + Drucken": the shipped templates in the data folder and the four
    // document tables beginning with their number record at 0100/2026, so that the next document
    // of each kind is 0101/2026.
    void druckbereit() {
        ASSERT_TRUE(platform::populateProgramFolder(dataDir()));
        for (belege::Belegtyp t : {belege::Belegtyp::Lieferschein, belege::Belegtyp::Rechnung,
                                   belege::Belegtyp::Angebot, belege::Belegtyp::Gutschrift})
            writeLines(dataDir() + belege::typdaten(t).tabelle,
                       {"'short','0100/2026','02.01.2026 ','','Datenbank Nummernupdate - Belegwerk-System"});
    }

    // The newest record of the invoice table (it keeps the newest first).
    std::optional<belege::Belegdatensatz> neuesteRechnung() {
        for (const QString& z : platform::splitCrLf(readText(dataDir() + tabellen::Rechnungen)))
            if (auto s = belege::belegdatensatzLesen(z, belege::Belegtyp::Rechnung))
                return s;
        return std::nullopt;
    }

    // The answers to "Speichern + Drucken" of a delivery note or invoice: entry `wahl` of the print
    // choice (0 delivery note and invoice, 1 invoice only) and the printer chosen.
    void druckwahlBeantworten(int wahl) {
        QTimer::singleShot(0, [wahl] {
            auto& lf = forms::get<LFRGForm>();
            lf.Combo->setCurrentIndex(wahl);
            lf.OKButton->click();
        });
        platform::PrintChoice drucker;
        drucker.accepted = true;
        dialogs().expectPrintDialog(drucker);
    }

    // The tables a save or a draft writes, as their bytes, to compare before and after.
    QByteArray tabellen() {
        QByteArray out;
        for (const QString& t :
             {tabellen::Rechnungen, tabellen::Lieferscheine, tabellen::OffeneBelege, tabellen::Entwuerfe})
            out += readBytes(dataDir() + t) + '|';
        return out;
    }

    // config.txt edited by hand (the line `alt` made `neu`) and read as at a start: the notice
    // `meldung` comes and the settings it opens are left with "Abbrechen".
    void configVonHand(const QString& alt, const QString& neu, const QString& meldung) {
        QString config = readText(programDir() + "config.txt");
        ASSERT_TRUE(config.contains(alt + "\r\n"));
        config.replace(alt + "\r\n", neu + "\r\n");
        writeText(programDir() + "config.txt", config);
        dialogs().expectMsgBox(meldung);
        common::ConfigLesenUndZeigen();
        einstellungenAbbrechen();
    }
    static void einstellungenAbbrechen() {
        ASSERT_TRUE(forms::isVisible<Einstellungen>());
        forms::get<Einstellungen>().CancelButton->click();
        ASSERT_FALSE(forms::isLoaded<Einstellungen>());
    }

    // The editor shown for a new document with `zeilen` rows.
    ABRGForm& oeffnen(int zeilen = 17) {
        Belegwerk_Ctrl::ZeilenProSeite = zeilen;
        auto& f = forms::get<ABRGForm>();
        f.Show();
        return f;
    }
    // Focus events arrive only in the active window.
    ABRGForm& oeffnenAktiv(int zeilen = 17) {
        auto& f = oeffnen(zeilen);
        QApplication::setActiveWindow(&f);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        return f;
    }

    static void zeile(ABRGForm& f, int i, const QString& s, const QString& e, const QString& b = {},
                      bool mwst2 = false) {
        belege::Zeileninhalt z;
        z.S = s;
        z.E = e;
        z.B = b;
        z.mwst2 = mwst2;
        f.setZeileninhalt(i, z);
    }
    // The ways the editor's document task ends while a window serves it: "weiterer Beleg", and
    // "Beenden" followed by another document opened; "Ja" where the document holds entries (a
    // new one nothing was typed into goes without the question).
    struct Belegende {
        const char* ende;
        std::function<void(ABRGForm&)> beenden;
    };
    std::vector<Belegende> belegEnden() {
        return {
            {"weiterer Beleg",
             [this](ABRGForm& b) {
                 if (b.ungespeicherterInhalt())
                     dialogs().expectMsgBox("einen neuen Beleg an diesen Kunden", platform::MsgResult::Yes);
                 b.Command8->click();
             }},
            {"Beenden, then another document", [this](ABRGForm& b) {
                 if (b.ungespeicherterInhalt())
                     dialogs().expectMsgBox("Wollen Sie ohne Speichern beenden?", platform::MsgResult::Yes);
                 b.Command4->click();
                 ASSERT_FALSE(b.isFormLoaded());
                 oeffnen();
             }}};
    }
    static QWidget* fokus() { return QApplication::focusWidget(); }
    static bool gelb(QLineEdit* e) { return e->palette().color(QPalette::Base) == QColor(255, 255, 0); }

    // "Einstellungen" of the control centre, both rates typed over, "Speichern".
    static void saetzeSetzen(const QString& satz, const QString& satz2) {
        forms::get<StartForm>().EinstellungenButton->trigger();
        ASSERT_TRUE(forms::isVisible<Einstellungen>());
        auto& e = forms::get<Einstellungen>();
        e.MWSTSatz->selectAll();
        QTest::keyClicks(e.MWSTSatz, satz);
        e.MWSTSatz2->selectAll();
        QTest::keyClicks(e.MWSTSatz2, satz2);
        e.OKButton->click();
        ASSERT_FALSE(forms::isLoaded<Einstellungen>());
        ASSERT_TRUE(Belegwerk_Ctrl::Satzbefund().ungueltig.empty());
    }
};

} // namespace testsupport
