// Appointments and the order window: a waiting slot filled by the save, slots replaced and freed
// in the open window and in Auftragsdb.dbf, the calendar's "Auftrag bearbeiten".
#include "auftraege/auftrag.h"
#include "auftraege/ui/auftragserfassung.h"
#include "common/belegwerk_ctrl.h"
#include "support/fixture.h"
#include "termine/terminzeiten.h"
#include "termine/ui/neuertermin.h"
#include "termine/ui/terminkalender.h"

#include <gtest/gtest.h>

using platform::MsgResult;

namespace {

const QString kSlot = "15.06.2026, 09:00 - 10:30";

// Each test starts with one stored appointment and no order. auftragOffen then adds the order,
// opens its window and hands it back; the test drives order window, calendar and dialog, and
// gespeichert reads back what reached the table. The window's text and the table are compared
// separately, since a change has to arrive in both.
class TermineAuftrag : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        Belegwerk_Ctrl::resetAll();
        writeDefaultConfig();
        Belegwerk_Ctrl::ConfigLesen();
        // The same day and times as kSlot, and the order number auftragOffen uses: slot text and
        // record have to agree for the order window to find its appointment. The last field has no
        // closing quote.
        writeText(dataDir() + "Termindb.dbf", "'15.06.2026','09:00','10:30','Montage','','0001023','255\r\n");
    }
    void TearDown() override {
        BelegwerkTest::TearDown();
        Belegwerk_Ctrl::resetAll();
    }
    // Order 0001023 with the slot texts t1 to t3, opened in the order window.
    Auftragserfassung& auftragOffen(const QString& t1, const QString& t2 = "",
                                    const QString& erfasstVon = "Anna") {
        auftraege::Auftrag a;
        a.Auftragsnummer = "0001023";
        a.KDNr = "10001";
        a.KDName = "Meier GmbH";
        a.Auftragsart = "Montage";
        a.Termin1 = t1;
        a.Termin2 = t2;
        a.Auftragstatus = "offen";
        a.ErfasstAm = "01.06.2026";
        a.ErfasstVon = erfasstVon;
        a.ZuletztVon = erfasstVon;
        // The line comes from auftragsSatz and not from a literal, so it has the field order that
        // auftragAusZeile reads back. The checks are EXPECT, because a gtest ASSERT returns
        // without a value and does not compile in a function that returns a reference.
        const auto satz = auftraege::auftragsSatz(a);
        EXPECT_TRUE(satz.fehler.isEmpty());
        writeText(dataDir() + "Auftragsdb.dbf", satz.zeile + "\r\n");
        EXPECT_TRUE(Auftragserfassung::AuftragOeffnen("0001023"));
        return forms::get<Auftragserfassung>();
    }
    // Reads the table anew on each call, so it shows what is stored and not what the window holds.
    // A missing order line is parsed as an empty string instead of stopping the test.
    auftraege::Auftrag gespeichert() {
        return auftraege::auftragAusZeile(auftraege::auftragszeile(dataDir(), "0001023").value_or(QString()));
    }
    // The rows are the quarter hours of the day, so the place in beginnListe is the row: 09:00 is
    // row 36. setCurrentItem sends no click signal, hence the direct call of the handler.
    static void klicke(Terminkalender& k, const QString& zeit) {
        k.ListView->setCurrentItem(k.ListView->topLevelItem(termine::beginnListe().indexOf(zeit)));
        k.ListView_Click();
    }
};

} // namespace

TEST_F(TermineAuftrag, AnEmptySlotWaitsForTheNewAppointment) {
    // An empty slot puts the calendar into order mode and sets the slot's flag; the next saved
    // appointment goes into the flagged slot and clears the flag.
    auto& a = auftragOffen("");
    a.Command6_Click(); // slot 2
    ASSERT_TRUE(forms::isVisible<Terminkalender>());
    auto& k = forms::get<Terminkalender>();
    EXPECT_EQ(k.Auftragsnummer->text(), "0001023");
    EXPECT_EQ(k.CancelButton->text(), "Zurück");
    EXPECT_TRUE(a.Termin2set);

    k.Command1->click();
    auto& d = forms::get<NeuerTermin>();
    EXPECT_EQ(d.AuftragNr->text(), "0001023");
    d.Text1->setText("Abnahme");
    // The begin comes first, as the entries of the duration list depend on it. 14:00 with 01:00
    // ends at 15:00, clear of the stored 09:00 to 10:30.
    d.BeginnVorgeben("14:00");
    d.ComboDauer->setCurrentIndex(termine::dauerIndex("01:00"));
    d.OKButton->click();

    EXPECT_EQ(a.Termin2->text(), "15.06.2026, 14:00 - 15:00");
    EXPECT_FALSE(a.Termin2set);
    // The save of the appointment also stores the order's slot, without a save in the order
    // window, and then closes both calendar and dialog.
    EXPECT_EQ(gespeichert().Termin2, "15.06.2026, 14:00 - 15:00");
    EXPECT_FALSE(forms::isLoaded<Terminkalender>());
    EXPECT_FALSE(forms::isLoaded<NeuerTermin>());
    EXPECT_TRUE(readText(dataDir() + "Termindb.dbf")
                    .endsWith("'15.06.2026','14:00','15:00','Abnahme','','0001023','16711680\r\n"));
}

TEST_F(TermineAuftrag, AFilledSlotOpensItsAppointmentAndTakesTheChange) {
    // With a filled slot one click opens two windows: the calendar on the slot's day and, over it,
    // the dialog with the stored appointment. The Old fields keep the key of that record, so it
    // can still be found once the times are changed.
    auto& a = auftragOffen(kSlot);
    a.Command4_Click(); // slot 1
    auto& k = forms::get<Terminkalender>();
    auto& d = forms::get<NeuerTermin>();
    ASSERT_TRUE(k.isVisible());
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(k.angezeigterTag(), QDate(2026, 6, 15));
    EXPECT_TRUE(d.Terminbearbeiten);
    EXPECT_EQ(d.Text1->text(), "Montage");
    EXPECT_EQ(d.OldTerminDatum, "15.06.2026");

    d.BeginnVorgeben("11:00");
    d.ComboDauer->setCurrentIndex(termine::dauerIndex("01:30"));
    d.OKButton->click();
    EXPECT_EQ(a.Termin1->text(), "15.06.2026, 11:00 - 12:30");
    EXPECT_FALSE(a.Termin1set);
    EXPECT_EQ(gespeichert().Termin1, "15.06.2026, 11:00 - 12:30");
    // Compared whole: the old line must be gone, while subject, order number and colour 255 are
    // carried over to the new one.
    EXPECT_EQ(readText(dataDir() + "Termindb.dbf"),
              "'15.06.2026','11:00','12:30','Montage','','0001023','255\r\n");
    EXPECT_FALSE(forms::isLoaded<Terminkalender>());
}

TEST_F(TermineAuftrag, TheOpenWindowFollowsAChangeAndADeletion) {
    // The appointment sits in slot 2 and no slot button is clicked, so no slot waits. The change
    // has to find its slot by the old text, and the calendar stays open after the save.
    auto& a = auftragOffen("", kSlot);
    auto& k = forms::get<Terminkalender>();
    k.OhneAuftragZeigen(QDate(2026, 6, 15));
    k.Termin_Check();

    // Changed from the calendar while no slot waits: the open window shows the new slot text.
    klicke(k, "09:00");
    k.Command2->click();
    auto& d = forms::get<NeuerTermin>();
    // Moving the begin keeps the duration of 01:30, so 09:30 leads to 11:00.
    d.BeginnVorgeben("09:30");
    d.OKButton->click();
    const QString neu = "15.06.2026, 09:30 - 11:00";
    EXPECT_EQ(a.Termin2->text(), neu);
    EXPECT_EQ(gespeichert().Termin2, neu);
    EXPECT_TRUE(forms::isLoaded<Terminkalender>());

    // Deleted: the slot is freed in the table and in the window, which is not saved.
    klicke(k, "09:30");
    dialogs().expectMsgBox("wirklich löschen?", MsgResult::Yes);
    dialogs().expectMsgBox("wurde ordnungsgemäß gelöscht");
    k.Command3->click();
    EXPECT_TRUE(a.Termin2->text().isEmpty());
    EXPECT_TRUE(gespeichert().Termin2.isEmpty());
    EXPECT_EQ(gespeichert().Termin1, "");
}

TEST_F(TermineAuftrag, CalendarOpensTheOrderOfAnAppointment) {
    auftraege::Auftrag a;
    a.Auftragsnummer = "0001023";
    a.KDName = "Meier GmbH";
    a.ErfasstVon = a.ZuletztVon = "Anna";
    writeText(dataDir() + "Auftragsdb.dbf", auftraege::auftragsSatz(a).zeile + "\r\n");
    auto& k = forms::get<Terminkalender>();
    k.OhneAuftragZeigen(QDate(2026, 6, 15));
    k.Termin_Check();

    // No appointment covers 12:00, so the button is hidden. Its handler is called directly to show
    // that it also refuses by itself, with a notice and without opening the order window.
    klicke(k, "12:00");
    dialogs().expectMsgBox("Bitte zuerst einen Termin mit Auftragsnummer auswählen!");
    k.Command4_Click();
    EXPECT_TRUE(k.Command4->isHidden());
    EXPECT_FALSE(forms::isLoaded<Auftragserfassung>());

    // 10:00 lies inside the appointment from 09:00 to 10:30; a row in the middle is enough to
    // reach its order.
    klicke(k, "10:00");
    ASSERT_FALSE(k.Command4->isHidden());
    k.Command4->click();
    EXPECT_FALSE(forms::isLoaded<Terminkalender>());
    ASSERT_TRUE(forms::isVisible<Auftragserfassung>());
    EXPECT_EQ(forms::get<Auftragserfassung>().Auftragsnummer->text(), "0001023");
    EXPECT_EQ(forms::get<Auftragserfassung>().KDName->text(), "Meier GmbH");
}

TEST_F(TermineAuftrag, BackClearsTheSlotFlagsAndSlotModeLimitsTheButtons) {
    auto& a = auftragOffen("");
    // Two slots can wait at once: the click for slot 3 leaves the flag of slot 1 set. Going back
    // must therefore clear the flags of all three slots, or a later save would still fill one.
    a.Command4_Click();
    a.Command8_Click();
    EXPECT_TRUE(a.Termin1set && a.Termin3set);
    auto& k = forms::get<Terminkalender>();
    k.TagWaehlen(QDate(2026, 6, 15));
    k.Termin_Check();
    // In slot mode an appointment of this order may be edited, its order not opened.
    klicke(k, "09:00");
    EXPECT_FALSE(k.Command2->isHidden());
    EXPECT_TRUE(k.Command4->isHidden());
    k.CancelButton->click();
    EXPECT_FALSE(a.Termin1set || a.Termin2set || a.Termin3set);
    EXPECT_FALSE(forms::isLoaded<Terminkalender>());
}
