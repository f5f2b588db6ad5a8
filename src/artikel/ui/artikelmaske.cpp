/*
 * Creates the boxes in which an article is shown, lays them out, and carries an article between
 * those boxes and an Artikel record. buildArtikelfelder has to run first, because the methods that
 * read, fill or clear the mask use the boxes it creates without testing for null. artikel() reads
 * the mask and setArtikel() fills it; both hand the boxes held by Stammtexte to that bundle and
 * treat the remaining ones themselves. The two free functions take what they need as arguments:
 * preiseRechnen converts net and gross through the caller's Preispaar, and margenrechnerZeigen
 * settles a purchase price before it opens the calculator and reports how that ended.
 */
#include "artikel/ui/artikelmaske.h"

#include "common/ui/laengstewerte.h"
#include "common/ui/margenrechner.h"
#include "common/ui/widgets.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>

namespace artikel {

namespace {
// The name is decoded as UTF-8 because some box names, such as "Größe", hold characters beyond
// ASCII.
QLineEdit* feld(QWidget* parent, const char* name) {
    return common::makeControl<QLineEdit>(parent, QString::fromUtf8(name));
}
QLabel* caption(QWidget* parent, const QString& text) {
    return new QLabel(text, parent);
}
} // namespace

// Creates every control first, then sorts them into three groups: description, units with prices,
// and suppliers. The returned grid has no parent yet, so the caller must install it in a layout or
// widget. With kopfImRaster false, the caller also has to place Kat, ArtikelNr, Bezeichnung and
// their labels, which are created here but put into no layout.
QGridLayout* ArtikelMaske::buildArtikelfelder(bool kopfImRaster, Lieferantenwahl wahl, Anordnung anordnung) {
    // A second build must not keep entries for the widgets of an earlier one.
    detail_.clear();
    Kat = feld(this, "Kat");
    ArtikelNr = feld(this, "ArtikelNr");
    Bezeichnung = feld(this, "Bezeichnung");
    B1 = feld(this, "B1");
    B2 = feld(this, "B2");
    B3 = feld(this, "B3");
    B4 = feld(this, "B4");
    Mengeneinheit = feld(this, "Mengeneinheit");
    Verpackungseinheit = feld(this, "Verpackungseinheit");
    Gewicht = feld(this, "Gewicht");
    Größe = feld(this, "Größe");
    Hersteller = feld(this, "Hersteller");
    EANNr = feld(this, "EANNr");
    Lieferant1 = feld(this, "Lieferant1");
    Lieferant2 = feld(this, "Lieferant2");
    Lieferant3 = feld(this, "Lieferant3");
    BestNr1 = feld(this, "BestNr1");
    BestNr2 = feld(this, "BestNr2");
    BestNr3 = feld(this, "BestNr3");
    EK1 = feld(this, "EK1");
    EK2 = feld(this, "EK2");
    EK3 = feld(this, "EK3");
    VK = feld(this, "VK");
    Brutto = feld(this, "Brutto");
    Notizen = common::makeControl<QPlainTextEdit>(this, "Notizen");
    // Tab leaves the notes for the next control instead of typing a tab character into the text.
    Notizen->setTabChangesFocus(true);
    CheckLagerartikel =
        common::makeControl<QCheckBox>(this, "CheckLagerartikel", QStringLiteral("Lagerartikel"));
    // This and Mehrfachartikel below are the starting choice of a fresh mask; texteLeeren does not
    // bring it back, since it clears texts only.
    CheckLagerartikel->setChecked(true);
    MWST2_Check =
        common::makeControl<QCheckBox>(this, "MWST2_Check", QStringLiteral("Mehrwertsteuersatz2 verwenden"));
    Einzelartikel = common::makeControl<QRadioButton>(this, "Einzelartikel");
    Mehrfachartikel = common::makeControl<QRadioButton>(this, "Mehrfachartikel");
    Mehrfachartikel->setChecked(true);
    // Without a supplier choice the three buttons still exist, so the layout and the Command
    // pointers are the same in both modes, but they carry no text.
    const QString knopftext = wahl == Lieferantenwahl::Mit ? QStringLiteral("...") : QString();
    Command1 = common::makeControl<QPushButton>(this, "Command1", knopftext);
    Command2 = common::makeControl<QPushButton>(this, "Command2", knopftext);
    Command3 = common::makeControl<QPushButton>(this, "Command3", knopftext);
    if (wahl == Lieferantenwahl::Ohne)
        for (QPushButton* k : {Command1.data(), Command2.data(), Command3.data()}) {
            // With no text to give them a width, the buttons take their own height as width, and
            // the Tab order passes them by.
            k->setFixedWidth(k->sizeHint().height());
            k->setFocusPolicy(Qt::NoFocus);
        }
    Label1 = common::makeControl<QLabel>(this, "Label1", QStringLiteral("Kategorie"));
    Label2 = common::makeControl<QLabel>(this, "Label2", QStringLiteral("Artikelnummer"));
    Label3 = common::makeControl<QLabel>(this, "Label3", QStringLiteral("Bezeichnung"));
    // The ClickLabel pointers are kept in locals because the connects below need that type for its
    // clicked signal.
    auto* l6 = common::makeControl<common::ClickLabel>(this, "Label6", QStringLiteral("Einzelartikel"));
    auto* l7 = common::makeControl<common::ClickLabel>(this, "Label7", QStringLiteral("Mehrfachartikel"));
    auto* l8 = common::makeControl<common::ClickLabel>(this, "Label8", QStringLiteral("?"));
    Label6 = l6;
    Label7 = l7;
    Label8 = l8;
    Label8->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
    // The radio buttons are created without text, so a click on the label beside one has to select
    // it. Both end up under the same parent, where Qt lets only one be checked: selecting one
    // clears the other.
    connect(l6, &common::ClickLabel::clicked, this, [this] { Einzelartikel->setChecked(true); });
    connect(l7, &common::ClickLabel::clicked, this, [this] { Mehrfachartikel->setChecked(true); });

    // Needs the boxes created above, as stammtexte() copies their current pointers. VK and Brutto
    // are not in that bundle and get their width in the loop over preisfelder().
    stammtexte().breitenSetzen();
    common::breiteFuer(Kat, QStringLiteral("WWW"));
    common::breiteFuer(ArtikelNr, QStringLiteral("00000"));
    for (QLineEdit* p : preisfelder()) {
        p->setAlignment(Qt::AlignRight);
        common::breiteFuer(p, common::laengste::Preis);
    }

    // Notes the widget in detail_ and returns it, so that a call can stand directly inside
    // addWidget.
    const auto detail = [this](QWidget* w) {
        detail_.emplace_back(w);
        return w;
    };
    // A group of the view: in the search inside its frame, in the editor as it is.
    const auto gruppe = [&](QLayout* inhalt, const char* rahmen, QPointer<QFrame>& shape) -> QLayout* {
        if (wahl == Lieferantenwahl::Mit)
            return inhalt;
        // Setting the layout on the frame makes the frame the parent of the widgets in it. The
        // frame is then wrapped in a layout without margins, so that both modes return a QLayout
        // for the caller's addLayout.
        shape = common::makeControl<QFrame>(this, rahmen);
        shape->setFrameShape(QFrame::StyledPanel);
        common::engerRahmen(inhalt);
        shape->setLayout(inhalt);
        detail(shape);
        auto* huelle = new QVBoxLayout;
        huelle->setContentsMargins(0, 0, 0, 0);
        huelle->addWidget(shape);
        return huelle;
    };
    auto* g = new QGridLayout;
    // The next free row of the outer grid: the groups start in row 1 below the header line, or in
    // row 0 without it.
    int r = 0;
    if (kopfImRaster) {
        auto* kopf = new QHBoxLayout;
        kopf->addWidget(Label1);
        kopf->addWidget(Kat);
        kopf->addSpacing(8);
        kopf->addWidget(Label2);
        kopf->addWidget(ArtikelNr);
        kopf->addSpacing(8);
        kopf->addWidget(Label3);
        kopf->addWidget(Bezeichnung, 1);
        g->addLayout(kopf, r++, 0, 1, 2);
    }

    const bool breit = anordnung == Anordnung::Breit;

    // Left: the description lines, the EAN code and the notes.
    auto* links = new QVBoxLayout;
    links->addWidget(
        detail(caption(this, QStringLiteral("Beschreibung (wird in die Belegmaske eingetragen)"))));
    for (QLineEdit* b : {B1.data(), B2.data(), B3.data(), B4.data()})
        links->addWidget(detail(b));
    QLabel* eanText = caption(this, QStringLiteral("EAN-Nr."));
    QLabel* notizText = caption(this, QStringLiteral("Notizen:"));
    if (breit) {
        // The captions beside their boxes.
        auto* unten = new QGridLayout;
        common::engeZeilen(unten);
        unten->addWidget(detail(eanText), 0, 0);
        unten->addWidget(detail(EANNr), 0, 1);
        unten->addWidget(detail(notizText), 1, 0, Qt::AlignTop);
        unten->addWidget(detail(Notizen), 1, 1);
        unten->setRowStretch(1, 1);
        // The notes ask for no height of their own: they take what the groups beside them need.
        QSizePolicy hoehe = Notizen->sizePolicy();
        hoehe.setVerticalPolicy(QSizePolicy::Ignored);
        Notizen->setSizePolicy(hoehe);
        links->addLayout(unten, 1);
    } else {
        auto* ean = common::reihe();
        ean->addWidget(detail(eanText));
        ean->addWidget(detail(EANNr), 1);
        links->addLayout(ean);
        links->addWidget(detail(notizText));
        links->addWidget(detail(Notizen), 1);
    }

    // Right: units and maker, prices and rate, the stock choice (in the search the prices and the
    // stock choice beside the units).
    auto* rechts = new QGridLayout;
    const auto beschriftet = [&](const QString& text, QLineEdit* box) {
        // Braces evaluate from left to right, so the caption enters detail_ before its box.
        return common::Beschriftet{detail(caption(this, text)), detail(box)};
    };
    int k = common::beschriftetInRaster(
        rechts, {beschriftet(QStringLiteral("Mengeneinheit"), Mengeneinheit),
                 beschriftet(QStringLiteral("Verpackungseinheit"), Verpackungseinheit),
                 beschriftet(QStringLiteral("Gewicht"), Gewicht), beschriftet(QStringLiteral("Größe"), Größe),
                 beschriftet(QStringLiteral("Hersteller"), Hersteller)});
    // In the wide arrangement the units keep columns 0 and 1, and the prices start again at row 0
    // in column 2; otherwise the prices continue below the units in the same columns.
    const int spalte = breit ? 2 : 0;
    k = common::beschriftetInRaster(rechts,
                                    {beschriftet(QStringLiteral("Verkaufspreis € (Netto)"), VK),
                                     beschriftet(QStringLiteral("Bruttopreis"), Brutto)},
                                    1, breit ? 0 : k, spalte);
    rechts->addWidget(detail(MWST2_Check), k++, spalte, 1, 2);
    auto* lager = common::reihe();
    lager->addWidget(detail(CheckLagerartikel));
    lager->addSpacing(16);
    lager->addWidget(Label8);
    lager->addStretch();
    rechts->addLayout(lager, k++, spalte, 1, 2);
    auto* art = common::reihe();
    art->addWidget(Einzelartikel);
    art->addWidget(Label6);
    art->addSpacing(12);
    art->addWidget(Mehrfachartikel);
    art->addWidget(Label7);
    art->addStretch();
    rechts->addLayout(art, k++, spalte, 1, 2);
    // The stretch row must lie below both columns. With one row for each pair, the wide
    // arrangement has five unit rows on the left, and on the right two prices, the rate, the stock
    // box and the article kind, so k is 5. In the narrow one everything is stacked and k is 10.
    // The 5 keeps the stretch off the unit rows should the right column become shorter.
    rechts->setRowStretch(std::max(k, 5), 1);

    // Below: the three supplier slots.
    auto* lf = new QGridLayout;
    lf->addWidget(detail(caption(this, QStringLiteral("Bestell-Nr."))), 0, 2);
    lf->addWidget(detail(caption(this, QStringLiteral("EK (€)"))), 0, 3);
    // One entry for each supplier slot, so the loop lays out all three alike. Row 0 holds the
    // headings, hence slot i stands in row i + 1.
    const struct {
        QLineEdit *lf, *best, *ek;
        QPushButton* knopf;
    } reihen[] = {{Lieferant1, BestNr1, EK1, Command1},
                  {Lieferant2, BestNr2, EK2, Command2},
                  {Lieferant3, BestNr3, EK3, Command3}};
    for (int i = 0; i < 3; ++i) {
        lf->addWidget(detail(caption(this, QStringLiteral("Lieferant%1").arg(i + 1))), i + 1, 0);
        lf->addWidget(detail(reihen[i].lf), i + 1, 1);
        lf->addWidget(detail(reihen[i].best), i + 1, 2);
        lf->addWidget(reihen[i].ek, i + 1, 3);
        lf->addWidget(detail(reihen[i].knopf), i + 1, 4);
    }
    lf->setColumnStretch(1, 2);
    lf->setColumnStretch(2, 1);

    if (breit) {
        // The description group beside the other two, its notes taking the height they leave.
        g->addLayout(gruppe(links, "Shape1", Shape1), r, 0, 2, 1);
        g->addLayout(gruppe(rechts, "Shape2", Shape2), r, 1);
        g->addLayout(gruppe(lf, "Shape3", Shape3), r + 1, 1);
        r += 2;
    } else {
        g->addLayout(gruppe(links, "Shape1", Shape1), r, 0);
        g->addLayout(gruppe(rechts, "Shape2", Shape2), r++, 1);
        g->addLayout(gruppe(lf, "Shape3", Shape3), r++, 0, 1, 2);
    }
    common::notizZeilen(Notizen, 4, common::Notizhoehe::Mindestens);
    return g;
}

// Sets widths through the held pointers, so all of them must point to existing boxes. A box added
// to Stammtexte needs its width here as well.
void Stammtexte::breitenSetzen() const {
    namespace L = common::laengste;
    common::breiteFuer(Bezeichnung, L::Bezeichnung);
    for (QLineEdit* b : {B1, B2, B3, B4})
        common::breiteFuer(b, L::Beschreibungszeile);
    for (QLineEdit* e : {Mengeneinheit, Verpackungseinheit, Gewicht, Größe})
        common::breiteFuer(e, L::Einheit);
    common::breiteFuer(Hersteller, L::Hersteller);
    for (QLineEdit* l : {Lieferant1, Lieferant2, Lieferant3})
        common::breiteFuer(l, L::Lieferantenslot);
    for (QLineEdit* b : {BestNr1, BestNr2, BestNr3})
        common::breiteFuer(b, L::Bestellnummer);
    for (QLineEdit* p : {EK1, EK2, EK3})
        common::breiteFuer(p, L::Preis);
}

// The single-line boxes only: Notizen is a QPlainTextEdit and has to be handled separately, as
// texteLeeren does. A new line edit must be added here, or texteLeeren leaves its old text
// standing.
std::vector<QLineEdit*> ArtikelMaske::textfelder() const {
    return {Kat,
            ArtikelNr,
            Bezeichnung,
            B1,
            B2,
            B3,
            B4,
            Mengeneinheit,
            Verpackungseinheit,
            Gewicht,
            Größe,
            Hersteller,
            EANNr,
            Lieferant1,
            Lieferant2,
            Lieferant3,
            BestNr1,
            BestNr2,
            BestNr3,
            EK1,
            EK2,
            EK3,
            VK,
            Brutto};
}

std::vector<QLineEdit*> ArtikelMaske::preisfelder() const {
    return {EK1, EK2, EK3, VK, Brutto};
}

// The edit control separates lines with \n, while the record gets \r\n: two lines "a" and "b" are
// returned as "a\r\nb".
QString ArtikelMaske::notizText() const {
    QString t = Notizen->toPlainText();
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

// The reverse of notizText. A text that comes with bare \n is shown the same way but is read back
// with \r\n, so it then differs from what was passed in.
void ArtikelMaske::setNotizText(const QString& text) {
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    Notizen->setPlainText(t);
}

// The values are matched by position, and all of them are line edits, so two swapped entries would
// still compile and put texts into the wrong fields. Keep this order equal to that of Stammtexte.
// The bundle only borrows the boxes; the mask keeps them.
Stammtexte ArtikelMaske::stammtexte() const {
    return {Bezeichnung, B1,      B2,         B3,         B4,         Mengeneinheit, Verpackungseinheit,
            Gewicht,     Größe,   Hersteller, Lieferant1, Lieferant2, Lieferant3,    BestNr1,
            BestNr2,     BestNr3, EK1,        EK2,        EK3};
}

// Takes the texts as they stand, without checking or formatting them; checks are left to the
// caller.
Artikel ArtikelMaske::artikel() const {
    Artikel a;
    // Only the category is put in upper case, and nothing is padded: "abc" and "00012" give
    // "ABC00012", while "abc" and "12" give "ABC12".
    a.ArtNr = Kat->text().toUpper() + ArtikelNr->text();
    stammtexte().lesen(a);
    // The two check boxes are kept as the texts "1" and "0", which setArtikel reads back as
    // numbers.
    a.CheckLagerartikel = CheckLagerartikel->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    a.Einzelartikel = Einzelartikel->isChecked();
    a.Mehrfachartikel = Mehrfachartikel->isChecked();
    a.Notizen = notizText();
    a.VK = VK->text();
    a.MWST2_Check = MWST2_Check->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    a.Brutto = Brutto->text();
    a.EANNr = EANNr->text();
    return a;
}

// Fills the mask without converting prices: VK and Brutto appear as the record holds them, even if
// they do not match the rate.
void ArtikelMaske::setArtikel(const Artikel& a) {
    // Expects a key of three category characters and five number characters: "ABC00012" is split
    // into "ABC" and "00012". With a shorter key the two parts overlap.
    Kat->setText(a.ArtNr.left(3));
    ArtikelNr->setText(a.ArtNr.right(5));
    // A field that is no whole number or truth value leaves its box as it was.
    bool zahl = false;
    // Any number other than 0 ticks the box, so "-1" does as well as "1"; an empty text is no
    // number and changes nothing.
    const int lager = a.CheckLagerartikel.toInt(&zahl);
    if (zahl)
        CheckLagerartikel->setChecked(lager != 0);
    // Einzelartikel wins if both are set; with neither set, the current choice stays.
    if (a.Einzelartikel)
        Einzelartikel->setChecked(true);
    else if (a.Mehrfachartikel)
        Mehrfachartikel->setChecked(true);
    stammtexte().zeigen(a);
    EANNr->setText(a.EANNr);
    setNotizText(a.Notizen);
    VK->setText(a.VK);
    // toInt sets zahl anew, so the result of the stock field above has no effect here.
    const int mwst2 = a.MWST2_Check.toInt(&zahl);
    if (zahl)
        MWST2_Check->setChecked(mwst2 != 0);
    Brutto->setText(a.Brutto);
}

// Works on copies of both texts and lets paar change them; paar carries over from call to call
// which box was left last and whether its partner is still owed. The caller must therefore pass
// the same Preispaar for the same two boxes each time.
void preiseRechnen(common::Preispaar& paar, QLineEdit* vk, QLineEdit* brutto, bool mwst2,
                   Preisanlass anlass) {
    using Q = common::Preispaar::Quelle;
    // Gross comes first in this structure, net second.
    common::BruttoNettoFelder f{brutto->text(), vk->text()};
    const QString satz = common::Steuersatz(mwst2);
    // Leaving a box names that box as the source. The other two cases name none and rely on what
    // paar remembers: saving makes up a partner still owed, and a changed rate works the partner
    // out again.
    switch (anlass) {
    case Preisanlass::NettoVerlassen:
        paar.rechnen(f, Q::Netto, satz);
        break;
    case Preisanlass::BruttoVerlassen:
        paar.rechnen(f, Q::Brutto, satz);
        break;
    case Preisanlass::Speichern:
        paar.nachholen(f, satz);
        break;
    case Preisanlass::SatzGeaendert:
        paar.neuRechnen(f, satz);
        break;
    }
    // Written back only when different, because setText moves the cursor to the end, drops the
    // selection and undo history, and signals a change.
    if (f.brutto != brutto->text())
        brutto->setText(f.brutto);
    if (f.netto != vk->text())
        vk->setText(f.netto);
}

// A price passed in ek is used at once. If all four are empty the calculator starts with "0,00";
// if only ek is empty, the choice among the three supplier prices decides. Gezeigt is returned
// only when the calculator was opened; the other results leave it unopened.
Rechnerstart margenrechnerZeigen(const forms::FormBase& fenster, const std::vector<const QWidget*>& inSicht,
                                 const QString& ek, const QString& ek1, const QString& ek2,
                                 const QString& ek3, bool mwst2) {
    QString preis = ek;
    if (preis.isEmpty() && ek1.isEmpty() && ek2.isEmpty() && ek3.isEmpty()) {
        preis = QStringLiteral("0,00");
    } else if (preis.isEmpty()) {
        using A = Margenrechner::Einkaufspreiswahl::Ausgang;
        const auto wahl = Margenrechner::EinkaufspreisWaehlen(ek1, ek2, ek3, &fenster);
        // Another window's question waited: the person was told, nothing was asked or cancelled.
        if (wahl.ausgang == A::NichtGefragt)
            return Rechnerstart::NichtGefragt;
        // The window may have been closed while the choice was open, so this is tested before the
        // answer is looked at: a closed window is reported as Geschlossen even if the choice was
        // cancelled too.
        if (!fenster.isFormLoaded())
            return Rechnerstart::Geschlossen;
        if (wahl.ausgang == A::Abgebrochen)
            return Rechnerstart::Abgebrochen;
        // Reached only with a price chosen, as the other outcomes have returned above.
        preis = wahl.preis;
    }
    forms::get<Margenrechner>().FuerStammpreisZeigen(preis, mwst2, &fenster, inSicht);
    return Rechnerstart::Gezeigt;
}

// Empties texts only; the check boxes and the article kind keep their state, so a caller starting
// a new article must set those itself if it wants the defaults.
void ArtikelMaske::texteLeeren() {
    for (QLineEdit* e : textfelder())
        e->clear();
    Notizen->clear();
}

} // namespace artikel
