#pragma once
// The document editor "Belege erstellen / bearbeiten": one document with its header, address
// block, position rows in pages of 17, totals, payment terms and texts.
#include "belege/beleg.h"
#include "belege/editor/belegrechnung.h"
#include "belege/editor/zeilenregeln.h"
#include "belege/speichern/editorstand.h"
#include "common/pricetargets.h"
#include "common/ui/widgets.h"
#include "platform/widgets/forms.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStatusBar>
#include <functional>
#include <optional>
#include <vector>

namespace belege {
enum class Belegtyp;
class ZeilenRad;
struct Editorstand;
} // namespace belege
namespace belege::suche {
struct GespeicherterBeleg;
}
namespace kunden {
struct Kunde;
} // namespace kunden
namespace offeneposten {
struct Umwandlung;
} // namespace offeneposten
namespace artikel {
struct Artikel;
struct LagerArtikel;
} // namespace artikel

class ABRGForm : public forms::FormBase, public common::DocumentPriceTarget {
    Q_OBJECT
public:
    ABRGForm();
    ~ABRGForm() override;

    // Rows shown at once (the last one not quite whole) and rows to a printed page.
    static constexpr int kSichtbareZeilen = 14;
    static constexpr int kZeilenJeSeite = 17;

    // ---- Public variables (false, 0 or empty whenever the window is loaded) ----
    bool ABRGFormneu = false;      // the editor takes a customer handed over by the customer windows
    bool ABbearbeiten = false;     // "Beleg nachbearbeiten" was pressed for an offer
    bool ABübernahme = false;      // ABRGNR belongs to a stored or reserved offer
    bool ABAngebotdbwrite = false; // the draft save wrote the offer's reservation
    bool NewDatenbank = false;     // an offer number was typed for lack of an offers table
    int ScrollValue = 0;           // scroll value for which the rows are placed
    int aktZeile = 0;              // the current row
    bool Zeilezufügen = false;     // a row insertion is under way
    QString OBkill;                // keys of the open documents this one was made from
    QString OBAngebotsartikel;     // stock rows of the offers gathered into a collective invoice
    // The open documents this one was made from as they stood when taken (with OBkill, or the
    // delivery note in LieferscheinNr); the save looks at them again and refuses where they changed.
    std::vector<belege::Ausgangsbeleg> ausgangsbelege;
    bool BruttoNettoCancel = false;

    // ---- Header ----
    QPointer<QComboBox> ComboABRG;
    QPointer<QLineEdit> ABRGNR, Datum, KDNr, KDName, Ansprechpartner, Straße, PLZ, Wohnort, Anrede;
    QPointer<QLineEdit> UnsereZeichen, IhreZeichen;
    QPointer<QRadioButton> BruttoButton, NettoButton;
    QPointer<common::ClickLabel> Label1, Label2; // "Bruttobeleg", "Nettobeleg"
    QPointer<QLabel> LieferscheinNr;
    QPointer<QLineEdit> Zahlungsweise, Text1, Text2;
    QPointer<QLabel> Label13;
    // ---- Totals ----
    QPointer<QLineEdit> Gesamt, MWST, MWST2, Betrag;
    QPointer<QLabel> Label28, Label29; // the two VAT rates

    // ---- Position rows: index 0 .. ZeilenProSeite - 1 ----
    std::vector<QPointer<common::ClickLabel>> Pos;
    std::vector<QPointer<QLineEdit>> LGNr, ArtNr, S, B, E, G;
    std::vector<QPointer<QPushButton>> LGNrSuche, ArtNrSuche;
    std::vector<QPointer<QCheckBox>> MWST2_Check;
    QPointer<QFrame> Frame1;
    QPointer<QWidget> Zeilenflaeche; // holds the rows inside Frame1 and moves with the scroll value
    QPointer<QScrollBar> VScroll1;
    QPointer<QLabel> Label36, Label37; // "Restliche Zeichen:" and the count

    // ---- Buttons, menu and the rest ----
    QPointer<QPushButton> Command1, Command2, Command3, Command4, Command5, Command6, Command7, Command8,
        Command9, Command10, Command13, Command14;
    QPointer<QMenuBar> menuBar;
    QPointer<QMenu> Datei;
    QPointer<QAction> EntwurfLaden, EntwurfSpeichern;
    QPointer<common::ClickLabel> Image2;
    QPointer<QStatusBar> StatusBar1;
    QPointer<QLabel> statusPanel; // the fourth panel, the editor's status texts

    // ---- Public procedures ----
    // Works the rows and totals out at the rates set and shows those rates beside the totals
    // (Label28, Label29): the rates the document is stored and printed with. Nothing while the
    // document is closed for changes or the editor at work, whose totals are the stored ones.
    void Berechnen() override;
    // The settings were read anew (saved, or put back) with usable rates: a document open for
    // changes whose rate captions differ from them, or that could not be computed for want of a
    // rate ("MWST %", the status kKeinSteuersatz), is computed with them at once (Berechnen), as
    // its save stores it; a document closed for changes keeps its rates and totals and only loses
    // that status. Rates read while the editor is at work reach it when the work has ended.
    void SteuersaetzeGelesen();
    void Command10_Click();     // "+1S.": one page of 17 rows more
    void Command13_Click();     // "Zeile hinzufügen": an empty row below aktZeile
    void Command14_Click();     // "akt. Zeile löschen"
    void Msg_Before(int delta); // one wheel step; delta >= 0 scrolls up
    void ZeilenHoch();
    void ZeilenRunter();
    void RestZeichen(int index);

    // ---- Handlers ----
    void ComboABRG_Click();
    void ABRGNR_Change();
    void ABRGNR_LostFocus();
    void Datum_LostFocus();
    void NettoButton_Click();
    void BruttoButton_Click();
    void MWST2_Check_Click(int index);
    void Pos_Click(int index);
    void B_Change(int index);
    void VScroll1_Change();
    void LGNrSuche_Click(int index);
    void ArtNrSuche_Click(int index);
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Image2_Click();
    void EntwurfLaden_Click();
    void EntwurfSpeichern_Click();

    // Focus and key handling of the five entry fields of a row.
    void Feld_GotFocus(belege::Zeilenfeld feld, int index);
    void Feld_LostFocus(belege::Zeilenfeld feld, int index);
    // Returns true when the key is taken (Enter never reaches the text box).
    bool Feld_KeyDown(belege::Zeilenfeld feld, int index, int key, Qt::KeyboardModifiers mods);

    // ---- Services for the calculators and other windows ----
    bool priceTargetVisible() const override;
    bool nettoSelected() const override;
    int rowCount() const override;
    bool setRowPrice(int row, const QString& price, bool mwst2) override;

    void setStatus(const QString& text);
    QString statusText() const;
    // The row a position field has the focus in, or none.
    std::optional<int> fokuszeile() const { return Fokuszeile; }
    QLineEdit* zeilenfeld(belege::Zeilenfeld feld, int index) const;
    // A row's content; writing it does not count as a click on its second-rate box.
    belege::Zeileninhalt zeileninhalt(int row) const;
    void setZeileninhalt(int row, const belege::Zeileninhalt& z);
    // The document as the controls hold it, every row included.
    belege::Beleg belegAusMaske() const;
    // Shows a document: address, number, date, references, kind (when the list holds it), net or
    // gross (only switched on), rows, totals and texts; beside the totals the rates they were
    // worked out with (summenSaetzeZeigen: the document's captions first, else the rates set).
    // Kind text and the delivery-note number stay the editor's own.
    void belegZeigen(const belege::Beleg& b);
    // Date, customer, address and references of a document; the rest of the editor stays.
    void kopfZeigen(const belege::Beleg& b);
    // Selects a kind and runs the kind switch exactly once, also when it is selected already.
    void BelegartWaehlen(int index);

    // ---- Save and print ----
    int BelegartBeimSpeichern = 0; // kind index at the start of the last save-and-print run
    // The posting after printing (stock, drafts, open documents); the last step of a complete
    // run: the posting the run recorded as due (`vorgemerkt`, with its due line, for the kind the
    // run began with) is posted. OBkill and OBAngebotsartikel are written back. False when it is
    // not booked now (e.g. a stock issue failed); where the document is still stored as the run
    // stored it, the posting stays due and the editor is closed for changes as after a posting
    // (nothing unsaved, the sources left to the due posting).
    bool BelegNachbuchen(const belege::Buchungsbeleg& vorgemerkt);
    // Posting step 4: the choice dialog goes, the offer flags are cleared, and the header, rows
    // and footer are disabled; "Beleg nachbearbeiten" is offered, "Angebot an neuen Kunden" for
    // an offer only. The editor then shows and holds `gespeichert`, the document as the run
    // stored it, not what its boxes held meanwhile.
    void FuerAenderungenSchliessen(const belege::Beleg& gespeichert);
    // The document through the rich-text template; status texts in the status bar.
    bool BelegDruckenRTF();

    // ---- Row lookups, sounds and drafts ----
    // Plays a wave file of the program folder ("OK.wav", "Fehler.wav").
    void TonAbspielen(const QString& datei);
    // Takes up a saved draft (the drafts list calls this for the chosen key): the editor is
    // opened afresh with the rows the draft needs and the draft is loaded. What the editor holds
    // unsaved, or a print it owes, goes only on VerwerfenFreigeben. False when the key is no draft key, the
    // gate refuses (uebergabeFrei), the person keeps the document or the open editor refused to close.
    bool EntwurfOeffnen(const QString& key);
    // A single item found by its EAN code goes to the stock centre, where the user picks the piece.
    void LGArtikelSucheEANUebergabe(const QString& code, int zeile);

    // ---- Hand-overs ----
    // What another window may do to the document now. A document is changed only while the
    // editor is open for changes and not at work: from the click on "Speichern + Drucken" until
    // its posting has ended (AmArbeiten), and while its document is closed for changes
    // (Geschlossen: stored and locked, "Beleg nachbearbeiten" opens it again), no other window
    // hands anything into it. No window unloads it for its own task while it is at work; a closed
    // document gives way to one (`entladen`), being stored as it shows.
    enum class Uebergabesperre { Keine, AmArbeiten, Geschlossen };
    Uebergabesperre uebergabesperre(bool entladen = false) const;
    // The German text telling the person why nothing was handed over, one per reason; empty for
    // Keine.
    static QString uebergabesperreText(Uebergabesperre sperre);
    // The gate of every hand-over and of every unload for another window's task: true where free;
    // else the reason is told in a message box over the window that asked, and false.
    bool uebergabeFrei(bool entladen = false) const;
    // The document is closed for changes (printed and posted, or stored with its posting left
    // due): its header and rows are locked until "Beleg nachbearbeiten".
    bool fuerAenderungenGeschlossen() const;
    // For a road that would close the editor or put another task in its place (the program's end,
    // a close box, the customer search's "offene Belege öffnen"): while the editor is at work it
    // is not asked about; the person is told that the document is being saved and printed, and
    // true is returned: nothing closes. False, nothing said, where it is not at work.
    bool ArbeitMelden() const;
    // A customer from the customer windows: address and contact person into the header, the
    // editor shown and the focus on "Unsere Zeichen" (or on the stock number of the first row).
    // False, nothing written, where the gate refuses (uebergabeFrei); so for every hand-over.
    bool KundeUebernehmen(const kunden::Kunde& k, const QString& ansprechpartner, bool fokusErsteZeile);
    // The address of an order ("Beleg erstellen" in the order window): number, name, contact
    // person, street, postcode and place; "Unsere Zeichen" too unless `unsereZeichen` is null. The
    // editor is shown and the focus goes to "Ihre Zeichen".
    bool AuftragsadresseUebernehmen(const QString& kdnr, const QString& name, const QString& ansprechpartner,
                                    const QString& strasse, const QString& plz, const QString& wohnort,
                                    const QString& unsereZeichen);
    // An article from the article windows into row `zeile`: number, description lines (rows below
    // are made free as needed), the net or gross price and the second rate; the focus goes to
    // the row's quantity. A stock article goes into an offer only; otherwise, for a row the
    // editor does not have, and for a gross document without a VAT rate (the settings' finding
    // shown), a message says so and no row is touched.
    enum class Artikeluebergabe { Uebernommen, Lagerartikel, KeineZeile, KeinSteuersatz, Gesperrt };
    Artikeluebergabe ArtikelInZeileUebernehmen(const artikel::Artikel& a, int zeile);
    // A stock position from the stock centre into row `zeile`: stock and article number, the
    // description lines placed by their numbers (rows below made free, pages added as needed),
    // the serial and the IMEI line below them, the net or gross price as stored and the second
    // rate in both directions; a single item gets quantity 1 and the focus moves to the next free
    // row, a quantity keeps the focus in the row's quantity. False, with a message and no row
    // touched, for a row the editor does not have.
    bool LagerpositionUebernehmen(const artikel::LagerArtikel& l, int zeile);
    // A stored document taken up for editing (the document search's "Bearbeiten", the preview's
    // "Beleg bearbeiten"): the editor, not shown, is built afresh with the rows the document needs,
    // then shows header, kind, number, rows, stored totals and texts; the number and kind are
    // locked, the date takes the focus. False when a hidden editor could not be unloaded.
    bool GespeichertenBelegOeffnen(const belege::suche::GespeicherterBeleg& g, belege::Belegtyp typ);
    void GespeichertenBelegZeigen(const belege::suche::GespeicherterBeleg& g, belege::Belegtyp typ);
    // The editor holds entries that were neither saved nor printed: a header other than a new
    // document's hints (KopfWieNeu), or a row. A new document showing only its hints holds none,
    // nor does a posted document, a stored one unchanged since it was taken up or printed, or a
    // draft unchanged since it was taken up or saved whose file is still there.
    bool ungespeicherterInhalt() const;
    // The editor holds a document a customer chosen for a new one must not go into: one stored
    // (reopened from any road, or stored by its own run: a delivery note too, whose number box
    // shows no number), a new invoice made from open documents (its customer and rows are theirs),
    // or one whose number box carries a number (an offer's draft with its reserved number).
    bool gespeicherterBeleg() const;
    // What the editor holds is to go (its "Beenden", its close box, a draft or a new document
    // taken up in its place): "Wollen Sie ohne Speichern beenden?" (Yes/No, "Beenden ohne
    // Speichern"), asked with the editor in front. True on Yes. The one place of this question.
    bool VerwerfenFrage();
    // The document was stored by the workstation that took the data folder's lock over during its
    // save, and nothing of it is printed yet (its print owed, see BelegSpeichernDrucken): true until
    // a run prints, or the editor unloads.
    bool druckGeschuldet() const { return isFormLoaded() && druckschuld_.has_value(); }
    // Before what the editor holds goes for another task: entries neither saved nor printed on
    // VerwerfenFrage, and then a print owed on its own question ("Wollen Sie ohne Drucken
    // beenden?", Yes/No: No keeps it). True where nothing would be lost or the person agreed.
    bool VerwerfenFreigeben();
    // Before another window starts a new document here ("Neuer Beleg", the order window's "Beleg
    // erstellen"), whose customer or address would else be saved over a stored document: a new
    // document stays and takes it; a stored one gives way (FuerNeuenBelegEntladen), on
    // VerwerfenFreigeben where it holds changes (ungespeicherterInhalt) or owes its print, without
    // a word where nothing can be lost (posted, or unchanged since it was taken up or printed). `zuvor`, the
    // opener's own question, comes after the editor's and before the editor unloads. False, the editor as it
    // was, where the gate refuses (at work: uebergabeFrei), the person keeps the document or `zuvor` refuses.
    bool NeuemBelegWeichen(const std::function<bool()>& zuvor = {});
    // The editor unloaded for a new document, so that its next use opens it afresh with a page of
    // rows, as "Neuer Beleg" opens it. False when it could not be unloaded (at work among them).
    bool FuerNeuenBelegEntladen();
    // Open documents turned into a new invoice (the open-documents list): header, rows, texts,
    // the sources in OBkill and the offers' stock rows; number, kind and "Beleg nachbearbeiten"
    // locked, the date focused. A collective invoice is recalculated. False, nothing taken, where
    // the gate refuses.
    bool OffeneBelegeUebernehmen(const offeneposten::Umwandlung& u);

    // ---- Hand-overs of windows that come later ----
    // A stored document is handed over for this load (GespeichertenBelegOeffnen): the reset for a
    // new document leaves number and date alone.
    bool GespeicherterBelegKommt() const { return belegLoad_; }
    // The drafts list handed over a draft (Entwurfdialog.Entwurfload).
    bool Entwurfdialog_Entwurfload() const { return entwurfLoad_; }
    // The customer search is open (guard of "Neuer Beleg").
    static bool KDsuchenSichtbar();

    // ---- Lookups and commands; calls into windows not built yet do nothing ----
    void EANSuche(const QString& code, int zeile);
    void ArtikelNrSuche(const QString& artNr, int zeile);
    void LagerNrSuche(const QString& lagerNr, int zeile);
    void ToeneSchliessen();                  // the sound device gets "Close"
    void LGArtikelSucheFuerZeile(int zeile); // stock centre in hand-over mode for the row
    void ArtikelsuchenFuerZeile(int zeile);  // article search in hand-over mode for the row
    void KDsuchenZeigen();                   // customer search for this editor
    void EntwurfEinlesen();                  // loads the chosen draft
    void EntwurfdialogZeigen();              // drafts list
    void EntwurfSpeichernAusfuehren();       // the draft save
    void SpeichernDrucken();                 // "Speichern + Drucken"
    void BelegNachbearbeiten();              // "Beleg nachbearbeiten"
    void AngebotAnNeuenKunden();             // "Angebot an neuen Kunden"
    void VorschauZeigen();                   // "Vorschau"
    void NotizenZeigen();                    // "Notizen"
    void WeitereFensterEntladen();           // Notizform, Entwurfdialog, Entwurfvorschau
    void WordBeenden();                      // QuitWord of the Word control

protected:
    void buildControls() override;
    void Form_Load() override;
    void Form_Unload(bool& cancel) override;
    void clearControlArrays() override;
    // Closed by the person (the frame's close box, the program's end): not while at work (the
    // person is told, ArbeitMelden); else entries neither saved nor printed, and a print owed, go
    // only on the editor's questions (VerwerfenFreigeben).
    bool aufgabeFreigeben() override { return !ArbeitMelden() && VerwerfenFreigeben(); }

private:
    void zeileAnlegen(int k, bool stern);
    void tabKetteAnschliessen(int vonZeile);
    void scrollMaximumSetzen();
    void zeileFaerben(int index, bool aktiv);
    void fokusInFeld(belege::Zeilenfeld feld, int index);
    // The same for a move by key (Enter, arrows, pages): the box's text is selected as Tab
    // selects it, so that typing replaces the value.
    void fokusMitAuswahl(belege::Zeilenfeld feld, int index);
    bool letzteZeileBelegt() const;
    void umrechnen(bool zuBrutto);
    void netzBruttoWechsel(bool zuBrutto);
    void neuStart(bool neuerKunde);
    void kopfPruefungNachFokus(void (ABRGForm::*pruefung)());
    void fokusZurueck(QWidget* feld);
    // For a command that stores or numbers the document: a date no document can carry is refused
    // with the date box's own notice and the focus back in the box (false).
    bool datumPruefen();
    // For a command that stores the document (printed or as a draft): rows whose total cannot be
    // computed are named, and only the person's "Ja" goes on; "Nein" puts the focus into the
    // first of them (false). `gefragt` holds the rows as last agreed to, so that the same rows are
    // not asked about twice in one command.
    bool unberechneteZeilenFreigeben(QStringList* gefragt = nullptr);
    void BelegSpeichernDrucken(const QString& druckwahl, bool ohnePreise);
    void BelegSpeichernDruckenAmArbeiten(const QString& druckwahl, bool ohnePreise);
    belege::Editorstand editorstandLesen() const;
    // The document a reprint of a document closed for changes prints and stores: its record as
    // its table holds it now (else as the last run stored it), never what the boxes hold.
    belege::Beleg nachdruckBeleg() const;
    void editorstandSchreiben(const belege::Editorstand& e);
    bool druckwahlOffen_ = false; // the command waits for the print choice
    // The rate captions: the rates the totals shown were worked out with.
    void saetzeZeigen(const belege::Steuersaetze& saetze);
    // Totals shown as stored (not worked out here): the captions show the rates they were worked
    // out with, `vorzug` where it gives them (belege::SaetzeDerSummen).
    void summenSaetzeZeigen(const belege::Steuersaetze& vorzug);
    bool saetzeNachzuholen_ = false; // rates were read while the editor was at work
    // The print a run left owed where another workstation completed its save
    // (Laufende::AnderswoAbgeschlossen): the print choice and "ohne Preise" as chosen, and the
    // documents it names ("Lieferschein LS… und Rechnung RG…").
    struct Druckschuld {
        QString druckwahl;
        bool ohnePreise = false;
        QString belege;
    };
    std::optional<Druckschuld> druckschuld_;
    bool DruckschuldFrage();

    // Row lookups and drafts.
    void zeileLeeren(int r);
    void zusatzzeileSetzen(int t, const QString& text);
    int beschreibungenSetzen(int r, const QString& b1, const QString& b2, const QString& b3,
                             const QString& b4);
    void artikelKopf(const artikel::Artikel& a, int r);
    void artikelRest(const artikel::Artikel& a, int r);
    void lagerKopf(const artikel::LagerArtikel& l, int r);
    void lagerRest(const artikel::LagerArtikel& l, int r);
    bool einzelstueckFokus(int r);
    bool sucheLaeuft_ = false;
    bool entwurfLoad_ = false; // a draft is handed over for the next load
    bool belegLoad_ = false;   // a stored document is handed over for the next load
    // The stored document as it was taken up or printed (ungespeicherterInhalt compares).
    std::optional<belege::Beleg> gespeichert_;
    // What the editor shows is a stored document, or an invoice made from open documents
    // (gespeicherterBeleg); forgotten when the editor unloads or a new document begins in it.
    bool belegVorhanden_ = false;
    // The stored document's record line as taken up (or as the last run stored it).
    std::optional<belege::Editorstand::GelesenerSatz> gelesen_;
    QString entwurfDatei_;
    // The document as a draft on file holds it (taken up, or just saved as a draft), with that
    // file: unchanged and the file still there, closing loses nothing (ungespeicherterInhalt).
    struct Entwurfsstand {
        QString datei;
        belege::Beleg beleg;
    };
    std::optional<Entwurfsstand> entwurfStand_;
    // The draft this document was made from (taken up, or last saved as), as it stood then: the
    // posting's draft question and the draft save's overwrite question are about it alone.
    std::optional<belege::Ausgangsentwurf> ausgangsentwurf_;
    QString entwurfSchluessel_; // the key of the draft handed over for the next load

    std::optional<int> Fokuszeile;
    QPointer<belege::ZeilenRad> Msg;
    bool zeilenUmbau_ = false; // rows are moved or emptied by code: no click handling
    bool kopfPruefung_ = false;
    int datumGemeldet_ = 0; // refusals of the date by a command
    bool fokusZurueck_ = false;
    bool artGewechselt_ = false;
};

// What the control centre's "Neuer Beleg" does: shows the editor for a new document and then
// the customer search that fills it. A stored document the editor holds goes first
// (NeuemBelegWeichen); false where the person keeps it.
bool openNewDocumentEditor();
