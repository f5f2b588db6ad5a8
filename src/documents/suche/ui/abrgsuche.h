#pragma once
// "Belege suchen": the stored documents of one kind, found by a number and a text fragment, with
// the preview, the reopening in the editor, the notes of an offer and the printed lists.
#include "common/ui/statusleiste.h"
#include "documents/saving/belegdatensatz.h"
#include "platform/widgets/forms.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

class ABRGsuche : public forms::FormBase {
    Q_OBJECT
public:
    ABRGsuche();

    // ---- Public variables ----
    bool ABRGauswahl = false;    // a row has been clicked since the window was loaded
    bool ABRGbearbeiten = false; // "Bearbeiten" is loading a stored document into the editor
    int Zeilen = 17;             // the rows the editor builds for that document

    QPointer<QLineEdit> ABRGnummer, Suchtext;
    QPointer<QRadioButton> AngeboteButton, RechnungenButton, LieferscheinButton, GutschriftenButton;
    QPointer<QPushButton> Command1; // "Suchen" / "Neue Suche"
    QPointer<QPushButton> Command2; // "Bearbeiten"
    QPointer<QPushButton> Command3; // "Abbruch"
    QPointer<QPushButton> Command4; // "Vorschau"
    QPointer<QPushButton> Command5; // "Notizen zum Angebot"
    QPointer<QTreeWidget> Suchergebnis;
    QPointer<QLabel> Label1, Label2, Label3, Label4, Label5;
    QPointer<QMenuBar> menuBar;
    QPointer<QMenu> Drucken;
    QPointer<QAction> ABRGNeu, aktSuchergebnis, SpezDruckoption;
    QPointer<common::Statusleiste> StatusBar1;

    void Command1_Click();
    void Command2_Click(); // public: also "Beleg bearbeiten" of the preview
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void ArtButton_Click();
    void ABRGNeu_Click();
    void aktSuchergebnis_Click();
    void SpezDruckoption_Click();
    void Suchergebnis_Click();
    void Suchergebnis_DblClick();
    // Sorts by column k (0..6), ascending and descending in turn.
    void Suchergebnis_ColumnClick(int k);

    // The kind chosen by the option buttons.
    documents::Belegtyp gewaehlteArt() const;
    QString statusText() const;

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;

private:
    void setStatus(const QString& text);
    QTreeWidgetItem* aktuelleZeile() const;
    bool sortiert_ = false;
    int sortSpalte_ = 0;
};
