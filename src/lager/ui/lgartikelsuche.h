#pragma once
// The stock centre "Lagerartikel suchen / bearbeiten" (the "Lager-Center"): finds storable master
// articles and stock positions, shows one of them, and by the mode its opener set receives goods
// (Wareneingang), opens a position in the stock item editor (bearbeiten) or hands a position into
// a row of the document editor (RGÜbernahme). It also deletes a position and prints.
#include "common/ui/dienst.h"
#include "common/ui/suchfenster.h"
#include "lager/ui/lagermaske.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <optional>
#include <vector>

namespace artikel {
struct Artikel;
struct LagerArtikel;
} // namespace artikel
namespace lager {
struct Lagermodus;
} // namespace lager

class LGArtikelSuche : public lager::LagerMaske,
                       public common::Suchfenster,
                       public common::Belegzeilendienst {
    Q_OBJECT
public:
    LGArtikelSuche();

    // ---- Public variables (the load clears Auswahl and Auswahl2; the three modes are set
    // together by every opener and cleared by the load and the unload) ----
    bool Auswahl = false;      // a master article is shown
    bool Auswahl2 = false;     // a stock position is shown
    bool Wareneingang = false; // goods-receipt mode
    bool bearbeiten = false;   // edit mode
    // Hand-over mode, RGÜbernahme and Zeile (common::Belegzeilendienst): "übernehmen" fills that
    // row of the document the editor showed when the row opened the centre; when the editor
    // begins another document or unloads, the centre forgets the row and serves no task.

    // The boxes of the shown article or position, the notes and the two flags are the mask's
    // (lager::LagerMaske); the buttons, the "Drucken" menu, the status bar and the data-sheet box
    // the search window's (common::Suchfenster).
    // Label3 the caption of Bezeichnung ("Suchtext"/"Bezeichnung"), Label5 "Lagernummer",
    // Label30/Label31 the headings of the two lists, Label32/Label33 the captions of aktEK and
    // Brutto.
    QPointer<QLabel> Label3, Label5, Label30, Label31, Label32, Label33;
    QPointer<QTreeWidget> Suchergebnis, Suchergebnis2;
    QPointer<QMenu> NEWArtikelanlegen;
    QPointer<QAction> LeereMaske, Datenübernahme, LGArtikel_löschen, kplLagerbestand;

    // ---- Public procedures ----
    void Suchen();
    void Command8_Click() override; // "übernehmen"
    void Suchergebnis_Click();

    // ---- Handlers ----
    void Command5_Click() override; // "Suchen" / "Neue Suche"
    void Command7_Click() override; // "Abbrechen"
    void Command9_Click() override; // "EK anzeigen"
    void Suchergebnis2_Click();
    // Sort by column k (1-based), ascending and descending in turn.
    void Suchergebnis_ColumnClick(int k);
    void Suchergebnis2_ColumnClick(int k);
    void EANSuche(const QString& code);
    void LeereMaske_Click();
    void Datenübernahme_Click();
    void LGArtikel_löschen_Click();
    // The deletion after the question: the lines of that number leave the table, the stock list
    // shows every remaining position.
    void LagerpositionLoeschen(const QString& lagerNr);
    void aktSuchergebnis_Click() override;
    void kplLagerbestand_Click();
    void Artikeldruck_Click() override;

    // ---- Openers (each sets all three modes, then shows the window) ----
    // The control centre's "Wareneingang": caption "Wareneingang - Artikelsuche", goods receipt.
    static void WareneingangOeffnen();
    // The control centre's "Ware bearbeiten": the stock list alone, edit mode.
    static void BearbeitenOeffnen();
    // A document row's stock button: the master list hidden, hand-over into row `zeile`.
    static void FuerZeileOeffnen(int zeile);
    // The document editor's code lookup that found a single item: as for a row, then the code
    // searched.
    static void EANFuerZeileOeffnen(const QString& code, int zeile);
    // The article editor after saving a storable article: goods-receipt mode, and with `direkt`
    // the receipt of that article started at once (with `mitTitel` the caption as well).
    static void ArtikelWareneingang(const QString& kat, const QString& artikelNr, bool direkt, bool mitTitel);
    // The stock item editor's "Artikelsuche": shown again as stored now; closed meanwhile, opened
    // again in the mode of the editor's filling (`modus`: receipt or edit).
    static void ZurueckZeigen(const lager::Lagermodus& modus);
    // A stock position or article was stored (the stock item editor's save): an open centre shows
    // what is stored now (WieGespeichertZeigen).
    static void Gespeichert();
    // Both lists and the shown record as the tables hold them now: each row read again by its key
    // (a row whose record is gone leaves the list), the shown article or position shown again.
    // Every opener of a centre still open and the stock item editor's save run it.
    void WieGespeichertZeigen();

    // Word 1 of the selected row's text of either list; empty without a selection.
    QString schluessel(const QTreeWidget* liste) const;
    // True while a goods-receipt dialog of this window waits.
    bool wartet() const { return wartet_; }

protected:
    void buildControls() override;
    void Form_Load() override;
    // A closed centre serves no task: its next opener sets the modes.
    void Form_Unload(bool& cancel) override;

private:
    // The modes of one opening, always set together: a hand-over holds its row, the others none.
    // "übernehmen" is shown while a mode is set.
    struct Modi {
        bool wareneingang = false;
        bool bearbeiten = false;
        std::optional<int> zeile; // the document row of a hand-over
    };
    void modiSetzen(const Modi& m);
    void detailZeigen(bool an, bool lagerFelder);
    void anzeigeVorbereiten(bool lagerFelder);
    // The start of a click in either list: the flags, the layout of the record's kind; the key of
    // the selected row.
    QString auswahlBeginnen(bool lagerposition);
    void suchfelderSperren();
    void artikelZeigen(const artikel::Artikel& a);
    void lagerZeigen(const artikel::LagerArtikel& l);
    void bearbeitungsLayout();
    // The window loaded, with the stock list alone where asked, not yet shown.
    static LGArtikelSuche& geladen(bool nurLagerliste);
    void nachVorn();
    // The goods receipts and the edit opening; true when the command ends there.
    bool artikelEingang(const QString& artNr);
    bool positionEingang(const QString& lagerNr, const QString& artNr);
    bool positionBearbeiten(const QString& lagerNr);
    void lagerUebergeben();
    QStringList angeboteneEK() const;

    std::vector<QPointer<QWidget>> detail_;   // boxes and captions of the detail area
    std::vector<QPointer<QWidget>> lagerNur_; // those only a stock position shows
    QPointer<QFrame> Frame1, Frame2, Frame3;
    bool sortiert1_ = false, sortiert2_ = false;
    // The stock table's bytes as the last deletion wrote them, while the stock list shows every
    // position of them unchanged since: the next deletion then removes only its rows.
    std::optional<QByteArray> bestandsstand_;
    bool wartet_ = false;
};
