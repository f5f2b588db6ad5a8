#pragma once
// "NeuerTermin": enters a new appointment or changes a stored one (day, begin, duration,
// subject, notes, colour, order number) and saves it into Termindb.dbf without overlap.
#include "platform/widgets/forms.h"
#include "termine/termin.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <optional>

namespace platform {
class RichTextBox;
}

class NeuerTermin : public forms::FormBase {
    Q_OBJECT
public:
    NeuerTermin();

    // The day of a new appointment; null: today.
    QDate TerminDate;
    // A stored appointment is being changed; its key.
    bool Terminbearbeiten = false;
    QString OldTerminDatum, OldterminStart, OldTerminEnde;

    QPointer<QLineEdit> Text1, Text2, Text3, AuftragNr;
    QPointer<QPushButton> Command1, Command2, OKButton, CancelButton;
    QPointer<QCalendarWidget> MonthView;
    QPointer<QComboBox> ComboBeginn, ComboDauer;
    QPointer<QCheckBox> Check;
    QPointer<QLabel> Label2, Label8, LabelBetreff, LabelTag, LabelBeginn, LabelDauer, LabelGanztags,
        LabelNotizen;
    QPointer<platform::RichTextBox> Notizen;
    QPointer<QTimer> Aktiv_Fenster;

    // The opener has filled the dialog: what a change of the person is measured against.
    void StandMerken();

    // Openers, each naming the window the dialog serves (the calendar `fuer`). The control
    // centre: a new appointment on `tag`, the focus in the subject box.
    void NeuFuerTag(const QDate& tag, const QWidget* fuer);
    // The order number of a new appointment (shown, locked); empty: none.
    void AuftragsnummerVorgeben(const QString& nummer);
    // Selects the begin entry equal to `zeit` (the duration texts follow).
    void BeginnVorgeben(const QString& zeit);
    // Opens a stored appointment for a change: edit mode, then the record with the key fills the
    // dialog (the day compared as a day from the calendar, as text from an order slot). With
    // `auftragVorgabe` the order number box shows that number until a record fills it.
    enum class Vergleich { AlsTag, AlsText };
    void GespeichertenTerminOeffnen(const termine::Terminschluessel& k, Vergleich v,
                                    const std::optional<QString>& auftragVorgabe, const QWidget* fuer);

    // The day of the dialog as its month calendar holds it.
    QDate tag() const;
    // The colour of the sample as a Windows colour value.
    int farbwert() const;
    bool fensterAktiv() const { return FensterAktiv; }

    void OKButton_Click();     // "Speichern"
    void CancelButton_Click(); // "Abbrechen"
    void Command1_Click();     // "..."
    void Command2_Click();     // "Terminfarbe"
    void Check_Click();
    void ComboBeginn_Click();
    void ComboDauer_GotFocus();
    void MonthView_DateClick(const QDate& d);

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    // Every opener starts its task with AufgabeBeginnen: a dialog shown for another task (a new
    // appointment or the change of a stored one) is closed first, so that nothing of that task
    // (edit mode, the stored key, the order number, the texts) reaches the new one; where the
    // person has changed it since its opener filled it (StandMerken), only after "Verwerfen und
    // fortfahren?". False: the person keeps that task, the dialog is brought to the front and the
    // opener does nothing.
    bool aufgabeFreigeben() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tagSetzen(const QDate& d);
    void farbeSetzen(int wert);
    void Aktiv_Fenster_Timer();

    bool FensterAktiv = false;
    int farbe_ = termine::StandardFarbe;
    // The values of the dialog as its opener left them.
    QString stand() const;
    QString gemerkterStand_;
    // The stored appointment being changed, its record line as the dialog read it: the save
    // refuses when the table holds another one under its key.
    std::optional<QString> gelesen_;
};
