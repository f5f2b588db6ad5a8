#pragma once
// "Belege suchen": the stored documents of one kind, found by a number and a text fragment, with
// the preview, the reopening in the editor, the notes of an offer and the printed lists.
#include "belege/suche/ui/belegsuchfenster.h"

#include <QAction>
#include <QMenu>

class ABRGsuche : public belege::suche::Belegsuchfenster {
    Q_OBJECT
public:
    ABRGsuche();

    // ---- Public variables ----
    bool ABRGbearbeiten = false; // "Bearbeiten" is loading a stored document into the editor
    int Zeilen = 17;             // the rows the editor builds for that document

    QPointer<QPushButton> Command2; // "Bearbeiten"
    QPointer<QPushButton> Command5; // "Notizen zum Angebot"
    QPointer<QMenu> Drucken;
    QPointer<QAction> ABRGNeu, aktSuchergebnis, SpezDruckoption;

    void Command1_Click() override;
    void Command2_Click(); // public: also "Beleg bearbeiten" of the preview
    void Command3_Click() override;
    void Command4_Click() override;
    void Command5_Click();
    void ArtButton_Click() override;
    void ABRGNeu_Click();
    void aktSuchergebnis_Click();
    void SpezDruckoption_Click();
    void Suchergebnis_Click() override;

    // The kind chosen by the option buttons.
    belege::Belegtyp gewaehlteArt() const;

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
};
