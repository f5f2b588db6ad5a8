#pragma once
// "Gruppenmitglieder (Kunden) suchen": the member picker of a customer group. Customers are
// searched, ticked and moved into the selection, which goes to the group window; a click on a row
// shows the customer's card in the upper half.
#include "common/ui/dienst.h"
#include "gruppen/gruppe.h"
#include "kunden/ui/kundenkarte.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <vector>

class Gruppensuche : public kunden::KundenKarte {
    Q_OBJECT
public:
    Gruppensuche();

    // Label1 to Label12, Command1, Command5 to Command11, Suchergebnis and StatusBar1 are the
    // KundenKarte's.
    QPointer<QLabel> Label13;
    QPointer<QPushButton> Command2, Command3, Command4, Command12, Command13, Command14, Command15, Command16;
    QPointer<QTreeWidget> Auswahl;

    // The group window `fuer` puts the members of the group it shows in front of the selection;
    // "Auwahl übernehmen" hands the selection back for that group only.
    void AuswahlVoranstellen(const std::vector<gruppen::Mitglied>& mitglieder, const QWidget* fuer);
    // The rows of a list, top to bottom.
    static std::vector<gruppen::Mitglied> zeilen(const QTreeWidget* liste);

    void SucheMitglieder();
    void Command1_Click();  // "Suchen" / "Neue Suche"
    void Command2_Click();  // "Abbrechen"
    void Command3_Click();  // "Auwahl übernehmen"
    void Command12_Click(); // "<--"
    void Command13_Click(); // "-->"
    void Command16_Click(); // tick every result row
    void Command15_Click(); // untick every result row
    void Command14_Click(); // tick every selected row
    void Command4_Click();  // untick every selected row
    // Column k (1..4): ascending and descending in turn, per list.
    void Suchergebnis_ColumnClick(int k);
    void Auswahl_ColumnClick(int k);
    // The customer of the list's current row on the card.
    void Suchergebnis_Click() override;
    void Auswahl_Click();

protected:
    void buildControls() override;
    void Form_Load() override;

private:
    void zeilenKlick(QTreeWidget* liste);
    static void anhaengen(QTreeWidget* liste, const std::vector<gruppen::Mitglied>& zeilen);
    void verschieben(QTreeWidget* von, QTreeWidget* nach);
    static void alleHaken(QTreeWidget* liste, bool an);
    void sortieren(QTreeWidget* liste, bool& sortiert, int k);

    bool ergebnisSortiert_ = false, auswahlSortiert_ = false;
    common::Dienst gruppe_; // the group window, and the group the selection is made for
};
