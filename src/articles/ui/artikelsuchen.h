#pragma once
// "Artikel suchen / bearbeiten": finds articles by category, number or text, shows one article
// in its article view, and from there edits, deletes, prints it or hands it into a document row.
#include "articles/artikelstamm.h"
#include "articles/ui/artikelmaske.h"
#include "common/ui/statusleiste.h"
#include "platform/widgets/richtextbox.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTreeWidget>

class Artikelsuchen : public articles::ArtikelMaske {
    Q_OBJECT
public:
    Artikelsuchen();

    // ---- Public variables (kept while the window is closed) ----
    bool bearbeiten = false;  // the article editor holds a stored article: its save replaces it
    bool Auswahl = false;     // the article view shows an article
    bool RGÜbernahme = false; // opened from a document row that it may fill
    int Zeile = 0;            // that row of the document editor

    QPointer<QPushButton> Command5, Command6, Command7, Command8, Command9;
    QPointer<QTreeWidget> Suchergebnis;
    QPointer<QMenuBar> menuBar;
    QPointer<QMenu> Anlegen, Drucken;
    QPointer<QAction> LeereMaske, Datenübernahme, löschen, aktSuchergebnis, kplArtikelstamm, Artikeldruck;
    QPointer<common::Statusleiste> StatusBar1;
    QPointer<platform::RichTextBox> ArtikelRTF;

    // ---- Handlers ----
    void Command5_Click(); // "Suchen" / "Neue Suche"
    void Command6_Click(); // "bearbeiten"
    void Command7_Click(); // "Abbrechen"
    void Command8_Click(); // "Artikel übernehmen"
    void Command9_Click(); // "EK anzeigen"
    void SucheArtikel();
    void Suchergebnis_Click();
    // Sorts by column k (1..4), ascending and descending in turn.
    void Suchergebnis_ColumnClick(int k);
    void LeereMaske_Click();
    void Datenübernahme_Click();
    void löschen_Click();
    void aktSuchergebnis_Click();
    void kplArtikelstamm_Click();
    void Artikeldruck_Click();

    // ---- Openers ----
    // From the control centre: without "Artikel übernehmen".
    void OhneUebernahmeZeigen();
    // From the "..." of a document row: the article chosen here goes into that row.
    void FuerZeileZeigen(int zeile);

    QString statusText() const;
    // The key of the selected result row (word 1 of its first column), empty without one.
    QString gewaehlterSchluessel() const;

protected:
    void buildControls() override;
    void Form_Load() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void setStatus(const QString& text);
    void detailZeigen(bool an);
    void listeFuellen(const std::vector<articles::Trefferzeile>& zeilen);
    bool sortiert_ = false;
    QString erfassZeile_; // the creation line of the shown article, for its data sheet
};
