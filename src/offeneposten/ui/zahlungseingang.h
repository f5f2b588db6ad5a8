#pragma once
// "Zahlungseingänge": the payments, dunning fee, dunning dates and payment agreement of one open
// invoice, its paid sum and balance, saving them into the invoice's line of offeneBelegedb.dbf,
// settling or deleting the invoice, and the dunning letters.
#include "belege/offenebelege.h"
#include "common/ui/statusleiste.h"
#include "offeneposten/zahlung.h"
#include "platform/widgets/forms.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <optional>
#include <vector>

class Zahlungseingang : public forms::FormBase {
    Q_OBJECT
public:
    Zahlungseingang();

    static constexpr int kZahlungen = 12;

    // ---- Public variables and procedures ----
    bool bearbeitet = false; // changes not saved yet
    void Berechnen();
    void Check_Mahndate();

    QPointer<QLineEdit> KDNr, KDName, Ansprechpartner, Straße, PLZ, Wohnort, ABRGNR, Datum;
    QPointer<QPlainTextEdit> Notizen;
    QPointer<QLineEdit> Betrag, Restbetrag, Summe, Mahngebühr, MD1, MD2, MD3;
    // The frame of the twelve payment rows.
    QPointer<QFrame> Frame1;
    std::vector<QPointer<QLabel>> L;
    std::vector<QPointer<QLineEdit>> D, B, G;
    QPointer<QPushButton> Command1, Command2, Command3, Command4, Command5; // Speichern .. Beenden
    QPointer<QPushButton> Command6, Command7, Command8;                     // clear MD1, MD2, MD3
    QPointer<common::Statusleiste> StatusBar1;

    // ---- Handlers ----
    void Command1_Click(); // "Speichern"
    void Command2_Click(); // "als erledigt markieren!"
    void Command3_Click(); // "Beleg löschen"
    void Command4_Click(); // "Beenden"
    void Command5_Click(); // "Mahnung drucken"
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    // The notice for leaving date box `index` (common::beimVerlassenMelden): empty for an empty box
    // or a date.
    QString D_LostFocus(int index) const;

    // The open-documents list hands over one invoice: its line fills the boxes, the window is
    // shown, the balance computed; nothing counts as changed afterwards.
    void RechnungZeigen(const belege::OBDatensatz& rechnung);
    // The boxes as the invoice's record.
    belege::OBDatensatz maske() const;
    // `ZahlungenSpeichern`: the boxes into the invoice's line. False when nothing was written.
    bool ZahlungenSpeichern();
    QString statusText() const;

protected:
    void buildControls() override;
    void Form_Load() override;
    // Leaving the window while it holds changes (`bearbeitet`): "Beenden", the close box, the
    // program's end ask the window's question; "Nein" stores first and a refused save keeps it.
    bool aufgabeFreigeben() override;

private:
    void setStatus(const QString& text);
    // An amount that is no amount, or a payment date that is no date: the notice, its box ready
    // for the correction.
    bool eingabenPruefen();
    // "Daten nicht gespeichert!" in the status line: set before the notice that says why.
    void nichtGespeichert();
    void keinBetragMelden(const offeneposten::KeinBetrag& k);
    void keinDatumMelden(const offeneposten::KeinDatum& k);
    void zahlungszeilenAnlegen();
    // Settling: done list and open documents, the notice, the list shown afresh, this window hidden.
    void erledigen();
    void listeNeuZeigen();
    // The notice of a settling or deletion that wrote nothing.
    void nichtAusgetragen(const offeneposten::Entfernergebnis& e);
    // The invoice as this window read it from the table (handed over, or as its own last save
    // stored it): a save refuses when the stored invoice is no longer this record.
    std::optional<belege::OBDatensatz> gelesen_;
};
