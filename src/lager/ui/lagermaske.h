#pragma once
// The boxes that the stock centre, the stock item editor and the minimum-stock window share: one
// box per field of a stock position, each named like its field, with their captions, and the
// position they show. Each window places them in its own layout.
#include "artikel/artikel.h"
#include "artikel/lagerartikel.h"
#include "artikel/ui/artikelmaske.h"
#include "platform/widgets/forms.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <functional>
#include <vector>

namespace lager {

class LagerMaske : public forms::FormBase {
    Q_OBJECT
public:
    QPointer<QLineEdit> LagerNr, Kat, ArtikelNr, Bezeichnung, Lagerbestand, MindestMenge, SollMenge;
    QPointer<QLineEdit> LagerOrt, Lagerplatz, EANNr, SerNr, IMEINr, B1, B2, B3, B4;
    QPointer<QLineEdit> Mengeneinheit, Verpackungseinheit, Gewicht, Größe, Hersteller;
    QPointer<QLineEdit> Lieferant1, Lieferant2, Lieferant3, BestNr1, BestNr2, BestNr3, EK1, EK2, EK3;
    QPointer<QLineEdit> aktEK, VK, Brutto;
    QPointer<QCheckBox> Einzel_Check, MWST2_Check;
    QPointer<QPlainTextEdit> Notizen;

    // The caption of a box ("Lagerbestand", "EAN-Nr.", "Bestell-Nr.", "Notizen:", ...); the
    // description lines share the one of B1, which stands above them.
    QString beschriftung(const QWidget* box) const;

    // Every text box, in the order of the table above (LagerNr first, Brutto last).
    std::vector<QLineEdit*> textfelder() const;
    // The search boxes: LagerNr, Kat, ArtikelNr, Bezeichnung.
    std::vector<QLineEdit*> suchfelder() const;
    // The text boxes but the search boxes.
    std::vector<QLineEdit*> detailfelder() const;
    // Lagerbestand, MindestMenge, SollMenge, LagerOrt, Lagerplatz, EANNr, SerNr, IMEINr.
    std::vector<QLineEdit*> bestandsfelder() const;
    // EK1, EK2, EK3, aktEK, VK, Brutto.
    std::vector<QLineEdit*> preisfelder() const;
    artikel::Stammtexte stammtexte() const;

    // Every text box and the notes from the position; the key split into its first three and
    // last five characters. The two flags are the window's: each reads them its own way.
    void lagerfelderZeigen(const artikel::LagerArtikel& l);
    // The boxes an article fills (key, master data, EAN code, notes, VK and Brutto).
    void artikelfelderZeigen(const artikel::Artikel& a);
    // The position as the boxes show it: ArtNr is Kat and ArtikelNr as they stand, the notes as
    // the box holds them (LF), MWST2_Check "1" or "0".
    artikel::LagerArtikel lagerfelder() const;

protected:
    // Creates the boxes, the two flags and the notes (not yet placed in a layout), with what
    // every stock window gives them: room for the values a stock holds in every box, and
    // right-aligned price boxes. A window that needs other widths sets them after.
    void buildLagerfelder();
    // Places the unit boxes and the three supplier slots in `g` from row `r`, each under or beside
    // a caption made by `beschriftung`; returns the next free row.
    int artikeldatenPlatzieren(QGridLayout* g, int r,
                               const std::function<QLabel*(const QString&)>& beschriftung);
};

} // namespace lager
