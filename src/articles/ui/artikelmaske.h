#pragma once
// The boxes that the article editor and the article search share: one control per field of the
// article record, each named like its field, with their captions, and the article they show.
#include "articles/artikel.h"
#include "platform/widgets/forms.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <vector>

namespace articles {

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
    // "...": the supplier buttons of the three slots.
    QPointer<QPushButton> Command1, Command2, Command3;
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

protected:
    // Creates the controls and places them in a grid (returned, not yet in a layout); without
    // `kopfImRaster` the caller places the key boxes, Bezeichnung and their captions. The
    // captions and controls of the article view are gathered in detail_.
    QGridLayout* buildArtikelfelder(bool kopfImRaster = true);
    std::vector<QPointer<QWidget>> detail_;
};

} // namespace articles
