#pragma once
// "Offene Belege suchen": the open documents of offeneBelegedb.dbf by kind, number or text, the
// overdue ones in dark red, the sums and actions of the ticked rows (into an invoice, collective
// invoice, payments), marking done, deleting, preview and the printed list.
#include "belege/suche/ui/belegsuchfenster.h"
#include "offeneposten/obliste.h"
#include "offeneposten/umwandlung.h"

#include <QAction>
#include <QColor>

class OBsuche : public belege::suche::Belegsuchfenster {
    Q_OBJECT
public:
    OBsuche();

    // ---- Public variables ----
    QPointer<QRadioButton> Allbutton;
    QPointer<QPushButton> Command2;           // "AB => RG", "LS => RG", "Zahlungseingang und Mahnungen"
    QPointer<QPushButton> Command5;           // "Sammelrechnung", "GS => RG"
    QPointer<QPushButton> Command6, Command7; // "alle markieren", "alle demarkieren"
    QPointer<QLabel> Label6;
    QPointer<QLabel> Label14, Label15, Label16, Label17, Label18, Label19, Label20;
    QPointer<QAction> OBBelegkill, Belege_erledigt, Drucken;

    // Row colours.
    static QColor ueberfaelligFarbe() { return QColor(192, 0, 0); }
    static QColor gemahntFarbe();

    // ---- Handlers ----
    void Command1_Click() override; // the search
    void Command2_Click();          // one offer or delivery note into an invoice, one invoice's payments
    void Command3_Click() override; // "Abbruch"
    void Command4_Click() override; // "Vorschau"
    void Command5_Click();          // collective invoice
    void Command6_Click();          // "alle markieren"
    void Command7_Click();          // "alle demarkieren"
    void ArtButton_Click() override;
    void Suchergebnis_Click() override;
    void OBBelegkill_Click();
    void Belege_erledigt_Click();
    void Drucken_Click();

    // Gives rows a text colour: lColumn 0 the whole row, 1 the first column, k the (k-1)-th
    // sub-item; lRow from 1, below 1 every row. A row beyond the list changes nothing.
    void lvw_SetColor(QTreeWidget* lvw, const QColor& lColor, int lColumn, int lRow);

    // The kind filter of the option buttons.
    QString gewaehlteArt() const;
    // Ticked rows in list order.
    std::vector<offeneposten::Auswahlzeile> angekreuzt() const;
    // The table changed elsewhere (payments stored): a loaded window reads it again and lists
    // it as when it opened, where it stands.
    void neuLesen();

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    // Sums and actions of what is ticked now; none ticked: neither, and false.
    bool auswahlZeigen();
    void summenZeigen(const std::vector<offeneposten::Auswahlzeile>& zeilen);
    void summenVerbergen();
    void knoepfeSetzen(const offeneposten::Knopfstand& k);
    void knoepfeVerbergen();
    offeneposten::Knopfstand knopfstand() const;
    void nachAenderungSuchen();
    // Marking done (erledigt) and deleting share questions and the rewrite.
    void entfernen(bool erledigt);
    // Whether every source of a conversion still has its line in the open documents as the table
    // holds them now; false (after the notice, the list read again) where one has none.
    bool nochOffen(const offeneposten::Umwandlung& u);
    QStringList gelesen_; // the table's lines the list was filled from
    bool fuellt_ = false; // ticks set by code: no recount
    int hoehe2_ = 375;    // Command2's height in twips, as the rules set it
};
