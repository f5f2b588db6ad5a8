#pragma once
// "Gruppenmitglieder (Kunden) suchen": the member picker of a customer group. Customers are
// searched, ticked and moved into the selection, which goes to the group window; a click on a row
// shows the customer's card in the upper half.
#include "common/ui/statusleiste.h"
#include "customers/ui/kundenmaske.h"
#include "gruppen/gruppe.h"

#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <vector>

class Gruppensuche : public customers::KundenMaske {
    Q_OBJECT
public:
    Gruppensuche();

    QPointer<QLabel> Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11,
        Label12, Label13;
    QPointer<QPushButton> Command1, Command2, Command3, Command4, Command5, Command6, Command7, Command8,
        Command9, Command10, Command11, Command12, Command13, Command14, Command15, Command16;
    QPointer<QTreeWidget> Suchergebnis, Auswahl;
    QPointer<common::Statusleiste> StatusBar1;

    // The group window puts its members in front of the selection.
    void AuswahlVoranstellen(const std::vector<gruppen::Mitglied>& mitglieder);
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
    void Suchergebnis_Click();
    void Auswahl_Click();
    void Command5_Click(); // e-mail to the customer
    void Command6_Click(); // e-mail to contact 1 .. 5
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void Command11_Click(); // homepage

    QString statusText() const;
    // Card mode: the search button reads "Neue Suche".
    bool kartenModus() const;

protected:
    void buildControls() override;
    void clearControlArrays() override;
    void Form_Load() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void setStatus(const QString& text);
    void karteVerbergen();
    void zeilenKlick(QTreeWidget* liste);
    void adressRegel(QLineEdit* box, QPushButton* button);
    static void anhaengen(QTreeWidget* liste, const std::vector<gruppen::Mitglied>& zeilen);
    void verschieben(QTreeWidget* von, QTreeWidget* nach);
    static void alleHaken(QTreeWidget* liste, bool an);
    void sortieren(QTreeWidget* liste, bool& sortiert, int k);
    void MailVerfassen(const QString& adresse);

    bool ergebnisSortiert_ = false, auswahlSortiert_ = false;
    std::vector<QPointer<QWidget>> karte_; // the card's boxes, labels and buttons
};
