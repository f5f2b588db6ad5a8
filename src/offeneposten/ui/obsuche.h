#pragma once
// "Offene Belege suchen": the open documents of offeneBelegedb.dbf by kind, number or text, the
// overdue ones in dark red, the sums and actions of the ticked rows (into an invoice, collective
// invoice, payments), marking done, deleting, preview and the printed list.
#include "common/ui/statusleiste.h"
#include "offeneposten/obliste.h"
#include "platform/widgets/forms.h"

#include <QAction>
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

class OBsuche : public forms::FormBase {
    Q_OBJECT
public:
    OBsuche();

    // ---- Public variables ----
    bool ABRGauswahl = false; // a row was clicked or double-clicked since the window was loaded

    QPointer<QLineEdit> ABRGnummer, Suchtext;
    QPointer<QRadioButton> Allbutton, AngeboteButton, RechnungenButton, LieferscheinButton,
        GutschriftenButton;
    QPointer<QPushButton> Command1;           // "Suchen" / "Neue Suche"
    QPointer<QPushButton> Command2;           // "AB => RG", "LS => RG", "Zahlungseingang und Mahnungen"
    QPointer<QPushButton> Command3;           // "Abbruch"
    QPointer<QPushButton> Command4;           // "Vorschau"
    QPointer<QPushButton> Command5;           // "Sammelrechnung", "GS => RG"
    QPointer<QPushButton> Command6, Command7; // "alle markieren", "alle demarkieren"
    QPointer<QTreeWidget> Suchergebnis;
    QPointer<QLabel> Label1, Label2, Label3, Label4, Label5, Label6;
    QPointer<QLabel> Label14, Label15, Label16, Label17, Label18, Label19, Label20;
    QPointer<QMenuBar> menuBar;
    QPointer<QAction> OBBelegkill, Belege_erledigt, Drucken;
    QPointer<common::Statusleiste> StatusBar1;

    // Row colours.
    static QColor ueberfaelligFarbe() { return QColor(192, 0, 0); }
    static QColor gemahntFarbe();

    // ---- Handlers ----
    void Command1_Click(); // the search
    void Command2_Click(); // one offer or delivery note into an invoice, one invoice's payments
    void Command3_Click(); // "Abbruch"
    void Command4_Click(); // "Vorschau"
    void Command5_Click(); // collective invoice
    void Command6_Click(); // "alle markieren"
    void Command7_Click(); // "alle demarkieren"
    void ArtButton_Click();
    void Suchergebnis_Click();
    void Suchergebnis_DblClick();
    void Suchergebnis_ColumnClick(int k); // k from 0
    void OBBelegkill_Click();
    void Belege_erledigt_Click();
    void Drucken_Click();

    // Gives rows a text colour: lColumn 0 the whole row, 1 the first column, k the (k-1)-th
    // sub-item; lRow from 1, below 1 every row. A row beyond the list changes nothing.
    void lvw_SetColor(QTreeWidget* lvw, const QColor& lColor, int lColumn, int lRow);

    // The kind filter of the option buttons.
    QString gewaehlteArt() const;
    QString statusText() const;
    // Ticked rows in list order.
    std::vector<offeneposten::Auswahlzeile> angekreuzt() const;

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void setStatus(const QString& text);
    void summenZeigen(const std::vector<offeneposten::Auswahlzeile>& zeilen);
    void summenVerbergen();
    void knoepfeSetzen(const offeneposten::Knopfstand& k);
    void knoepfeVerbergen();
    offeneposten::Knopfstand knopfstand() const;
    void nachAenderungSuchen();
    // Marking done (erledigt) and deleting share questions and the rewrite.
    void entfernen(bool erledigt);
    bool editorFrei();
    bool sortiert_ = false;
    int sortSpalte_ = 0;
    bool fuellt_ = false; // ticks set by code: no recount
    int hoehe2_ = 375;    // Command2's height in twips, as the rules set it
};
