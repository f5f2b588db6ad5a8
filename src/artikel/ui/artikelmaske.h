#pragma once
// The boxes that the article editor and the article search share: one control per field of the
// article record, each named like its field, with their captions, and the article they show.
#include "artikel/artikel.h"
#include "common/preisrechner.h"
#include "platform/widgets/forms.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <type_traits>
#include <utility>
#include <vector>

namespace artikel {

// The text boxes of an article's master data that the article windows and the stock windows all
// show: the name, the four description lines, units and maker, and the three supplier slots.
struct Stammtexte {
    QLineEdit *Bezeichnung, *B1, *B2, *B3, *B4;
    QLineEdit *Mengeneinheit, *Verpackungseinheit, *Gewicht, *Größe, *Hersteller;
    QLineEdit *Lieferant1, *Lieferant2, *Lieferant3, *BestNr1, *BestNr2, *BestNr3, *EK1, *EK2, *EK3;

    // From a record that names these fields alike (an article or a stock position), box by box
    // in the order above.
    template <class Satz> void zeigen(const Satz& s) const {
        for (const auto& [box, wert] : paare(s))
            box->setText(*wert);
    }
    template <class Satz> void lesen(Satz& s) const {
        for (const auto& [box, wert] : paare(s))
            *wert = box->text();
    }
    // Every box at least as wide as the longest value of its kind (common/ui/laengstewerte.h).
    void breitenSetzen() const;

    std::array<QLineEdit*, 19> boxen() const {
        return {Bezeichnung, B1,      B2,         B3,         B4,         Mengeneinheit, Verpackungseinheit,
                Gewicht,     Größe,   Hersteller, Lieferant1, Lieferant2, Lieferant3,    BestNr1,
                BestNr2,     BestNr3, EK1,        EK2,        EK3};
    }

private:
    // Each box with the record's field of the same name, in the order of boxen().
    template <class Satz, class Wert = std::remove_reference_t<decltype((std::declval<Satz&>().B1))>>
    std::array<std::pair<QLineEdit*, Wert*>, 19> paare(Satz& s) const {
        const std::array<Wert*, 19> werte{&s.Bezeichnung,
                                          &s.B1,
                                          &s.B2,
                                          &s.B3,
                                          &s.B4,
                                          &s.Mengeneinheit,
                                          &s.Verpackungseinheit,
                                          &s.Gewicht,
                                          &s.Größe,
                                          &s.Hersteller,
                                          &s.Lieferant1,
                                          &s.Lieferant2,
                                          &s.Lieferant3,
                                          &s.BestNr1,
                                          &s.BestNr2,
                                          &s.BestNr3,
                                          &s.EK1,
                                          &s.EK2,
                                          &s.EK3};
        const std::array<QLineEdit*, 19> b = boxen();
        std::array<std::pair<QLineEdit*, Wert*>, 19> p;
        for (size_t i = 0; i < p.size(); ++i)
            p[i] = {b[i], werte[i]};
        return p;
    }
};

// "Margen - Rechner" of a window that edits a master price: the calculator opened beside it
// (leaving the boxes `inSicht`, its sales price box first, and its buttons in sight), with the
// purchase price `ek`; without one, with "0,00" when no
// supplier slot holds a price, else with the one the user picks of the three. `Abgebrochen`: the user
// cancelled the pick; `Geschlossen`: `fenster` was closed meanwhile. Both leave the calculator closed.
enum class Rechnerstart { Gezeigt, Abgebrochen, Geschlossen, NichtGefragt };
Rechnerstart margenrechnerZeigen(const forms::FormBase& fenster, const std::vector<const QWidget*>& inSicht,
                                 const QString& ek, const QString& ek1, const QString& ek2,
                                 const QString& ek3, bool mwst2);

// The net and gross price boxes of the article and the stock item editor worked out with `paar`
// (common::Preispaar) at the rate the tick `mwst2` chooses, for `anlass`: a box left (its partner,
// where it was typed into), a save (the partner still owed), the rate changed (the partner of the
// box typed last, owed or not). A box is written only where its text changes.
enum class Preisanlass { NettoVerlassen, BruttoVerlassen, Speichern, SatzGeaendert };
void preiseRechnen(common::Preispaar& paar, QLineEdit* vk, QLineEdit* brutto, bool mwst2, Preisanlass anlass);

class ArtikelMaske : public forms::FormBase {
    Q_OBJECT
public:
    QPointer<QLineEdit> Kat, ArtikelNr, Bezeichnung, B1, B2, B3, B4;
    QPointer<QLineEdit> Mengeneinheit, Verpackungseinheit, Gewicht, Größe, Hersteller, EANNr;
    QPointer<QLineEdit> Lieferant1, Lieferant2, Lieferant3, BestNr1, BestNr2, BestNr3, EK1, EK2, EK3;
    QPointer<QLineEdit> VK, Brutto;
    QPointer<QPlainTextEdit> Notizen;
    QPointer<QCheckBox> CheckLagerartikel, MWST2_Check;
    QPointer<QRadioButton> Einzelartikel, Mehrfachartikel;
    // The buttons beside the three supplier slots: "..." in the editor, which picks suppliers;
    // without caption and action in the search, which only shows them.
    QPointer<QPushButton> Command1, Command2, Command3;
    // The search's frames around the article view's groups (null in the editor).
    QPointer<QFrame> Shape1, Shape2, Shape3;
    // Captions: Label1 "Kategorie", Label2 "Artikelnummer", Label3 "Bezeichnung" (the search
    // shows "Suchtext" there), Label6 "Einzelartikel", Label7 "Mehrfachartikel", Label8 "?".
    QPointer<QLabel> Label1, Label2, Label3, Label6, Label7, Label8;

    // The article as the boxes show it: the key is the category in capitals and the number.
    Artikel artikel() const;
    // Every box from the article; the key split into its first three and last five characters.
    void setArtikel(const Artikel& a);
    // The text boxes and the notes emptied, in the order the windows' loads empty them.
    void texteLeeren();

    // The plain text of the notes box with CR LF line breaks.
    QString notizText() const;
    void setNotizText(const QString& text);

    // The text boxes in the order of the record (Kat and ArtikelNr first), the notes excluded.
    std::vector<QLineEdit*> textfelder() const;
    // The price boxes, right-aligned and formatted on leave in the editor.
    std::vector<QLineEdit*> preisfelder() const;
    // The master-data boxes that the stock windows share.
    Stammtexte stammtexte() const;

protected:
    // Creates the controls and places them in a grid (returned, not yet in a layout); without
    // `kopfImRaster` the caller places the key boxes, Bezeichnung and their captions. The
    // captions and controls of the article view are gathered in detail_. With Lieferantenwahl::Mit
    // (the editor) the supplier buttons read "..."; with Ohne (the search) they have no caption,
    // and the view's three groups stand in the frames Shape1 to Shape3. Anordnung::Breit (the
    // search, so that the result list above keeps the height) puts the description group beside
    // the other two and units and prices side by side; Untereinander (the editor) keeps the groups
    // one under the other, units and prices in one column.
    enum class Lieferantenwahl { Ohne, Mit };
    enum class Anordnung { Untereinander, Breit };
    QGridLayout* buildArtikelfelder(bool kopfImRaster, Lieferantenwahl wahl, Anordnung anordnung);
    std::vector<QPointer<QWidget>> detail_;
};

} // namespace artikel
