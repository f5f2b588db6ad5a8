#pragma once
// "Auftragssuche": the list of all orders with their status colours; finds orders by number or
// text, hides done ones, sorts by a clicked column, opens, previews, creates and deletes orders.
#include "common/ui/statusleiste.h"
#include "platform/widgets/forms.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>

namespace auftraege {
struct Listenzeile;
}

class Auftragssuche : public forms::FormBase {
    Q_OBJECT
public:
    Auftragssuche();

    // A row has been clicked since the window was loaded or the last deletion.
    bool Auftragsauswahl = false;

    QPointer<QLineEdit> Auftragsnummer, Suchtext;
    QPointer<QCheckBox> erledigt_Check;
    QPointer<QTreeWidget> Suchergebnis;
    QPointer<QPushButton> Command1, Command2, Command3, Command4;
    QPointer<QMenuBar> menuBar;
    QPointer<QMenu> AuftragNeu;
    QPointer<QAction> AKunde, ALieferant, Alöschen;
    QPointer<common::Statusleiste> StatusBar1;

    void Command1_Click(); // "Suchen" / "Neue Suche"
    void Command2_Click(); // "Bearbeiten"
    void Command3_Click(); // "Abbruch"
    void Command4_Click(); // "Vorschau"
    void AKunde_Click();
    void ALieferant_Click();
    void Alöschen_Click();
    void erledigt_Check_Click();
    void Suchergebnis_Click();
    void Suchergebnis_DblClick();
    void Suchergebnis_ColumnClick(int spalte); // from 1

    // Order `nummer` opened in the order window, as "Bearbeiten" opens it, whichever window asks
    // (this window for its row, the preview for the order it shows): unsaved changes in the
    // order window are asked about by its opening (Cancel keeps them: refused); an order no longer
    // in its table is told, nothing asked. This window is not touched.
    enum class Bearbeitung { Geoeffnet, Abgelehnt, NichtGefunden };
    static Bearbeitung AuftragBearbeiten(const QString& nummer);

    // The order number of the selected row: its first word (cut to seven characters when
    // `kuerzen`); empty without a selection.
    QString gewaehlteNummer(bool kuerzen) const;
    QString statusText() const;

protected:
    void buildControls() override;
    void Form_Load() override;

private:
    void setStatus(const QString& text);
    void zeileAnfuegen(const auftraege::Listenzeile& z, bool faerben);
    void fuellen(bool ohneErledigte);
    bool sortiert_ = false;
};
