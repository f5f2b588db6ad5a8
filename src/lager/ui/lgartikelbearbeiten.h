#pragma once
// "Lagerartikel bearbeiten": one stock item for editing, or the goods receipt of a single item or
// a quantity that the stock centre or the minimum-stock window filled in. "Speichern" writes it
// through LagerartikelSpeichern; the window stays open.
#include "artikel/lagerartikel.h"
#include "common/preisrechner.h"
#include "common/pricetargets.h"
#include "common/ui/statusleiste.h"
#include "lager/lagerspeichern.h"
#include "lager/ui/lagermaske.h"
#include "platform/widgets/richtextbox.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

class LGArtikelbearbeiten : public lager::LagerMaske, public common::MasterPriceTarget {
    Q_OBJECT
public:
    LGArtikelbearbeiten();
    ~LGArtikelbearbeiten() override;

    // ---- Public variables (kept while the window is closed; its unload clears them) ----
    bool bearbeitet = false;    // changed since it was filled or saved
    bool MengenChange = false;  // minimum or target quantity of a single item changed
    bool Einzelartikel = false; // a single-item receipt: the save appends a new position
    bool WE_vorhanden = false;  // set and cleared within one save

    // The boxes of the position, the notes and the two flags are the mask's (lager::LagerMaske).
    QPointer<QLabel> Label31; // the second VAT rate, "7% MWST"
    QPointer<QPushButton> Command5, Command7, Command8, Command9;
    QPointer<QMenuBar> menuBar;
    QPointer<QAction> Artikeldrucken;
    QPointer<common::Statusleiste> StatusBar1;
    QPointer<platform::RichTextBox> ArtikelRTF;

    // ---- Handlers ----
    void Command5_Click(); // "Speichern"
    void Command7_Click(); // "Beenden"
    void Command8_Click(); // "Artikelsuche"
    void Command9_Click(); // "Margen - Rechner"
    void Artikeldrucken_Click();
    void MWST2_Check_Click();
    // The stock quantity left: a number marks the position changed; else the notice on leaving.
    void Lagerbestand_LostFocus();
    QString LagerbestandBefund() const;
    // A price box left: rounded and padded when it holds a number; VK and Brutto then convert.
    void Preis_LostFocus(QLineEdit* box);
    void BruttoBerechnen();
    void NettoBerechnen();
    // A price whose partner could not be worked out when its box was left (the rate was none):
    // the partner worked out now from it, where the rate is there. Every save runs it first.
    void preiseNachholen();
    // The rates were read with both valid (the settings saved): the second rate's caption shows
    // the rate now set, and the partner of the price box typed last is worked out again at it;
    // nothing where no price was typed.
    void SteuersaetzeGelesen();

    // The save. True when the stock table was written.
    bool LagerartikelSpeichern();

    // ---- Hand-over into this window ----
    // What the filling window prepared: a stored position to edit, or a goods receipt.
    enum class Fuellung { Bearbeiten, Einzeleingang, Mengeneingang };
    // The window that filled it: the stock centre, to which "Artikelsuche" leads back, or the
    // minimum-stock window, whose edit of a single item locks the article's minimum and target
    // quantity. Each filling sets the buttons and boxes that depend on it.
    enum class Oeffner { Lagercenter, Bestandsanzeige };
    // Every field from the record (a record without stock number shows "Lagernummer": the save
    // gives one); the flags of an earlier use reset; Lagerbestand locked for a single item;
    // `bearbeitet` True for a receipt, False for editing; `Einzelartikel` for a single item; the
    // save's mode from `art` (kept until the next filling); when editing, the record's last movement in the
    // status bar. Then the window is shown, beside `neben` where the caller names a window. A stock item
    // shown with changes not yet saved (another receipt, another edit) is not overwritten: the person is
    // asked first as when leaving (OhneSpeichernFrage, through AufgabeBeginnen); false when the person keeps
    // it, nothing taken then. Taken, the task of the item shown before has ended (aufgabeEndet).
    // The stored position the window saves against: an edit holds `l` as it was read; a quantity
    // received into a stored position holds `gespeichert`, that position as read; a new one none.
    bool LagerartikelUebernehmen(const artikel::LagerArtikel& l, Fuellung art,
                                 Oeffner von = Oeffner::Lagercenter, const QWidget* neben = nullptr,
                                 const std::optional<artikel::LagerArtikel>& gespeichert = std::nullopt);
    // A goods receipt the person has just entered (Fuellung::Einzeleingang or Mengeneingang) into
    // the window; where the person keeps the unsaved item shown, the person is told that the
    // receipt was not booked. False then.
    bool WareneingangUebernehmen(const artikel::LagerArtikel& l, Fuellung art,
                                 Oeffner von = Oeffner::Lagercenter,
                                 const std::optional<artikel::LagerArtikel>& gespeichert = std::nullopt);

    // The closing of the window that filled it: closes the editor as the person closes it (asking
    // first where it holds changes) only while the item it shows was filled by `von`; an item
    // another window filled, or none, stays unasked. False where the person keeps it.
    static bool schliessenFuer(Oeffner von);

    // The record as the boxes show it (ArtNr: category in capitals and number).
    artikel::LagerArtikel satz() const;
    QString statusText() const;

    // Margin calculator's "Werte übernehmen".
    bool priceTargetVisible() const override;
    void takeSalesPrice(const QString& vkNetto, bool mwst2) override;

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    bool aufgabeFreigeben() override { return OhneSpeichernFrage(); }
    // The window stays: LagerartikelUebernehmen fills every box anew and resets the flags.
    bool aufgabeBeenden() override { return true; }

private:
    void setStatus(const QString& text);
    // The leave question; false when the user stays or the save of the answer No wrote nothing.
    bool OhneSpeichernFrage();
    // A save finishes the price box holding the focus as leaving it would (the close box and
    // the program's end leave no box), then works out a price still owed (preiseNachholen).
    void eingabeAbschliessen();
    // Which price box was left last and whether its partner is still owed.
    common::Preispaar preise_;
    // How the save stores the position: by the filling shown (a receipt or an edit), never by
    // what the window that filled it started since.
    lager::Lagermodus modus_;
    // The stored position shown, as read or as this window last stored it: its save refuses
    // where another workstation changed it meanwhile. None for a new position.
    std::optional<artikel::LagerArtikel> gelesen_;
    // The window that filled the item shown; none before the first filling of a load.
    std::optional<Oeffner> oeffner_;
};
