/*
 * Creates the input boxes for a stock item, lays out part of them and copies values between them
 * and the article and stock records. The table in felder() drives the making of the text boxes,
 * their captions and the split into search and detail boxes, so its order carries meaning.
 * buildLagerfelder has to run before the methods that place, fill or read boxes, because it sets
 * the pointers they use. Texts bound by stammtexte() travel through its zeigen and lesen, the
 * others are copied one by one, so a new field needs both directions.
 */
#include "lager/ui/lagermaske.h"

#include "common/ui/laengstewerte.h"
#include "common/ui/widgets.h"

#include <array>

namespace lager {

namespace {
using BoxMember = QPointer<QLineEdit> LagerMaske::*;

struct Feld {
    BoxMember box;
    const char* name;
    const char* beschriftung;
};

// The text boxes in the order they are made, with their object names and captions.
const std::array<Feld, 33>& felder() {
    // The search boxes LagerNr, Kat, ArtikelNr and Bezeichnung must stay in front, since
    // suchfelder() and detailfelder() cut the list by position. The array size has to match the
    // entries: a larger size still compiles but leaves a row with a null member pointer, which the
    // loops would then follow.
    static const std::array<Feld, 33> f{
        {{&LagerMaske::LagerNr, "LagerNr", "Lagernummer"},
         {&LagerMaske::Kat, "Kat", "Kategorie"},
         {&LagerMaske::ArtikelNr, "ArtikelNr", "ArtikelNr."},
         {&LagerMaske::Bezeichnung, "Bezeichnung", "Bezeichnung"},
         {&LagerMaske::Lagerbestand, "Lagerbestand", "Lagerbestand"},
         {&LagerMaske::MindestMenge, "MindestMenge", "Mindestmenge"},
         {&LagerMaske::SollMenge, "SollMenge", "Sollmenge"},
         {&LagerMaske::LagerOrt, "LagerOrt", "Lagerort"},
         {&LagerMaske::Lagerplatz, "Lagerplatz", "Lagerplatz"},
         {&LagerMaske::EANNr, "EANNr", "EAN-Nr."},
         {&LagerMaske::SerNr, "SerNr", "Ser.Nr."},
         {&LagerMaske::IMEINr, "IMEINr", "IMEI Nr."},
         {&LagerMaske::B1, "B1", "Beschreibung (wird in die Belegmaske eingetragen)"},
         {&LagerMaske::B2, "B2", ""},
         {&LagerMaske::B3, "B3", ""},
         {&LagerMaske::B4, "B4", ""},
         {&LagerMaske::Mengeneinheit, "Mengeneinheit", "Mengeneinheit"},
         {&LagerMaske::Verpackungseinheit, "Verpackungseinheit", "Verpackungseinheit"},
         {&LagerMaske::Gewicht, "Gewicht", "Gewicht"},
         {&LagerMaske::Größe, "Größe", "Größe"},
         {&LagerMaske::Hersteller, "Hersteller", "Hersteller"},
         {&LagerMaske::Lieferant1, "Lieferant1", "Lieferant1"},
         {&LagerMaske::Lieferant2, "Lieferant2", "Lieferant2"},
         {&LagerMaske::Lieferant3, "Lieferant3", "Lieferant3"},
         {&LagerMaske::BestNr1, "BestNr1", "Bestell-Nr."},
         {&LagerMaske::BestNr2, "BestNr2", "Bestell-Nr."},
         {&LagerMaske::BestNr3, "BestNr3", "Bestell-Nr."},
         {&LagerMaske::EK1, "EK1", "EK (€)"},
         {&LagerMaske::EK2, "EK2", "EK (€)"},
         {&LagerMaske::EK3, "EK3", "EK (€)"},
         {&LagerMaske::aktEK, "aktEK", "aktueller Einkaufspreis (Netto)"},
         {&LagerMaske::VK, "VK", "Verkaufspreis € (Netto)"},
         {&LagerMaske::Brutto, "Brutto", "Bruttopreis"}}};
    return f;
}

// How many leading entries of felder() are search boxes; with 33 entries, detailfelder() returns
// the other 29.
constexpr int kSuchfelder = 4;
} // namespace

void LagerMaske::buildLagerfelder() {
    for (const Feld& f : felder())
        this->*f.box = common::makeControl<QLineEdit>(this, QString::fromUtf8(f.name));
    Einzel_Check = common::makeControl<QCheckBox>(this, "Einzel_Check", QStringLiteral("Einzelartikel"));
    MWST2_Check = common::makeControl<QCheckBox>(this, "MWST2_Check");
    Notizen = common::makeControl<QPlainTextEdit>(this, "Notizen");
    // Tab moves on to the next control; by default a QPlainTextEdit would put a tab character into
    // the notes.
    Notizen->setTabChangesFocus(true);

    // stammtexte() and preisfelder() hand out the boxes as they are at the time of the call, so
    // both must come after the loop that makes them.
    stammtexte().breitenSetzen();
    for (QLineEdit* p : preisfelder()) {
        p->setAlignment(Qt::AlignRight);
        common::breiteFuer(p, common::laengste::Preis);
    }
    common::breiteFuer(Kat, QStringLiteral("WWW"));
    common::breiteFuer(ArtikelNr, QStringLiteral("00000"));
    // Room for what a real stock holds, so that no window cuts a value.
    for (QLineEdit* e : {Lagerbestand.data(), MindestMenge.data(), SollMenge.data()})
        common::breiteFuer(e, QStringLiteral("99.999,99"));
    for (QLineEdit* e : {LagerOrt.data(), Lagerplatz.data()})
        common::breiteFuer(e, QStringLiteral("Halle 12, Regal 34"));
    for (QLineEdit* e : {EANNr.data(), SerNr.data(), IMEINr.data()})
        common::breiteFuer(e, QStringLiteral("1234567890123456__"));
}

// Fills three grid columns from row r downward and returns the first free row, where the caller
// can go on. It takes 5 rows for the single boxes, 1 for the column headings and 2 for each of the
// 3 suppliers, so r = 0 returns 12.
int LagerMaske::artikeldatenPlatzieren(QGridLayout* g, int r,
                                       const std::function<QLabel*(const QString&)>& beschriftung) {
    for (QLineEdit* box :
         {Mengeneinheit.data(), Verpackungseinheit.data(), Gewicht.data(), Größe.data(), Hersteller.data()}) {
        // this-> is needed because the parameter, which makes the label, hides the member function
        // of the same name, which supplies the caption text.
        g->addWidget(beschriftung(this->beschriftung(box)), r, 0);
        g->addWidget(box, r++, 1, 1, 2);
    }
    // The captions of the first supplier's boxes serve as headings for all three rows; column 0
    // stays free because each supplier caption gets a row of its own.
    g->addWidget(beschriftung(this->beschriftung(BestNr1)), r, 1);
    g->addWidget(beschriftung(this->beschriftung(EK1)), r++, 2);
    const std::array<std::array<QLineEdit*, 3>, 3> reihen{
        {{Lieferant1, BestNr1, EK1}, {Lieferant2, BestNr2, EK2}, {Lieferant3, BestNr3, EK3}}};
    for (const auto& [lf, best, ek] : reihen) {
        g->addWidget(beschriftung(this->beschriftung(lf)), r++, 0, 1, 3);
        g->addWidget(lf, r, 0);
        g->addWidget(best, r, 1);
        g->addWidget(ek, r++, 2);
    }
    return r;
}

QString LagerMaske::beschriftung(const QWidget* box) const {
    // Notizen is no QLineEdit and so not in felder(). The null test keeps a null box from matching
    // a Notizen that has not been made yet. A widget found in neither place gets an empty caption.
    if (box && box == Notizen)
        return QStringLiteral("Notizen:");
    for (const Feld& f : felder())
        if (this->*f.box == box)
            return QString::fromUtf8(f.beschriftung);
    return QString();
}

std::vector<QLineEdit*> LagerMaske::textfelder() const {
    std::vector<QLineEdit*> v;
    v.reserve(felder().size());
    for (const Feld& f : felder())
        v.push_back(this->*f.box);
    return v;
}

std::vector<QLineEdit*> LagerMaske::suchfelder() const {
    std::vector<QLineEdit*> v = textfelder();
    // Keeps the front of the list, the counterpart of the erase in detailfelder(); together the
    // two give each text box exactly once.
    v.resize(kSuchfelder);
    return v;
}

std::vector<QLineEdit*> LagerMaske::detailfelder() const {
    std::vector<QLineEdit*> v = textfelder();
    v.erase(v.begin(), v.begin() + kSuchfelder);
    return v;
}

std::vector<QLineEdit*> LagerMaske::bestandsfelder() const {
    return {Lagerbestand, MindestMenge, SollMenge, LagerOrt, Lagerplatz, EANNr, SerNr, IMEINr};
}

std::vector<QLineEdit*> LagerMaske::preisfelder() const {
    return {EK1, EK2, EK3, aktEK, VK, Brutto};
}

artikel::Stammtexte LagerMaske::stammtexte() const {
    // The boxes are matched by position. They all have the same type, so two swapped entries would
    // still compile and would show and store values in the wrong fields.
    return {Bezeichnung, B1,      B2,         B3,         B4,         Mengeneinheit, Verpackungseinheit,
            Gewicht,     Größe,   Hersteller, Lieferant1, Lieferant2, Lieferant3,    BestNr1,
            BestNr2,     BestNr3, EK1,        EK2,        EK3};
}

// Overwrites every text box and the notes, but leaves Einzel_Check and MWST2_Check as they stand,
// although lagerfelder() reads both.
void LagerMaske::lagerfelderZeigen(const artikel::LagerArtikel& l) {
    LagerNr->setText(l.LagerNr);
    // The first three characters are the category and the last five the number: "10112345" becomes
    // "101" and "12345". lagerfelder() joins them again, which gives back the same number only
    // when it has exactly eight characters.
    Kat->setText(l.ArtNr.left(3));
    ArtikelNr->setText(l.ArtNr.right(5));
    stammtexte().zeigen(l);
    Lagerbestand->setText(l.Lagerbestand);
    MindestMenge->setText(l.MindestMenge);
    SollMenge->setText(l.SollMenge);
    LagerOrt->setText(l.LagerOrt);
    Lagerplatz->setText(l.Lagerplatz);
    EANNr->setText(l.EANNr);
    SerNr->setText(l.SerNr);
    IMEINr->setText(l.IMEINr);
    // replace works in place and the record is const, hence the copy.
    QString notizen = l.Notizen;
    Notizen->setPlainText(notizen.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    aktEK->setText(l.aktEK);
    VK->setText(l.VK);
    Brutto->setText(l.Brutto);
}

// Overwrites only what a master article supplies. Stock number, quantities, storage place, serial
// and IMEI number and aktEK keep what the boxes already hold.
void LagerMaske::artikelfelderZeigen(const artikel::Artikel& a) {
    Kat->setText(a.ArtNr.left(3));
    ArtikelNr->setText(a.ArtNr.right(5));
    stammtexte().zeigen(a);
    EANNr->setText(a.EANNr);
    QString notizen = a.Notizen;
    Notizen->setPlainText(notizen.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    VK->setText(a.VK);
    Brutto->setText(a.Brutto);
}

// Starts from a new record and takes the texts as typed, without trimming or checking. A record
// field that has no box here therefore keeps its default value, which matters to a caller that
// replaces a stored item with the result.
artikel::LagerArtikel LagerMaske::lagerfelder() const {
    artikel::LagerArtikel l;
    l.LagerNr = LagerNr->text();
    l.ArtNr = Kat->text() + ArtikelNr->text();
    stammtexte().lesen(l);
    l.Lagerbestand = Lagerbestand->text();
    l.MindestMenge = MindestMenge->text();
    l.SollMenge = SollMenge->text();
    l.LagerOrt = LagerOrt->text();
    l.Lagerplatz = Lagerplatz->text();
    l.EANNr = EANNr->text();
    l.SerNr = SerNr->text();
    l.IMEINr = IMEINr->text();
    // toPlainText separates lines with LF, the form the two display methods put in, not with the
    // CR LF they replaced.
    l.Notizen = Notizen->toPlainText();
    l.aktEK = aktEK->text();
    l.VK = VK->text();
    l.Brutto = Brutto->text();
    // The record holds this check as the text "1" or "0", while Einzel_Check below is assigned the
    // bool itself.
    l.MWST2_Check = MWST2_Check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    l.Einzel_Check = Einzel_Check->isChecked();
    return l;
}

} // namespace lager
