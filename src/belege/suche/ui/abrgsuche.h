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

    QPointer<QPushButton> Command2; // "Bearbeiten"
    QPointer<QPushButton> Command5; // "Notizen zum Angebot"
    QPointer<QMenu> Drucken;
    QPointer<QAction> ABRGNeu, aktSuchergebnis, SpezDruckoption;

    void Command1_Click() override;
    void Command2_Click(); // "Bearbeiten": the document of the clicked row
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

    // Document `nummer` of kind `typ` taken into the editor, as "Bearbeiten" takes it, whichever
    // window asks (this window for its row, the preview for the document it shows): a row of kind
    // `art` that stands for no document is refused with its notice; an open editor is not
    // overwritten (a notice says so); a document no longer in its table is told. This window is
    // not touched.
    enum class Bearbeitung { Geoeffnet, Abgelehnt, NichtGefunden };
    static Bearbeitung BelegBearbeiten(belege::Belegtyp typ, const QString& nummer,
                                       belege::suche::Satzart art);

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
};
