#pragma once
// "Artikel suchen / bearbeiten": finds articles by category, number or text, shows one article
// in its article view, and from there edits, deletes, prints it or hands it into a document row.
#include "artikel/artikelstamm.h"
#include "artikel/ui/artikelmaske.h"
#include "common/ui/dienst.h"
#include "common/ui/suchfenster.h"

#include <QAction>
#include <QMenu>
#include <QTreeWidget>
#include <optional>

// The buttons, the "Drucken" menu, the status bar and the data-sheet box are the search
// window's (common::Suchfenster).
class Artikelsuchen : public artikel::ArtikelMaske,
                      public common::Suchfenster,
                      public common::Belegzeilendienst {
    Q_OBJECT
public:
    Artikelsuchen();

    // ---- Public variables (kept while the window is closed) ----
    bool Auswahl = false; // the article view shows an article
    // RGÜbernahme and Zeile (common::Belegzeilendienst): opened from a document row that it may
    // fill, while the document editor's task lasts; when the editor begins another document or
    // unloads, the search forgets the row.

    QPointer<QPushButton> Command6;
    QPointer<QTreeWidget> Suchergebnis;
    QPointer<QMenu> Anlegen;
    QPointer<QAction> LeereMaske, Datenübernahme, löschen, kplArtikelstamm;

    // ---- Handlers ----
    void Command5_Click() override; // "Suchen" / "Neue Suche"
    void Command6_Click();          // "bearbeiten"
    void Command7_Click() override; // "Abbrechen"
    void Command8_Click() override; // "Artikel übernehmen"
    void Command9_Click() override; // "EK anzeigen"
    void SucheArtikel();
    void Suchergebnis_Click();
    // Sorts by column k (1..4), ascending and descending in turn.
    void Suchergebnis_ColumnClick(int k);
    void LeereMaske_Click();
    void Datenübernahme_Click();
    void löschen_Click();
    void aktSuchergebnis_Click() override;
    void kplArtikelstamm_Click();
    void Artikeldruck_Click() override;

    // ---- Openers ----
    // From the control centre: without "Artikel übernehmen".
    void OhneUebernahmeZeigen();
    // From the "..." of a document row: the article chosen here goes into that row of the
    // document the editor shows now.
    void FuerZeileZeigen(int zeile);

    // The key of the selected result row (word 1 of its first column), empty without one.
    QString gewaehlterSchluessel() const;

protected:
    void buildControls() override;
    void Form_Load() override;

private:
    void detailZeigen(bool an);
    // The row served, or none: "Artikel übernehmen" shown only with one.
    void zeileSetzen(std::optional<int> zeile);
    bool sortiert_ = false;
    QString erfassZeile_; // the creation line of the shown article, for its data sheet
    // The shown article as read from the table: "bearbeiten" hands this record to the editor,
    // which saves against it.
    std::optional<artikel::Artikel> gezeigt_;
};
