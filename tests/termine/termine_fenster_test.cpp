// The appointment dialog, the calendar and the deletion, driven through their controls, with the
// exact lines they leave in Termindb.dbf and Auftragsdb.dbf (fixed clock: 15.06.2026 10:00).
#include "app/ui/startform.h"
#include "common/belegwerk_ctrl.h"
#include "platform/widgets/richtextbox.h"
#include "support/fixture.h"
#include "termine/terminzeiten.h"
#include "termine/ui/neuertermin.h"
#include "termine/ui/terminkalender.h"

#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using platform::MsgResult;

namespace {

// The tests work on the real forms: they fill the tables, open a window through forms::get, use
// its controls and compare table text and display. Message boxes and colour choices are answered
// by dialogs(), and an answer has to be registered before the click that asks for it. Termin_Check
// rebuilds the calendar list at once where a test does not want to wait for the Daybold timer.
class Terminfenster : public testsupport::BelegwerkTest {
protected:
    void SetUp() override {
        BelegwerkTest::SetUp();
        Belegwerk_Ctrl::resetAll();
        writeDefaultConfig();
        Belegwerk_Ctrl::ConfigLesen();
    }
    void TearDown() override {
        BelegwerkTest::TearDown();
        Belegwerk_Ctrl::resetAll();
    }
    QString termine() { return readText(dataDir() + "Termindb.dbf"); }
    void termineSchreiben(const QString& text) { writeText(dataDir() + "Termindb.dbf", text); }

    static NeuerTermin& dialog() { return forms::get<NeuerTermin>(); }
    // Fills in the dialog but does not save; the caller clicks OK. Show on a dialog that is
    // already open keeps what was set before, such as TerminDate or the order number, and tests
    // rely on that. The begin is set before the duration, as the duration entries name the end
    // that follows from it.
    NeuerTermin& neu(const QString& betreff, const QString& beginn, const QString& dauer) {
        auto& d = dialog();
        d.Show();
        d.Text1->setText(betreff);
        d.BeginnVorgeben(beginn);
        d.ComboDauer->setCurrentIndex(termine::dauerIndex(dauer));
        return d;
    }
    // Shows the day without an order and builds list and marks right away. Without Termin_Check
    // the rows would follow only when the timer fires, which needs a running event loop.
    Terminkalender& kalender(const QDate& tag = QDate(2026, 6, 15)) {
        auto& k = forms::get<Terminkalender>();
        k.OhneAuftragZeigen(tag);
        k.Termin_Check();
        return k;
    }
    // The row of a quarter hour, counted from midnight: 09:00 gives 36 and 23:15 gives 93. A time
    // that is not in the list gives -1, for which the list has no item.
    static int zeile(const QString& zeit) { return termine::beginnListe().indexOf(zeit); }
    static void klicke(Terminkalender& k, const QString& zeit) {
        // Selecting an item from code sends no click signal, so the handler is called as the
        // second step. It widens the selection to the whole appointment and updates the buttons.
        k.ListView->setCurrentItem(k.ListView->topLevelItem(zeile(zeit)));
        k.ListView_Click();
    }
    // Goes through the rows from the top, so the result is in time order whatever row was clicked.
    // Column 1 holds the quarter hour of the row.
    static QStringList gewaehlt(const Terminkalender& k) {
        QStringList out;
        for (int i = 0; i < k.ListView->topLevelItemCount(); ++i)
            if (k.ListView->topLevelItem(i)->isSelected())
                out << k.ListView->topLevelItem(i)->text(1);
        return out;
    }
    // The month each of the four shows, top down, as yyyy-MM.
    static QStringList gezeigteMonate(const Terminkalender& k) {
        QStringList out;
        for (const QCalendarWidget* m : k.monate())
            out << QDate(m->yearShown(), m->monthShown(), 1).toString("yyyy-MM");
        return out;
    }
    // Days with appointments are marked by a bold date format. A day without one has the default
    // format, so this is false for it.
    static bool fett(const QCalendarWidget* m, const QDate& d) {
        return m->dateTextFormat(d).fontWeight() == QFont::Bold;
    }
    // A mouse click on the day `tag` (8 to 22: those stand once in a month's grid) of `monat`.
    static void tagKlicken(QCalendarWidget* monat, int tag) {
        // The grid is the table view inside Qt's calendar widget. The ASSERT is possible because
        // the function returns nothing; a caller goes on after a failure here.
        auto* raster = monat->findChild<QTableView*>();
        ASSERT_NE(raster, nullptr);
        // The scan runs from the top and takes the first cell with the number. That also settles
        // days outside the range above: 9 in September's grid is met before the grey 9 October
        // further down. Row 0 is left out, as it holds the names of the weekdays.
        for (int r = 0; r < raster->model()->rowCount(); ++r)
            for (int c = 0; c < raster->model()->columnCount(); ++c) {
                const QModelIndex i = raster->model()->index(r, c);
                if (r > 0 && i.data().toString() == QString::number(tag)) {
                    // The click goes to the viewport, since item views take their mouse events
                    // there and visualRect is given in its coordinates.
                    QTest::mouseClick(raster->viewport(), Qt::LeftButton, {}, raster->visualRect(i).center());
                    return;
                }
            }
        FAIL() << "day " << tag << " not in the grid";
    }
    // An order line with the slot texts in fields 19 to 21.
    static QString auftrag(const QString& nr, const QString& t1, const QString& t2 = "",
                           const QString& t3 = "") {
        // The number is field 1, and fields 2 to 18 get the distinct fillers F2 to F18, so a lost
        // or shifted field shows in a comparison of the whole line.
        QStringList f{nr};
        for (int i = 2; i <= 18; ++i)
            f << QString("F%1").arg(i);
        f << t1 << t2 << t3 << "Notiz"
          << "Admin"
          << "offen";
        // Only the opening quote is added: like the appointment records, the line ends without a
        // quote after its last field.
        return "'" + f.join("','");
    }
};

} // namespace

TEST_F(Terminfenster, FreshDialogAndItsLists) {
    // Opened directly, without calendar or hub, the dialog falls back on its own defaults: today
    // by the fixed clock, 07:30 and half an hour.
    auto& d = dialog();
    d.Show();
    EXPECT_EQ(d.windowTitle(), "NeuerTermin");
    EXPECT_EQ(d.Label2->text(), "Neuen Termin anlegen:");
    EXPECT_EQ(d.Text2->text(), "Montag, 15.06.2026");
    EXPECT_EQ(d.ComboBeginn->currentText(), "07:30");
    EXPECT_EQ(d.ComboDauer->currentText(), "00:30 Std.   -    (bis 08:00 Uhr)");
    // A day has 96 quarter hours to begin at. The durations run from 00:15 to 23:45, one fewer.
    EXPECT_EQ(d.ComboBeginn->count(), 96);
    EXPECT_EQ(d.ComboDauer->count(), 95);
    EXPECT_FALSE(d.ComboBeginn->isEditable());
    EXPECT_FALSE(d.ComboDauer->isEditable());
    EXPECT_TRUE(d.Text1->text().isEmpty());
    EXPECT_EQ(d.farbwert(), 16711680);
    EXPECT_TRUE(d.AuftragNr->isHidden());
    EXPECT_TRUE(d.Label8->isHidden());
    // The hidden field still holds its own name as text. Whether an order belongs to the
    // appointment shows in the field's visibility, not in its text being empty.
    EXPECT_EQ(d.AuftragNr->text(), "AuftragNr");
    EXPECT_TRUE(d.MonthView->isHidden());

    // Each new begin rewrites the end times in the duration list. From 23:00 the entry 00:45 still
    // ends at 23:45, while 01:00 reaches midnight and is labelled as invalid; the entry stays in
    // the list and can be chosen.
    d.BeginnVorgeben("23:00");
    EXPECT_EQ(d.ComboDauer->itemText(0), "00:15 Std.   -    (bis 23:15 Uhr)");
    EXPECT_EQ(d.ComboDauer->itemText(2), "00:45 Std.   -    (bis 23:45 Uhr)");
    EXPECT_EQ(d.ComboDauer->itemText(3), "01:00 Std.   -    ungültig!");

    // All day: the entry ending 23:45 is chosen and the list locked; untick: 00:30 again.
    d.BeginnVorgeben("00:00");
    d.Check->setChecked(true);
    EXPECT_EQ(d.ComboDauer->currentText().left(5), "23:45");
    EXPECT_FALSE(d.ComboDauer->isEnabled());
    d.Check->setChecked(false);
    EXPECT_EQ(d.ComboDauer->currentIndex(), 1);
    EXPECT_TRUE(d.ComboDauer->isEnabled());
    // From 23:45 even the shortest duration ends at midnight, so no entry ends at 23:45. Ticking
    // the box then finds nothing to choose and leaves index 4 as it was.
    d.BeginnVorgeben("23:45");
    d.ComboDauer->setCurrentIndex(4);
    d.Check->setChecked(true);
    EXPECT_EQ(d.ComboDauer->currentIndex(), 4);

    // White is refused, another colour taken.
    dialogs().expectColor(QColor(Qt::white));
    dialogs().expectMsgBox("Weiss kann leider nicht angezeigt werden!\nBitte andere Farbe wählen.");
    d.Command2->click();
    EXPECT_EQ(d.farbwert(), 16711680);
    // Red is stored as 255, so the red part is the lowest byte of the colour number.
    dialogs().expectColor(QColor(255, 0, 0));
    d.Command2->click();
    EXPECT_EQ(d.farbwert(), 255);
    // nullopt stands for a colour dialog closed without a choice; the red chosen before stays.
    dialogs().expectColor(std::nullopt);
    d.Command2->click();
    EXPECT_EQ(d.farbwert(), 255);

    // A day picked in the month calendar.
    d.Command1->click();
    EXPECT_FALSE(d.MonthView->isHidden());
    d.MonthView_DateClick(QDate(2026, 6, 18));
    EXPECT_EQ(d.Text2->text(), "Donnerstag, 18.06.2026");
    EXPECT_TRUE(d.MonthView->isHidden());
    EXPECT_FALSE(forms::isLoaded<Terminkalender>());

    // Cancel asks; No keeps the dialog.
    dialogs().expectMsgBox("Ohne Speichern beenden?", MsgResult::No);
    d.CancelButton->click();
    EXPECT_TRUE(d.isFormLoaded());
    dialogs().expectMsgBox("Ohne Speichern beenden?", MsgResult::Yes);
    d.CancelButton->click();
    EXPECT_FALSE(d.isFormLoaded());
    // expectMsgBox is given the text and the answer, so the title is checked afterwards on the
    // last recorded box.
    EXPECT_EQ(dialogs().boxes().back().title, "Ohne Terminspeicherung beenden?");
}

TEST_F(Terminfenster, SaveAppendsTheExactRecord) {
    auto& d = neu("Kundenbesuch", "08:45", "01:30");
    // A record is one line ended by a line break, so a break inside the notes is written as *__*.
    // The times follow from the begin: 08:45 plus 01:30 gives 10:15.
    d.Notizen->setText("Tor 3\r\nbitte klingeln");
    d.OKButton->click();
    EXPECT_FALSE(d.isFormLoaded());
    // The first save creates the table with one line.
    EXPECT_EQ(readBytes(dataDir() + "Termindb.dbf"),
              "'15.06.2026','08:45','10:15','Kundenbesuch','Tor 3*__*bitte klingeln','','16711680\r\n");

    // The next one is appended as the last line.
    auto& d2 = dialog();
    // The day is set before neu shows the dialog; the record below carries the 16th, so Show keeps
    // a preset day instead of going back to today.
    d2.TerminDate = QDate(2026, 6, 16);
    neu("Lieferung", "09:00", "00:15");
    d2.OKButton->click();
    EXPECT_EQ(termine(),
              "'15.06.2026','08:45','10:15','Kundenbesuch','Tor 3*__*bitte klingeln','','16711680\r\n"
              "'16.06.2026','09:00','09:15','Lieferung','','','16711680\r\n");

    // Without a subject nothing is stored.
    neu("", "12:00", "00:30");
    dialogs().expectMsgBox("Bitte Betreff eingeben!");
    dialog().OKButton->click();
    EXPECT_TRUE(dialog().isFormLoaded());
    // Two line ends mean two records: the refused save has neither added a line nor removed one.
    EXPECT_EQ(termine().count("\r\n"), 2);
}

TEST_F(Terminfenster, OverlapAndNextDayAreRefused) {
    const QString vorher = "'15.06.2026','10:00','11:00','Kunde Meier','','','16711680\r\n";
    termineSchreiben(vorher);
    // 10:30 plus 01:00 runs to 11:30 and shares the half hour from 10:30 to 11:00 with the stored
    // appointment. The refusal names the other appointment and leaves the dialog open for another
    // time.
    auto& d = neu("Zweiter", "10:30", "01:00");
    dialogs().expectMsgBox(
        "Der Termin überschneidet sich mit einem anderen Termin!\n\nAnderer Termin:\n"
        "15.06.2026, 10:00-11:00 : Kunde Meier\n\nBitte wählen Sie andere Beginn / Endzeiten aus!");
    d.OKButton->click();
    EXPECT_EQ(termine(), vorher);
    EXPECT_TRUE(d.isFormLoaded());
    // The chosen duration survives the refusal, but the entry now reads as the bare duration
    // without the end time behind it.
    EXPECT_EQ(d.ComboDauer->currentText(), "01:00");

    // An end after midnight is refused after the notice; one at midnight is stored.
    neu("Nachtschicht", "23:00", "02:00");
    dialogs().expectMsgBox("Termin geht in den nächsten Tag");
    d.OKButton->click();
    EXPECT_EQ(termine(), vorher);
    neu("Nachtschicht", "23:00", "01:00");
    dialogs().expectMsgBox("Termin geht in den nächsten Tag");
    d.OKButton->click();
    EXPECT_EQ(termine(), vorher + "'15.06.2026','23:00','24:00','Nachtschicht','','','16711680\r\n");
}

TEST_F(Terminfenster, CalendarShowsTheDayAndSelectsWholeAppointments) {
    // The second appointment begins at the minute the first one ends, to show that neighbours are
    // kept apart. It has neither an order number nor a colour. The third lies on another day and
    // must show as a mark only.
    termineSchreiben("'15.06.2026','09:00','10:30','Kundenbesuch','','0001023','255\r\n"
                     "'15.06.2026','10:30','10:45','Telefonat','','','\r\n"
                     "'18.06.2026','09:00','10:00','Später','','','255\r\n");
    auto& k = kalender();
    EXPECT_EQ(k.windowTitle(), "Terminkalender");
    EXPECT_EQ(k.Frame1->title(), "Montag, 15.06.2026");
    EXPECT_EQ(k.CancelButton->text(), "Beenden");
    ASSERT_EQ(k.ListView->topLevelItemCount(), 96);
    // Begin, subject and order number stand in the first row of an appointment, the end in its
    // last. 09:00 to 10:30 fills the six rows from 09:00 to 10:15, so "- 10:30" is found at 10:15.
    const auto* erste = k.ListView->topLevelItem(zeile("09:00"));
    EXPECT_EQ(erste->text(2), "09:00 -");
    EXPECT_EQ(erste->text(5), "0001023");
    EXPECT_EQ(erste->foreground(1).color(), QColor(255, 0, 0));
    EXPECT_TRUE(erste->font(1).bold());
    EXPECT_EQ(k.ListView->topLevelItem(zeile("10:15"))->text(3), "- 10:30");
    EXPECT_EQ(k.MonthView1->dateTextFormat(QDate(2026, 6, 18)).fontWeight(), QFont::Bold);
    EXPECT_NE(k.MonthView1->dateTextFormat(QDate(2026, 6, 17)).fontWeight(), QFont::Bold);

    // A click on any of the six rows selects them all. The order button shows because this record
    // has an order number; it goes away again for the call at 10:30, which has none.
    klicke(k, "09:45");
    EXPECT_EQ(gewaehlt(k), QStringList({"09:00", "09:15", "09:30", "09:45", "10:00", "10:15"}));
    EXPECT_FALSE(k.Command4->isHidden());
    EXPECT_TRUE(k.listeGeklickt());
    klicke(k, "10:30");
    EXPECT_EQ(gewaehlt(k), QStringList({"10:30"}));
    EXPECT_TRUE(k.Command4->isHidden());
    klicke(k, "12:00");
    EXPECT_EQ(gewaehlt(k), QStringList({"12:00"}));

    // Choosing a date: the caption at once, the list with the timer.
    k.TagWaehlen(QDate(2026, 6, 18));
    EXPECT_EQ(k.Frame1->title(), "Donnerstag, 18.06.2026");
    EXPECT_TRUE(k.Daybold->isActive());
    // The click belonged to the old day's list, so choosing another day drops it; otherwise a row
    // of the 15th could still count as chosen on the 18th.
    EXPECT_FALSE(k.listeGeklickt());
    k.Termin_Check();
    EXPECT_EQ(k.ListView->topLevelItem(zeile("09:00"))->text(4), "Später");

    // One step forward and two back from 2026 end in 2025; day and month stay the same.
    k.Command28_Click();
    EXPECT_EQ(k.angezeigterTag(), QDate(2027, 6, 18));
    k.Command29_Click();
    k.Command29_Click();
    EXPECT_EQ(k.angezeigterTag(), QDate(2025, 6, 18));
}

TEST_F(Terminfenster, NewFromTheCalendarTakesDayBeginAndOrder) {
    // The fixed clock stands on the 15th, so the 14th is past. The check comes before the dialog
    // is loaded, and nothing has to be closed again.
    auto& k = kalender(QDate(2026, 6, 14));
    dialogs().expectMsgBox("Termin liegt in der Vergangenheit!");
    k.Command1->click();
    EXPECT_FALSE(forms::isLoaded<NeuerTermin>());

    k.TagWaehlen(QDate(2026, 6, 17));
    k.Termin_Check();
    // The clicked row has no appointment and so gives the begin of the new one; the day comes from
    // the calendar.
    klicke(k, "10:30");
    k.Command1->click();
    auto& d = dialog();
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(d.Text2->text(), "Mittwoch, 17.06.2026");
    EXPECT_EQ(d.ComboBeginn->currentText(), "10:30");
    EXPECT_TRUE(d.AuftragNr->isHidden());
    // Closed here so that the next click opens it anew with the order number. The form object
    // outlives Unload, which is why d can be used again below.
    d.Unload();

    // In order mode the order number goes into the dialog.
    k.FuerAuftragZeigen("0001023", QDate(2026, 6, 15));
    EXPECT_EQ(k.CancelButton->text(), "Zurück");
    EXPECT_FALSE(k.Label1->isHidden());
    k.Command1->click();
    EXPECT_FALSE(d.AuftragNr->isHidden());
    EXPECT_EQ(d.AuftragNr->text(), "0001023");
    EXPECT_FALSE(d.AuftragNr->isEnabled());
    // neu shows the open dialog again and the order number stays in it, so it reaches the record.
    // 13:00 plus 02:00 gives 15:00.
    neu("Montage", "13:00", "02:00").OKButton->click();
    EXPECT_EQ(termine(), "'17.06.2026','13:00','15:00','Montage','','0001023','16711680\r\n");
}

TEST_F(Terminfenster, EditingReplacesTheRecordAndTheOrderSlot) {
    termineSchreiben("'15.06.2026','09:00','10:30','Kundenbesuch','Tor 3*__*klingeln','0001023','255\r\n"
                     "'15.06.2026','13:00','14:00','Mittag','','','16711680\r\n");
    // Another order with the very same slot text. It must come through unchanged, which shows that
    // a slot is replaced by order number and text together, not by the text alone.
    const QString andere = auftrag("0001024", "15.06.2026, 09:00 - 10:30");
    writeText(dataDir() + "Auftragsdb.dbf",
              auftrag("0001023", "", "15.06.2026, 09:00 - 10:30") + "\r\n" + andere + "\r\n");
    auto& k = kalender();
    klicke(k, "09:30");
    k.Command2->click();
    auto& d = dialog();
    ASSERT_TRUE(d.isVisible());
    EXPECT_TRUE(d.Terminbearbeiten);
    EXPECT_EQ(d.windowTitle(), "Termin bearbeiten");
    EXPECT_EQ(d.Label2->text(), "Termin bearbeiten");
    EXPECT_EQ(d.Text1->text(), "Kundenbesuch");
    // The *__* of the record is turned back into a line break for editing, and into *__* again by
    // the save below.
    EXPECT_EQ(d.Notizen->text(), "Tor 3\r\nklingeln");
    EXPECT_EQ(d.ComboBeginn->currentText(), "09:00");
    EXPECT_EQ(d.ComboDauer->currentText(), "01:30 Std.   -    (bis 10:30 Uhr)");
    EXPECT_EQ(d.AuftragNr->text(), "0001023");
    EXPECT_FALSE(d.AuftragNr->isHidden());
    EXPECT_EQ(d.farbwert(), 255);
    // The three old values are the key of the stored record. They keep their values while begin
    // and duration are edited, and the save uses them to find the line to replace.
    EXPECT_EQ(d.OldTerminDatum + " " + d.OldterminStart + " " + d.OldTerminEnde, "15.06.2026 09:00 10:30");
    EXPECT_EQ(k.Auftragsnummer->text(), "0001023");

    // Moving it onto another appointment is refused and loses nothing.
    d.BeginnVorgeben("12:30");
    dialogs().expectMsgBox("13:00-14:00 : Mittag");
    d.OKButton->click();
    EXPECT_TRUE(termine().startsWith("'15.06.2026','09:00','10:30','Kundenbesuch'"));

    // Saved with the same times it moves to the last line; later times reach the order slot.
    d.BeginnVorgeben("10:00");
    d.ComboDauer->setCurrentIndex(termine::dauerIndex("01:30"));
    d.OKButton->click();
    EXPECT_FALSE(d.isFormLoaded());
    EXPECT_EQ(termine(),
              "'15.06.2026','13:00','14:00','Mittag','','','16711680\r\n"
              "'15.06.2026','10:00','11:30','Kundenbesuch','Tor 3*__*klingeln','0001023','255\r\n");
    EXPECT_EQ(readText(dataDir() + "Auftragsdb.dbf"),
              auftrag("0001023", "", "15.06.2026, 10:00 - 11:30") + "\r\n" + andere + "\r\n");
    // The open calendar is rebuilt by the save itself: the first row moves to 10:00 and the old
    // one is empty, without a call of Termin_Check.
    EXPECT_EQ(k.ListView->topLevelItem(zeile("10:00"))->text(2), "10:00 -");
    EXPECT_TRUE(k.ListView->topLevelItem(zeile("09:00"))->text(2).isEmpty());

    // A closed dialog opens again for a new appointment with an empty key.
    EXPECT_FALSE(d.Terminbearbeiten);
    EXPECT_TRUE(d.OldTerminDatum.isEmpty());
}

TEST_F(Terminfenster, DeletionRemovesRecordOrderSlotAndMarks) {
    // The empty line between the records is there on purpose: it is no appointment, so the hub
    // counts two, and it is gone once the table is written again by the deletion.
    termineSchreiben("'15.06.2026','09:00','10:30','Kundenbesuch','','0001023','255\r\n"
                     "\r\n"
                     "'15.06.2026','23:00','24:00','Spät','','','255\r\n");
    writeText(dataDir() + "Auftragsdb.dbf", auftrag("0001023", "15.06.2026, 09:00 - 10:30", "", "") + "\r\n");
    // The hub is open beside the calendar, so that its list and marks can be seen to follow a
    // deletion made in the other window.
    auto& hub = forms::get<StartForm>();
    hub.Show();
    hub.Termin_Check();
    ASSERT_EQ(hub.ListView->topLevelItemCount(), 2);
    auto& k = kalender();

    dialogs().expectMsgBox("Bitte zuerst einen Termin auswählen!");
    // 12:00 is a free row: a click in the list is not enough, the row has to belong to an
    // appointment.
    klicke(k, "12:00");
    k.Command3->click();

    klicke(k, "09:00");
    dialogs().expectMsgBox("", MsgResult::No);
    k.Command3->click();
    // The full text and title are compared on the recorded box, as the box must name the
    // appointment that is about to go. After "No" the record is still there.
    EXPECT_EQ(dialogs().boxes().back().text,
              "Termin: \n\n15.06.2026, 09:00 - 10:30 Kundenbesuch\n\nwirklich löschen?");
    EXPECT_EQ(dialogs().boxes().back().title, "Termin wirklich löschen?");
    EXPECT_TRUE(termine().contains("Kundenbesuch"));

    // Two boxes follow one click, first the question and then the confirmation, and are registered
    // in that order.
    dialogs().expectMsgBox("", MsgResult::Yes);
    dialogs().expectMsgBox("Termin am 15.06.2026, 09:00 - 10:30 wurde ordnungsgemäß gelöscht");
    k.Command3->click();
    EXPECT_EQ(termine(), "'15.06.2026','23:00','24:00','Spät','','','255\r\n");
    EXPECT_EQ(readText(dataDir() + "Auftragsdb.dbf"), auftrag("0001023", "", "", "") + "\r\n");
    EXPECT_TRUE(k.ListView->topLevelItem(zeile("09:00"))->text(4).isEmpty());
    EXPECT_EQ(hub.ListView->topLevelItemCount(), 1);

    // The appointment reaching the day's last row can be deleted too; the day loses its mark.
    klicke(k, "23:15");
    dialogs().expectMsgBox("15.06.2026, 23:00 - 24:00 Spät", MsgResult::Yes);
    dialogs().expectMsgBox("wurde ordnungsgemäß gelöscht");
    k.Command3->click();
    // With the last record gone the table is empty, not missing a line end or holding a blank
    // line. The day now has no appointment, so its mark goes in both windows.
    EXPECT_EQ(termine(), "");
    EXPECT_NE(k.MonthView1->dateTextFormat(QDate(2026, 6, 15)).fontWeight(), QFont::Bold);
    EXPECT_NE(hub.MonthView->dateTextFormat(QDate(2026, 6, 15)).fontWeight(), QFont::Bold);
    EXPECT_EQ(hub.ListView->topLevelItemCount(), 0);
}

TEST_F(Terminfenster, HubOpensCalendarAndDialogAndFollowsTheSave) {
    auto& hub = forms::get<StartForm>();
    hub.Show();
    // The day selected in the hub decides what opens: one click loads the calendar on it and the
    // dialog for a new appointment on it.
    hub.MonthView->setSelectedDate(QDate(2026, 6, 17));
    hub.Command25->click();
    ASSERT_TRUE(forms::isVisible<Terminkalender>());
    ASSERT_TRUE(forms::isVisible<NeuerTermin>());
    auto& k = forms::get<Terminkalender>();
    EXPECT_EQ(k.angezeigterTag(), QDate(2026, 6, 17));
    EXPECT_TRUE(k.Auftragsnummer->text().isEmpty());
    auto& d = dialog();
    EXPECT_EQ(d.Text2->text(), "Mittwoch, 17.06.2026");
    // Only the subject is typed, so the record shows the defaults, 07:30 to 08:00. The save then
    // refreshes the hub's list and the open calendar as well.
    d.Text1->setText("Wartung");
    d.OKButton->click();
    EXPECT_EQ(termine(), "'17.06.2026','07:30','08:00','Wartung','','','16711680\r\n");
    ASSERT_EQ(hub.ListView->topLevelItemCount(), 1);
    EXPECT_EQ(hub.ListView->topLevelItem(0)->text(1), "Wartung");
    EXPECT_EQ(k.ListView->topLevelItem(zeile("07:30"))->text(4), "Wartung");

    // "anzeigen" opens the calendar alone; a save while it is closed leaves it closed.
    k.CancelButton->click();
    EXPECT_FALSE(forms::isLoaded<Terminkalender>());
    // The dialog works without the calendar, and its save must not load the calendar merely to
    // refresh it.
    neu("Noch einer", "12:00", "00:30").OKButton->click();
    EXPECT_FALSE(forms::isLoaded<Terminkalender>());
    hub.Command26->click();
    EXPECT_TRUE(forms::isVisible<Terminkalender>());
    EXPECT_FALSE(forms::isLoaded<NeuerTermin>());
}

TEST_F(Terminfenster, FourMonthsFromTheShownDayWithTheirMarks) {
    // One appointment each in the first, third and fourth month shown, and one in October, which
    // lies beyond the four.
    termineSchreiben("'15.06.2026','09:00','10:00','Juni','','','255\r\n"
                     "'19.08.2026','09:00','10:00','Montage','','0001023','255\r\n"
                     "'30.09.2026','08:00','09:00','September','','','255\r\n"
                     "'20.10.2026','08:00','09:00','Oktober','','','255\r\n");
    auto& k = kalender();
    EXPECT_EQ(gezeigteMonate(k), QStringList({"2026-06", "2026-07", "2026-08", "2026-09"}));
    for (const QCalendarWidget* m : k.monate()) {
        EXPECT_TRUE(m->isVisible()) << m->objectName().toStdString();
        // Whole: no month squeezed below what it needs, and inside the window.
        EXPECT_GE(m->height(), m->minimumSizeHint().height()) << m->objectName().toStdString();
        EXPECT_TRUE(k.rect().contains(QRect(m->mapTo(&k, QPoint(0, 0)), m->size())));
    }
    EXPECT_TRUE(k.MonthView1->isNavigationBarVisible());
    QStringList titel;
    // Folgemonate starts at the second month: its index 0 is monate()[1]. These three have no
    // navigation bar of their own, so a title above each names the month, and paging is left to
    // the top one.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FALSE(k.Folgemonate[i]->isNavigationBarVisible());
        EXPECT_TRUE(k.Folgemonatstitel[i]->isVisible());
        titel << k.Folgemonatstitel[i]->text();
    }
    EXPECT_EQ(titel, QStringList({"Juli 2026", "August 2026", "September 2026"}));
    EXPECT_LE(k.minimumSizeHint().height(), 1024 - 80);

    // Every month carries the marks, whatever month they lie in.
    const QCalendarWidget* august = k.monate()[2];
    EXPECT_TRUE(fett(august, QDate(2026, 8, 19)));
    EXPECT_FALSE(fett(august, QDate(2026, 8, 18)));
    EXPECT_TRUE(fett(k.monate()[3], QDate(2026, 9, 30)));
    EXPECT_TRUE(fett(k.MonthView1, QDate(2026, 6, 15)));

    // A day outside the four from the appointment dialog: its month comes first, across the year.
    k.TagWaehlen(QDate(2026, 12, 3));
    EXPECT_EQ(gezeigteMonate(k), QStringList({"2026-12", "2027-01", "2027-02", "2027-03"}));
    EXPECT_EQ(k.Folgemonatstitel[0]->text(), "Januar 2027");
    // One inside them leaves the four where they are.
    k.TagWaehlen(QDate(2027, 2, 10));
    EXPECT_EQ(gezeigteMonate(k), QStringList({"2026-12", "2027-01", "2027-02", "2027-03"}));
    EXPECT_EQ(k.monate()[2]->selectedDate(), QDate(2027, 2, 10));

    // The arrows of the top month move all four; the shown day stays.
    k.MonthView1->showNextMonth();
    EXPECT_EQ(gezeigteMonate(k), QStringList({"2027-01", "2027-02", "2027-03", "2027-04"}));
    EXPECT_EQ(k.angezeigterTag(), QDate(2027, 2, 10));
    EXPECT_TRUE(k.Daybold->isActive());
}

TEST_F(Terminfenster, ClickInTheThirdMonthShowsThatDay) {
    termineSchreiben("'15.06.2026','09:00','10:00','Juni','','','255\r\n"
                     "'19.08.2026','09:00','10:00','Montage','','0001023','255\r\n");
    auto& k = kalender();
    // A row is clicked first, so that the flag is set and its clearing by the day click can be
    // seen.
    klicke(k, "12:00");
    ASSERT_TRUE(k.listeGeklickt());

    tagKlicken(k.monate()[2], 19);
    EXPECT_EQ(k.angezeigterTag(), QDate(2026, 8, 19));
    EXPECT_EQ(k.Frame1->title(), "Mittwoch, 19.08.2026");
    EXPECT_FALSE(k.listeGeklickt());
    // The four stay where they are; the day is marked chosen in its month.
    EXPECT_EQ(gezeigteMonate(k), QStringList({"2026-06", "2026-07", "2026-08", "2026-09"}));
    EXPECT_EQ(k.monate()[2]->selectedDate(), QDate(2026, 8, 19));
    // The list follows with the timer.
    EXPECT_EQ(k.ListView->topLevelItem(zeile("09:00"))->text(4), "Juni");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !k.Daybold->isActive(); }, 2000));
    EXPECT_EQ(k.ListView->topLevelItem(zeile("09:00"))->text(4), "Montage");
    EXPECT_EQ(k.ListView->topLevelItem(zeile("09:00"))->text(5), "0001023");

    // A click in the top month still chooses as before.
    tagKlicken(k.MonthView1, 16);
    EXPECT_EQ(k.angezeigterTag(), QDate(2026, 6, 16));
    EXPECT_EQ(k.Frame1->title(), "Dienstag, 16.06.2026");
}

TEST_F(Terminfenster, OnlyTheMonthOfTheChosenDayMarksIt) {
    auto& k = kalender(); // 15.06.2026: June to September
    // Each month's marked cells ("month:day"), and a current cell outside them in a month that has
    // the focus (a focus frame).
    const auto markiert = [&] {
        QStringList m;
        for (int i = 0; i < 4; ++i) {
            const auto* raster = k.monate()[size_t(i)]->findChild<QTableView*>();
            for (const QModelIndex& x : raster->selectionModel()->selectedIndexes())
                m << QString("%1:%2").arg(i).arg(x.data().toString());
            const QModelIndex aktuell = raster->currentIndex();
            if (raster->hasFocus() && aktuell.isValid() && !raster->selectionModel()->isSelected(aktuell))
                m << QString("%1:Rahmen %2").arg(i).arg(aktuell.data().toString());
        }
        return m;
    };
    EXPECT_EQ(markiert(), QStringList({"0:15"}));
    // 28 July also stands in grey in August's first week.
    tagKlicken(k.monate()[1], 28);
    EXPECT_EQ(k.angezeigterTag(), QDate(2026, 7, 28));
    EXPECT_EQ(markiert(), QStringList({"1:28"}));
    tagKlicken(k.MonthView1, 17);
    EXPECT_EQ(k.angezeigterTag(), QDate(2026, 6, 17));
    EXPECT_EQ(markiert(), QStringList({"0:17"}));
    // The grid of September ends with days of October and shows a second 9 there; just the one in
    // September may be marked.
    tagKlicken(k.monate()[3], 9);
    EXPECT_EQ(markiert(), QStringList({"3:9"}));
    // The year buttons: the chosen day moves, one mark again.
    k.Command28->click();
    EXPECT_EQ(markiert(), QStringList({"0:9"}));

    // The top month's own arrows turn the page: the chosen day is on no page then, and no month
    // frames the same day number; one page back it is marked again, two back in the second month.
    const QDate tag = k.angezeigterTag();
    // The arrows are found by the object names Qt gives them inside the calendar widget.
    auto* vor = k.MonthView1->findChild<QToolButton*>("qt_calendar_nextmonth");
    auto* zurueck = k.MonthView1->findChild<QToolButton*>("qt_calendar_prevmonth");
    ASSERT_TRUE(vor && zurueck);
    // A widget has the focus only in the active window. Without these steps the frame check in
    // markiert would be skipped and could not fail.
    QApplication::setActiveWindow(&k);
    k.MonthView1->setFocus();
    ASSERT_TRUE(k.MonthView1->findChild<QTableView*>()->hasFocus());
    const auto nachKlick = [&](QToolButton* pfeil) {
        QTest::mouseClick(pfeil, Qt::LeftButton);
        // Lets events still waiting after the click run, so that the marks are read in their final
        // state.
        QCoreApplication::processEvents();
        return markiert();
    };
    // Forward, the pages start with October and September is not shown. One step back it is on top
    // again, and a second step puts August on top and September second.
    EXPECT_EQ(nachKlick(vor), QStringList());
    EXPECT_EQ(k.angezeigterTag(), tag);
    EXPECT_EQ(nachKlick(zurueck), QStringList({"0:9"}));
    EXPECT_EQ(nachKlick(zurueck), QStringList({"1:9"}));
}

TEST_F(Terminfenster, YearButtonsMoveAllFour) {
    termineSchreiben("'10.08.2027','09:00','10:00','Nächstes Jahr','','','255\r\n");
    auto& k = kalender(QDate(2026, 6, 15));
    // The row is empty; the click serves to set the flag that is checked below.
    klicke(k, "09:00");
    k.Command28->click();
    EXPECT_EQ(k.angezeigterTag(), QDate(2027, 6, 15));
    EXPECT_EQ(gezeigteMonate(k), QStringList({"2027-06", "2027-07", "2027-08", "2027-09"}));
    EXPECT_EQ(k.Folgemonatstitel[2]->text(), "September 2027");
    // The caption and the list's click stay; the rebuild comes with the timer.
    EXPECT_EQ(k.Frame1->title(), "Montag, 15.06.2026");
    EXPECT_TRUE(k.listeGeklickt());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !k.Daybold->isActive(); }, 2000));
    // 10 August 2027 was on no page before the jump; its mark appears with the rebuild in the
    // third month.
    EXPECT_TRUE(fett(k.monate()[2], QDate(2027, 8, 10)));

    // Two steps back from 2027 lead to 2025, and June stays the top month.
    k.Command29->click();
    k.Command29->click();
    EXPECT_EQ(gezeigteMonate(k), QStringList({"2025-06", "2025-07", "2025-08", "2025-09"}));
}

TEST_F(Terminfenster, SaveAndDeletionMarkTheMonthThatShowsTheDay) {
    termineSchreiben("'19.08.2026','09:00','10:00','Montage','','','255\r\n");
    auto& k = kalender();
    // The month widgets are kept through save, click and deletion, so the marks are compared on
    // the same two objects throughout.
    QCalendarWidget* august = k.monate()[2];
    QCalendarWidget* september = k.monate()[3];

    // A save for a day of the fourth month marks it there at once.
    auto& d = dialog();
    // Set before neu shows the dialog, which keeps it. The calendar itself still stands on 15
    // June.
    d.TerminDate = QDate(2026, 9, 22);
    neu("Wartung", "11:00", "00:30").OKButton->click();
    EXPECT_TRUE(fett(september, QDate(2026, 9, 22)));

    // Deleting the only appointment of a day in the third month clears its mark there.
    tagKlicken(august, 19);
    // Builds the list for 19 August without waiting for the timer; before that the row at 09:00
    // would still be the one of the old day.
    k.Termin_Check();
    klicke(k, "09:00");
    dialogs().expectMsgBox("19.08.2026, 09:00 - 10:00 Montage", MsgResult::Yes);
    dialogs().expectMsgBox("wurde ordnungsgemäß gelöscht");
    k.Command3->click();
    EXPECT_FALSE(termine().contains("Montage"));
    EXPECT_FALSE(fett(august, QDate(2026, 8, 19)));
    // The mark in the other month must outlive the deletion: only a day that has lost its last
    // appointment is unmarked.
    EXPECT_TRUE(fett(september, QDate(2026, 9, 22)));
}

TEST_F(Terminfenster, ANewAppointmentNeverReplacesTheOneBeingEdited) {
    const QString gespeichert = "'17.06.2026','09:00','10:30','Kundenbesuch','','0001023','255\r\n";
    const QString slot = auftrag("0001023", "17.06.2026, 09:00 - 10:30");
    auto& hub = forms::get<StartForm>();
    hub.Show();
    hub.MonthView->setSelectedDate(QDate(2026, 6, 17));
    auto& d = dialog();
    // Each opener of a new appointment while the stored one is open for a change, unchanged.
    const std::vector<std::pair<const char*, std::function<void()>>> openers{
        {"control centre", [&] { hub.Command25->click(); }},
        {"calendar", [&] { kalender(QDate(2026, 6, 17)).Command1->click(); }},
    };
    for (const auto& [name, neuerTermin] : openers) {
        SCOPED_TRACE(name);
        // Both tables are written anew in each round, as the round before has added an
        // appointment.
        termineSchreiben(gespeichert);
        writeText(dataDir() + "Auftragsdb.dbf", slot + "\r\n");
        auto& k = kalender(QDate(2026, 6, 17));
        klicke(k, "09:30");
        k.Command2->click();
        ASSERT_TRUE(d.Terminbearbeiten);
        // Closing the calendar leaves the dialog open with the stored appointment. This is the
        // state the opener meets: a dialog in edit mode, with the key of the old record in it.
        k.CancelButton->click(); // the dialog stays
        ASSERT_TRUE(d.isVisible());

        neuerTermin();
        ASSERT_TRUE(d.isVisible());
        EXPECT_FALSE(d.Terminbearbeiten);
        EXPECT_NE(d.windowTitle(), "Termin bearbeiten");
        EXPECT_EQ(d.Label2->text(), "Neuen Termin anlegen:");
        // The old key has to be gone: with it the save below would replace the customer's
        // appointment and move the order's slot. The order number is hidden for the same reason.
        EXPECT_TRUE(d.OldTerminDatum.isEmpty());
        EXPECT_TRUE(d.AuftragNr->isHidden());
        EXPECT_EQ(d.ComboBeginn->currentText(), "07:30");
        d.Text1->setText("Wartung");
        d.OKButton->click();
        // The stored record stands unchanged and the new one follows it. 07:30 to 08:00 does not
        // touch 09:00, so no overlap can hide the result.
        EXPECT_EQ(termine(), gespeichert + "'17.06.2026','07:30','08:00','Wartung','','','16711680\r\n");
        EXPECT_EQ(readText(dataDir() + "Auftragsdb.dbf"), slot + "\r\n");
        // The next round starts with a calendar loaded anew, without the clicked row of this one.
        forms::unload<Terminkalender>();
    }
}

TEST_F(Terminfenster, AChangedEditIsDiscardedOnlyWhenThePersonSaysSo) {
    const QString gespeichert = "'17.06.2026','09:00','10:30','Kundenbesuch','','','255\r\n";
    termineSchreiben(gespeichert);
    auto& k = kalender(QDate(2026, 6, 17));
    klicke(k, "09:30");
    k.Command2->click();
    auto& d = dialog();
    // A typed change is what makes the difference: an unchanged edit is replaced without a
    // question, a changed one is asked about.
    d.Text1->setText("Kundenbesuch verlegt");

    // "Nein": the edit stays as the person left it.
    klicke(k, "12:00");
    dialogs().expectMsgBox("Die Änderungen am geöffneten Termin wurden noch nicht gespeichert.",
                           MsgResult::No);
    k.Command1->click();
    ASSERT_TRUE(d.isVisible());
    EXPECT_TRUE(d.Terminbearbeiten);
    EXPECT_EQ(d.Text1->text(), "Kundenbesuch verlegt");
    // The key is checked along with the text, so that after "No" the edit could still be saved
    // onto its own record.
    EXPECT_EQ(d.OldterminStart, "09:00");

    // "Ja": a new appointment at the chosen row; the stored one stays.
    dialogs().expectMsgBox("Die Änderungen am geöffneten Termin wurden noch nicht gespeichert.",
                           MsgResult::Yes);
    k.Command1->click();
    EXPECT_FALSE(d.Terminbearbeiten);
    // The row clicked before the first question still counts, so the new appointment begins at
    // 12:00 and, with the default half hour, ends at 12:30.
    EXPECT_EQ(d.ComboBeginn->currentText(), "12:00");
    EXPECT_TRUE(d.Text1->text().isEmpty());
    d.Text1->setText("Mittag");
    d.OKButton->click();
    EXPECT_EQ(termine(), gespeichert + "'17.06.2026','12:00','12:30','Mittag','','','16711680\r\n");

    // A new appointment typed into is asked for too before another appointment is opened.
    k.Command1->click();
    d.Text1->setText("halb fertig");
    // The row inside the stored appointment is chosen, so that the edit button has one to open.
    // After "No" the dialog must still hold the unfinished new appointment and not be in edit
    // mode.
    klicke(k, "09:30");
    dialogs().expectMsgBox("Der geöffnete neue Termin wurde noch nicht gespeichert.", MsgResult::No);
    k.Command2->click();
    EXPECT_FALSE(d.Terminbearbeiten);
    EXPECT_EQ(d.Text1->text(), "halb fertig");
}
