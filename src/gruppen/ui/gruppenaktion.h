#pragma once
// "Gruppenaktionseinstellungen": customer groups are made, listed, loaded, saved and deleted,
// the letter template is chosen and opened for editing, and the mail merge is run.
#include "common/ui/dienst.h"
#include "common/ui/statusleiste.h"
#include "gruppen/gruppe.h"
#include "platform/widgets/forms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <vector>

namespace common {
class ClickLabel;
}

class Gruppenaktion : public forms::FormBase {
    Q_OBJECT
public:
    Gruppenaktion();

    QPointer<QComboBox> Gruppencombo;
    QPointer<QTreeWidget> Gruppe;
    QPointer<QCheckBox> Check1, Check2;
    QPointer<common::ClickLabel> Label1, Label2;
    QPointer<QLabel> Label3, Label4;
    QPointer<QLineEdit> Text1;
    QPointer<QGroupBox> Frame;
    std::vector<QPointer<QLabel>> TXT; // TXT1 .. TXT10 at 0 .. 9
    QPointer<QPushButton> Command1, Command2, Command3, Command4, Command5, Command6, Command7;
    QPointer<QPushButton> OKButton, CancelButton;
    QPointer<common::Statusleiste> StatusBar1;

    void Command1_Click(); // "Neue Gruppe"
    void Command2_Click(); // "Gruppe wählen / bearbeiten"
    void Gruppencombo_Click();
    void Command7_Click(); // "gewähle Gruppe löschen"
    void Check1_Click();
    void Check2_Click();
    void Command6_Click();     // choose the template
    void Command3_Click();     // "Serienbrief bearbeiten"
    void Command4_Click();     // "Gruppenmitglieder auswählen"
    void Command5_Click();     // "Ausführen"
    void OKButton_Click();     // "Speichern"
    void CancelButton_Click(); // "Beenden"

    // The member list replaced by `mitglieder`.
    void MitgliederUebernehmen(const std::vector<gruppen::Mitglied>& mitglieder);
    // The member search hands over the selection it made for the group `fuer` names (empty: a
    // new group): taken only while the window still shows that group, else a notice says why and
    // false.
    bool AuswahlUebernehmen(const std::vector<gruppen::Mitglied>& mitglieder, const common::Dienst& fuer);
    // The group file shown (the list's entry); empty for a new group.
    QString gezeigteGruppe() const;
    // The window's task is the group it shows: shown again, the member search serves it again.
    QVariant aufgabe() const override { return gezeigteGruppe(); }
    // The rows of the member list, top to bottom.
    std::vector<gruppen::Mitglied> mitglieder() const;
    QString statusText() const;

protected:
    void buildControls() override;
    void clearControlArrays() override;
    void Form_Load() override;
    // Closing the window ("Beenden", the close box, the program's end) asks only where the group
    // on view holds choices, a template or members not saved.
    bool aufgabeFreigeben() override;

private:
    void setStatus(const QString& text);
    // The customer numbers of the member list, top to bottom.
    QStringList nummern() const;
    // The group on view as a save would write it; `gespeichert_` holds it as last loaded, saved
    // or started empty.
    QString stand() const;
    void standMerken();
    bool ungespeichert() const;
    // Another group in the window ("Neue Gruppe", listing, choosing one): the changes of the one on
    // view go only on the person's word.
    bool andereGruppeFreigeben();
    void gruppenSteuerung(bool an);
    void briefSteuerung(bool an);
    // The window is gone or the program ends: a run stops.
    bool laufBeendet() const;
    void SerienbriefLauf(bool ueberAuswahl);
    // A click on a button or the close box of this window while its letters are made: why it is
    // not taken.
    void LaufKlick(QWidget* ziel);
    void SerienEmailLauf();

    bool laeuft_ = false;
    QString gespeichert_;
    int gewaehlt_ = -1; // the entry of the group list chosen before the person's choice
    // The group file on view as this window read it (or last saved it): a save into that file
    // refuses when the file holds another text meanwhile. Empty path: a new group.
    QString gelesenPfad_;
    QString gelesenText_;
    void gelesenVergessen() {
        gelesenPfad_.clear();
        gelesenText_.clear();
    }
};
