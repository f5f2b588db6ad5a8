#pragma once
// The order window "Auftragserfassung": captures one order, takes a customer or supplier from the
// searches, saves it into the order table, opens its appointments in the calendar, prints it in
// three forms and starts a document, a draft, an e-mail or the homepage from it.
#include "auftraege/auftrag.h"
#include "common/adressblock.h"
#include "common/hinweise.h"
#include "common/ui/statusleiste.h"
#include "common/wiegelesen.h"
#include "platform/widgets/forms.h"
#include "platform/widgets/richtextbox.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <array>
#include <optional>
#include <utility>

class Auftragserfassung : public forms::FormBase {
    Q_OBJECT
public:
    Auftragserfassung();

    // The window takes a customer or supplier for the order it shows: set by the preparation,
    // "Neuer Auftrag" (also begun by NeuFuerPartei) and the save's turn to the customer search;
    // cleared when the window shows a stored order, is left or closed.
    bool AuftragserfassungNeu = false;
    // Changed flag: a box the order stores changed since the order was loaded or written.
    bool bearbeitet = false;
    // The slot whose appointment is being made or changed in the calendar; the appointment's
    // save fills that slot, clears the flag and saves the order (Command1_Click). Cleared
    // whenever the window shows another order (loaded, a new order begun, a stored one opened).
    bool Termin1set = false, Termin2set = false, Termin3set = false;

    QPointer<QLineEdit> KDNr, Anrede, KDName, Ansprechpartner, Straße, PLZ, Wohnort;
    QPointer<QLineEdit> Vorwahl1, Tel, Vorwahl2, Fax, Vorwahl3, Mobil, email, Homepage;
    QPointer<QLineEdit> Auftragsnummer, Sonstiges, Termin1, Termin2, Termin3, Lagerplatz, Fertigstellung;
    QPointer<QLineEdit> erfasst, ErfasstVon, zuletztDate, Zuletztvon;
    QPointer<QComboBox> ComboArt, ComboStatus;
    QPointer<platform::RichTextBox> Beschreibung, Notizen;
    QPointer<platform::RichTextBox> AuftragsRTF; // the filled order sheet, never shown
    QPointer<QPushButton> Command1, Command2, Command3, Command4, Command5, Command6, Command7, Command8,
        Command9, Command10;
    QPointer<QMenuBar> menuBar;
    QPointer<QAction> NeuAuftrag, kundensuche, Lieferantensuche, AuftragSuche;
    QPointer<common::Statusleiste> StatusBar1;

    void Command1_Click();  // "Speichern"
    void Command2_Click();  // e-mail
    void Command3_Click();  // "Beleg erstellen"
    void Command4_Click();  // slot 1 "..."
    void Command5_Click();  // "Beenden"
    void Command6_Click();  // slot 2 "..."
    void Command7_Click();  // "Drucken"
    void Command8_Click();  // slot 3 "..."
    void Command9_Click();  // homepage "..."
    void Command10_Click(); // "Belegentwurf bearbeiten"
    // "Neuer Auftrag": the order shown goes first on AbgebenFrage; false where the person keeps it.
    bool NeuAuftrag_Click();
    void kundensuche_Click();
    void Lieferantensuche_Click();
    void AuftragSuche_Click();
    // Leaving ErfasstVon of an unsaved order names the same person as its last editor.
    void ErfasstVon_LostFocus();

    // The save of the shown order. True when the record was written; false when it was refused
    // (no editor named, a value the table cannot hold, the table unreadable), or when the save
    // turned to the customer search (the typed address staying until a customer is handed over).
    // Leaves `bearbeitet` alone.
    bool AuftragSpeichern();
    // The closing question, asked only while `bearbeitet` is set. True when the command that
    // leaves the window may go on (Yes, or No followed by a written save). Yes leaves the flag
    // to what follows.
    bool OhneSpeichernFrage();
    // The one rule of every road out of the order shown (its commands, its close box, another
    // window's command, the program's end): a new order nothing was typed into (the boxes as the
    // preparation or "Neuer Auftrag" left them) goes without a question; else OhneSpeichernFrage
    // decides. True also when the window is not loaded.
    bool AbgebenFrage();
    // The order shown is stored: it has its number.
    bool gespeicherterAuftrag() const;

    // A customer's or supplier's address written into the boxes (each change sets `bearbeitet`),
    // the window shown and the focus on ComboArt. The contact box takes the contact chosen, empty
    // for none. A box given a hint shows this window's own one, no number shows as "KDNr".
    void AdresseUebernehmen(const common::Adressblock& a);
    // A stored record line written into the window, shown (loaded first when closed), and counted
    // as unchanged: today as the date of the last change, the editor's name empty. A box holding
    // a hint of any window shows this window's own hint, as after a hand-over.
    void AuftragLaden(const QString& zeile);
    // Opens the stored order `nummer` (the last line that carries it). When the window holds
    // unsaved changes the closing question comes first (AbgebenFrage); false when it was cancelled
    // or no line carries the number (then nothing is asked), and the window then stays as it was.
    static bool AuftragOeffnen(const QString& nummer);
    // "Auftrag neu Kunde"/"Auftrag neu Lieferant" of the control centre, "Auftrag Kunde"/"Auftrag
    // Lieferant" of the order search: a new order in this window (the preparation, or "Neuer
    // Auftrag" where the window is loaded), shown side by side over `ueber` with the search that
    // hands it the customer or supplier. A new order the window holds stays as it is, typed into
    // or not. A stored order gives way to a new one, asked about first where it has unsaved
    // changes (OhneSpeichernFrage); where the person keeps it, nothing opens and false is returned.
    enum class Partei { Kunde, Lieferant };
    static bool NeuFuerPartei(Partei partei, const QWidget* ueber);

    // An appointment save hands its slot text to the slot that waits for it: the first slot whose
    // flag is set and whose box is empty or holds `alterSlot` takes `neuerSlot`, its flag is
    // cleared and the order is saved; a "temporäre Bearbeitung" marker is emptied. False when
    // this window does not show the order `auftragNr` or no slot qualifies.
    bool SlotUebernehmen(const QString& auftragNr, const QString& alterSlot, const QString& neuerSlot);
    // A changed or deleted appointment of the order `auftragNr` shown here: each slot box holding
    // `alt` shows `neu` (empty: the slot is freed). The window is not saved.
    void SlotErsetzen(const QString& auftragNr, const QString& alt, const QString& neu);

    // The order as the boxes hold it (field 27: the date shown in zuletztDate).
    auftraege::Auftrag auftragAusFenster() const;
    QString statusText() const;

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    // Closed by the person (the frame's close box, the program's end): AbgebenFrage.
    bool aufgabeFreigeben() override { return AbgebenFrage(); }

private:
    template <typename Anschrift> void anschriftZeigen(const Anschrift& a);
    // A new order the boxes hold as the preparation or "Neuer Auftrag" left them: nothing typed.
    bool unberuehrt() const;
    // "Neuer Auftrag" once the order shown may go.
    void neuerAuftrag();
    void setStatus(const QString& text);
    // Boxes emptied for a new order; with `hinweise`, the address boxes show those, selected.
    void leeren(const common::hinweise::Adresse* hinweise);
    // The address boxes with their fields, salutation first.
    std::array<std::pair<QLineEdit*, common::hinweise::Feld>, 6> adressboxen() const;
    // Each address box holding a hint of any window shows the one of hinweise_ instead.
    void eigeneHinweiseZeigen();
    // The address hints the boxes show now (those of the preparation or of "Neuer Auftrag").
    const common::hinweise::Adresse* hinweise_ = nullptr;
    // The stored line of the order shown, as this window read it (loaded, or as its own last save
    // or an appointment change of this installation wrote it); none for a new order. A save
    // refuses when the table holds another line for the order.
    common::WieGelesen gelesen_;
    void terminSlot(int slot, bool immerSpeichern);
    // An appointment save of this installation changed a slot of the stored order: the line kept
    // as read follows it.
    void gelesenenSlotErsetzen(const QString& alt, const QString& neu);
    void zeitstempel();
    void druckenAuftragsblatt();
    void druckenWord(bool bestaetigung);
};
