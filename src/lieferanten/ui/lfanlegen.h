#pragma once
// The supplier editor "Lieferant anlegen / bearbeiten": enters a new supplier or changes a stored
// one; its save writes the supplier table.
#include "common/ui/dienst.h"
#include "common/ui/statusleiste.h"
#include "common/wiegelesen.h"
#include "lieferanten/ui/lieferantenmaske.h"

#include <QAction>
#include <QCheckBox>
#include <QMenuBar>
#include <QPushButton>

class LFanlegen : public lieferanten::LieferantenMaske {
    Q_OBJECT
public:
    LFanlegen();

    // Changed flag: a box other than LFNr changed since the window was filled or saved.
    bool bearbeitet = false;

    QPointer<QMenuBar> menuBar;
    QPointer<QAction> SpÜbernahme;
    QPointer<QPushButton> Command1, Command3, Command4, Command2;
    // Shows the ordering-system password, which is masked otherwise.
    QPointer<QCheckBox> PasswortZeigen;
    QPointer<common::Statusleiste> StatusBar1;

    void Command1_Click(); // "Speichern"
    void Command3_Click(); // "Speichern + neuen Lieferant anlegen"
    void Command4_Click(); // "Suche"
    void Command2_Click(); // "Beenden"
    // "Speichern und übernehmen": the save, then the supplier handed over; an editor that holds
    // no stored supplier (nothing typed, nothing saved) hands nothing over and says so.
    void SpÜbernahme_Click();

    // The save: adds the supplier, or replaces the stored one the editor holds. False when the
    // table refused it; a message box has said why and nothing was written.
    bool Speichern();

    QString statusText() const;
    // The number of the stored supplier the editor holds; empty for a new one.
    QString gespeicherteNummer() const { return gespeicherteNr_; }

    // Opening for a new supplier: false when the editor is open already (a message says so).
    // `fuer`: the window "Speichern und übernehmen" and "Suche" serve (the one the search was
    // opened for); none: "Speichern und übernehmen" serves the windows holding a new document or
    // order (common::nimmt), "Suche" opens the search to look up.
    static bool NeuenLieferantenAnlegen(const common::Dienst& fuer = {});
    // Opening on a stored supplier ("bearbeiten" in the search): the fields of `quelle` copied
    // in, the window shown and counted as unchanged. `gespeicherteZeile`: the supplier's stored
    // line as `quelle` read it; the save refuses to replace a supplier stored otherwise by now.
    void LieferantBearbeiten(const lieferanten::LieferantenMaske& quelle, const QString& gespeicherteZeile,
                             const common::Dienst& fuer = {});

    static const QStringList& hinweisTexte();

protected:
    void buildControls() override;
    void Form_Load() override;
    // Before the search hands another supplier in, it calls AufgabeBeginnen: a shown supplier with
    // changes not yet saved is asked for as when closing; false when the person keeps it.
    bool aufgabeFreigeben() override;
    // The editor stays: the next record fills every box.
    bool aufgabeBeenden() override { return true; }
    void Form_Unload(bool& cancel) override;

private:
    void setStatus(const QString& text);
    void leeren();
    QString gespeicherteNr_;
    common::WieGelesen gelesen_; // its stored line as read (or as this editor saved it)
    common::Dienst empfaenger_;  // the window (and its task) "Speichern und übernehmen" serves
    bool uebergeben_ = false;
};
