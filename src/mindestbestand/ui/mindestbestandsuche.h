#pragma once
// "Bestandsanzeige": the stock positions below their minimum (a row "mehrere" for a single-item
// article with too few pieces), a search over the stock table, the shown position's details,
// and from there goods receipt and editing in the stock item editor, deletion and two printouts.
#include "artikel/lagerartikel.h"
#include "common/ui/suchfenster.h"
#include "lager/ui/lagermaske.h"
#include "mindestbestand/unterschreitung.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <vector>

class MindestbestandSuche : public lager::LagerMaske, public common::Suchfenster {
    Q_OBJECT
public:
    MindestbestandSuche();

    // ---- Public variables (kept while the window is closed) ----
    bool Auswahl2 = false; // a row of the list was clicked: its position is shown
    // The last command started here: a goods receipt or an edit. The stock item editor saves by
    // the filling it shows, never by these.
    bool Wareneingang = false;
    bool bearbeiten = false;
    int Zeile = 0; // where the notes stood in the last data sheet

    // The boxes are the mask's (lager::LagerMaske): the search boxes LagerNr, Kat, ArtikelNr and
    // Bezeichnung also show the shown position's key; the two flags are never shown. The buttons
    // Command5, Command7, Command8 ("bearbeiten") and Command9, the "Drucken" menu, the status bar
    // and the data-sheet box are the search window's (common::Suchfenster).
    // Label1 "Kategorie", Label29 "ArtikelNr.", Label3 "Bezeichnung"/"Suchtext", Label5
    // "Lagernummer"; Label2 and Label4, Label6 to Label28, Label32 and Label33 the detail captions;
    // Label31 "gefundene Posten im Lager".
    std::vector<QPointer<QLabel>> labels; // labels[n] is LabelN; index 0 and 30 unused
    QPointer<QLabel> label(int n) const {
        return n > 0 && n < int(labels.size()) ? labels[size_t(n)] : nullptr;
    }
    // Frames around the description lines, the article data and the supplier rows.
    QPointer<QFrame> Shape1, Shape2, Shape3;

    QPointer<QPushButton> Command1, Command2;
    QPointer<QTreeWidget> Suchergebnis2;
    QPointer<QTreeWidget> Suchergebnis; // part of the design, never shown
    QPointer<QAction> LGArtikel_löschen;

    // ---- Handlers ----
    // "Wareneingang": the receipt dialog of the row's article, then the stock item editor filled.
    void Command1_Click();
    void Command2_Click();          // "aktualisieren"
    void Command5_Click() override; // "Suchen" / "Neue Suche" (Enter in a search box)
    void Command7_Click() override; // "Abbrechen"
    void Command8_Click() override; // "bearbeiten": the shown position in the stock item editor
    void Command9_Click() override; // "EK anzeigen"
    void Suchergebnis2_Click();
    // Column k from 1: ascending and descending in turn, whichever column.
    void Suchergebnis2_ColumnClick(int k);
    void LGArtikel_löschen_Click();
    void aktSuchergebnis_Click() override;
    void Artikeldruck_Click() override;

    // The rows of the position list as it shows them, top to bottom.
    std::vector<mindestbestand::Bestandszeile> listenzeilen() const;
    // The status of the shown position ("Status des Artikels: ..."), empty while none is shown.
    QString positionsstatus() const { return positionsstatus_; }

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void clearControlArrays() override { labels.clear(); }

private:
    void Suchen();
    void neueSuche();
    void listeFuellen(const std::vector<mindestbestand::Bestandszeile>& zeilen);
    void unterschreitungenZeigen();
    // The selected row, or none.
    QTreeWidgetItem* gewaehlteZeile() const;
    QString gewaehlterSchluessel() const;
    // Every detail box, the notes and both flags emptied.
    void detailsLeeren();
    void positionZeigen(const artikel::LagerArtikel& p);
    artikel::LagerArtikel positionAusMaske() const;
    // The receipt for the selected row; false when its dialog was closed (or this window went
    // meanwhile).
    bool eingangAusZeile(const QTreeWidgetItem& zeile);
    bool wartet_ = false; // a receipt waits for its dialog
    bool sortiert_ = false;
    int sortSpalte_ = 0;
    QString positionsstatus_;
};
