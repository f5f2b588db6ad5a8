#pragma once
// The customer editor "Kunde anlegen / bearbeiten": enters a new customer or changes a stored
// one; its save writes the customer table.
#include "common/ui/dienst.h"
#include "common/ui/statusleiste.h"
#include "common/wiegelesen.h"
#include "kunden/ui/kundenmaske.h"

#include <QAction>
#include <QMenuBar>
#include <QPushButton>

class KDanlegen : public kunden::KundenMaske {
    Q_OBJECT
public:
    KDanlegen();

    // Changed flag: a box other than KDNr changed since the window was filled or saved.
    bool bearbeitet = false;

    QPointer<QMenuBar> menuBar;
    QPointer<QAction> SpÜbernahme;
    QPointer<QPushButton> Command1, Command3, Command4, Command2;
    QPointer<common::Statusleiste> StatusBar1;

    void Command1_Click(); // "Speichern"
    void Command3_Click(); // "Speichern + weitern Kunden anlegen"
    void Command4_Click(); // "Suche"
    void Command2_Click(); // "Beenden"
    // "Speichern und übernehmen": the save, then the customer handed over; an editor that holds
    // no stored customer (nothing typed, nothing saved) hands nothing over and says so.
    void SpÜbernahme_Click();

    // The save: replaces the customer this editor holds as stored (filled by "bearbeiten", or
    // added by its own first save) under its number, else adds a new one. A stored customer
    // changed or deleted elsewhere since it was read is not replaced; the boxes stay.
    // False when the table refused it; a message box has said why and nothing was written.
    bool Speichern();

    QString statusText() const;
    // The number of the stored customer this editor holds, whose save replaces it; empty: a new one.
    QString gespeicherteNummer() const { return gespeicherteNr_; }

    // Opening for a new customer ("Neukunden anlegen", "Neu anlegen"): false when the editor is
    // open already (a message says so) and nothing else happened.
    // `fuer`: the window "Speichern und übernehmen" and "Suche" serve (the one the search was
    // opened for); none: "Speichern und übernehmen" serves the windows holding a new document or
    // order (common::nimmt), "Suche" opens the search to look up.
    static bool NeuenKundenAnlegen(const common::Dienst& fuer = {});
    // Opening on a stored customer ("bearbeiten" in the search): the fields of `quelle` copied
    // in, the window shown and counted as unchanged. `gespeicherteZeile`: the customer's stored
    // line as `quelle` read it; the save refuses to replace a customer stored otherwise by now.
    void KundeBearbeiten(const kunden::KundenMaske& quelle, const QString& gespeicherteZeile,
                         const common::Dienst& fuer = {});

    // The five boxes with a hint text, in tab order.
    static const QStringList& hinweisTexte();

protected:
    void buildControls() override;
    void Form_Load() override;
    // Before the search hands another customer in, it calls AufgabeBeginnen: a shown customer with
    // changes not yet saved is asked for as when closing; false when the person keeps it.
    bool aufgabeFreigeben() override;
    // The editor stays: the next record fills every box.
    bool aufgabeBeenden() override { return true; }

private:
    void setStatus(const QString& text);
    // Hint texts selected, the other boxes emptied, KDNr showing `nummerText`.
    void leeren(const QString& nummerText);

    QString gespeicherteNr_;     // the stored customer shown; empty for a new one
    common::WieGelesen gelesen_; // its stored line as read (or as this editor saved it)
    common::Dienst empfaenger_;  // the window (and its task) "Speichern und übernehmen" serves
};
