#pragma once
// "Terminkalender": one day as 96 quarter-hour rows with its appointments, beside four months one
// above the other whose days with appointments are bold. In order mode (opened from an order's
// slot) it shows the order's number and works for that order.
#include "platform/widgets/forms.h"
#include "termine/auswahl.h"

#include <QCalendarWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <array>

namespace common {
class Table;
}

class Terminkalender : public forms::FormBase {
    Q_OBJECT
public:
    Terminkalender();

    // The day shown when the window loads; null: today. Read only by the load.
    QDate TerminDate;
    // The weekday name of the shown day.
    QString Wochentag;

    // The month view: `MonthView1` holds the shown day; the three months below it follow its
    // month one by one, each under a caption with its month and year, and move only with it.
    QPointer<QCalendarWidget> MonthView1;
    std::array<QPointer<QCalendarWidget>, 3> Folgemonate;
    std::array<QPointer<QLabel>, 3> Folgemonatstitel;
    QPointer<QPushButton> Command29, Command28, CancelButton, Command1, Command2, Command3, Command4;
    QPointer<QLabel> Label24, Label1;
    QPointer<QGroupBox> Frame1;
    QPointer<QTreeWidget> ListView;
    QPointer<QLineEdit> Auftragsnummer, Termin1, Termin2, Termin3;
    QPointer<QTimer> Daybold, Aktiv_Fenster;

    // Openers. The control centre: the day `tag`, no order (loads the window with that day when
    // it is not loaded). An order's slot: order mode for `auftragsnummer`, opening on `tag`.
    void OhneAuftragZeigen(const QDate& tag);
    void FuerAuftragZeigen(const QString& auftragsnummer, const QDate& tag);
    // In order mode for the order whose number the box holds.
    bool auftragsmodus() const;

    // Rebuilds the day list for the shown day and marks every day with an appointment bold.
    // From the appointment table at hand (as just written), else as read from the folder.
    void Termin_Check(const common::Table* tabelle = nullptr);
    void MonthView1_DateClick(const QDate& d);
    void MonthView1_Click();
    // The appointment dialog's choice of a day: the calendar shows it.
    void TagWaehlen(const QDate& d);
    void setDayBold(const QDate& tag, bool fett);
    QDate angezeigterTag() const;
    // The four months top down, `MonthView1` first.
    std::array<QCalendarWidget*, 4> monate() const;
    // The first day of the top month.
    QDate ersterMonat() const;
    // Scrolls the day list so that row `zeile` (1 to 96) is in view.
    void ZeileZeigen(int zeile);

    void CancelButton_Click(); // "Beenden" / "Zurück"
    void Command1_Click();     // "Neuer Termin"
    void Command2_Click();     // "Termin bearbeiten"
    void Command3_Click();     // "Termin lösch."
    void Command4_Click();     // "Auftrag bearbeiten"
    void Command28_Click();    // year +
    void Command29_Click();    // year -
    void ListView_Click();
    void ListView_DblClick();

    // The rows as the commands read them.
    std::vector<termine::Listenzeile> listenzeilen() const;
    bool fensterAktiv() const { return FensterAktiv; }
    bool listeGeklickt() const { return ListeGeklickt; }

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WochentagName(const QString& s);
    void Daybold_Timer();
    void Aktiv_Fenster_Timer();
    void auswahlSetzen(bool slotmodus);
    void beschriftungSetzen(const QDate& d);
    // Makes `d` the shown day. `vorn`: its month becomes the top one; else the months stay as
    // they are while one of them holds `d`.
    void tagZeigen(const QDate& d, bool vorn);
    // Brings the three lower months in step with `MonthView1`: its month plus one, two and three,
    // its selected day.
    void monateGleichziehen();
    // Marks `tag` in `monat` when it is one of that month's own days, else no day at all.
    void auswahlZeigen(QCalendarWidget* monat, const QDate& tag);
    void folgemonatGeklickt(const QDate& d);
    void folgemonatGewaehlt(const QCalendarWidget* monat);
    // True while the order window waits for an appointment in one of its slots.
    static bool slotmodus();

    bool FensterAktiv = false;
    bool ListeGeklickt = false;
};
