#pragma once
// The article editor "Artikel anlegen / bearbeiten": enters a new article or changes a stored
// one; its save writes the article table and may carry the change to the stock lines.
#include "artikel/ui/artikelmaske.h"
#include "common/preisrechner.h"
#include "common/pricetargets.h"
#include "common/ui/dienst.h"
#include "common/ui/statusleiste.h"
#include "platform/widgets/richtextbox.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <optional>

class Artikelanlegen : public artikel::ArtikelMaske,
                       public common::MasterPriceTarget,
                       public common::Belegzeilendienst {
    Q_OBJECT
public:
    Artikelanlegen();
    ~Artikelanlegen() override;

    // ---- Public variables ----
    bool bearbeitet = false; // changed since loaded, filled or saved
    // Slots waiting for a supplier, for the article shown when they were asked: every new article
    // in the window (its own new-article commands, an opener, closing) ends their wait.
    bool LFübernahme1 = false, LFübernahme2 = false, LFübernahme3 = false;
    // RGÜbernahme and Zeile (common::Belegzeilendienst): "Speichern und übernehmen" hands the
    // article into the row the article search was opened for when it handed over.
    bool WEingang = false; // opened from the stock centre for a goods receipt

    QPointer<QPushButton> Command4, Command5, Command6, Command7, Command8, Command9;
    QPointer<QLabel> Label36, Label37; // "Restliche Zeichen:" and the count
    QPointer<QMenuBar> menuBar;
    QPointer<QMenu> Anlegen;
    QPointer<QAction> Neuanlegen, Neu_Datenübernahme, SpÜbernahme, Artikeldruck;
    QPointer<common::Statusleiste> StatusBar1;
    QPointer<platform::RichTextBox> ArtikelRTF;

    // ---- Handlers ----
    void Command1_Click(); // "..." supplier slot 1
    void Command2_Click();
    void Command3_Click();
    void Command4_Click(); // "Vorschlag"
    void Command5_Click(); // "Speichern"
    void Command6_Click(); // "Speichern u. neu anlegen"
    void Command7_Click(); // "Beenden"
    void Command8_Click(); // "Artikelsuche"
    void Command9_Click(); // "Margen - Rechner"
    void Neuanlegen_Click();
    void Neu_Datenübernahme_Click();
    void SpÜbernahme_Click();
    void Artikeldruck_Click();
    void Label8_Click();
    void CheckLagerartikel_Click();
    void MWST2_Check_Click();
    void Kat_LostFocus();
    void ArtikelNr_LostFocus();
    void BestNr_LostFocus(QLineEdit* box);
    void EANNr_LostFocus();
    // A price box left: formatted when it holds a number; VK and Brutto then convert.
    void Preis_LostFocus(QLineEdit* box);
    void B_GotFocus(QLineEdit* box);
    void B_LostFocus();
    void RestZeichen(const QString& text);
    void BruttoAusNetto();
    void NettoAusBrutto();
    // A price whose partner could not be worked out when its box was left (the rate was none):
    // the partner worked out now from it, where the rate is there. Every save runs it first.
    void preiseNachholen();
    // The rates were read with both valid (the settings saved): the partner of the price box typed
    // last worked out again at the rate now set; nothing where no price was typed.
    void SteuersaetzeGelesen();

    // The save of "Speichern", which every other save of the window runs too: key check, then
    // ArtikelSpeichern. True when the table was written; bearbeitet is then false, the key boxes
    // are disabled and "Vorschlag" hidden.
    bool Speichern();

    // ---- Hand-overs into this window ----
    // A supplier text from the supplier windows into every slot that waits for one.
    void LieferantUebernehmen(const QString& lieferant);
    // The key of the stored article this editor holds, whose save replaces it; empty: a new one.
    QString gespeicherteNummer() const { return gespeicherteArtNr_; }
    // The article search's "bearbeiten": the stored article shown, its key locked, unchanged.
    // `a` is the record as the search read it: the save refuses when the table no longer holds it.
    bool ArtikelBearbeiten(const artikel::Artikel& a);
    // The article search's "Artikeldaten dieses Artikels übernehmen": the shown article as the
    // model of a new one (without number, EAN code, order numbers, prices and notes).
    bool ArtikelAlsVorlage(const artikel::Artikel& a);

    // The document row the article search was opened for (none: no row), handed on with the new
    // article: "Speichern und übernehmen" fills it while the document editor's task lasts; when
    // the editor begins another document or unloads, the row is forgotten and the command only
    // saves.
    void BelegzeileUebernehmen(std::optional<int> zeile);

    // The control centre's "Artikel anlegen": shows the editor for a new article, for no row.
    static bool NeuenArtikelAnlegen();

    // Margin calculator's "Werte übernehmen".
    bool priceTargetVisible() const override;
    void takeSalesPrice(const QString& vkNetto, bool mwst2) override;

    QString statusText() const;

    // ---- The supplier search and the stock centre ----
    // The supplier search: whether it is on screen, and showing it for the waiting slots.
    bool LFsuchenSichtbar() const;
    void LFsuchenZeigen();
    // The stock centre: shown in goods-receipt mode, or with the goods receipt of this article
    // started at once.
    void LGArtikelSucheWareneingang();
    void LGArtikelSucheDirekterWareneingang(const QString& kat, const QString& artikelNr);

protected:
    void buildControls() override;
    void Form_Load() override;
    // A closed editor has no slot that waits for a supplier any more.
    void Form_Unload(bool& cancel) override;
    // Every opener starts its task with AufgabeBeginnen: an article shown with changes not yet
    // saved is asked for first, as when leaving; then the editor unloads and starts afresh, so
    // nothing of the shown article (its key, locked boxes, waiting slots, a document row it fills,
    // the calculators it opened) reaches the new task. False: the person keeps the shown article,
    // the editor comes to the front.
    bool aufgabeFreigeben() override;

private:
    void setStatus(const QString& text);
    // The question before changes are thrown away. True to carry on; `gespeichert` tells whether
    // the answer No saved the article. A refused or failed save keeps the window: false.
    bool verlassenFragen(const QString& frage, bool* gespeichert = nullptr);
    void ArtikelSpeichern();
    void lieferantSlot(int n);
    // No slot waits for a supplier any more.
    void slotsFreigeben();
    // Shows a notice after the focus handler has returned.
    void spaeterMelden(const QStringList& meldungen, QWidget* fokus = nullptr);
    void neueMaske();
    // Which price box was left last and whether its partner is still owed.
    common::Preispaar preise_;
    bool speichernOk_ = false;
    bool meldet_ = false;
    // The key of the stored article shown ("bearbeiten", or this editor's own first save); empty
    // for a new one. Its save replaces that article; no other window's state decides it.
    QString gespeicherteArtNr_;
    // That article as read (or as this editor last stored it): another workstation's change
    // since then is never overwritten.
    artikel::Artikel gelesen_;
};
